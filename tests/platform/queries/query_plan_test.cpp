// The plans SQLite makes of every catalogued query that reads sightings, on the shipped
// sighting database, once with the planner statistics it ships (those of a lifetime of
// records, assets/sql/planner_stats.sql) and once with those ANALYZE finds on the
// benchmark's generated database (bench_planner_stats.sql). A query may search an index of
// SIGHTING or walk one per visit, area or species; it may scan the whole table only where
// it has to read every sighting anyway, and then it is named below with the reason.

#include "query_catalogue.h"

#include "db/jet_functions.h"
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

// A query allowed to scan SIGHTING, by catalogue label.
struct Allowed
{
    const char *label;
    const char *reason;
};

// Queries that read every sighting whatever the indexes. None today: even the counts over
// every sighting walk an index per visit or per area.
const std::vector<Allowed> kAllowedScans = {};

bool listed(const QString &label)
{
    return std::any_of(kAllowedScans.begin(), kAllowedScans.end(),
                       [&](const Allowed &a) { return label == QLatin1String(a.label); });
}

// Whose planner statistics the database carries.
enum class Statistics { Shipped, Benchmark };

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
    for (const Query &q : catalogue(samples)) {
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

class QueryPlan : public ::testing::TestWithParam<Statistics>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("BRELMOND.DTB"));
        ASSERT_TRUE(QFile::copy(TestProgramFolder::shipped(QStringLiteral("BRELMOND.DTB")), path_));
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        if (GetParam() == Statistics::Benchmark) {
            QFile rows(QStringLiteral(BENCH_PLANNER_STATS));
            ASSERT_TRUE(rows.open(QIODevice::ReadOnly)) << BENCH_PLANNER_STATS;
            Connection(path_, SQLITE_OPEN_READWRITE).exec(QString::fromUtf8(rows.readAll()));
        }
    }

    // Fails for each query whose plan scans SIGHTING and is not allowed to; returns the
    // labels of those that scan, allowed or not.
    QSet<QString> check_plans()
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
            if (!listed(q.label))
                ADD_FAILURE() << q.label.toStdString() << " reads every sighting:\n  " << q.sql.toStdString()
                              << "\n  " << plan.join(QLatin1String("\n  ")).toStdString();
        }
        return scanning;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_P(QueryPlan, StatisticsNameEveryIndexOfTheSchema)
{
    const Connection db(path_);
    QStringList schema = db.column(QStringLiteral(
        "SELECT tbl_name || '.' || name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL"));
    QStringList written = db.column(QStringLiteral("SELECT tbl || '.' || idx FROM sqlite_stat1"));
    schema.sort();
    written.sort();
    EXPECT_EQ(written, schema);
}

TEST_P(QueryPlan, EveryListedQueryIsACataloguedSightingQuery)
{
    QSet<QString> labels;
    for (const PlannedQuery &q : sighting_queries())
        labels.insert(q.label);
    for (const Allowed &a : kAllowedScans)
        EXPECT_TRUE(labels.contains(QLatin1String(a.label))) << a.label;
}

// The check itself: a full read of SIGHTING shows, in table or index order, by its name in
// any case or by an alias; a search by an index or a scan of another table does not.
TEST_P(QueryPlan, AScanOfSightingsIsRecognised)
{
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

TEST_P(QueryPlan, NoQueryScansSightingsWhereAnIndexServes)
{
    {
        const Connection db(path_);
        ASSERT_EQ(db.column(QStringLiteral("SELECT stat FROM sqlite_stat1 WHERE idx = 'SIGHTINGX2'")),
                  QStringList{QStringLiteral("1000000 1000")})
            << "the database lost its planner statistics";
    }
    check_plans();
}

// Queries whose shape was chosen for its plan: the step that makes them fast must stay in
// the plan, under either statistics.
TEST_P(QueryPlan, ShapedQueriesKeepTheirPlan)
{
    const struct
    {
        const char *label;
        const char *step; // a pattern one step of the plan matches
        const char *why;
    } cases[] = {
        {"FAMILY no filter, species by species", "^SEARCH SIGHTING USING INDEX SIGHTINGX2 \\(SPECIES_ID=\\?\\)",
         "a family anywhere over a long period reads each of its species' sightings"},
        {"FAMILY no filter", "^SEARCH SIGHTING USING INDEX SIGHTINGX \\(CENSUS_ID=\\? AND SPECIES_ID=\\?\\)",
         "a family anywhere over a short period looks for its species in each visit of the period"},
        {"ALLSPECIES species, species by species", "^SEARCH SIGHTING USING INDEX SIGHTINGX2 \\(SPECIES_ID=\\?\\)",
         "one species over a long period reads its own sightings"},
        {"ALLSPECIES species", "^SEARCH SIGHTING USING INDEX SIGHTINGX \\(CENSUS_ID=\\? AND SPECIES_ID=\\?\\)",
         "one species over a short period looks for it in each visit of the period"},
        {"MONTH species", "^SEARCH SIGHTING USING INDEX SIGHTINGX \\(CENSUS_ID=\\? AND SPECIES_ID=\\?\\)",
         "one species in a month of a few years looks for it in each visit of that month"},
        {"QREMARKS no filter", "^SEARCH SIGHTING USING COVERING INDEX SIGHTINGX4 ",
         "the remarks search reads the sightings with remarks from their index, never the table"},
    };
    const Connection db(path_);
    const std::vector<PlannedQuery> queries = sighting_queries();
    for (const auto &c : cases) {
        const auto q = std::find_if(queries.begin(), queries.end(),
                                    [&](const PlannedQuery &p) { return p.label == QLatin1String(c.label); });
        ASSERT_NE(q, queries.end()) << c.label;
        const QStringList plan = db.plan(q->sql);
        const QRegularExpression step(QLatin1String(c.step));
        EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [&](const QString &p) { return step.match(p).hasMatch(); }))
            << c.label << ": " << c.why << "\n  " << q->sql.toStdString() << "\n  "
            << plan.join(QLatin1String("\n  ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Statistics, QueryPlan, ::testing::Values(Statistics::Shipped, Statistics::Benchmark),
                         [](const ::testing::TestParamInfo<Statistics> &info) {
                             return info.param == Statistics::Shipped ? "AsShipped" : "OfTheBenchmark";
                         });

} // namespace
