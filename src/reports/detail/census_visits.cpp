#include "reports/detail/census_visits.h"

#include "reports/report_queries.h"
#include "sys/basic_text.h"
#include "ui/palette.h"

namespace reports {

namespace {

QString shown_date(const QDate &d)
{
    return sys::Format(d, QStringLiteral("mm/dd/yyyy"));
}

QString census_title(const Selection &s)
{
    const QString lead = QStringLiteral("TORVEL Brelmonde: Census Data for");
    if (s.REPORT_CODE == QLatin1String("CENSUS1"))
        return lead + QStringLiteral(": ") + shown_date(s.SINGLE_DATE);
    if (s.REPORT_CODE == QLatin1String("CENSUS2"))
        return lead + QStringLiteral(": ") + shown_date(s.BEGIN_DATE) + QStringLiteral(" through ")
               + shown_date(s.END_DATE);
    if (s.REPORT_CODE == QLatin1String("CENSUS3"))
        return lead + QStringLiteral(": ") + s.SEL_SITE_NAME;
    return lead + QStringLiteral(" Observer: ") + sys::RTrim(s.OBSERVER_SEARCH);
}

} // namespace

output::ReportSpec census_report(const Selection &selection)
{
    output::ReportSpec s;
    const ReportQuery q = census_query(selection);
    s.title = census_title(selection);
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
    s.header = [](output::Writer &w) { w.paper({}); };
    s.row = [](const dao::Recordset &rs, output::Writer &w) {
        const QString site = sys::RTrim(rs.Field(QStringLiteral("SITE_NAME")).toString());
        const QString date = shown_date(rs.Field(QStringLiteral("DATE")).toDate());
        const QVariant weather = rs.Field(QStringLiteral("WEATHER"));
        const QVariant observers = rs.Field(QStringLiteral("OBSERVERS"));
        const auto cell = [](const QVariant &v) {
            return v.isNull() ? QStringLiteral("<Null>") : sys::RTrim(v.toString());
        };
        w.screen({date, site, cell(weather), cell(observers)});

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
    output::run_report(census_report(run.selection), run.screen);
}

} // namespace reports
