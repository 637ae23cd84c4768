#pragma once
// The tallies by area name: days birded in each minor area of a major area and species seen
// in each major area, one row per name in name order, no totals.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

output::ReportSpec days_by_minor_area_report(const Selection &selection);
output::ReportSpec species_per_major_area_report(const Selection &selection);

// Run's generators of the two tallies.
void RUN_DAYS_BY_MINOR_AREA(ReportRun &run);
void REPORT_SPECIES_PER_MAJOR_AREA(ReportRun &run);

} // namespace reports
