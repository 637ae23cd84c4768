/*
 * Builds two tally reports on one layout. In each query row the name is in column 0 and the count
 * in column 1. On screen they show as a two-column grid, and on paper as name and count columns
 * under a column header that carries the title. area_tally_spec builds the whole spec from the
 * query and the wording. The two report functions differ only in their query, titles, name column
 * and headings, and the species tally also switches empty_sets_no_records off.
 */
#include "reports/stats/area_tally.h"

#include "reports/report_helpers.h"
#include "reports/report_queries.h"
#include "reports/stats/stats_layout.h"
#include "sys/basic_text.h"
#include "ui/palette.h"

namespace reports {

namespace {

// The query gives one row per name (column 0) with its count (column 1): the grouping and the
// order share the query's collation, so a name never splits into two rows.
output::ReportSpec area_tally_spec(const ReportQuery &q, const QString &title, const QString &gridName,
                                   const QString &gridCount, int column, const QString &heading,
                                   const QString &countHeading)
{
    output::ReportSpec s;
    s.title = title;
    s.sql = q.sql;
    s.params = q.params;
    s.screen = output::ScreenList::Grid;
    s.grid = {{gridName, 0.5, ui::palette::Cyan.bgr}, {gridCount, 0.5, ui::palette::Green.bgr}};
    s.page_lines = 55;
    s.header_has_title = true;
    // [=] copies the title, column and headings into the header, so they outlive this function's
    // arguments.
    s.header = [=](output::Writer &w) {
        write_column_header(w, title, column, {heading, countHeading});
    };
    s.row = [column](const dao::Recordset &rs, output::Writer &w) {
        const QString name = sys::RTrim(rs.Field(0).toString());
        // The count goes through double so that sys::Format can group thousands; for example, 1234
        // becomes "1,234".
        const QString n = sys::Format(rs.Field(1).toDouble(), QStringLiteral("#,###"));
        w.screen({name, n});
        // The count stays at column 60 whatever the name column, so the name can start at 22 or 23
        // while the counts line up.
        w.paper({{column, name}, {60, n}});
    };
    return s;
}

} // namespace

output::ReportSpec days_by_minor_area_report(const Selection &selection)
{
    // The days tally puts names at column 22; its heading strings are padded with spaces to fixed
    // widths to match the columns below.
    return area_tally_spec(days_by_minor_area_query({}, selection),
                           QStringLiteral("TORVEL Brelmonde: Number of Days Birded by Minor Area"),
                           QStringLiteral("Minor Area Name"), QStringLiteral("Number of Days Birded"), 22,
                           QStringLiteral("       MINOR AREA NAME        "), QStringLiteral("NUMBER OF DAYS"));
}

output::ReportSpec species_per_major_area_report(const Selection &selection)
{
    // The species tally puts names at column 23; it differs from the days tally only in its query
    // and wording.
    output::ReportSpec s = area_tally_spec(
        species_per_major_area_query({}, selection),
        QStringLiteral("TORVEL Brelmonde: Number of Bird Species Recorded By Major Area"),
        QStringLiteral("Major Area"), QStringLiteral("Number of Species"), 23,
        QStringLiteral("          MAJOR AREA           "), QStringLiteral("NUMBER OF SPECIES"));
    // Nothing to choose: with no sightings at all the window is reset.
    s.empty_sets_no_records = false;
    return s;
}

void RUN_DAYS_BY_MINOR_AREA(ReportRun &run)
{
    run_spec(run, days_by_minor_area_report(run.selection));
}

void REPORT_SPECIES_PER_MAJOR_AREA(ReportRun &run)
{
    run_spec(run, species_per_major_area_report(run.selection));
}

} // namespace reports
