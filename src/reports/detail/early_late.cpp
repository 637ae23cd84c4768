#include "reports/detail/early_late.h"

#include "db/jet_sql.h"
#include "reports/report_helpers.h"
#include "sys/basic_text.h"
#include "ui/palette.h"

#include <memory>

namespace reports {

namespace {

QDate date_of(const dao::Recordset &rs)
{
    return rs.Field(QStringLiteral("DATE")).toDate();
}

// The rows of a run: by year it keeps the first and last date of the year being read, over
// the whole range the first and last date of the whole run.
struct Span
{
    QDate first;
    QDate last;
};

} // namespace

ReportQuery flight_query(const Variant &v, const Selection &s)
{
    QString sql =
        QStringLiteral(
            "SELECT DATE FROM SIGHTING, SPECIES, "
            "CENSUS, "
            "MINOR_AREA, MAJOR_AREA WHERE SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID AND "
            "SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND SIGHTING.MINOR_AREA_ID = MINOR_AREA.MINOR_AREA_ID AND "
            "MINOR_AREA.MAJ_AREA_ID=MAJOR_AREA.MAJ_AREA_ID AND DATE BETWEEN #")
        + sys::date_text(s.BEGIN_DATE) + QStringLiteral("# AND #") + sys::date_text(s.END_DATE);
    if (s.SEL_SITE_ID.isEmpty())
        sql += QStringLiteral("# ");
    else if (s.SITE_IS_LINKED)
        sql += QStringLiteral("# AND CENSUS.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = ")
               + jet::quote(s.SEL_SITE_ID) + QStringLiteral(") ");
    else
        sql += QStringLiteral("# AND CENSUS.SITE_ID = ") + jet::quote(s.SEL_SITE_ID) + QLatin1Char(' ');
    sql += QStringLiteral(" AND SPECIES.SPECIES_ID = ") + QString::number(s.SEL_SPECIES_ID);
    if (s.SEL_MINOR_AREA_ID != 0)
        sql += QStringLiteral(" AND MINOR_AREA.MINOR_AREA_ID = ") + QString::number(s.SEL_MINOR_AREA_ID);
    else if (s.SEL_MAJOR_AREA_ID != 0)
        sql += QStringLiteral(" AND MAJOR_AREA.MAJ_AREA_ID = ") + QString::number(s.SEL_MAJOR_AREA_ID);
    // Only the dates are read. In calendar-day order the same day of several years comes
    // earliest year first, so the early and late dates do not depend on how the rows were
    // found.
    sql += v.grouping == Grouping::EachYear ? QStringLiteral(" ORDER BY DATE")
                                            : QStringLiteral(" ORDER BY FORMAT$(DATE,\"MM/DD\"), DATE");
    return {sql, {}};
}

output::ReportSpec early_late_report(const Variant &v, const Selection &s, const QString &species_name)
{
    output::ReportSpec r;
    const ReportQuery q = flight_query(v, s);
    r.sql = q.sql;
    r.params = q.params;
    r.screen = output::ScreenList::Grid;
    r.header_has_title = true;
    auto span = std::make_shared<Span>();
    r.row = [span](const dao::Recordset &rs, output::Writer &) {
        const QDate d = date_of(rs);
        if (!span->first.isValid())
            span->first = d;
        span->last = d;
    };
    if (v.grouping == Grouping::EachYear) {
        r.title = v.title + sys::RTrim(species_name);
        r.grid = {{QStringLiteral("Year"), 0.33, ui::palette::Cyan.bgr},
                  {QStringLiteral("Early Date"), 0.33, ui::palette::Green.bgr},
                  {QStringLiteral("Late Date"), 0.33, ui::palette::White.bgr}};
        // Four header lines and at most 53 years a page.
        r.page_lines = 57;
        const QString title = r.title;
        r.header = [title](output::Writer &w) {
            w.centred(title);
            w.paper({});
            // "YEAR" in 10-13, " EARLY DATE " in 15-26, " LATE DATE  " in 28-39: each heading
            // sits over the column its dates are written from.
            w.underlined([&] { w.paper({{10, QStringLiteral("YEAR  EARLY DATE   LATE DATE  ")}}); });
            w.file({{10, QStringLiteral("____ ____________ ____________")}});
        };
        r.group = [](const dao::Recordset &rs) { return QVariant(date_of(rs).year()); };
        r.group_end = [span](output::Writer &w) {
            const QString year = QString::number(span->first.year());
            const QString early = sys::Format(span->first, QStringLiteral("dd mmmm"));
            const QString late = sys::Format(span->last, QStringLiteral("dd mmmm"));
            w.screen({year, early, late});
            w.paper({{10, year + QLatin1Char(' ') + early}, {28, late}});
            *span = Span{};
        };
    } else {
        r.title = v.title + species_name.left(34);
        r.grid = {{QStringLiteral("Early Date"), 0.5, ui::palette::Cyan.bgr},
                  {QStringLiteral("Late Date"), 0.5, ui::palette::Green.bgr}};
        const QString title = r.title;
        r.header = [title](output::Writer &w) {
            w.centred(title);
            w.paper({});
            w.underlined([&] {
                w.paper({{30, QStringLiteral("EARLY DATE")}, {41, QStringLiteral(" LATE DATE")}});
            });
            w.file({{30, QString(10, QLatin1Char('_'))}, {41, QString(10, QLatin1Char('_'))}});
        };
        // One group: the whole run, read in calendar-day order.
        r.group = [](const dao::Recordset &) { return QVariant(0); };
        r.group_end = [span](output::Writer &w) {
            const QString early = sys::Format(span->first, QStringLiteral("mm/dd/yyyy"));
            const QString late = sys::Format(span->last, QStringLiteral("mm/dd/yyyy"));
            w.screen({early, late});
            w.paper({{30, early}, {41, late}});
        };
    }
    return r;
}

void RUN_EARLY_LATE(ReportRun &run)
{
    QString name;
    try {
        std::unique_ptr<dao::Recordset> rs = run.database.OpenRecordset(
            QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = ?"),
            dao::RecordsetType::Snapshot, {run.selection.SEL_SPECIES_ID});
        if (!rs->Eof())
            name = rs->Field(QStringLiteral("SPEC_NAME")).toString();
    } catch (const dao::DbError &err) {
        // The selection could not be read: the report is not run, the program goes on.
        output::run_error_policy(err);
        return;
    }
    run_spec(run, early_late_report(run.report.variant, run.selection, name));
}

} // namespace reports
