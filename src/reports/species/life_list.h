#pragma once
// The life list: every species on the life list in CLO order, to the screen (names), a report
// file (names at column 1, Latin names at 37, one title, no page breaks) or the printer
// (names at column 5, Latin names at 44, the title again on every page).

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

ReportQuery life_list_query(const Variant &v, const Selection &selection);
output::ReportSpec life_list_report();

// Run's generator for the life list.
void REPORT_LIFE_LIST(ReportRun &run);

} // namespace reports
