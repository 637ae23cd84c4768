#include "reports/detail/detail_records.h"

#include "data/sighting_text.h"
#include "db/jet_sql.h"
#include "reports/report_helpers.h"
#include "sys/basic_text.h"
#include "ui/palette.h"

#include <QStringBuilder>

#include <memory>
#include <optional>

namespace reports {

namespace {

// The month chooser's rows are fixed English abbreviations; the query compares the month's
// number, which does not depend on the language dates are written in.
int month_number(const QString &abbreviation)
{
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 0; m < 12; ++m)
        if (abbreviation.compare(QLatin1String(months[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    return 0;
}

bool any_place(const Selection &s)
{
    return !s.SEL_SITE_ID.isEmpty() || s.SEL_MINOR_AREA_ID != 0 || s.SEL_MAJOR_AREA_ID != 0;
}

// One species chosen for the report of one or all species or of a month.
bool one_species(const Variant &v, const Selection &s)
{
    return (v.filter == Filter::None || v.filter == Filter::Month) && s.SEL_SPECIES_ID != 0;
}

// The visits the selection admits: those of the period, and of the month for a month's report.
QString visits_chosen(const Variant &v, const Selection &s)
{
    QString condition;
    if (v.filter == Filter::Month)
        condition = QStringLiteral("FORMAT$(DATE,\"MM\") = ")
                    + jet::quote(QStringLiteral("%1").arg(month_number(s.SEL_KEY), 2, 10, QLatin1Char('0')))
                    + QStringLiteral(" AND ");
    return condition + QStringLiteral("DATE BETWEEN ") + hash_date(s.BEGIN_DATE) + QStringLiteral(" AND ")
           + hash_date(s.END_DATE);
}

qint64 count_of(dao::Database &db, const QString &sql, const QVariantList &params)
{
    return lookup_text(db, sql, params).value_or(QString()).toLongLong();
}

} // namespace

bool read_by_species(const Variant &v, const Selection &s, dao::Database &db)
{
    const bool family = v.filter == Filter::Family;
    if (any_place(s) || (!family && !one_species(v, s)))
        return false;
    const qint64 visits = count_of(
        db, QStringLiteral("SELECT COUNT(*) FROM CENSUS WHERE ") + visits_chosen(v, s), {});
    // Reading a sighting through its species costs about a quarter more than looking for one
    // species in one visit (measured at ten million sightings: thirty years of a family of
    // eight species 1.9 s against 5 s that way round, one year 0.6 s against 0.1 s).
    if (family) {
        const qint64 sightings = count_of(
            db,
            QStringLiteral("SELECT COUNT(*) FROM SIGHTING, SPECIES WHERE "
                           "SIGHTING.SPECIES_ID = SPECIES.SPECIES_ID AND FAMILY_ID = ?"),
            {s.SEL_KEY});
        const qint64 species =
            count_of(db, QStringLiteral("SELECT COUNT(*) FROM SPECIES WHERE FAMILY_ID = ?"), {s.SEL_KEY});
        return 4 * sightings < 5 * visits * species;
    }
    const QString ofSpecies = QStringLiteral("SELECT COUNT(*) FROM SIGHTING WHERE SPECIES_ID = ?");
    const qint64 sightings = count_of(db, ofSpecies, {s.SEL_SPECIES_ID});
    return 4 * sightings < 5 * visits;
}

ReportQuery detail_query(const Variant &v, const Selection &s)
{
    const bool family = v.filter == Filter::Family;
    const bool remarks = v.filter == Filter::Remarks;
    QString sql = QStringLiteral("SELECT ");
    if (family)
        sql += QStringLiteral("FAMILY_NAME, ");
    sql += QStringLiteral("SPEC_NAME, SIGHTING.*, MIN_AREA_NAME, MINOR_AREA_TYPE.TYPE_DESC, MAJ_AREA_NAME, SITE_NAME, "
                          "DATE FROM SIGHTING, ");
    // Anywhere, a family or one species is read species by species or visit by visit as
    // read_by_species found best. A family by species: its few species first, then each
    // one's sightings by its index, instead of each species looked for in every visit. One
    // species by visit: the visits of the period first, each searched for the species,
    // instead of every sighting of the species read for its date. DISTINCT keeps the species
    // or the visits a table of their own, which SQLite reads first, instead of merging them
    // into the join and choosing the other way round.
    const bool anywhere = !any_place(s);
    if (family && s.READ_BY_SPECIES && anywhere)
        sql += QStringLiteral("(SELECT DISTINCT SPECIES.* FROM SPECIES WHERE FAMILY_ID = ") + jet::quote(s.SEL_KEY)
               + QStringLiteral(") AS SPECIES");
    else
        sql += QStringLiteral("SPECIES");
    sql += QStringLiteral(", MINOR_AREA, MINOR_AREA_TYPE, MAJOR_AREA, ");
    if (family)
        sql += QStringLiteral("FAMILY, ");
    if (one_species(v, s) && !s.READ_BY_SPECIES && anywhere)
        sql += QStringLiteral("(SELECT DISTINCT CENSUS.* FROM CENSUS WHERE ") + visits_chosen(v, s)
               + QStringLiteral(") AS CENSUS");
    else
        sql += QStringLiteral("CENSUS");
    sql += QStringLiteral(", SITE WHERE SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID AND "
                          "SIGHTING.MINOR_AREA_ID=MINOR_AREA.MINOR_AREA_ID AND SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND "
                          "CENSUS.SITE_ID =SITE.SITE_ID AND ");
    if (family)
        sql += QStringLiteral("FAMILY.FAMILY_ID=SPECIES.FAMILY_ID AND ");
    sql += QStringLiteral("MINOR_AREA.MIN_TYPE=MINOR_AREA_TYPE.MIN_TYPE AND MINOR_AREA.MAJ_AREA_ID=MAJOR_AREA.MAJ_AREA_ID");
    sql += QStringLiteral(" AND ") + visits_chosen(v, s);
    if (family)
        sql += QStringLiteral(" AND FAMILY.FAMILY_ID = ") + jet::quote(s.SEL_KEY);
    // Typed text: its wildcards match themselves. A sighting without remarks never matches;
    // saying so lets the search read only the sightings that have some (index SIGHTINGX4).
    if (remarks)
        sql += QStringLiteral(" AND REMARKS IS NOT NULL AND REMARKS LIKE ")
               + jet::quote(QLatin1Char('*') + jet::like_escape(s.REMARKS_SEARCH) + QLatin1Char('*'));
    if (!remarks && !s.SEL_SITE_ID.isEmpty()) {
        if (s.SITE_IS_LINKED)
            sql += QStringLiteral(" AND SITE.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = ")
                   + jet::quote(s.SEL_SITE_ID) + QLatin1Char(')');
        else
            sql += QStringLiteral(" AND SITE.SITE_ID = ") + jet::quote(s.SEL_SITE_ID);
    }
    if (!family && s.SEL_SPECIES_ID != 0)
        sql += QStringLiteral(" AND SPECIES.SPECIES_ID = ") + QString::number(s.SEL_SPECIES_ID);
    if (!remarks) {
        if (s.SEL_MINOR_AREA_ID != 0)
            sql += QStringLiteral(" AND MINOR_AREA.MINOR_AREA_ID = ") + QString::number(s.SEL_MINOR_AREA_ID);
        else if (s.SEL_MAJOR_AREA_ID != 0)
            sql += QStringLiteral(" AND MAJOR_AREA.MAJ_AREA_ID = ") + QString::number(s.SEL_MAJOR_AREA_ID);
    }
    // Species sharing a CLO stay apart: each is one group of the report.
    sql += QStringLiteral(" ORDER BY CLO, SIGHTING.SPECIES_ID, DATE, SIGHTING.CENSUS_ID");
    return {sql, {}};
}

QString detail_title(const Variant &v, const Selection &s, const QString &name)
{
    switch (v.filter) {
    case Filter::Family:
        return v.title + sys::RTrim(name);
    case Filter::Month:
        return v.title + s.SEL_KEY;
    case Filter::Remarks:
        return v.title + s.REMARKS_SEARCH;
    case Filter::None:
    case Filter::Observer:
        break;
    }
    return v.title + (s.SEL_SPECIES_ID != 0 ? sys::RTrim(name) : QStringLiteral("One or All Species"));
}

output::ReportSpec detail_report(const Variant &v, const Selection &s, const QString &name)
{
    output::ReportSpec r;
    const ReportQuery q = detail_query(v, s);
    r.title = detail_title(v, s, name);
    r.sql = q.sql;
    r.params = q.params;
    r.screen = output::ScreenList::Grid;
    r.grid = {{QStringLiteral("Species"), 0.25, ui::palette::Cyan.bgr},
              {QStringLiteral("Date"), 0.10, ui::palette::Green.bgr},
              {QStringLiteral("Number Seen"), 0.10, ui::palette::White.bgr},
              {QStringLiteral("Location, Remarks, Etc."), 0.55, ui::palette::Cyan.bgr}};
    r.header = [](output::Writer &w) { w.file({}); };
    // The species of the group being written: a new SPECIES_ID starts a group, so two
    // species of one name stay apart.
    auto group = std::make_shared<std::optional<qint64>>();
    r.row = [group](const dao::Recordset &rs, output::Writer &w) {
        const QString species = species_name(rs);
        const QString date = sys::Format(rs.Field(QStringLiteral("DATE")).toDate(), QStringLiteral("mm/dd/yyyy"));
        const QString number = sys::Format(rs.Field(QStringLiteral("NUMBER")).toDouble(), QStringLiteral("##,###,###"));
        const QString place = data::location_text(
            rs.Field(QStringLiteral("MIN_AREA_NAME")).toString(), rs.Field(QStringLiteral("TYPE_DESC")).toString(),
            rs.Field(QStringLiteral("MAJ_AREA_NAME")).toString(), rs.Field(QStringLiteral("SITE_NAME")).toString(),
            rs.Field(QStringLiteral("REMARKS")));
        const qint64 id = rs.Field(QStringLiteral("SPECIES_ID")).toLongLong();
        if (*group != id) {
            if (group->has_value())
                w.file({});
            w.file({{1, species}});
            w.file({});
            *group = id;
        }
        w.wrapped({{1, date % QLatin1Char(' ') % number}}, place, 23, 58);
        w.screen({species, date, number, place});
    };
    r.total = nullptr; // no closing message
    return r;
}

void RUN_DETAIL_REPORT(ReportRun &run)
{
    const Variant &v = run.report.variant;
    Selection &s = run.selection;
    QString name;
    const bool ready = output::try_step([&] {
        if (v.filter == Filter::Family)
            name = lookup_text(run.database,
                               QStringLiteral("SELECT FAMILY_NAME FROM FAMILY WHERE FAMILY_ID = ?"),
                               {s.SEL_KEY})
                       .value_or(QString());
        else if (v.filter == Filter::None && s.SEL_SPECIES_ID != 0)
            name = lookup_text(run.database,
                               QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = ?"),
                               {s.SEL_SPECIES_ID})
                       .value_or(QString());
        s.READ_BY_SPECIES = read_by_species(v, s, run.database);
    });
    // The selection could not be read: the report is not run, the panel is reset.
    if (ready)
        run_spec(run, detail_report(v, s, name));
}

} // namespace reports
