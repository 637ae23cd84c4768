#pragma once
// The census visit reports (CENSUS1 to CENSUS4): the visits of one date, a range of dates, one
// site or one observer, with their site, date, weather and observers, to the screen grid, a
// report file (pages of at most 55 lines) or the printer.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

output::ReportSpec census_report(const Selection &selection);

// Run's generator for "CENSUS1" to "CENSUS4".
void RUN_CENSUS_REPORT(ReportRun &run);

} // namespace reports
