// Times the engine beside the same work done with plain prepared SQLite statements, on the
// generated lifetime database, and prints one engine/raw ratio per line.
//
//   bench_engine <database> [--only <text>] [--reps <n>] [--engine-only]
//
// The database is copied to a scratch file first, so the writes leave it as generated.
// Each case runs several times, engine and raw in turn; the best time of each counts.
// --only runs the cases whose name contains the text; --engine-only skips the raw side
// (for profiling the engine alone).

#include "db/dao.h"

#include "raw_sqlite.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A case whose best engine time is more than twice its best raw time is named in the closing
// summary; the exit status is 0 either way.
constexpr double kTargetRatio = 2.0;

// Prefixes each message with the program's name; being noreturn, it can end a branch that would
// otherwise need a value, as in parse.
[[noreturn]] void die(const std::string &what) { raw::die("bench_engine: " + what); }

// --- the cases ----------------------------------------------------------------------------

// A result both sides compute, so a wrong answer from the engine shows beside its speed.
struct Outcome
{
    // Rows the side found or wrote.
    int64_t rows = 0;
    // A sum of numbers and text lengths from the rows read, so two sides that read different rows
    // or fields most likely disagree here even when the counts match.
    int64_t checksum = 0;
    // Defaulted: the two sides agree only when both the count and the checksum are equal.
    bool operator==(const Outcome &) const = default;
};

struct Case
{
    std::string name;
    std::function<Outcome()> engine;
    std::function<Outcome()> raw;
    std::function<void()> before; // untimed set-up before each run of either side
};

// Returns the elapsed milliseconds and leaves the result in out; each call overwrites out, so
// after the repetitions only the last run's outcome is compared.
double time_ms(const std::function<Outcome()> &f, Outcome &out)
{
    auto t0 = std::chrono::steady_clock::now();
    out = f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A null field counts 0; otherwise the QString's length in UTF-16 code units.
int64_t text_sum(const QVariant &v) { return v.isNull() ? 0 : v.toString().size(); }

// Builds the engine's find criterion with month, day and year unpadded: "2003-05-17" gives "DATE =
// #5/17/2003#".
QString jet_date(const std::string &iso)
{
    QDate d = QDate::fromString(QString::fromStdString(iso), Qt::ISODate);
    return QStringLiteral("DATE = #%1/%2/%3#").arg(d.month()).arg(d.day()).arg(d.year());
}

struct Args
{
    std::string database;
    std::string only;
    // At least one repetition; parse clamps a smaller or non-numeric --reps to 1.
    int reps = 5;
    bool engineOnly = false;
};

// Options may come in any order. The first argument not starting with "--" is the database. A
// second such argument, an unknown option, or --only or --reps given last without a value all end
// in the usage message.
Args parse(int argc, char **argv)
{
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        if (s == "--only" && i + 1 < argc)
            a.only = argv[++i];
        else if (s == "--reps" && i + 1 < argc)
            a.reps = std::max(1, std::atoi(argv[++i]));
        else if (s == "--engine-only")
            a.engineOnly = true;
        else if (a.database.empty() && s.rfind("--", 0) != 0)
            a.database = s;
        else
            die("usage: bench_engine <database> [--only <text>] [--reps <n>] [--engine-only]");
    }
    // Only options were given, so there is nothing to time.
    if (a.database.empty())
        die("usage: bench_engine <database> [--only <text>] [--reps <n>] [--engine-only]");
    return a;
}

} // namespace

int main(int argc, char **argv)
{
    const Args args = parse(argc, argv);
    if (!fs::exists(args.database))
        die("no database at " + args.database + " (make it with bench_gen)");
    // The scratch copy sits beside the database with its extension replaced: "life.dtb" becomes
    // "life.work.dtb".
    const fs::path work = fs::path(args.database).replace_extension(".work.dtb");
    {
        std::error_code ec;
        // A journal, WAL or shared-memory file left beside an old scratch copy would be taken up
        // by SQLite when the fresh copy is opened, so all four are removed before copying.
        fs::remove(work, ec);
        fs::remove(work.string() + "-journal", ec);
        fs::remove(work.string() + "-wal", ec);
        fs::remove(work.string() + "-shm", ec);
        // copy_file with default options fails when the target exists, which the removals above
        // prevent.
        if (!fs::copy_file(args.database, work, ec))
            die("cannot copy the database: " + ec.message());
    }

    raw::Db raw(work.string(), SQLITE_OPEN_READWRITE);
    raw.exec("PRAGMA foreign_keys = ON");
    dao::Workspace &ws = dao::Workspace::Default();
    std::unique_ptr<dao::Database> db;
    try {
        // Opening throws dao::DbError rather than returning null; its number and text go into the
        // message.
        db = ws.OpenDatabase(QString::fromStdString(work.string()));
    } catch (const dao::DbError &e) {
        die("engine open failed: " + std::to_string(e.number()) + " " + e.text().toStdString());
    }

    // Inputs drawn once from the data, the same for both sides.
    std::mt19937 rng(7);
    // 180 dates are drawn with replacement from the census dates, followed by 20 in 1990 such as
    // "1990-01-10" and "1990-09-18". The shuffle spreads the misses among the hits. The
    // generator's fixed seed gives every run the same inputs.
    std::vector<std::string> findDates;
    {
        raw::Stmt st(raw, "SELECT DISTINCT DATE FROM CENSUS ORDER BY DATE");
        std::vector<std::string> all;
        while (st.step())
            all.push_back(st.text_at(0));
        for (int i = 0; i < 180; ++i)
            findDates.push_back(all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)]);
        for (int i = 0; i < 20; ++i) // days before the first census: no match
            findDates.push_back("1990-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10));
        std::shuffle(findDates.begin(), findDates.end(), rng);
    }
    struct Pair { std::string site; int64_t area; };
    std::vector<Pair> seekPairs;
    std::vector<std::string> seekSites;
    {
        raw::Stmt st(raw, "SELECT SITE_ID, MINOR_AREA_ID FROM SITE_LOCATION");
        std::vector<Pair> all;
        while (st.step())
            all.push_back({st.text_at(0), st.int_at(1)});
        // Each of the 20,000 draws picks a random row. Every fifth draw (i = 0, 5, 10, …) swaps in
        // the area of another random row, and every seventh site gets a "5" appended; at multiples
        // of 35 both changes apply.
        std::uniform_int_distribution<size_t> pick(0, all.size() - 1);
        for (int i = 0; i < 20000; ++i) {
            Pair p = all[pick(rng)];
            if (i % 5 == 0)
                p.area = all[pick(rng)].area; // mostly a miss
            seekPairs.push_back(p);
            // some between two codes, so ">=" lands on the next site
            seekSites.push_back(i % 7 == 0 ? p.site + "5" : p.site);
        }
    }
    // the engine's inputs in its own types, made before the clock starts
    std::vector<QString> findCriteria, seekSitesQ;
    std::vector<QVariantList> seekPairsQ;
    for (const auto &d : findDates)
        findCriteria.push_back(jet_date(d));
    for (const auto &s : seekSites)
        seekSitesQ.push_back(QString::fromStdString(s));
    // Each key pair becomes a two-element list, site then area, the order the two-key Seek below
    // passes to SITE_LX.
    for (const auto &p : seekPairs)
        seekPairsQ.push_back({QString::fromStdString(p.site), qint64(p.area)});

    // Up to 1,000 species in id order. The write cases cycle through them within each census row.
    std::vector<int64_t> speciesIds;
    {
        raw::Stmt st(raw, "SELECT SPECIES_ID FROM SPECIES ORDER BY SPECIES_ID LIMIT 1000");
        while (st.step())
            speciesIds.push_back(st.int_at(0));
    }
    int64_t writeArea = 0;
    std::string writeSite;
    {
        raw::Stmt st(raw, "SELECT SITE_ID, MINOR_AREA_ID FROM SITE_LOCATION ORDER BY SITE_ID LIMIT 1");
        if (!st.step())
            die("the database has no sites");
        writeSite = st.text_at(0);
        writeArea = st.int_at(1);
    }
    constexpr int kAdds = 10000;
    // Ceiling of kAdds over the species count, enough census rows for one sighting per census and
    // species pair. With 1,000 species it is 10; with 300 species, 10,299 / 300 gives 34 rows, or
    // 10,200 slots.
    const int censusPerBatch = (kAdds + int(speciesIds.size()) - 1) / int(speciesIds.size());
    std::vector<int64_t> writeCensus; // fresh census rows for the next write batch
    // Run before each side's write. Each run gets census rows that no earlier run has written
    // sightings into. The value run returns for each insert is kept as the CENSUS_ID the sightings
    // use.
    auto make_census = [&] {
        writeCensus.clear();
        raw::Stmt ins(raw, "INSERT INTO CENSUS (SITE_ID, DATE, OBSERVERS) VALUES (?, '2025-06-01', 'bench')");
        for (int i = 0; i < censusPerBatch; ++i) {
            writeCensus.push_back(ins.bind(1, writeSite).run());
        }
    };
    // Sighting i goes to census i / n and species i % n, for n species. With n = 1,000, i = 2,345
    // gives census row 2 and species 345, and i = 9,999 gives row 9, within the 10 made.
    auto sighting_of = [&](int i, int64_t &census, int64_t &species) {
        census = writeCensus[size_t(i) / speciesIds.size()];
        species = speciesIds[size_t(i) % speciesIds.size()];
    };

    // Shared by the MoveLast and FindFirst cases, so both walk the same ordered dynaset.
    const char *censusQuery = "SELECT CENSUS.* FROM CENSUS ORDER BY DATE";
    std::vector<Case> cases;

    // The engine's checksum is the last row's SITE_ID length plus the Julian day of its DATE. The
    // raw side takes columns 1 and 2 of the same row for these.
    cases.push_back({"census dynaset MoveLast",
        [&] {
            auto rs = db->OpenRecordset(censusQuery, dao::RecordsetType::Dynaset);
            rs->MoveLast();
            Outcome o{rs->RecordCount(), text_sum(rs->Field(QStringLiteral("SITE_ID")))
                                             + rs->Field(QStringLiteral("DATE")).toDate().toJulianDay()};
            rs->Close();
            return o;
        },
        [&] {
            // what a dynaset is: the ordered keys, then the current row fetched by key
            raw::Stmt keys(raw, "SELECT CENSUS_ID FROM CENSUS ORDER BY DATE");
            std::vector<int64_t> keyset;
            while (keys.step())
                keyset.push_back(keys.int_at(0));
            // An empty CENSUS gives a zero count and a zero checksum on the raw side.
            Outcome o{int64_t(keyset.size()), 0};
            if (!keyset.empty()) {
                raw::Stmt row(raw, "SELECT CENSUS.* FROM CENSUS WHERE CENSUS_ID = ?");
                row.bind(1, keyset.back());
                if (row.step())
                    o.checksum = row.bytes_at(1) + QDate::fromString(QString::fromStdString(row.text_at(2)),
                                                                     Qt::ISODate).toJulianDay();
            }
            return o;
        },
        {}});

    // The dynaset is opened once; the finds are what is timed.
    std::unique_ptr<dao::Recordset> censusRs;
    // The before hook opens the shared dynaset only on the first run. Later runs reuse it, and
    // each find starts from wherever the previous one left the position.
    cases.push_back({"census FindFirst DATE (200 finds)",
        [&] {
            Outcome o;
            for (const auto &criterion : findCriteria) {
                censusRs->FindFirst(criterion);
                if (!censusRs->NoMatch()) {
                    ++o.rows;
                    o.checksum += censusRs->Field(QStringLiteral("DATE")).toDate().toJulianDay();
                }
            }
            return o;
        },
        [&] {
            // ORDER BY DATE LIMIT 1 takes the first row in the dynaset's order among rows of that
            // date, as FindFirst does.
            raw::Stmt st(raw, "SELECT CENSUS.* FROM CENSUS WHERE DATE = ? ORDER BY DATE LIMIT 1");
            Outcome o;
            for (const auto &d : findDates) {
                st.bind(1, d);
                if (st.step()) {
                    ++o.rows;
                    o.checksum += QDate::fromString(QString::fromStdString(st.text_at(2)), Qt::ISODate)
                                      .toJulianDay();
                }
                // Reset lets the statement be bound to the next date. Without it, the next step
                // would continue the previous search.
                st.reset();
            }
            return o;
        },
        [&] {
            if (!censusRs)
                censusRs = db->OpenRecordset(censusQuery, dao::RecordsetType::Dynaset);
        }});

    // Roughly one seek in five carries another row's area, so the NoMatch path is timed too.
    cases.push_back({"SITE_LX Seek = on two keys (20,000 seeks)",
        [&] {
            auto rs = db->OpenRecordset(QStringLiteral("SITE_LOCATION"), dao::RecordsetType::Table);
            rs->SetIndex(QStringLiteral("SITE_LX"));
            Outcome o;
            for (const auto &keys : seekPairsQ) {
                rs->Seek(QStringLiteral("="), keys);
                if (!rs->NoMatch()) {
                    ++o.rows;
                    o.checksum += rs->Field(QStringLiteral("MINOR_AREA_ID")).toLongLong()
                                  + text_sum(rs->Field(QStringLiteral("SITE_ID")));
                }
            }
            rs->Close();
            return o;
        },
        [&] {
            // Column 1 is MINOR_AREA_ID and column 0 is SITE_ID, matching the fields the engine
            // adds.
            raw::Stmt st(raw, "SELECT * FROM SITE_LOCATION WHERE SITE_ID = ? AND MINOR_AREA_ID = ?");
            Outcome o;
            for (const auto &p : seekPairs) {
                st.bind(1, p.site);
                st.bind(2, p.area);
                if (st.step()) {
                    ++o.rows;
                    o.checksum += st.int_at(1) + st.bytes_at(0);
                }
                st.reset();
            }
            return o;
        },
        {}});

    // A ">=" seek lands on the first index entry at or past the site. Its site is then walked
    // until SITE_ID changes. A site with "5" appended counts the next site's rows, and NoMatch
    // comes only past the last entry.
    cases.push_back({"SITE_LX Seek >= on SITE_ID, then the site's rows (20,000 seeks)",
        [&] {
            auto rs = db->OpenRecordset(QStringLiteral("SITE_LOCATION"), dao::RecordsetType::Table);
            rs->SetIndex(QStringLiteral("SITE_LX"));
            Outcome o;
            for (const auto &s : seekSitesQ) {
                rs->Seek(QStringLiteral(">="), s);
                if (rs->NoMatch())
                    continue;
                const QString site = rs->Field(QStringLiteral("SITE_ID")).toString();
                while (!rs->Eof() && rs->Field(QStringLiteral("SITE_ID")).toString() == site) {
                    ++o.rows;
                    o.checksum += rs->Field(QStringLiteral("MINOR_AREA_ID")).toLongLong();
                    rs->MoveNext();
                }
            }
            rs->Close();
            return o;
        },
        [&] {
            // Ordering by both key columns reproduces the index order the engine walks.
            raw::Stmt st(raw, "SELECT * FROM SITE_LOCATION WHERE SITE_ID >= ? "
                            "ORDER BY SITE_ID, MINOR_AREA_ID");
            Outcome o;
            for (const auto &s : seekSites) {
                st.bind(1, s);
                if (st.step()) {
                    const std::string site = st.text_at(0);
                    // The first row is already fetched by the step above, so the check comes
                    // before counting, and the loop stops at the first row of another site.
                    do {
                        if (st.text_at(0) != site)
                            break;
                        ++o.rows;
                        o.checksum += st.int_at(1);
                    } while (st.step());
                }
                st.reset();
            }
            return o;
        },
        {}});

    cases.push_back({"SIGHTING table walk, every field (1,000,000 rows)",
        [&] {
            auto rs = db->OpenRecordset(QStringLiteral("SIGHTING"), dao::RecordsetType::Table);
            Outcome o;
            while (!rs->Eof()) {
                ++o.rows;
                o.checksum += rs->Field(QStringLiteral("CENSUS_ID")).toLongLong()
                              + rs->Field(QStringLiteral("SPECIES_ID")).toLongLong()
                              + rs->Field(QStringLiteral("MINOR_AREA_ID")).toLongLong()
                              + rs->Field(QStringLiteral("NUMBER")).toLongLong()
                              + text_sum(rs->Field(QStringLiteral("REMARKS")));
                rs->MoveNext();
            }
            rs->Close();
            return o;
        },
        [&] {
            // Only the five fields the engine reads, in the order the checksum adds them.
            raw::Stmt st(raw, "SELECT CENSUS_ID, SPECIES_ID, MINOR_AREA_ID, NUMBER, REMARKS FROM SIGHTING");
            Outcome o;
            while (st.step()) {
                ++o.rows;
                o.checksum += st.int_at(0) + st.int_at(1) + st.int_at(2) + st.int_at(3) + st.bytes_at(4);
            }
            return o;
        },
        {}});

    // Every insert goes inside one transaction on each side, so the time measures the inserts
    // rather than one commit per row.
    cases.push_back({"SIGHTING 10,000 AddNew+Update in one transaction",
        [&] {
            ws.BeginTrans();
            auto rs = db->OpenRecordset(QStringLiteral("SIGHTING"), dao::RecordsetType::Table);
            Outcome o;
            for (int i = 0; i < kAdds; ++i) {
                int64_t census, species;
                sighting_of(i, census, species);
                rs->AddNew();
                rs->SetField(QStringLiteral("CENSUS_ID"), qint64(census));
                rs->SetField(QStringLiteral("SPECIES_ID"), qint64(species));
                rs->SetField(QStringLiteral("MINOR_AREA_ID"), qint64(writeArea));
                rs->SetField(QStringLiteral("NUMBER"), 1 + i % 50);
                // Every eighth sighting gets a remark; the rest are written with a null REMARKS.
                rs->SetField(QStringLiteral("REMARKS"), i % 8 == 0 ? QVariant(QStringLiteral("Heard only")) : QVariant());
                rs->Update();
                ++o.rows;
            }
            rs->Close();
            ws.CommitTrans();
            return o;
        },
        [&] {
            raw::Stmt st(raw, "INSERT INTO SIGHTING (CENSUS_ID, SPECIES_ID, MINOR_AREA_ID, NUMBER, REMARKS) "
                            "VALUES (?, ?, ?, ?, ?)");
            static const std::string heard = "Heard only";
            raw.exec("BEGIN");
            Outcome o;
            for (int i = 0; i < kAdds; ++i) {
                int64_t census, species;
                sighting_of(i, census, species);
                st.bind(1, census);
                st.bind(2, species);
                st.bind(3, writeArea);
                st.bind(4, 1 + i % 50);
                if (i % 8 == 0)
                    st.bind(5, heard);
                st.step();
                st.reset();
                ++o.rows;
            }
            raw.exec("COMMIT");
            return o;
        },
        make_census});

    // Collects the names of cases above the target ratio, or that raised an engine error, for the
    // summary.
    bool anyAbove = false;
    std::vector<std::string> above;
    for (const auto &c : cases) {
        // An empty --only matches every case.
        if (!args.only.empty() && c.name.find(args.only) == std::string::npos)
            continue;
        double bestEngine = 1e300, bestRaw = 1e300;
        Outcome engineOut, rawOut;
        try {
            // Within each repetition the raw side runs first, then the engine, each after its own
            // call to before. Only the best time of each side counts.
            for (int r = 0; r < args.reps; ++r) {
                if (!args.engineOnly) {
                    if (c.before)
                        c.before();
                    bestRaw = std::min(bestRaw, time_ms(c.raw, rawOut));
                }
                if (c.before)
                    c.before();
                bestEngine = std::min(bestEngine, time_ms(c.engine, engineOut));
            }
        } catch (const dao::DbError &e) {
            censusRs.reset();
            std::printf("%s: engine error %d %s\n", c.name.c_str(), e.number(), e.text().toUtf8().constData());
            std::fflush(stdout);
            anyAbove = true;
            above.push_back(c.name + " (engine error)");
            continue;
        }
        censusRs.reset(); // no read left open on the file before the next case writes
        // With --engine-only there is no raw time, so neither the ratio nor the outcome comparison
        // can be made.
        if (args.engineOnly) {
            std::printf("%s: engine %.1f ms\n", c.name.c_str(), bestEngine);
            std::fflush(stdout);
            continue;
        }
        const double ratio = bestEngine / bestRaw;
        std::printf("%s: engine %.1f ms, raw %.1f ms, ratio %.2f%s\n", c.name.c_str(), bestEngine,
                    bestRaw, ratio, engineOut == rawOut ? "" : "  (engine result differs from raw!)");
        std::fflush(stdout);
        // A differing result is flagged on stdout beside the times, with both counts and checksums
        // on stderr. It does not put the case on the summary list.
        if (!(engineOut == rawOut))
            std::fprintf(stderr, "  engine: %lld rows, checksum %lld; raw: %lld rows, checksum %lld\n",
                         (long long)engineOut.rows, (long long)engineOut.checksum,
                         (long long)rawOut.rows, (long long)rawOut.checksum);
        if (ratio > kTargetRatio) {
            anyAbove = true;
            char buf[64];
            std::snprintf(buf, sizeof buf, " (%.2f)", ratio);
            above.push_back(c.name + buf);
        }
    }
    // The shared recordset is released before the database it reads is closed.
    censusRs.reset();
    db->Close();
    if (anyAbove) {
        std::printf("above the target ratio of %.0f:", kTargetRatio);
        for (const auto &a : above)
            std::printf("\n  %s", a.c_str());
        std::printf("\n");
    } else if (!args.engineOnly) {
        std::printf("every ratio within the target of %.0f\n", kTargetRatio);
    }
    std::error_code ec;
    // Only the scratch copy is removed; a failure to remove it is ignored.
    fs::remove(work, ec);
    // The exit status does not reflect differing results or ratios above the target.
    return 0;
}
