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

// Species seen between two dates, both included: everywhere, in a major area or in a minor
// area.
output::ReportSpec period_list_report(const Variant &v, const Selection &selection, dao::Database &db);
void REPORT_PERIOD_LIST(ReportRun &run);

// Species seen in a major or a minor area, for all dates or strictly before or after a date.
// No report when the area is missing (the caller shows the lookup failure).
std::optional<output::ReportSpec> area_list_report(const Variant &v, const Selection &selection,
                                                   dao::Database &db);
output::RunResult run_area_list(const ReportRun &run);
void REPORT_AREA_LIST(ReportRun &run);

// Species seen in the country or on the continent SEL_KEY names.
output::ReportSpec geo_list_report(const Variant &v, const Selection &selection, dao::Database &db);
void RUN_GEO_SPECIES_LIST(ReportRun &run);

// Species seen at a site, or at the site and the sites it encloses when it has linked sites;
// for all dates or strictly before or after a date.
output::ReportSpec site_list_report(const Variant &v, const Selection &selection, dao::Database &db);
void REPORT_SITE_LIST(ReportRun &run);

// Every sighting of one day with its number and where it was made (the site and the remarks
// too unless the variant is brief).
output::ReportSpec day_list_report(const Variant &v, const Selection &selection);
void REPORT_DAY_LIST(ReportRun &run);

// The default list, the species not on the life list marked "*".
output::ReportSpec not_yet_seen_report(dao::Database &db);
output::RunResult run_not_yet_seen(const ReportRun &run);
void REPORT_NOT_YET_SEEN(ReportRun &run);

// ---- Shared by these reports -------------------------------------------------------------

// A report of species names: the name to the screen list, at fileColumn in the file and at
// printerColumn on paper, 55 names under the two title lines of a file page.
output::ReportSpec species_name_report(const QString &title, const ReportQuery &query, int fileColumn,
                                       int printerColumn);
// A major area's name; "?" when it is missing.
QString major_area_place(dao::Database &db, std::int32_t majorAreaId);
// A minor area as "name type, major area"; no value when the minor area is missing, "?" for a
// missing type or major area.
std::optional<QString> minor_area_place(dao::Database &db, std::int32_t minorAreaId);
// MM/DD/YYYY.
QString report_date(const QDate &date);
// The words of a total message for the records before or after SINGLE_DATE
// (" before MM/DD/YYYY"); empty for all dates.
QString single_date_words(const Variant &v, const Selection &selection);

} // namespace reports
