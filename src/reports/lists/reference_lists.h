#pragma once
// The reference-data list files of the "&BASIC" menu: countries, major and minor areas,
// species names and sites with their areas, each written straight to a report file with its
// own title block (the title centred on 80 columns, then an empty line), its column headings
// and one line per row. Only the site list is paged (57 lines, the heading again after the
// form feed, the title only on the first page).

#include "output/report_output.h"

namespace reports {

// Each list reads db, where the site list also looks up the areas of each site.
output::ReportSpec country_names_list(dao::Database &db);
output::ReportSpec area_names_list(dao::Database &db);
output::ReportSpec species_names_list(dao::Database &db);
output::ReportSpec site_names_list(dao::Database &db);

// The menu entries: the list written to the file the user picks in the save dialog.
output::RunResult MNUCOUNTRIES_Click(dao::Database &db);
output::RunResult MNUMAJOR_Click(dao::Database &db);
output::RunResult MNUSPECIES_Click(dao::Database &db);
output::RunResult MNUSITES_Click(dao::Database &db);

// A number as the list files write it: its shortest decimal text, no blank around it.
QString digits(const QVariant &value);

} // namespace reports
