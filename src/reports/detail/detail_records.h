#pragma once
// The detailed reports: every sighting a selection admits, with its date, number seen and
// place, grouped by species in a report file or one grid row each on the screen.
//   ALLSPECIES  one or all species
//   FAMILY      the species of one family
//   MONTH       one calendar month in every year of a range
//   QREMARKS    the sightings whose remarks hold a typed text
// ALLSPECIES, FAMILY and MONTH take the optional site (with the sites it encloses), minor
// area (before the major area) and, but for FAMILY, species; QREMARKS takes the species only.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

ReportQuery detail_query(const Selection &s);

// Whether a family, or the one species chosen for ALLSPECIES or MONTH, over every place is
// best read species by species rather than visit by visit: its sightings are fewer than the
// visits the selection admits times its species. Counts in SIGHTING_DB, whose failure reads
// as none; false for every other selection.
bool read_by_species(const Selection &s);

// The report title; `name` is the chosen species' name (ALLSPECIES) or the family's name
// (FAMILY), as stored.
QString detail_title(const Selection &s, const QString &name);

output::ReportSpec detail_report(const Selection &s, const QString &name);

// Run's generator for "ALLSPECIES", "FAMILY", "MONTH" and "QREMARKS".
void RUN_DETAIL_REPORT(ReportRun &run);

} // namespace reports
