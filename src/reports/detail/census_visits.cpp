/*
 * Builds the census visit report. visits_chosen turns the variant and the selection into a WHERE
 * fragment, its parameters, a sort order and the words for the title. census_query joins CENSUS to
 * SITE and appends that fragment. census_report adds the grid columns, the page size and a row
 * writer that puts each visit on one grid line and in a block of lines on paper. RUN_CENSUS_REPORT
 * hands the finished spec to run_spec.
 */
#include "reports/detail/census_visits.h"

#include "db/jet_sql.h"
#include "reports/report_helpers.h"
#include "sys/basic_text.h"
#include "ui/palette.h"

namespace reports {

namespace {

QString shown_date(const QDate &d)
{
    // Month, day and year with leading zeros, as in the title words and in each row's date.
    return sys::Format(d, QStringLiteral("mm/dd/yyyy"));
}

// The visits a census report lists, and the words its title names them by.
struct Visits
{
    // Appended straight after the join's own WHERE test, so every form begins with " AND ".
    QString condition;
    // Only the site form binds a value through "?"; the date and observer forms write their values
    // into the text.
    QVariantList params;
    QString order;
    // Appended to the variant's title, for example "03/05/2020" or "03/01/2020 through
    // 03/31/2020".
    QString words;
};

Visits visits_chosen(const Variant &v, const Selection &s)
{
    // The date choice is tested before the place, so a Day or Range variant ignores any site or
    // observer. One day's visits all share a date, so they are ordered by CENSUS_ID alone.
    if (v.dates == Dates::Day)
        return {QStringLiteral(" AND DATE = ") + hash_date(s.SINGLE_DATE),
                {},
                QStringLiteral("CENSUS_ID"),
                shown_date(s.SINGLE_DATE)};
    if (v.dates == Dates::Range)
        return {QStringLiteral(" AND DATE BETWEEN ") + hash_date(s.BEGIN_DATE) + QStringLiteral(" AND ")
                    + hash_date(s.END_DATE),
                {},
                QStringLiteral("DATE, CENSUS_ID"),
                shown_date(s.BEGIN_DATE) + QStringLiteral(" through ") + shown_date(s.END_DATE)};
    // The site ID goes in as a parameter; the title shows the site's name, not its ID.
    if (v.place == Place::Site)
        return {QStringLiteral(" AND SITE.SITE_ID = ?"),
                {s.SEL_SITE_ID},
                QStringLiteral("DATE, CENSUS_ID"),
                s.SEL_SITE_NAME};
    // The observer: typed text, its wildcards match themselves, and it is quoted once, here.
    return {QStringLiteral(" AND OBSERVERS LIKE ")
                + jet::quote(QLatin1Char('*') + jet::like_escape(s.OBSERVER_SEARCH) + QLatin1Char('*')),
            {},
            QStringLiteral("DATE, CENSUS_ID"),
            sys::RTrim(s.OBSERVER_SEARCH)};
}

} // namespace

ReportQuery census_query(const Variant &v, const Selection &s)
{
    const Visits visits = visits_chosen(v, s);
    return {QStringLiteral("SELECT CENSUS.*, SITE_NAME FROM CENSUS, SITE WHERE CENSUS.SITE_ID = SITE.SITE_ID")
                + visits.condition + QStringLiteral(" ORDER BY ") + visits.order,
            visits.params};
}

output::ReportSpec census_report(const Variant &v, const Selection &selection)
{
    output::ReportSpec s;
    const ReportQuery q = census_query(v, selection);
    // visits_chosen is called a second time only for its words; with the same inputs it gives the
    // same result that census_query used.
    s.title = v.title + visits_chosen(v, selection).words;
    s.sql = q.sql;
    s.params = q.params;
    s.screen = output::ScreenList::Grid;
    s.grid = {{QStringLiteral("Date"), 0.10, ui::palette::Cyan.bgr},
              {QStringLiteral("Site Name"), 0.30, ui::palette::Green.bgr},
              {QStringLiteral("Weather"), 0.30, ui::palette::White.bgr},
              {QStringLiteral("Observers"), 0.30, ui::palette::Cyan.bgr}};
    // The header leaves the count at 3 and a block adds 3 or 4: a page holds at most 55 lines.
    s.page_lines = 52;
    s.page_fraction = 0.8;
    // Each page's header is a single blank paper line.
    s.header = [](output::Writer &w) { w.paper({}); };
    s.row = [](const dao::Recordset &rs, output::Writer &w) {
        const QString site = sys::RTrim(rs.Field(QStringLiteral("SITE_NAME")).toString());
        const QString date = shown_date(rs.Field(QStringLiteral("DATE")).toDate());
        const QVariant weather = rs.Field(QStringLiteral("WEATHER"));
        const QVariant observers = rs.Field(QStringLiteral("OBSERVERS"));
        const auto cell = [](const QVariant &v) {
            // The grid marks an empty weather or observers field as "<Null>", while the paper
            // block leaves that line or part out.
            return v.isNull() ? QStringLiteral("<Null>") : sys::RTrim(v.toString());
        };
        w.screen({date, site, cell(weather), cell(observers)});

        // A census ID and site line, a date line, an optional observers line and a closing blank
        // line, so a block is 3 or 4 lines.
        w.paper({{1, QStringLiteral("Census ID: ")
                         + QString::number(rs.Field(QStringLiteral("CENSUS_ID")).toLongLong())
                         + QStringLiteral("  Name of Site: ") + site}});
        output::Line when{{3, date}};
        if (!weather.isNull())
            when.push_back({0, QStringLiteral("   Weather: ") + sys::RTrim(weather.toString())});
        w.paper(when);
        if (!observers.isNull())
            w.paper({{3, QStringLiteral("Observers: ") + sys::RTrim(observers.toString())}});
        w.paper({});
    };
    s.total = nullptr; // no closing message
    return s;
}

void RUN_CENSUS_REPORT(ReportRun &run)
{
    run_spec(run, census_report(run.report.variant, run.selection));
}

} // namespace reports
