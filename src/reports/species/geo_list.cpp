// Species seen in a country or on a continent.
#include "reports/species/species_lists.h"

#include "reports/report_queries.h"

namespace reports {

namespace {

// The name the chooser shows for the chosen key.
QString place_name(const Variant &v, const Selection &sel, dao::Database &db)
{
    // The place kind picks the table: Place::Continent reads the continent's name, and any other
    // place is read as a country ID.
    const QString sql = v.place == Place::Continent
                            ? QStringLiteral("SELECT NAME_OF_CONTINENT FROM CONTINENT WHERE CONTINENT_ID = ?")
                            : QStringLiteral("SELECT NAME_OF_COUNTRY FROM COUNTRY WHERE COUNTRY_ID = ?");
    // A missing row gives "?" instead of failing the report, so the title and the total still read
    // as "List of Species Seen in ?".
    return lookup_text(db, sql, {sel.SEL_KEY}).value_or(QStringLiteral("?"));
}

} // namespace

output::ReportSpec geo_list_report(const Variant &v, const Selection &sel, dao::Database &db)
{
    const QString place = place_name(v, sel, db);
    // Names go at column 10 both in a file and on paper; geo_query narrows the sightings by the
    // variant and SEL_KEY.
    output::ReportSpec s = species_name_report(
        QStringLiteral("TORVEL Brelmonde: List of Species Seen in ") + place, geo_query(v, sel), 10, 10);
    // place is captured by value, so the total lambda keeps its own copy after this function
    // returns.
    s.total = [place](const output::Writer &w) {
        return QStringLiteral("The number of species seen in ") + place + QStringLiteral(" is ")
               + QString::number(w.ITEM_COUNT) + QLatin1Char('.');
    };
    return s;
}

void RUN_GEO_SPECIES_LIST(ReportRun &run)
{
    run_spec(run, geo_list_report(run.report.variant, run.selection, run.database));
}

} // namespace reports
