#pragma once
// The census visit reports: the visits of one date, a range of dates, one site or one
// observer, as the row's variant says, with their site, date, weather and observers, to the
// screen grid, a report file (pages of at most 55 lines) or the printer.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

ReportQuery census_query(const Variant &v, const Selection &s);
output::ReportSpec census_report(const Variant &v, const Selection &selection);

// Run's generator for the census visit reports.
void RUN_CENSUS_REPORT(ReportRun &run);

} // namespace reports
