// Species seen in a country or on a continent.
#include "reports/species/species_lists.h"

#include "reports/report_queries.h"

namespace reports {

namespace {

bool is_continent(const Selection &sel)
{
    return sel.REPORT_CODE == QLatin1String("CONTINENT");
}

// The name the chooser shows for the chosen key.
QString place_name(const Selection &sel)
{
    const QString sql = is_continent(sel)
                            ? QStringLiteral("SELECT NAME_OF_CONTINENT FROM CONTINENT WHERE CONTINENT_ID = ?")
                            : QStringLiteral("SELECT NAME_OF_COUNTRY FROM COUNTRY WHERE COUNTRY_ID = ?");
    return lookup_text(sql, {sel.SEL_KEY}).value_or(QStringLiteral("?"));
}

} // namespace

output::ReportSpec geo_list_report(const Selection &sel)
{
    const QString place = place_name(sel);
    output::ReportSpec s = species_name_report(QStringLiteral("TORVEL Brelmonde: List of Species Seen in ") + place,
                                               geo_query(sel), 10, 10);
    s.total = [place](const output::Writer &w) {
        return QStringLiteral("The number of species seen in ") + place + QStringLiteral(" is ")
               + QString::number(w.ITEM_COUNT) + QLatin1Char('.');
    };
    return s;
}

void RUN_GEO_SPECIES_LIST(ReportRun &run)
{
    output::run_report(geo_list_report(run.selection), run.screen);
}

} // namespace reports
