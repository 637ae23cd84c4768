/*
 * Builds three per-year reports, for records, species and days birded, on the one layout
 * YearLayout describes. per_year_spec makes the grid, the column header and a row writer that
 * formats each year's count and adds it to a shared grand total. The records and species reports
 * take their rows from a query, with the count in column 0 and the year in column 1. The days
 * report takes a vector that count_days_per_year builds from the CENSUS table. After the rows, the
 * same two lines, the grand total and the average per listed year, go to paper as the closing and
 * to the screen as the total. RUN_DAYS_PER_YEAR repeats the count under the error policy before it
 * builds the report.
 */
#include "reports/stats/per_year.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "reports/report_helpers.h"
#include "reports/report_queries.h"
#include "reports/stats/stats_layout.h"
#include "sys/basic_text.h"
#include "ui/palette.h"
#include "ui/screen.h"

#include <memory>

namespace reports {

namespace {

// How one per-year report words and lays out its rows and totals.
struct YearLayout
{
    QString title;
    QString gridCount;   // the grid's count column
    QString heading;     // the page header's count heading
    QString averageText; // "-year period, the average ... per year is "
    // These are sys::Format patterns: the count pattern for each year's row, the grand pattern for
    // the grand total and the average pattern for the average with one decimal.
    QString countPattern;
    QString grandPattern;
    QString averagePattern;
    // Lines per page; the days report overrides this with 54.
    int pageLines = 55;
};

// The rows come from the query (count, year text) or, for the days, from the counted years.
output::ReportSpec per_year_spec(const YearLayout &l, std::vector<YearDays> *counted = nullptr)
{
    // The sum of the count column; 64 bits, since a lifetime of records is no small number.
    auto grand = std::make_shared<std::int64_t>(0);
    output::ReportSpec s;
    s.title = l.title;
    s.screen = output::ScreenList::Grid;
    s.grid = {{QStringLiteral("Calendar Year"), 0.5, ui::palette::Cyan.bgr},
              {l.gridCount, 0.5, ui::palette::Green.bgr}};
    s.page_lines = l.pageLines;
    s.header_has_title = true;
    s.header = [l](output::Writer &w) {
        // The year column is 22, the same column the row writer uses on paper.
        write_column_header(w, l.title, 22, {QStringLiteral("YEAR"), l.heading});
    };
    const QString countPattern = l.countPattern;
    // Both row sources share write_year, so both feed grand the same way.
    const auto write_year = [grand, countPattern](output::Writer &w, const QString &year, std::int64_t count) {
        const QString n = sys::Format(static_cast<double>(count), countPattern);
        w.screen({year, n});
        w.paper({{22, year}, {33, n}});
        *grand += count;
    };
    if (counted) {
        // The vector moves into a shared_ptr so that every copy of table_row keeps it alive; the
        // caller's vector is left moved-from.
        const auto years = std::make_shared<std::vector<YearDays>>(std::move(*counted));
        // table_rows is the vector's size and r indexes it, so r must stay below that size.
        s.table_rows = static_cast<int>(years->size());
        s.table_row = [write_year, years](int r, output::Writer &w) {
            write_year(w, QString::number((*years)[r].year), (*years)[r].days);
        };
    } else {
        s.row = [write_year](const dao::Recordset &rs, output::Writer &w) {
            // Column 1 holds the year as text and column 0 the count.
            write_year(w, rs.Field(1).toString(), rs.Field(0).toLongLong());
        };
    }
    const auto lines = [grand, l](const output::Writer &w) {
        // The average is over the years listed.
        const int n = w.ITEM_COUNT;
        return QStringList{QStringLiteral("Grand Total for this report: ")
                               + sys::Format(static_cast<double>(*grand), l.grandPattern),
                           QStringLiteral("For this ") + QString::number(n) + l.averageText
                               + sys::Format(n > 0 ? static_cast<double>(*grand) / n : 0.0, l.averagePattern)};
    };
    s.closing = [lines](output::Writer &w) {
        w.paper({});
        for (const QString &line : lines(w))
            w.paper({{1, line}});
    };
    // The screen joins the same lines with BRELMOND::NL, so screen and paper always agree.
    s.total = [lines](const output::Writer &w) { return lines(w).join(BRELMOND::NL); };
    s.total_on_screen_only = true;
    return s;
}

// The fields run in YearLayout's order, from the title to the average pattern; pageLines is left
// at its default of 55.
const YearLayout kRecords{QStringLiteral("TORVEL Brelmonde: Number of Records Per Year"),
                          QStringLiteral("Number of Records"),
                          QStringLiteral("NUMBER OF RECORDS"),
                          QStringLiteral("-year period, the average records per year is "),
                          QStringLiteral("##,###,###"),
                          QStringLiteral("###,###"),
                          QStringLiteral("##,###.#")};
const YearLayout kSpecies{QStringLiteral("TORVEL Brelmonde: Number of Species Seen in a Year"),
                          QStringLiteral("Number of Species"),
                          QStringLiteral("NUMBER OF SPECIES"),
                          QStringLiteral("-year period, the average species per year is "),
                          QStringLiteral("##,###,###"),
                          QStringLiteral("###,###"),
                          QStringLiteral("#,###.#")};
const YearLayout kDays{QStringLiteral("TORVEL Brelmonde: Number of Days Birded Per Year"),
                       QStringLiteral("Number of Days"),
                       QStringLiteral("NUMBER OF DAYS"),
                       QStringLiteral("-year period, the average days per year is "),
                       QStringLiteral("#,##0"),
                       QStringLiteral("##,###"),
                       QStringLiteral("###.#"),
                       54};

// Takes the spec by value and returns it with the query's SQL and params; the days report never
// passes through here and has no SQL.
output::ReportSpec with_query(output::ReportSpec s, const ReportQuery &q)
{
    s.sql = q.sql;
    s.params = q.params;
    return s;
}

} // namespace

output::ReportSpec records_per_year_report(const Selection &selection)
{
    return with_query(per_year_spec(kRecords), records_per_year_query({}, selection));
}

output::ReportSpec species_per_year_report(const Selection &selection)
{
    return with_query(per_year_spec(kSpecies), species_per_year_query({}, selection));
}

// begin and end are references: end is clamped to the last census date and begin moves to the
// first census on or after it, so the caller sees the range that was counted.
std::vector<YearDays> count_days_per_year(dao::Database &db, QDate &begin, QDate &end)
{
    std::vector<YearDays> years;
    BRELMOND::RecordsetPtr census = db.OpenRecordset(QStringLiteral("CENSUS"), dao::RecordsetType::Table);
    struct Close
    {
        BRELMOND::RecordsetPtr &rs;
        ~Close() { BRELMOND::close_quietly(rs); }
    } close{census};
    dao::Recordset &rs = *census;
    rs.SetIndex(QStringLiteral("CENSUSX3"));
    // Eof and BOF together mean an empty table; the vector comes back empty and begin and end stay
    // unchanged.
    if (rs.Eof() && rs.BOF())
        return years;
    const auto date = [&rs] { return rs.Field(QStringLiteral("DATE")).toDate(); };
    // The range ends at the last census at the latest and starts at the first one in it.
    rs.MoveLast();
    if (end > date())
        end = date();
    rs.Seek(QStringLiteral(">="), begin);
    // No census on or after begin, or a first one past end, gives no years.
    if (rs.NoMatch() || date() > end)
        return years;
    begin = date();
    QDate day = begin;
    // Every year from begin's to end's gets a row, even one with no days; census days in years Y
    // and Y+2 give three rows, the middle one 0.
    for (int y = begin.year(); y <= end.year(); ++y) {
        YearDays row{y, 0};
        while (!rs.Eof() && day.year() == y) {
            ++row.days;
            // Every census of the same date is one day; each row's date is read once.
            QDate next;
            do {
                rs.MoveNext();
            } while (!rs.Eof() && (next = date()) == day);
            if (!rs.Eof())
                day = next;
        }
        years.push_back(row);
    }
    return years;
}

output::ReportSpec days_per_year_report(std::vector<YearDays> years)
{
    return per_year_spec(kDays, &years);
}

void REPORT_RECORDS_PER_YEAR(ReportRun &run)
{
    run_spec(run, records_per_year_report(run.selection));
}

void REPORT_SPECIES_PER_YEAR(ReportRun &run)
{
    run_spec(run, species_per_year_report(run.selection));
}

void RUN_DAYS_PER_YEAR(ReportRun &run)
{
    std::vector<YearDays> years;
    // Repeats the count while the error policy returns 1, as Answer::run does.
    for (;;) {
        try {
            ui::HourglassScope busy;
            // The selection's dates pass by reference, so the run's BEGIN_DATE and END_DATE become
            // the counted range.
            years = count_days_per_year(run.database, run.selection.BEGIN_DATE, run.selection.END_DATE);
            break;
        } catch (const dao::DbError &err) {
            if (output::run_error_policy(err) != 1) {
                // On giving up, the cleanup runs and the report is not built.
                BRELMOND::REPORT_CLEANUP();
                return;
            }
        }
    }
    run_spec(run, days_per_year_report(std::move(years)));
}

} // namespace reports
