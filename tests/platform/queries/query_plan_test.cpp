// The plans SQLite makes of every catalogued query that reads sightings, on the shipped
// sighting database: once with the statistics of a lifetime of records, once as shipped
// (no statistics: the program never runs ANALYZE). A query may search an index of SIGHTING
// or walk one per visit, area or species; it may scan the whole table only where it has
// to read every sighting anyway, and then it is named below with the reason.

#include "query_catalogue.h"

#include "db/jet_sql.h"
#include "program_folder.h"
#include "qstring_print.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>

namespace {

using namespace query_catalogue;

// What ANALYZE writes for the benchmark database (bench/gen_bench_db.cpp: 1,000,000
// sightings, 50,000 visits, 3,000 minor areas, 1,000 species, 2,000 sites). Written by
// hand so the test needs no million rows; an index the schema gains needs its row here.
struct Stat
{
    const char *table;
    const char *index;
    const char *stat;
};

const Stat kBenchmarkStats[] = {
    {"CENSUS", "CENSUSX", "50000 1"},
    {"CENSUS", "CENSUSX2", "50000 25 1"},
    {"CENSUS", "CENSUSX3", "50000 5"},
    {"CONTINENT", "CONTINENTX", "8 1"},
    {"COUNTRY", "COUNTRYX", "60 1"},
    {"COUNTRY", "COUNTRYX2", "60 8"},
    {"DOCUMENTATION", "DOCUMENTATIONX", "200 2 1"}, // the benchmark writes none
    {"FAMILY", "FAMILYX", "116 1"},
    {"LINK", "LINKX", "2476 2 1"},
    {"LINK", "LINKX2", "2476 2"},
    {"LIST_NAME", "LISTX", "2 1"},
    {"MAJOR_AREA", "MAJX", "300 1"},
    {"MAJOR_AREA", "MAJX2", "300 5 1"},
    {"MAJOR_AREA_TYPE", "MATX", "8 1"},
    {"MINOR_AREA", "MINX", "3000 1"},
    {"MINOR_AREA", "MINX2", "3000 10 1"},
    {"MINOR_AREA_TYPE", "MNTX", "14 1"},
    {"SIGHTING", "SIGHTINGX", "1000000 20 1 1"},
    {"SIGHTING", "SIGHTINGX2", "1000000 1000"},
    {"SIGHTING", "SIGHTINGX3", "1000000 509 3"},
    {"SITE", "SITEX", "2000 1"},
    {"SITE_LOCATION", "SITE_LX", "3213 2 1"},
    {"SITE_LOCATION", "SITE_LX2", "3213 2"},
    {"SPECIES", "SPECIESX", "1000 1"},
    {"SPECIES", "SPECIESX2", "1000 1"},
    {"SPECIES", "SPECIESX3", "1000 1000 1"},
    {"SPECIES", "SPECIESX4", "1000 9"},
    {"SPECIES_LIST", "SLX", "684 684 1"},
    {"SPECIES_LIST", "SLX2", "684 1"},
};

// A query allowed to scan SIGHTING, by catalogue label.
struct Allowed
{
    const char *label;
    const char *reason;
};

// Queries that read every sighting whatever the indexes.
const Allowed kAllowedScans[] = {
    {"Q41 species by major area", "pairs every sighting's species with its major area; nothing narrows it"},
};

// Without statistics SQLite takes every table for a million rows, and some joins come
// out the wrong way round; no index turns them, only statistics in the database would.
// Each still scans (checked), so the entry goes when the shipped database is mended.
const Allowed kScansAsShipped[] = {
    {"Q38 YEARTODATE", "walks SIGHTINGX2 for DISTINCT instead of this year's visits by CENSUSX3"},
};

bool listed(const QString &label, const Allowed *begin, const Allowed *end)
{
    return std::any_of(begin, end, [&](const Allowed &a) { return label == QLatin1String(a.label); });
}

class Connection
{
public:
    explicit Connection(const QString &path, int flags = SQLITE_OPEN_READONLY)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << sqlite3_errmsg(db_);
        jet::register_functions(db_);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void exec(const QString &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "?");
            sqlite3_free(error);
        }
    }

    // The first column of every row; an error is returned as the one row "error: ...".
    QStringList column(const QString &sql, int col = 0) const
    {
        QStringList out;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db_))};
        while (sqlite3_step(st) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col)));
        sqlite3_finalize(st);
        return out;
    }

    // The plan's steps, one line each.
    QStringList plan(const QString &sql) const
    {
        return column(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, 3);
    }

private:
    sqlite3 *db_ = nullptr;
};

// The names a query's plan may give SIGHTING: its own and any alias the query gives it.
QStringList names_of_sighting(const QString &sql)
{
    static const QRegularExpression alias(QStringLiteral("\\bSIGHTING\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QStringList keywords = {
        "WHERE", "INNER", "LEFT", "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "JOIN", "ON", "USING",
        "GROUP", "ORDER", "HAVING", "LIMIT", "UNION", "EXCEPT", "INTERSECT", "WINDOW", "INDEXED", "NOT"};
    QStringList names{QStringLiteral("SIGHTING")};
    for (auto it = alias.globalMatch(sql); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!keywords.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

// A step that reads the whole SIGHTING table, in rowid or in index order. Older SQLite
// writes "SCAN TABLE SIGHTING".
bool scans_sightings(const QString &sql, const QStringList &plan)
{
    for (const QString &name : names_of_sighting(sql)) {
        const QRegularExpression scan(QStringLiteral("^SCAN (TABLE )?") + QRegularExpression::escape(name) + QStringLiteral("\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
        if (std::any_of(plan.begin(), plan.end(), [&](const QString &step) { return scan.match(step).hasMatch(); }))
            return true;
    }
    return false;
}

bool reads_sightings(const QString &sql)
{
    static const QRegularExpression table(QStringLiteral("\\bSIGHTING\\b"), QRegularExpression::CaseInsensitiveOption);
    return table.match(sql).hasMatch();
}

// A catalogued query, filled with its samples and translated.
struct PlannedQuery
{
    QString label;
    QString sql;
};

std::vector<PlannedQuery> sighting_queries()
{
    const Samples samples = sighting_samples(Plain(TestProgramFolder::shipped(QStringLiteral("TUTORIAL.DTB"))));
    EXPECT_FALSE(samples.value("SITE").isEmpty()) << "the tutorial has no sighting to take samples from";
    std::vector<PlannedQuery> out;
    for (const Query &q : catalogue()) {
        if (q.db != Db::Sighting || !reads_sightings(q.sql))
            continue;
        const QString jet = fill(q.sql, samples);
        try {
            out.push_back({q.label, jet::translate_query(jet)});
        } catch (const std::exception &) {
            ADD_FAILURE() << "cannot translate " << q.label.toStdString() << ": " << jet.toStdString();
        }
    }
    return out;
}

class QueryPlan : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("BRELMOND.DTB"));
        ASSERT_TRUE(QFile::copy(TestProgramFolder::shipped(QStringLiteral("BRELMOND.DTB")), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Gives the copy the benchmark's statistics; the planner reads them on the next open.
    void write_benchmark_statistics()
    {
        Connection db(path_, SQLITE_OPEN_READWRITE);
        db.exec(QStringLiteral("ANALYZE sqlite_schema")); // creates sqlite_stat1
        db.exec(QStringLiteral("DELETE FROM sqlite_stat1"));
        for (const Stat &s : kBenchmarkStats)
            db.exec(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('%1', '%2', '%3')")
                        .arg(QLatin1String(s.table), QLatin1String(s.index), QLatin1String(s.stat)));
    }

    // Fails for each query whose plan scans SIGHTING and is not allowed to; returns the
    // labels of those that scan, allowed or not.
    QSet<QString> check_plans(const Allowed *alsoBegin = nullptr, const Allowed *alsoEnd = nullptr)
    {
        const Connection db(path_);
        QSet<QString> scanning;
        const std::vector<PlannedQuery> queries = sighting_queries();
        EXPECT_GE(queries.size(), 40u) << "the catalogue lost its sighting queries";
        for (const PlannedQuery &q : queries) {
            const QStringList plan = db.plan(q.sql);
            if (!plan.isEmpty() && plan.first().startsWith(QLatin1String("error: "))) {
                ADD_FAILURE() << q.label.toStdString() << ": " << plan.first().toStdString() << "\n  "
                              << q.sql.toStdString();
                continue;
            }
            if (!scans_sightings(q.sql, plan))
                continue;
            scanning.insert(q.label);
            if (!listed(q.label, std::begin(kAllowedScans), std::end(kAllowedScans))
                && !listed(q.label, alsoBegin, alsoEnd))
                ADD_FAILURE() << q.label.toStdString() << " reads every sighting:\n  " << q.sql.toStdString()
                              << "\n  " << plan.join(QLatin1String("\n  ")).toStdString();
        }
        return scanning;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(QueryPlan, StatisticsNameEveryIndexOfTheSchema)
{
    const Connection db(path_);
    QStringList schema = db.column(QStringLiteral(
        "SELECT tbl_name || '.' || name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"));
    QStringList written;
    for (const Stat &s : kBenchmarkStats)
        written << QLatin1String(s.table) + QLatin1Char('.') + QLatin1String(s.index);
    schema.sort();
    written.sort();
    EXPECT_EQ(written, schema);
}

TEST_F(QueryPlan, EveryListedQueryIsACataloguedSightingQuery)
{
    QSet<QString> labels;
    for (const PlannedQuery &q : sighting_queries())
        labels.insert(q.label);
    for (const Allowed &a : kAllowedScans)
        EXPECT_TRUE(labels.contains(QLatin1String(a.label))) << a.label;
    for (const Allowed &a : kScansAsShipped)
        EXPECT_TRUE(labels.contains(QLatin1String(a.label))) << a.label;
}

// The check itself: a full read of SIGHTING shows, in table or index order, by its name in
// any case or by an alias; a search by an index or a scan of another table does not.
TEST_F(QueryPlan, AScanOfSightingsIsRecognised)
{
    write_benchmark_statistics();
    const Connection db(path_);
    const struct
    {
        const char *sql;
        bool scans;
    } cases[] = {
        {"SELECT * FROM SIGHTING WHERE REMARKS LIKE '%pair%'", true},
        {"SELECT DISTINCT SPECIES_ID FROM SIGHTING", true},
        {"SELECT * FROM sighting ORDER BY SPECIES_ID", true},
        {"SELECT * FROM SIGHTING WHERE SPECIES_ID = 3", false},
        {"SELECT * FROM sighting WHERE CENSUS_ID = 1", false},
        {"SELECT * FROM CENSUS, SIGHTING WHERE SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID AND WEATHER LIKE '%rain%'", false},
        {"SELECT * FROM SIGHTING S WHERE S.REMARKS LIKE '%pair%'", true},
        {"SELECT * FROM SIGHTING AS S WHERE S.NUMBER > 100", true},
        {"SELECT * FROM SIGHTING AS S WHERE S.SPECIES_ID = 3", false},
    };
    for (const auto &c : cases) {
        const QStringList plan = db.plan(QLatin1String(c.sql));
        EXPECT_EQ(scans_sightings(QLatin1String(c.sql), plan), c.scans) << c.sql << "\n  " << plan.join(QLatin1String("\n  ")).toStdString();
    }
}

TEST_F(QueryPlan, WithTheBenchmarkStatisticsNoQueryScansSightingsWhereAnIndexServes)
{
    write_benchmark_statistics();
    {
        const Connection db(path_);
        ASSERT_EQ(db.column(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = 'SIGHTINGX2'")),
                  QStringList{QStringLiteral("1000000 1000")});
    }
    check_plans();
}

TEST_F(QueryPlan, AsShippedNoQueryScansSightingsWhereAnIndexServes)
{
    const QSet<QString> scanning = check_plans(std::begin(kScansAsShipped), std::end(kScansAsShipped));
    for (const Allowed &a : kScansAsShipped)
        EXPECT_TRUE(scanning.contains(QLatin1String(a.label)))
            << a.label << " no longer scans as shipped: take it off the list";
}

} // namespace
