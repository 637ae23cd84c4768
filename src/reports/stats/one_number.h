#pragma once
// The totals answered in one message box: the highest one-day count of a species (MAX), the
// species of a minor area (MINORNUM, before or after a date: MINORNUM2, MINORNUM3) and the
// species seen since 1 January of this year, in one major area or everywhere.

#include "reports/report_catalogue.h"

namespace reports {

// Run's generators for "MAX" and "MINORNUM", "MINORNUM2", "MINORNUM3".
void REPORT_HIGH_COUNT(ReportRun &run);
void REPORT_MINOR_AREA_TOTAL(ReportRun &run);
// The year-to-date total of the major area `area`, or of every location for 0 (the menu
// entry "All Locations Included", which runs at once), then the report clean-up.
void REPORT_YEAR_TO_DATE(std::int32_t area);
// Run's generator for "YEARTODATE": the chosen major area.
void REPORT_YEAR_TO_DATE_OF_AREA(ReportRun &run);

} // namespace reports
