#pragma once
// Early and late dates of one species: for each year of a range the first and the last date
// it was recorded, or over the whole range the records that fall earliest and latest in the
// calendar year, as the row's grouping says; optionally at one site (with the sites linked to it)
// and in one minor or major area. To the screen grid, a report file or the printer.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

// Each year in date order; the whole range in month and day order.
ReportQuery flight_query(const Variant &v, const Selection &s);

// The report of a selection whose optional filters are already read; species_name as stored.
output::ReportSpec early_late_report(const Variant &v, const Selection &s, const QString &species_name);

// Run's generator for the early and late dates.
void RUN_EARLY_LATE(ReportRun &run);

} // namespace reports
