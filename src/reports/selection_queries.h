#pragma once
// The queries that fill the choosers of the selection panel. Each is opened once, read from
// its first row to its end and closed; the list code of the default list is a bound value.

#include "reports/report_catalogue.h"

namespace reports {

// Every census date, earliest first (Home and End in the chooser reach the first and last).
ReportQuery census_dates_query();
// The documented records, by species name and record number, with the species name.
ReportQuery documented_records_query();
ReportQuery major_areas_query();
ReportQuery families_query();
// Every species by name (world) or the species of the default list by name: the life list
// for "LF", the members of the list otherwise.
ReportQuery species_chooser_query(bool world, const QString &defaultListId);
ReportQuery countries_query();
ReportQuery continents_query();

} // namespace reports
