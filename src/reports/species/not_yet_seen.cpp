// Species not yet seen: the default list against the life list.
#include "reports/species/species_lists.h"

#include "reports/report_queries.h"

#include "data/brelmond.h"
#include "sys/basic_text.h"
#include "ui/dialogs.h"

#include <memory>

namespace reports {

output::ReportSpec not_yet_seen_report(dao::Database &db)
{
    // The query ignores the variant and the selection; its params hold the list ID, which the name
    // lookup reuses as its only parameter.
    const ReportQuery q = not_yet_seen_query({}, {});
    const QString listName =
        lookup_text(db, QStringLiteral("SELECT LIST_NAME FROM LIST_NAME WHERE LIST_ID = ?"), q.params)
            .value_or(QString());
    output::ReportSpec s;
    s.title = QStringLiteral("TORVEL Brelmonde: Species I Have Not Yet Seen on ") + listName + QStringLiteral(" List");
    s.sql = q.sql;
    s.params = q.params;
    s.page_lines = 57;
    s.empty_sets_no_records = false;
    // ITEM_COUNT counts the unseen species; this the species of the list.
    auto listed = std::make_shared<int>(0);
    // The row counts for itself because ITEM_COUNT must count only unseen species while listed
    // counts every row; for example, 400 listed species with 350 on the life list end with
    // ITEM_COUNT 50 and *listed 400.
    s.row_counts_itself = true;
    // listed is a shared_ptr, so the row and total lambdas share one counter however often they
    // are copied.
    s.row = [listed](const dao::Recordset &rs, output::Writer &w) {
        const bool seen = rs.Field(QStringLiteral("LIFER")).toString() == QLatin1String("Y");
        // Unseen species get a leading "*" and seen ones print plain, so both kinds stay in the
        // list.
        const QString entry = (seen ? QString() : QStringLiteral("*")) + species_name(rs);
        w.screen(entry);
        w.paper({{10, entry}});
        if (!seen)
            ++w.ITEM_COUNT;
        ++*listed;
    };
    s.total = [listed, listName](const output::Writer &w) {
        const QString count = QString::number(*listed);
        // No unseen species gives the "seen all" sentence; otherwise it reads "Of 400 species on
        // list X, you have not seen 50 species!".
        if (w.ITEM_COUNT == 0)
            return QStringLiteral("You have seen all ") + count + QStringLiteral(" species on list ") + listName
                   + QLatin1Char('.');
        return QStringLiteral("Of ") + count + QStringLiteral(" species on list ") + listName
               + QStringLiteral(", you have not seen ") + QString::number(w.ITEM_COUNT) + QStringLiteral(" species!");
    };
    return s;
}

output::RunResult run_not_yet_seen(const ReportRun &run)
{
    // Against the life list itself nothing can be unseen, so no query runs and NoRows is returned
    // after the message.
    if (BRELMOND::DEFAULT_LIST_ID == QLatin1String("LF")) {
        ui::MsgBox(QStringLiteral("Your Default List is currently your Life List.  You have logically seen all of "
                                  "the species on your Life List."),
                   ui::vbOKOnly | ui::vbInformation, QStringLiteral("REQUEST CANCELLED"));
        return output::RunResult::NoRows;
    }
    return run_spec(run, not_yet_seen_report(run.database));
}

void REPORT_NOT_YET_SEEN(ReportRun &run)
{
    run_not_yet_seen(run);
}

} // namespace reports
