// Times the detailed, early-and-late and census visit reports on the generated lifetime
// database: for each code and filter combination the whole report written to a file through
// the program's own output, beside the best plain SQLite and stdio code writing the same
// file (checked byte for byte), and the program's query alone, opened and read to its end as
// the report reads it. One line per code and filters, ending in the ratio of the program's
// file to the plain one.
//
//   bench_detail <database> [--reps <n>] [--only <text>]
//
// --only runs the cases whose label holds the text.

#include "data/brelmond.h"
#include "output/report_output.h"
#include "reports/detail/census_visits.h"
#include "reports/detail/detail_records.h"
#include "reports/detail/early_late.h"
#include "reports/report_catalogue.h"
#include "sys/basic_text.h"

#include "bench_support.h"
#include "plain_detail_files.h"
#include "raw_sqlite.h"
#include "report_rows.h"

#include <QFile>
#include <QStringBuilder>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The plain code writing one report's file: its query, the report's title, the file.
using PlainFile = void (*)(raw::Db &, const std::string &, const std::string &, const std::string &);

// A selection with the code of the report it is made for.
struct Chosen : reports::Selection
{
    QString code;
    const reports::Variant &variant() const { return reports::find_report(code)->variant; }
};

struct Case
{
    std::string label;
    Chosen selection;
    PlainFile write;
    std::string plain; // the best plain query for what the file shows, in the same order
};

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}


std::string quoted(const QString &text)
{
    return "'" + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")).toStdString() + "'";
}

// The report as the reports window runs it, to a file.
output::ReportSpec report_of(const Chosen &s)
{
    if (s.code.startsWith(QLatin1String("CENSUS")))
        return reports::census_report(s.variant(), s);
    if (s.code.startsWith(QLatin1String("FLIGHT")))
        return reports::early_late_report(s.variant(), s, QStringLiteral("Species"));
    const QString name = s.code == QLatin1String("FAMILY") ? QStringLiteral("Family")
                                                           : QStringLiteral("Species");
    return reports::detail_report(s.variant(), s, name);
}

// The report output alone, without a query: rows of the detailed reports' layout made in
// memory (a species heading every fifty records; date, number and a place of 30 to 110
// characters), written through the program's report output and by plain stdio code; the same
// bytes. What each line costs the pipeline itself.
bool time_output_alone(const QString &programFile, const QString &plainFile, int reps)
{
    const int rows = 200000;
    struct Row
    {
        QString species;
        QDate date;
        double number;
        QString place;
        std::string speciesText, iso, placeText;
    };
    std::vector<Row> data;
    data.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        Row row;
        // The species name comes with each row, as a query gives it.
        row.species = QStringLiteral("Species %1").arg(r / 50);
        row.date = QDate(1995, 1, 1).addDays(r % 11000);
        row.number = (r * 37) % 20000;
        row.place = QStringLiteral("Minor area %1 County, Major area %2 at Site %3. ").arg(r % 3000).arg(r % 60).arg(r % 2000)
                    + QString(r % 61, QLatin1Char('r')).replace(7, 1, QLatin1Char(' '));
        row.speciesText = row.species.toStdString();
        row.iso = bench::iso(row.date);
        row.placeText = row.place.toStdString();
        data.push_back(std::move(row));
    }
    const QString title = QStringLiteral("TORVEL Brelmonde: Detailed Report for One or All Species");

    output::ReportSpec spec;
    spec.title = title;
    spec.header = [](output::Writer &w) { w.file({}); };
    spec.table_rows = rows;
    spec.table_row = [&](int r, output::Writer &w) {
        const Row &row = data[size_t(r)];
        const QString date = sys::Format(row.date, QStringLiteral("mm/dd/yyyy"));
        const QString number = sys::Format(row.number, QStringLiteral("##,###,###"));
        if (r % 50 == 0) {
            if (r > 0)
                w.file({});
            w.file({{1, row.species}});
            w.file({});
        }
        w.wrapped({{1, date % QLatin1Char(' ') % number}}, row.place, 23, 58);
        w.screen({row.species, date, number, row.place});
    };
    double bestFile = 1e300, bestPlain = 1e300;
    for (int rep = 0; rep < reps; ++rep) {
        auto t0 = std::chrono::steady_clock::now();
        {
            plain::File out(plainFile.toStdString());
            out.title(title.toStdString());
            out.line();
            for (int r = 0; r < rows; ++r) {
                const Row &row = data[size_t(r)];
                if (r % 50 == 0)
                    plain::detail_heading(out, r == 0, row.speciesText);
                plain::detail_record(out, row.iso, row.number, row.placeText);
            }
        }
        bestPlain = std::min(bestPlain, bench::ms_since(t0));
        t0 = std::chrono::steady_clock::now();
        if (output::run_report(spec, nullptr) != output::RunResult::Done)
            raw::die("the report output alone did not finish");
        bestFile = std::min(bestFile, bench::ms_since(t0));
    }
    const QByteArray written = read(programFile);
    const bool identical = written == read(plainFile);
    std::printf("%-52s (%6d rows, %7lld lines): file %7.1f ms, plain stdio to a file %7.1f ms%s, ratio %.2f\n",
                "report output alone, no query", rows, static_cast<long long>(written.count('\n')), bestFile, bestPlain,
                identical ? "" : " (the files differ!)", bestFile / bestPlain);
    return identical;
}

} // namespace

using bench::iso;

int main(int argc, char **argv)
{
    bench::use_offscreen_platform();
    QApplication app(argc, argv);
    if (argc < 2)
        raw::die("usage: bench_detail <database> [--reps <n>]");
    const QString database = QString::fromLocal8Bit(argv[1]);
    int reps = 3;
    std::string only;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--reps")
            reps = std::max(1, std::atoi(argv[i + 1]));
        else if (std::string(argv[i]) == "--only")
            only = argv[i + 1];
        else
            raw::die("usage: bench_detail <database> [--reps <n>] [--only <text>]");
    }
    QTemporaryDir folder;
    bench::Dialogs &dialogs = bench::set_up_program(folder);
    BRELMOND::SIGHTING_DB = BRELMOND::DB_WORKSPACE->OpenDatabase(database, true);
    raw::Db db(database.toStdString(), SQLITE_OPEN_READONLY);
    // The plain connection gets the page cache and memory map the program's engine uses.
    db.exec("PRAGMA cache_size=-32768; PRAGMA mmap_size=268435456;");
    const auto text = [&db](const std::string &sql) {
        raw::Stmt st(db, sql);
        return st.step() ? QString::fromStdString(st.text_at(0)) : QString();
    };
    const auto date = [&text](const std::string &sql) { return QDate::fromString(text(sql), Qt::ISODate); };

    // A busy species and its family, a busy minor area and its major area, a site alone and a
    // site with members, a busy census day, the last year and the whole span of the census dates.
    const int species = text("SELECT SPECIES_ID FROM SIGHTING GROUP BY 1 ORDER BY COUNT(*) DESC LIMIT 1").toInt();
    const QString family = text("SELECT FAMILY_ID FROM SPECIES WHERE SPECIES_ID = " + std::to_string(species));
    const int minor = text("SELECT MINOR_AREA_ID FROM SIGHTING GROUP BY 1 ORDER BY COUNT(*) DESC LIMIT 1").toInt();
    const int major = text("SELECT MAJ_AREA_ID FROM MINOR_AREA WHERE MINOR_AREA_ID = " + std::to_string(minor)).toInt();
    const QString alone = text("SELECT SITE_ID FROM CENSUS WHERE SITE_ID NOT IN (SELECT SITE1 FROM LINK GROUP BY 1 "
                               "HAVING COUNT(*) > 1) GROUP BY 1 ORDER BY COUNT(*) DESC LIMIT 1");
    const QString linked = text("SELECT SITE1 FROM LINK GROUP BY 1 HAVING COUNT(*) > 1 ORDER BY (SELECT COUNT(*) FROM "
                                "CENSUS C JOIN LINK L ON L.SITE2 = C.SITE_ID WHERE L.SITE1 = LINK.SITE1) DESC LIMIT 1");
    const QDate first = date("SELECT MIN(DATE) FROM CENSUS");
    const QDate last = date("SELECT MAX(DATE) FROM CENSUS");
    const QDate busyDay = date("SELECT DATE FROM CENSUS GROUP BY 1 ORDER BY COUNT(*) DESC LIMIT 1");
    const QString observer = text("SELECT OBSERVERS FROM CENSUS WHERE OBSERVERS IS NOT NULL LIMIT 1").section(' ', 0, 1);
    const QString remark = QStringLiteral("immature");

    const std::string detailColumns = "SELECT S.SPECIES_ID, SP.SPEC_NAME, C.DATE, S.NUMBER, M.MIN_AREA_NAME, "
                                      "MT.TYPE_DESC, MA.MAJ_AREA_NAME, SI.SITE_NAME, S.REMARKS ";
    const std::string join = "FROM SIGHTING S JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID "
                             "JOIN SPECIES SP ON SP.SPECIES_ID = S.SPECIES_ID "
                             "JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID "
                             "JOIN MINOR_AREA_TYPE MT ON MT.MIN_TYPE = M.MIN_TYPE "
                             "JOIN MAJOR_AREA MA ON MA.MAJ_AREA_ID = M.MAJ_AREA_ID "
                             "JOIN SITE SI ON SI.SITE_ID = C.SITE_ID ";
    const std::string detailOrder = " ORDER BY SP.CLO, S.SPECIES_ID, C.DATE, S.CENSUS_ID";
    const auto between = [](const QDate &from, const QDate &to) {
        return "WHERE C.DATE BETWEEN '" + iso(from) + "' AND '" + iso(to) + "'";
    };

    // The optional filters, each with its plain twin.
    struct Filter
    {
        const char *name;
        std::function<void(reports::Selection &)> set;
        std::string where;
    };
    const std::string linkedSites = " AND C.SITE_ID IN (SELECT SITE2 FROM LINK WHERE SITE1 = " + quoted(linked) + ")";
    const std::vector<Filter> filters = {
        {"none", [](reports::Selection &) {}, ""},
        {"site", [&](reports::Selection &s) { s.SEL_SITE_ID = alone; }, " AND C.SITE_ID = " + quoted(alone)},
        {"linked site",
         [&](reports::Selection &s) {
             s.SEL_SITE_ID = linked;
             s.SITE_IS_LINKED = true;
         },
         linkedSites},
        {"species", [&](reports::Selection &s) { s.SEL_SPECIES_ID = species; }, " AND S.SPECIES_ID = " + std::to_string(species)},
        {"minor area beats major area",
         [&](reports::Selection &s) {
             s.SEL_MINOR_AREA_ID = minor;
             s.SEL_MAJOR_AREA_ID = major;
         },
         " AND S.MINOR_AREA_ID = " + std::to_string(minor)},
        {"major area", [&](reports::Selection &s) { s.SEL_MAJOR_AREA_ID = major; }, " AND M.MAJ_AREA_ID = " + std::to_string(major)},
    };

    std::vector<Case> cases;
    const auto selection = [](const char *code, const QDate &from, const QDate &to) {
        Chosen s;
        s.code = QString::fromLatin1(code);
        s.BEGIN_DATE = from;
        s.END_DATE = to;
        return s;
    };
    const QDate lastYear(last.year(), 1, 1);
    const QDate allFrom(first.year(), 1, 1), allTo(last.year(), 12, 31);
    // The detail join over a period (the whole span unless given), its first tables read in
    // the order given (SQLite keeps the left table of a CROSS JOIN outside), the names looked
    // up after.
    const auto inOrder = [&](const std::string &first, const QDate &from = {}, const QDate &to = {}) {
        return "FROM " + first + " CROSS JOIN MINOR_AREA M CROSS JOIN MINOR_AREA_TYPE MT CROSS JOIN MAJOR_AREA MA "
               "CROSS JOIN SITE SI WHERE C.CENSUS_ID = S.CENSUS_ID AND SP.SPECIES_ID = S.SPECIES_ID "
               "AND M.MINOR_AREA_ID = S.MINOR_AREA_ID AND MT.MIN_TYPE = M.MIN_TYPE AND MA.MAJ_AREA_ID = M.MAJ_AREA_ID "
               "AND SI.SITE_ID = C.SITE_ID AND C.DATE BETWEEN '" + iso(from.isValid() ? from : allFrom) + "' AND '"
               + iso(to.isValid() ? to : allTo) + "'";
    };
    // One busy species over a year, or in May of every year: the visits of the period first,
    // each searched for the species, beats reading every sighting of the species.
    const std::string visitsFirst = "CENSUS C CROSS JOIN SIGHTING S CROSS JOIN SPECIES SP";
    for (const Filter &f : filters) {
        const bool oneSpecies = std::string(f.name) == "species";
        // Every record of a year; a family, a month and a remarks search over the whole span.
        Chosen s = selection("ALLSPECIES", lastYear, last);
        f.set(s);
        cases.push_back({std::string("ALLSPECIES, last year, ") + f.name, s, plain::detail_file,
                         oneSpecies ? detailColumns + inOrder(visitsFirst, lastYear, last) + f.where + detailOrder
                                    : detailColumns + join + between(lastYear, last) + f.where + detailOrder});
        if (!oneSpecies) {
            s = selection("FAMILY", allFrom, allTo);
            s.SEL_KEY = family;
            f.set(s);
            // Anywhere, the best plan walks the family's species in checklist order and each
            // one's sightings by its index, so only each species' own rows are sorted.
            const std::string speciesFirst = inOrder("SPECIES SP CROSS JOIN SIGHTING S CROSS JOIN CENSUS C");
            cases.push_back({std::string("FAMILY, all years, ") + f.name, s, plain::detail_file,
                             f.where.empty()
                                 ? detailColumns + speciesFirst + " AND SP.FAMILY_ID = " + quoted(family) + detailOrder
                                 : detailColumns + join + between(allFrom, allTo) + " AND SP.FAMILY_ID = "
                                       + quoted(family) + f.where + detailOrder});
        }
        s = selection("MONTH", allFrom, allTo);
        s.SEL_KEY = QStringLiteral("MAY");
        f.set(s);
        cases.push_back({std::string("MONTH, MAY of all years, ") + f.name, s, plain::detail_file,
                         (oneSpecies ? detailColumns + inOrder(visitsFirst)
                                     : detailColumns + join + between(allFrom, allTo))
                             + " AND substr(C.DATE, 6, 2) = '05'" + f.where + detailOrder});
        // The early and late dates: the species always, with each of the other filters.
        if (oneSpecies)
            continue;
        s = selection("FLIGHT1", allFrom, allTo);
        s.SEL_SPECIES_ID = species;
        f.set(s);
        const std::string flightWhere = between(allFrom, allTo) + " AND S.SPECIES_ID = " + std::to_string(species) + f.where;
        // The first and last date of each year come straight from SQLite.
        cases.push_back({std::string("FLIGHT1, all years, ") + f.name, s, plain::early_late_by_year_file,
                         "SELECT substr(C.DATE, 1, 4), MIN(C.DATE), MAX(C.DATE) " + join + flightWhere
                             + " GROUP BY 1 ORDER BY 1"});
        s.code = QStringLiteral("FLIGHT2");
        cases.push_back({std::string("FLIGHT2, all years, ") + f.name, s, plain::early_late_file,
                         "SELECT C.DATE " + join + flightWhere + " ORDER BY substr(C.DATE, 6, 5), C.DATE"});
    }
    for (const bool oneSpecies : {false, true}) {
        Chosen s = selection("QREMARKS", allFrom, allTo);
        s.REMARKS_SEARCH = remark;
        if (oneSpecies)
            s.SEL_SPECIES_ID = species;
        const std::string like = " AND S.REMARKS LIKE '%" + remark.toStdString() + "%'";
        // Over every species the best plan reads the sightings with remarks first, straight
        // from their index in visit order, and looks up the visit of each that matches: the
        // planner left alone starts from the census dates.
        const std::string sightingsFirst =
            inOrder("SIGHTING S INDEXED BY SIGHTINGX4 CROSS JOIN CENSUS C CROSS JOIN SPECIES SP")
            + " AND S.REMARKS IS NOT NULL";
        cases.push_back({std::string("QREMARKS, all years, ") + (oneSpecies ? "species" : "none"), s,
                         plain::detail_file,
                         oneSpecies ? detailColumns + join + between(allFrom, allTo) + like + " AND S.SPECIES_ID = "
                                          + std::to_string(species) + detailOrder
                                    : detailColumns + sightingsFirst + like + detailOrder});
    }
    const std::string census = "SELECT C.CENSUS_ID, C.DATE, SI.SITE_NAME, C.WEATHER, C.OBSERVERS FROM CENSUS C "
                               "JOIN SITE SI ON SI.SITE_ID = C.SITE_ID ";
    const PlainFile visits = plain::census_file;
    {
        Chosen s = selection("CENSUS1", {}, {});
        s.SINGLE_DATE = busyDay;
        cases.push_back({"CENSUS1, busiest day", s, visits, census + "WHERE C.DATE = '" + iso(busyDay) + "' ORDER BY C.CENSUS_ID"});
        s = selection("CENSUS2", lastYear, last);
        cases.push_back({"CENSUS2, last year", s, visits, census + between(lastYear, last) + " ORDER BY C.DATE, C.CENSUS_ID"});
        s = selection("CENSUS3", {}, {});
        s.SEL_SITE_ID = alone;
        s.SEL_SITE_NAME = QStringLiteral("Site");
        cases.push_back({"CENSUS3, busiest site", s, visits, census + "WHERE C.SITE_ID = " + quoted(alone) + " ORDER BY C.DATE, C.CENSUS_ID"});
        s = selection("CENSUS4", {}, {});
        s.OBSERVER_SEARCH = observer;
        cases.push_back({"CENSUS4, an observer", s, visits,
                         census + "WHERE C.OBSERVERS LIKE '%" + observer.toStdString() + "%' ORDER BY C.DATE, C.CENSUS_ID"});
    }

    const QString programFile = folder.filePath(QStringLiteral("REPORTS/DETAIL.REP"));
    const QString plainFile = folder.filePath(QStringLiteral("REPORTS/PLAIN.REP"));
    dialogs.path = programFile;
    BRELMOND::OUTPUT_DEST = QStringLiteral("F");
    bool same = true;
    for (const Case &c : cases) {
        if (c.label.find(only) == std::string::npos)
            continue;
        const reports::ReportEntry *entry = reports::find_report(c.selection.code);
        if (!entry || !entry->query)
            raw::die(c.label + ": no query in the catalogue");
        const output::ReportSpec spec = report_of(c.selection);
        const std::string title = spec.title.toStdString();
        double bestPlain = 1e300, bestQuery = 1e300, bestFile = 1e300;
        long rows = 0;
        for (int r = 0; r < reps; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            c.write(db, c.plain, title, plainFile.toStdString());
            bestPlain = std::min(bestPlain, bench::ms_since(t0));
            Chosen chosen = c.selection;
            chosen.READ_BY_SPECIES = reports::read_by_species(entry->variant, chosen, *BRELMOND::SIGHTING_DB);
            t0 = std::chrono::steady_clock::now();
            rows = bench::program_rows_read(entry->query(entry->variant, chosen));
            bestQuery = std::min(bestQuery, bench::ms_since(t0));
            QFile::remove(programFile);
            // The report's Run: how to read the sightings, then the report.
            t0 = std::chrono::steady_clock::now();
            Chosen run = c.selection;
            run.READ_BY_SPECIES = reports::read_by_species(entry->variant, run, *BRELMOND::SIGHTING_DB);
            if (output::run_report(report_of(run), nullptr) != output::RunResult::Done)
                raw::die(c.label + " did not finish");
            bestFile = std::min(bestFile, bench::ms_since(t0));
        }
        // The plain file is the same answer: the same bytes.
        const QByteArray written = read(programFile);
        const bool identical = written == read(plainFile);
        same = same && identical;
        std::printf("%-52s (%6ld rows, %7lld lines): file %7.1f ms, its query %7.1f ms, best plain SQLite to a file "
                    "%7.1f ms%s, ratio %.2f\n",
                    c.label.c_str(), rows, static_cast<long long>(written.count('\n')), bestFile, bestQuery, bestPlain,
                    identical ? "" : " (the files differ!)", bestFile / bestPlain);
        std::fflush(stdout);
    }
    if (std::string("report output alone, no query").find(only) != std::string::npos)
        same = time_output_alone(programFile, plainFile, reps) && same;
    BRELMOND::close_all_databases();
    return same ? 0 : 1;
}
