#pragma once
// The detailed reports: every sighting a selection admits, with its date, number seen and
// place, grouped by species in a report file or one grid row each on the screen. The row's
// filter says which:
//   None     one or all species
//   Family   the species of one family
//   Month    one calendar month in every year of a range
//   Remarks  the sightings whose remarks hold a typed text
// All but the remarks take the optional site (with the sites it encloses), minor area (before
// the major area) and, but for a family, species; the remarks take the species only.

#include "output/report_output.h"
#include "reports/report_catalogue.h"

namespace reports {

ReportQuery detail_query(const Variant &v, const Selection &s);

// Whether a family, or the one species chosen for one or all species or a month, over every
// place is best read species by species rather than visit by visit: its sightings are fewer
// than the visits the selection admits times its species. Counts in db, whose failure reads
// as none; false for every other selection.
bool read_by_species(const Variant &v, const Selection &s, dao::Database &db);

// The report title; `name` is the chosen species' name (one or all species) or the family's
// name, as stored.
QString detail_title(const Variant &v, const Selection &s, const QString &name);

output::ReportSpec detail_report(const Variant &v, const Selection &s, const QString &name);

// Run's generator for the detailed reports.
void RUN_DETAIL_REPORT(ReportRun &run);

} // namespace reports
