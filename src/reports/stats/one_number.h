#pragma once
// The totals answered in one message box: the highest one-day count of a species, the
// species of a minor area (for all dates, or before or after a date) and the species seen
// since 1 January of this year, in one major area or everywhere.

#include "reports/report_catalogue.h"

namespace reports {

// Run's generators of the high count and the minor area's total.
void REPORT_HIGH_COUNT(ReportRun &run);
void REPORT_MINOR_AREA_TOTAL(ReportRun &run);
// The year-to-date total of the major area `area`, or of every location for 0 (the menu
// entry "All Locations Included", which runs at once), then the report clean-up.
void REPORT_YEAR_TO_DATE(dao::Database &db, std::int32_t area);
// Run's generator of the year-to-date total of the chosen major area.
void REPORT_YEAR_TO_DATE_OF_AREA(ReportRun &run);

} // namespace reports
