// Times reports written to a file through the program's own output, beside the best plain
// SQLite code writing the same file, on the generated lifetime database, and prints one
// line per report ending in the program/raw ratio. The two files must be identical.
//
//   bench_reports <database> [--reps <n>]

#include "data/brelmond.h"
#include "output/report_output.h"
#include "reports/report_catalogue.h"
#include "reports/report_helpers.h"
#include "reports/species/life_list.h"
#include "reports/species/species_lists.h"

#include "bench_support.h"
#include "raw_sqlite.h"
#include "report_rows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The life list written with plain statements and stdio: the title centred on 80 columns
// and underlined, then each name with its Latin name at column 37.
void raw_life_list(raw::Db &db, const std::string &path)
{
    // Writes the same file as the program's life list, so its bytes must match exactly: main
    // compares the two files, and any difference in spacing or line ends marks them as different
    // and makes the exit status 1.
    const raw::WholeOut file(path);
    FILE *out = file.get();
    const std::string title = "TORVEL Brelmonde: My Lifelist Report";
    // Centres the title on 80 columns by taking half its length, rounded down, from 40: the
    // 36-character title gives 40 - 18 = 22 spaces before it.
    const std::string indent(40 - title.size() / 2, ' ');
    // The underline has the title's length and the same indent, and every line ends in CRLF.
    std::fprintf(out, "%s%s\r\n%s%s\r\n", indent.c_str(), title.c_str(), indent.c_str(),
                 std::string(title.size(), '_').c_str());
    raw::Stmt st(db, "SELECT SPEC_NAME, LATINNAME FROM SPECIES WHERE LIFER = 'Y' ORDER BY CLO");
    // Only trailing spaces are stripped; leading spaces and tabs stay.
    const auto rtrim = [](std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    };
    while (st.step()) {
        const std::string name = rtrim(st.text_at(0));
        // %-36s pads the name to 36 columns, so the Latin name starts at column 37; a name of 36
        // characters or more is not cut and pushes the Latin name to the right.
        std::fprintf(out, "%-36s%s\r\n", name.c_str(), rtrim(st.text_at(1)).c_str());
    }
}

// The species lists: each written to a file through the program, beside its own query alone
// and the best plain SQLite query for the same rows, its rows written to a file with stdio.
struct SpeciesListCase
{
    const char *code;
    // Gets the ReportRun that time_species_lists builds for the case and reports whether the
    // program finished it.
    std::function<output::RunResult(const reports::ReportRun &)> run;
    std::vector<std::string> plain; // plain queries for the same rows, the fastest counts; ?1 is
    std::string plainValue;         // bound to ?1 when not empty
};

// The values a user would choose, from the lifetime database: the busiest minor area, its
// major area, country and continent, a site that encloses others, a year and a day.
reports::Selection bench_selection(raw::Db &db)
{
    // Gives the first column of the first row, or an empty string when the query returns no row;
    // std::stoi throws on that empty string, so the database needs sightings and minor areas for
    // the selection to be built.
    const auto text = [&db](const std::string &sql) {
        raw::Stmt st(db, sql);
        return st.step() ? st.text_at(0) : std::string();
    };
    reports::Selection sel;
    sel.SEL_MINOR_AREA_ID = std::stoi(text("SELECT MINOR_AREA_ID FROM SIGHTING GROUP BY MINOR_AREA_ID ORDER BY COUNT(*) DESC LIMIT 1"));
    sel.SEL_MAJOR_AREA_ID = std::stoi(text("SELECT MAJ_AREA_ID FROM MINOR_AREA WHERE MINOR_AREA_ID = " + std::to_string(sel.SEL_MINOR_AREA_ID)));
    // The SITE1 with the most LINK rows, and at least two; with no such site the id and name stay
    // empty.
    sel.SEL_SITE_ID = QString::fromStdString(text("SELECT SITE1 FROM LINK GROUP BY SITE1 HAVING COUNT(*) >= 2 ORDER BY COUNT(*) DESC LIMIT 1"));
    sel.SEL_SITE_NAME = QString::fromStdString(text("SELECT SITE_NAME FROM SITE WHERE SITE_ID = '" + sel.SEL_SITE_ID.toStdString() + "'")).trimmed();
    // The middle census date: with 9 census rows, COUNT(*) / 2 is 4, so the fifth date in order is
    // taken.
    const std::string middle = text("SELECT DATE FROM CENSUS ORDER BY DATE LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM CENSUS)");
    sel.SINGLE_DATE = QDate::fromString(QString::fromStdString(middle), Qt::ISODate);
    // The period covers the whole calendar year of that day, for example 11 May 2024 gives 1
    // January to 31 December 2024.
    sel.BEGIN_DATE = QDate(sel.SINGLE_DATE.year(), 1, 1);
    sel.END_DATE = QDate(sel.SINGLE_DATE.year(), 12, 31);
    return sel;
}

std::vector<SpeciesListCase> species_list_cases(raw::Db &db, const reports::Selection &sel)
{
    using bench::iso;
    using reports::Selection;
    const auto text = [&db](const std::string &sql) {
        raw::Stmt st(db, sql);
        return st.step() ? st.text_at(0) : std::string();
    };
    const std::string major = std::to_string(sel.SEL_MAJOR_AREA_ID);
    const std::string minor = std::to_string(sel.SEL_MINOR_AREA_ID);
    const std::string country = text("SELECT COUNTRY_ID FROM MAJOR_AREA WHERE MAJ_AREA_ID = " + major);
    const std::string continent = text("SELECT CONTINENT_ID FROM COUNTRY WHERE COUNTRY_ID = '" + country + "'");
    // These dates are compared as text against C.DATE, so BETWEEN, < and > order correctly only
    // when they share the stored date format.
    const std::string from = iso(sel.BEGIN_DATE), to = iso(sel.END_DATE), day = iso(sel.SINGLE_DATE);
    // Species with a sighting that meets the condition, in CLO order: species by species with
    // the first sighting that meets it, or the sightings that meet it made distinct.
    const auto species_where = [](const std::string &joins, const std::string &condition) {
        // Three equal forms of one question: EXISTS per species, a DISTINCT join and an IN list.
        // The joins string is spliced straight before WHERE or JOIN, so it must end in a space; an
        // empty one leaves SIGHTING alone.
        return std::vector<std::string>{
            "SELECT SPECIES_ID, CLO, SPEC_NAME FROM SPECIES SP WHERE EXISTS (SELECT 1 FROM SIGHTING S " + joins
                + "WHERE S.SPECIES_ID = SP.SPECIES_ID AND " + condition + ") ORDER BY CLO",
            "SELECT DISTINCT SP.SPECIES_ID, SP.CLO, SP.SPEC_NAME FROM SIGHTING S " + joins
                + "JOIN SPECIES SP ON SP.SPECIES_ID = S.SPECIES_ID WHERE " + condition + " ORDER BY SP.CLO",
            "SELECT SPECIES_ID, CLO, SPEC_NAME FROM SPECIES WHERE SPECIES_ID IN (SELECT S.SPECIES_ID FROM SIGHTING S "
                + joins + "WHERE " + condition + ") ORDER BY CLO"};
    };
    const std::string inCensus = "JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID ";
    const std::string inMajor = "JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID ";
    using reports::ReportRun;
    // Each adapter builds its report from the entry's variant and the selection; dayList is the
    // only one that passes no database.
    const auto list = [](const ReportRun &r) {
        return reports::run_spec(r, reports::period_list_report(r.report.variant, r.selection, r.database));
    };
    const auto area = [](const ReportRun &r) { return reports::run_area_list(r); };
    const auto geo = [](const ReportRun &r) {
        return reports::run_spec(r, reports::geo_list_report(r.report.variant, r.selection, r.database));
    };
    const auto site = [](const ReportRun &r) {
        return reports::run_spec(r, reports::site_list_report(r.report.variant, r.selection, r.database));
    };
    const auto dayList = [](const ReportRun &r) {
        return reports::run_spec(r, reports::day_list_report(r.report.variant, r.selection));
    };
    // The sightings of the single chosen day, with their area, major area and site; SPECDAY1 and
    // SPECDAY2 share this one plain query.
    const std::string dayRows =
        "SELECT S.SPECIES_ID, SP.SPEC_NAME, S.NUMBER, M.MIN_AREA_NAME, T.TYPE_DESC, MA.MAJ_AREA_NAME, SI.SITE_NAME, "
        "S.REMARKS, SP.CLO FROM CENSUS C JOIN SIGHTING S ON S.CENSUS_ID = C.CENSUS_ID JOIN SPECIES SP ON "
        "SP.SPECIES_ID = S.SPECIES_ID JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID JOIN MINOR_AREA_TYPE T "
        "ON T.MIN_TYPE = M.MIN_TYPE JOIN MAJOR_AREA MA ON MA.MAJ_AREA_ID = M.MAJ_AREA_ID JOIN SITE SI ON SI.SITE_ID = "
        "C.SITE_ID WHERE C.DATE = '" + day + "' ORDER BY SP.CLO, S.SPECIES_ID";
    // Cases with an empty value bind nothing; COUNTRY, CONTINENT, the SITELIST cases and TARGET
    // bind ?1, TARGET to the "BN" list that main adds to the copy.
    return {
        {"PERIOD1", list, species_where(inCensus, "C.DATE BETWEEN '" + from + "' AND '" + to + "'"), {}},
        {"PERIOD2",
         list,
         species_where(inCensus + inMajor,
                       "M.MAJ_AREA_ID = " + major + " AND C.DATE BETWEEN '" + from + "' AND '" + to + "'"),
         {}},
        {"PERIOD3",
         list,
         species_where(inCensus,
                       "S.MINOR_AREA_ID = " + minor + " AND C.DATE BETWEEN '" + from + "' AND '" + to + "'"),
         {}},
        {"SPECMAJ", area, species_where(inMajor, "M.MAJ_AREA_ID = " + major), {}},
        {"SPECMAJ2",
         area,
         species_where(inMajor + inCensus, "M.MAJ_AREA_ID = " + major + " AND C.DATE < '" + day + "'"),
         {}},
        {"SPECMAJ3",
         area,
         species_where(inMajor + inCensus, "M.MAJ_AREA_ID = " + major + " AND C.DATE > '" + day + "'"),
         {}},
        {"SPECMIN", area, species_where("", "S.MINOR_AREA_ID = " + minor), {}},
        {"SPECMIN2",
         area,
         species_where(inCensus, "S.MINOR_AREA_ID = " + minor + " AND C.DATE < '" + day + "'"),
         {}},
        {"SPECMIN3",
         area,
         species_where(inCensus, "S.MINOR_AREA_ID = " + minor + " AND C.DATE > '" + day + "'"),
         {}},
        {"COUNTRY", geo,
         species_where(inMajor + "JOIN MAJOR_AREA MA ON MA.MAJ_AREA_ID = M.MAJ_AREA_ID ",
                       "MA.COUNTRY_ID = ?1"),
         country},
        {"CONTINENT", geo,
         species_where(
             inMajor + "JOIN MAJOR_AREA MA ON MA.MAJ_AREA_ID = M.MAJ_AREA_ID "
                       "JOIN COUNTRY CO ON CO.COUNTRY_ID = MA.COUNTRY_ID ",
             "CO.CONTINENT_ID = ?1"),
         continent},
        {"SITELIST1", site, species_where(inCensus, "C.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = ?1)"),
         sel.SEL_SITE_ID.toStdString()},
        {"SITELIST2", site,
         species_where(inCensus,
                       "C.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = ?1) AND C.DATE < '" + day + "'"),
         sel.SEL_SITE_ID.toStdString()},
        {"SITELIST3", site,
         species_where(inCensus,
                       "C.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = ?1) AND C.DATE > '" + day + "'"),
         sel.SEL_SITE_ID.toStdString()},
        {"SPECDAY1", dayList, {dayRows}, {}},
        {"SPECDAY2", dayList, {dayRows}, {}},
        {"TARGET",
         [](const ReportRun &r) { return reports::run_not_yet_seen(r); },
         {"SELECT L.*, SP.SPEC_NAME, SP.LIFER, N.LIST_NAME FROM SPECIES_LIST L JOIN SPECIES SP ON "
          "SP.SPECIES_ID = L.SPECIES_ID JOIN LIST_NAME N ON N.LIST_ID = L.LIST_ID WHERE L.LIST_ID = ?1 "
          "ORDER BY SP.CLO"},
         "BN"},
    };
}

// Every row of a plain query written to a file with stdio, as a report writes its rows.
long plain_rows(raw::Db &db, const std::string &sql, const SpeciesListCase &c, const std::string &file)
{
    // Returns the number of rows written, which is compared against the rows the program reads.
    return raw::write_query(db, sql, file, c.plainValue);
}

void time_species_lists(const QString &database, const QString &programFile, int reps)
{
    // A connection of its own to the copied database, which holds the "BN" list.
    raw::Db db(database.toStdString(), SQLITE_OPEN_READONLY);
    db.read_like_the_program();
    const std::string plainFile = (programFile + QStringLiteral(".plain")).toStdString();
    reports::Selection base = bench_selection(db);
    BRELMOND::DEFAULT_LIST_ID = QStringLiteral("BN");
    for (const SpeciesListCase &c : species_list_cases(db, base)) {
        // Each case works on a fresh copy of the base selection, so a key or link flag set for one
        // case never carries over to the next.
        reports::Selection sel = base;
        const QString code = QString::fromLatin1(c.code);
        // The country and continent reports take their key from the same value the plain query
        // binds, so both read the same rows.
        if (code == QLatin1String("COUNTRY") || code == QLatin1String("CONTINENT"))
            sel.SEL_KEY = QString::fromStdString(c.plainValue);
        if (code.startsWith(QLatin1String("SITELIST")))
            sel.SITE_IS_LINKED = reports::site_is_linked(*BRELMOND::SIGHTING_DB, sel.SEL_SITE_ID);
        // Dereferenced at once: every code in the cases must be in the report catalogue.
        const reports::ReportEntry &entry = *reports::find_report(code);
        // Built once, outside the timed loop, so the query timing covers only reading its rows.
        const reports::ReportQuery query = entry.query(entry.variant, sel);
        const reports::ReportRun run{entry, sel, output::Dest::File, *BRELMOND::SIGHTING_DB, nullptr};
        double bestFile = 1e300, bestQuery = 1e300, bestPlain = 1e300;
        long rows = 0, plain = 0;
        for (int r = 0; r < reps; ++r) {
            // Every plain form runs on each repetition and the fastest time is kept; plain holds
            // the row count of the last form.
            for (const std::string &sql : c.plain) {
                const auto p0 = std::chrono::steady_clock::now();
                plain = plain_rows(db, sql, c, plainFile);
                bestPlain = std::min(bestPlain, bench::ms_since(p0));
            }
            auto t0 = std::chrono::steady_clock::now();
            rows = bench::program_rows_read(query);
            bestQuery = std::min(bestQuery, bench::ms_since(t0));
            t0 = std::chrono::steady_clock::now();
            // A run that does not finish ends the whole program before its time is recorded.
            if (c.run(run) != output::RunResult::Done)
                raw::die(std::string(c.code) + " did not finish");
            bestFile = std::min(bestFile, bench::ms_since(t0));
        }
        // Counts the lines of the file the last program run left behind.
        const int lines = static_cast<int>(read(programFile).count('\n'));
        std::printf("%-9s to a file (%d rows, %d lines): file %.1f ms, its query %.1f ms, best plain SQLite to a "
                    "file %.1f ms%s, ratio %.2f\n",
                    c.code, static_cast<int>(rows), lines, bestFile, bestQuery, bestPlain,
                    rows == plain ? "" : " (the rows differ!)", bestFile / bestPlain);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Called before QApplication is constructed, since the platform plugin is chosen when it is
    // built.
    bench::use_offscreen_platform();
    QApplication app(argc, argv);
    if (argc < 2)
        raw::die("usage: bench_reports <database> [--reps <n>]");
    const QString database = QString::fromLocal8Bit(argv[1]);
    // Best of ten: these runs take milliseconds, so one slow start would decide the ratio.
    const int reps = bench::reps_argument(argc, argv, 10);

    // The temporary folder holds every written file and the database copy, and is removed when
    // main returns.
    QTemporaryDir folder;
    bench::Dialogs *dialogs = &bench::set_up_program(folder);
    BRELMOND::SIGHTING_DB = BRELMOND::DB_WORKSPACE->OpenDatabase(database, true);
    raw::Db rawDb(database.toStdString(), SQLITE_OPEN_READONLY);
    rawDb.read_like_the_program();

    const QString programFile = folder.filePath(QStringLiteral("REPORTS/PROGRAM.REP"));
    const QString rawFile = folder.filePath(QStringLiteral("REPORTS/RAW.REP"));
    dialogs->path = programFile;
    BRELMOND::OUTPUT_DEST = QStringLiteral("F");
    double bestProgram = 1e300, bestRaw = 1e300;
    // Each repetition times the plain code first and the program second, and keeps the best time
    // of each.
    for (int r = 0; r < reps; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        raw_life_list(rawDb, rawFile.toStdString());
        bestRaw = std::min(bestRaw, bench::ms_since(t0));
        t0 = std::chrono::steady_clock::now();
        if (output::run_report(reports::life_list_report(), nullptr) != output::RunResult::Done)
            raw::die("the life list did not finish");
        bestProgram = std::min(bestProgram, bench::ms_since(t0));
    }
    // An unreadable file reads as empty, so a missing program file differs from any non-empty
    // plain file.
    const QByteArray a = read(programFile), b = read(rawFile);
    const int lines = static_cast<int>(a.count('\n'));
    std::printf("LIFELIST to a file (%d lines): program %.1f ms, raw %.1f ms, ratio %.2f%s\n", lines,
                bestProgram, bestRaw, bestProgram / bestRaw, a == b ? "" : "  (the files differ!)");

    // The species lists read a default list of every species.
    const QString copy = folder.filePath(QStringLiteral("BENCH.DTB"));
    // The program's connections are closed before the copy is taken and changed, and the lifetime
    // database itself is never written.
    BRELMOND::close_all_databases();
    QFile::copy(database, copy);
    {
        // This connection closes at the end of the block, before the program opens the copy.
        raw::Db writable(copy.toStdString(), SQLITE_OPEN_READWRITE);
        // INSERT OR IGNORE leaves rows already present in place instead of failing, so the list
        // ends up holding every species.
        writable.exec("INSERT OR IGNORE INTO LIST_NAME (LIST_ID, LIST_NAME) VALUES ('BN', 'Bench List');"
                      "INSERT OR IGNORE INTO SPECIES_LIST (LIST_ID, SPECIES_ID) SELECT 'BN', SPECIES_ID FROM SPECIES");
    }
    BRELMOND::SIGHTING_DB = BRELMOND::DB_WORKSPACE->OpenDatabase(copy, true);
    time_species_lists(copy, programFile, reps);
    BRELMOND::close_all_databases();
    // Only the life-list comparison decides the exit status; differing species-list rows are
    // printed and change nothing here.
    return a == b ? 0 : 1;
}
