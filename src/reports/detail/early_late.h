#pragma once
// Early and late dates of one species: for each year of a range the first and the last date
// it was recorded (FLIGHT1), or over the whole range the records that fall earliest and
// latest in the calendar year (FLIGHT2); optionally at one site (with the sites linked to it)
// and in one minor or major area. To the screen grid, a report file or the printer.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

// FLIGHT1 (in date order) and FLIGHT2 (in month and day order).
ReportQuery flight_query(const Selection &s);

// The report of a selection whose optional filters are already read; species_name as stored.
output::ReportSpec early_late_report(const Selection &s, const QString &species_name);

// Run's generator for "FLIGHT1" and "FLIGHT2".
void RUN_EARLY_LATE(ReportRun &run);

} // namespace reports
