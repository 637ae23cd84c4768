#pragma once
// The queries of the reports, one builder per report, from the variant of the code's catalogue
// row and the selection as typed values.
// Dates go in between # signs as M/D/YYYY, identifiers as plain decimal digits, and codes the
// user stored (site, country, continent) as bound parameters. The catalogue names the
// builder of each code (report_catalogue.cpp); the generators take their query from there.

#include "reports/report_catalogue.h"

namespace reports {

// The day the year-to-date total counts from the first of January of: today by the system
// clock unless a test has set another day (an invalid date goes back to the clock).
QDate report_today();
void set_report_today(const QDate &day);

ReportQuery period_query(const Variant &v, const Selection &s);           // PERIOD1, PERIOD2, PERIOD3
ReportQuery major_area_query(const Variant &v, const Selection &s);       // SPECMAJ, SPECMAJ2, SPECMAJ3
ReportQuery minor_area_query(const Variant &v, const Selection &s);       // SPECMIN, SPECMIN2, SPECMIN3
ReportQuery geo_query(const Variant &v, const Selection &s);              // COUNTRY, CONTINENT
ReportQuery site_query(const Variant &v, const Selection &s);             // SITELIST1, SITELIST2, SITELIST3
ReportQuery day_query(const Variant &v, const Selection &s);              // SPECDAY1, SPECDAY2
ReportQuery records_per_year_query(const Variant &v, const Selection &s); // NUMRECSYR
ReportQuery species_per_year_query(const Variant &v, const Selection &s); // NUMSPECYR
ReportQuery high_count_query(const Variant &v, const Selection &s);       // MAX
ReportQuery minor_area_total_query(const Variant &v, const Selection &s); // MINORNUM, MINORNUM2, MINORNUM3
ReportQuery year_to_date_query(const Variant &v, const Selection &s); // YEARTODATE (this year; area 0: all)
ReportQuery days_by_minor_area_query(const Variant &v, const Selection &s);     // DAYS2
ReportQuery species_per_major_area_query(const Variant &v, const Selection &s); // MAJAREAS
ReportQuery documentation_query(const Variant &v, const Selection &s);          // DOC
// TARGET (the default list, DEFAULT_LIST_ID)
ReportQuery not_yet_seen_query(const Variant &v, const Selection &s);

} // namespace reports
