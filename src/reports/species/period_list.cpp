// Species seen in a period: everywhere, in a major area or in a minor area.
#include "reports/species/species_lists.h"

#include "reports/report_queries.h"

namespace reports {

output::ReportSpec period_list_report(const Variant &v, const Selection &sel, dao::Database &db)
{
    // Names sit at column 1 in a file and at column 6 on paper; report_date writes both ends of
    // the period as MM/dd/yyyy.
    output::ReportSpec s = species_name_report(QStringLiteral("TORVEL Brelmonde: Species List for ")
                                                   + report_date(sel.BEGIN_DATE) + QStringLiteral(" Through ")
                                                   + report_date(sel.END_DATE),
                                               period_query(v, sel), 1, 6);
    // The place kind and both IDs are copied into the total lambda because the spec outlives this
    // call; the database is captured as a pointer, so it must outlive the report run.
    const Place where = v.place;
    const std::int32_t major = sel.SEL_MAJOR_AREA_ID;
    const std::int32_t minor = sel.SEL_MINOR_AREA_ID;
    dao::Database *database = &db;
    s.total = [where, major, minor, database](const output::Writer &w) {
        const QString n = QString::number(w.ITEM_COUNT);
        // Place::Anywhere needs no lookup and leaves the place out of the sentence.
        if (where == Place::Anywhere)
            return QStringLiteral("The number of species recorded during this period is: ") + n + QLatin1Char('.');
        // The place is looked up only now that the list is written.
        const QString place = where == Place::MajorArea
                                  ? major_area_place(*database, major)
                                  : minor_area_place(*database, minor).value_or(QStringLiteral("?"));
        return QStringLiteral("The number of species recorded during this period in ") + place
               + QStringLiteral(" is: ") + n + QLatin1Char('.');
    };
    return s;
}

void REPORT_PERIOD_LIST(ReportRun &run)
{
    run_spec(run, period_list_report(run.report.variant, run.selection, run.database));
}

} // namespace reports
