// Species seen in a day: every sighting of the date with its number and where it was made.
#include "reports/species/species_lists.h"

#include "reports/report_queries.h"

#include "sys/basic_text.h"
#include "ui/palette.h"

#include <memory>

namespace reports {

namespace {

QString field(const dao::Recordset &rs, const char *name)
{
    return sys::RTrim(rs.Field(QString::fromLatin1(name)).toString());
}

// The areas; with the site and the remarks unless the list is brief.
QString location_text(const dao::Recordset &rs, bool withSite)
{
    QString text = field(rs, "MIN_AREA_NAME") + QLatin1Char(' ') + field(rs, "TYPE_DESC") + QStringLiteral(", ")
                   + field(rs, "MAJ_AREA_NAME");
    if (!withSite)
        return text;
    text += QStringLiteral(" at ") + field(rs, "SITE_NAME") + QLatin1Char('.');
    const QVariant remarks = rs.Field(QStringLiteral("REMARKS"));
    if (!remarks.isNull())
        text += QLatin1Char(' ') + sys::RTrim(remarks.toString());
    return text;
}

// DAY_LIST_HEADER: the title without its underscore line, an empty line and the column headings
// (underscored in the file, underlined on paper).
void day_list_header(output::Writer &w, const QString &title)
{
    w.underlined([&] {
        w.centred(title);
        w.paper({});
        w.paper({{1, QStringLiteral("          Name of Species          ")},
                 {37, QStringLiteral(" No. Seen ")},
                 {48, QStringLiteral("Location, Remarks, Etc.               ")}});
    });
    w.file({{1, QString(35, QLatin1Char('_'))}, {37, QString(10, QLatin1Char('_'))}, {48, QString(38, QLatin1Char('_'))}});
}

} // namespace

output::ReportSpec day_list_report(const Variant &v, const Selection &sel)
{
    output::ReportSpec s;
    const QString title = QStringLiteral("TORVEL Brelmonde: Species List for ") + report_date(sel.SINGLE_DATE);
    const ReportQuery q = day_query(v, sel);
    s.title = title;
    s.sql = q.sql;
    s.params = q.params;
    s.screen = output::ScreenList::Grid;
    s.grid = {{QStringLiteral("Name of Species"), 0.3, ui::palette::Cyan.bgr},
              {QStringLiteral("Number Seen"), 0.1, ui::palette::Green.bgr},
              {QStringLiteral("Location, Remarks, Etc."), 0.6, ui::palette::White.bgr}};
    s.page_lines = 54;
    s.page_fraction = 0.8;
    s.header_has_title = true;
    s.header = [title](output::Writer &w) { day_list_header(w, title); };
    const bool withSite = !v.brief;
    // The species count: runs of equal SPECIES_ID in the query's order.
    auto lastSpecies = std::make_shared<QVariant>();
    s.row_counts_itself = true;
    s.row = [withSite, lastSpecies](const dao::Recordset &rs, output::Writer &w) {
        const QVariant species = rs.Field(QStringLiteral("SPECIES_ID"));
        if (!lastSpecies->isValid() || *lastSpecies != species) {
            *lastSpecies = species;
            ++w.ITEM_COUNT;
        }
        const QString name = species_name(rs);
        const QString number = sys::Format(rs.Field(QStringLiteral("NUMBER")).toDouble(), QStringLiteral("##,###,###"));
        const QString where = location_text(rs, withSite);
        w.screen({name, number, where});
        w.wrapped({{1, name}, {37, number}}, where, 48, 38);
    };
    s.total = [](const output::Writer &w) {
        if (w.ITEM_COUNT == 1)
            return QStringLiteral("One bird was seen on this date.");
        return QString::number(w.ITEM_COUNT) + QStringLiteral(" different bird species were seen on this date.");
    };
    return s;
}

void REPORT_DAY_LIST(ReportRun &run)
{
    run_spec(run, day_list_report(run.report.variant, run.selection));
}

} // namespace reports
