// Species seen at a site, or at the site and the sites it encloses.
#include "reports/species/species_lists.h"

#include "reports/report_queries.h"

namespace reports {

output::ReportSpec site_list_report(const Variant &v, const Selection &selection, dao::Database &db)
{
    // The selection is copied so that SITE_IS_LINKED can be set for site_query without changing
    // the caller's selection.
    Selection sel = selection;
    sel.SITE_IS_LINKED = site_is_linked(db, sel.SEL_SITE_ID);
    output::ReportSpec s = species_name_report(
        QStringLiteral("TORVEL Brelmonde: Species List for ") + sel.SEL_SITE_NAME, site_query(v, sel), 1, 6);
    // when is empty for all dates, otherwise " before MM/DD/YYYY" or " after MM/DD/YYYY", so the
    // sentence reads "recorded at Marsh before ... is: 12.".
    const QString when = single_date_words(v, sel);
    const QString site = sel.SEL_SITE_NAME;
    s.total = [site, when](const output::Writer &w) {
        return QStringLiteral("The number of species recorded at ") + site + when + QStringLiteral(" is: ")
               + QString::number(w.ITEM_COUNT) + QLatin1Char('.');
    };
    return s;
}

void REPORT_SITE_LIST(ReportRun &run)
{
    run.selection.SITE_IS_LINKED = site_is_linked(run.database, run.selection.SEL_SITE_ID);
    run_spec(run, site_list_report(run.report.variant, run.selection, run.database));
}

} // namespace reports
