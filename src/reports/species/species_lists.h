#pragma once
// The species-list reports: the species seen in a period, in a major or minor area, in a
// country or continent, at a site (with the sites it encloses), on one day, and the species of
// the default list not yet seen. Each has its query (read by the report catalogue and the query
// tests, report_queries.h), its report (title, header, layouts, total) built from a selection,
// and Run's generator.

#include "output/report_output.h"
#include "reports/report_catalogue.h"
#include "reports/report_helpers.h"

#include <optional>

namespace reports {

// "PERIOD1", "PERIOD2", "PERIOD3": species seen between two dates, both included.
output::ReportSpec period_list_report(const Selection &selection);
void REPORT_PERIOD_LIST(ReportRun &run);

// "SPECMAJ", "SPECMAJ2", "SPECMAJ3" and "SPECMIN", "SPECMIN2", "SPECMIN3": species seen in an
// area, for all dates or strictly before or after a date. No report when the area is missing
// (the caller shows the lookup failure).
std::optional<output::ReportSpec> area_list_report(const Selection &selection);
output::RunResult run_area_list(const Selection &selection, output::ScreenLists *lists);
void REPORT_AREA_LIST(ReportRun &run);

// "COUNTRY", "CONTINENT": species seen in the country or on the continent SEL_KEY names.
output::ReportSpec geo_list_report(const Selection &selection);
void RUN_GEO_SPECIES_LIST(ReportRun &run);

// "SITELIST1", "SITELIST2", "SITELIST3": species seen at a site, or at the site and the sites
// it encloses when it has linked sites.
output::ReportSpec site_list_report(const Selection &selection);
void REPORT_SITE_LIST(ReportRun &run);

// "SPECDAY1", "SPECDAY2": every sighting of one day with its number and where it was made.
output::ReportSpec day_list_report(const Selection &selection);
void REPORT_DAY_LIST(ReportRun &run);

// "TARGET": the default list, the species not on the life list marked "*".
output::ReportSpec not_yet_seen_report();
output::RunResult run_not_yet_seen(output::ScreenLists *lists);
void REPORT_NOT_YET_SEEN(ReportRun &run);

// ---- Shared by these reports -------------------------------------------------------------

// A report of species names: the name to the screen list, at fileColumn in the file and at
// printerColumn on paper, 55 names under the two title lines of a file page.
output::ReportSpec species_name_report(const QString &title, const ReportQuery &query, int fileColumn,
                                       int printerColumn);
// A major area's name; "?" when it is missing.
QString major_area_place(std::int32_t majorAreaId);
// A minor area as "name type, major area"; no value when the minor area is missing, "?" for a
// missing type or major area.
std::optional<QString> minor_area_place(std::int32_t minorAreaId);
// MM/DD/YYYY.
QString report_date(const QDate &date);
// The words of the codes of records before or after SINGLE_DATE in a total message
// (" before MM/DD/YYYY"); empty for the other codes.
QString single_date_words(const Selection &selection);

} // namespace reports
