// Times the statistical reports on the generated lifetime database: each code's query as the
// program opens and reads it, and for the tallies the whole report written to a file, beside
// the best plain SQLite query giving the same answer. One line per code, ending in the ratio
// of the program's query (the file for the tallies) to the plain query.
//
//   bench_stats <database> [--reps <n>]

#include "data/brelmond.h"
#include "output/report_output.h"
#include "reports/report_catalogue.h"
#include "reports/report_queries.h"
#include "reports/stats/area_tally.h"
#include "reports/stats/per_year.h"

#include "bench_support.h"
#include "raw_sqlite.h"
#include "report_rows.h"

#include <cstdio>
#include <functional>

namespace {

struct Case
{
    const char *code;
    std::string plain;                                            // the best plain query
    std::function<output::ReportSpec(reports::Selection &)> file; // none: a one-number answer
    const char *queryOf = nullptr; // the catalogue code whose query answers it, when not its own
    bool allAreas = false;         // every major area (SEL_MAJOR_AREA_ID 0)
};

} // namespace

using bench::iso;
using bench::plain_rows;
using bench::program_rows_read;

int main(int argc, char **argv)
{
    bench::use_offscreen_platform();
    QApplication app(argc, argv);
    if (argc < 2)
        raw::die("usage: bench_stats <database> [--reps <n>]");
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int reps = bench::reps_argument(argc, argv);
    QTemporaryDir folder;
    bench::Dialogs &dialogs = bench::set_up_program(folder);
    BRELMOND::SIGHTING_DB = BRELMOND::DB_WORKSPACE->OpenDatabase(database, true);
    raw::Db db(database.toStdString(), SQLITE_OPEN_READONLY);
    db.read_like_the_program();
    const auto text = [&db](const std::string &sql) {
        raw::Stmt st(db, sql);
        return st.step() ? st.text_at(0) : std::string();
    };

    // A busy species, minor area and major area; the whole span of the census dates.
    reports::Selection sel;
    sel.SEL_SPECIES_ID = std::stoi(
        text("SELECT SPECIES_ID FROM SIGHTING GROUP BY SPECIES_ID ORDER BY COUNT(*) DESC LIMIT 1"));
    sel.SEL_MINOR_AREA_ID = std::stoi(
        text("SELECT MINOR_AREA_ID FROM SIGHTING GROUP BY MINOR_AREA_ID ORDER BY COUNT(*) DESC LIMIT 1"));
    sel.SEL_MAJOR_AREA_ID = std::stoi(text("SELECT MAJ_AREA_ID FROM MINOR_AREA WHERE MINOR_AREA_ID = "
                                           + std::to_string(sel.SEL_MINOR_AREA_ID)));
    const QDate first = QDate::fromString(QString::fromStdString(text("SELECT MIN(DATE) FROM CENSUS")),
                                          Qt::ISODate);
    const QDate last = QDate::fromString(QString::fromStdString(text("SELECT MAX(DATE) FROM CENSUS")),
                                         Qt::ISODate);
    sel.BEGIN_DATE = QDate(first.year(), 1, 1);
    sel.END_DATE = QDate(last.year(), 12, 31);
    sel.SINGLE_DATE = QDate::fromString(
        QString::fromStdString(
            text("SELECT DATE FROM CENSUS ORDER BY DATE LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM CENSUS)")),
        Qt::ISODate);
    // The year to date is that of the newest visit, as on the day a user runs it.
    reports::set_report_today(last);

    const std::string from = iso(sel.BEGIN_DATE), to = iso(sel.END_DATE), day = iso(sel.SINGLE_DATE);
    const std::string major = std::to_string(sel.SEL_MAJOR_AREA_ID),
                      minor = std::to_string(sel.SEL_MINOR_AREA_ID);
    const std::string join = "FROM SIGHTING S JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID ";
    const std::string range = "WHERE C.DATE BETWEEN '" + from + "' AND '" + to + "' ";
    const std::string inCensus = "JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID ";
    const auto seenWhere = [](const std::string &joins, const std::string &condition) {
        return "SELECT SPECIES_ID FROM SPECIES SP WHERE EXISTS (SELECT 1 FROM SIGHTING S " + joins
               + "WHERE S.SPECIES_ID = SP.SPECIES_ID AND " + condition + ")";
    };
    std::string speciesYearByYear;
    for (int y = sel.BEGIN_DATE.year(); y <= sel.END_DATE.year(); ++y)
        speciesYearByYear += (speciesYearByYear.empty() ? "" : " UNION ALL ") + std::string("SELECT COUNT(DISTINCT ")
                             + "S.SPECIES_ID), '" + std::to_string(y) + "' " + join + "WHERE C.DATE BETWEEN '"
                             + std::to_string(y) + "-01-01' AND '" + std::to_string(y) + "-12-31' HAVING COUNT(*) > 0";
    const auto perYear = [](output::ReportSpec (*make)(const reports::Selection &)) {
        return [make](reports::Selection &s) { return make(s); };
    };
    const std::vector<Case> cases = {
        // Counted per day, in the order of the date index, then summed per year.
        {"NUMRECSYR",
         "SELECT SUM(N), substr(DATE, 1, 4) FROM (SELECT COUNT(*) AS N, C.DATE " + join + range
             + "GROUP BY C.DATE) GROUP BY 2 ORDER BY 2",
         perYear(reports::records_per_year_report)},
        // One year at a time, so that only a year's species are kept apart at once.
        {"NUMSPECYR", speciesYearByYear, perYear(reports::species_per_year_report)},
        {"DAYS",
         "SELECT substr(DATE, 1, 4), COUNT(DISTINCT DATE) FROM CENSUS WHERE DATE BETWEEN '" + from + "' AND '"
             + to + "' GROUP BY 1",
         [](reports::Selection &s) {
             return reports::days_per_year_report(
                 reports::count_days_per_year(*BRELMOND::SIGHTING_DB, s.BEGIN_DATE, s.END_DATE));
         }},
        {"DAYS2",
         "SELECT M.MIN_AREA_NAME, COUNT(DISTINCT C.DATE) " + join
             + "JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID WHERE M.MAJ_AREA_ID = " + major
             + " GROUP BY 1 ORDER BY 1",
         perYear(reports::days_by_minor_area_report)},
        {"MAJAREAS",
         "SELECT MA.MAJ_AREA_NAME, COUNT(DISTINCT S.SPECIES_ID) FROM SIGHTING S JOIN MINOR_AREA M ON "
         "M.MINOR_AREA_ID = S.MINOR_AREA_ID JOIN MAJOR_AREA MA ON MA.MAJ_AREA_ID = M.MAJ_AREA_ID GROUP BY 1 "
         "ORDER BY 1",
         perYear(reports::species_per_major_area_report)},
        {"MAX",
         "SELECT C.DATE, SUM(S.NUMBER) " + join + "WHERE S.SPECIES_ID = " + std::to_string(sel.SEL_SPECIES_ID)
             + " GROUP BY C.DATE ORDER BY 2 DESC",
         {}},
        // The species with a sighting there: each species stops at its first one.
        {"MINORNUM", seenWhere("", "S.MINOR_AREA_ID = " + minor), {}},
        {"MINORNUM2", seenWhere(inCensus, "S.MINOR_AREA_ID = " + minor + " AND C.DATE < '" + day + "'"), {}},
        {"MINORNUM3", seenWhere(inCensus, "S.MINOR_AREA_ID = " + minor + " AND C.DATE > '" + day + "'"), {}},
        // This year's visits first (the area's index would start from every year).
        {"YEARTODATE",
         "SELECT DISTINCT S.SPECIES_ID " + join
             + "JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID WHERE +M.MAJ_AREA_ID = " + major
             + " AND C.DATE >= '" + iso(last).substr(0, 4) + "-01-01'",
         {}},
        // "All Locations Included", which runs at once from the menu.
        {"MNUYTDNOW",
         "SELECT DISTINCT S.SPECIES_ID " + join + "WHERE C.DATE >= '" + iso(last).substr(0, 4) + "-01-01'",
         {},
         "YEARTODATE",
         true},
    };

    const QString programFile = folder.filePath(QStringLiteral("REPORTS/STATS.REP"));
    dialogs.path = programFile;
    BRELMOND::OUTPUT_DEST = QStringLiteral("F");
    for (const Case &c : cases) {
        reports::Selection s = sel;
        const QString code = QString::fromLatin1(c.queryOf ? c.queryOf : c.code);
        if (c.allAreas)
            s.SEL_MAJOR_AREA_ID = 0;
        double bestPlain = 1e300, bestQuery = 1e300, bestFile = 1e300;
        long plain = 0, rows = 0;
        for (int r = 0; r < reps; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            plain = plain_rows(db, c.plain);
            bestPlain = std::min(bestPlain, bench::ms_since(t0));
            if (const auto *entry = reports::find_report(code); entry && entry->query) {
                t0 = std::chrono::steady_clock::now();
                rows = program_rows_read(entry->query(entry->variant, s));
                bestQuery = std::min(bestQuery, bench::ms_since(t0));
            }
            if (c.file) {
                reports::Selection fs = s;
                t0 = std::chrono::steady_clock::now();
                if (output::run_report(c.file(fs), nullptr) != output::RunResult::Done)
                    raw::die(std::string(c.code) + " did not finish");
                bestFile = std::min(bestFile, bench::ms_since(t0));
            }
        }
        if (c.file)
            std::printf("%-10s to a file: file %.1f ms, its query %.1f ms, best plain SQLite %.1f ms (%ld "
                        "rows), ratio %.2f\n",
                        c.code, bestFile, bestQuery < 1e300 ? bestQuery : 0.0, bestPlain, plain,
                        bestFile / bestPlain);
        else
            std::printf("%-10s answer: its query %.1f ms (%ld rows), best plain SQLite %.1f ms (%ld rows)%s, "
                        "ratio %.2f\n",
                        c.code, bestQuery, rows, bestPlain, plain, rows == plain ? "" : " (the rows differ!)",
                        bestQuery / bestPlain);
    }
    BRELMOND::close_all_databases();
    return 0;
}
