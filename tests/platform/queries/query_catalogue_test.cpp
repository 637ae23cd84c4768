// Every query text and Find criterion the windows and reports write, run through the
// engine on copies of the shipped databases: the tutorial database (which has rows to
// find), the empty sighting database and the reference-book database. Where a query has
// a plain-SQL twin, the number of rows must agree with it; where the order shows, it is
// checked.

#include "query_catalogue.h"

#include "db/dao.h"
#include "program_folder.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringList>

namespace {

using namespace query_catalogue;

// Three-way comparison for the order check. Two nulls are equal, and a null sorts before anything
// else. Two dates compare as dates. When neither side is a string, both are compared as doubles.
// Otherwise the two are compared as case-insensitive text. Example: null against 3 gives -1, and
// "abc" against "ABD" gives a negative result.
int compare(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    // A number against a string falls through to text comparison, so 10 against "9" compares "10"
    // with "9" and gives a negative result.
    if (a.typeId() != QMetaType::QString && b.typeId() != QMetaType::QString) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

// Reads the value that a Query::order key names on the current row. "~CLO" maps the row's
// SPECIES_ID to its CLO through the clo table, which gives 0 for an id not in the table. "#2"
// reads the field at ordinal 2. Any other key reads the field of that name.
QVariant field(const dao::Recordset &rs, const QString &key, const QHash<QString, double> &clo)
{
    if (key == QLatin1String("~CLO"))
        return clo.value(rs.Field(QStringLiteral("SPECIES_ID")).toString());
    return key.startsWith(QLatin1Char('#')) ? rs.Field(key.mid(1).toInt()) : rs.Field(key);
}

// Dates are written as M/D/YYYY, so failure messages and the Find value checks use the same form
// as the desktop literal.
QString text_of(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate ? mdy(v.toDate()) : v.toString();
}

class QueryCatalogue : public ::testing::Test
{
protected:
    // Runs every catalogue query and then every Find against the given sighting file and the
    // reference book. withData is false for the empty database, which turns off the rows-expected
    // check. The oracle counts and the order checks still apply there.
    void run_all(const QString &sightingFile, bool withData)
    {
        TestProgramFolder folder;
        const QString sightingPath = folder.file(sightingFile);
        const QString referencePath = folder.file(QStringLiteral("BMREF.MDB"));
        ASSERT_TRUE(QFile::exists(sightingPath)) << sightingPath.toStdString();
        ASSERT_TRUE(QFile::exists(referencePath)) << referencePath.toStdString();

        Samples samples;
        {
            // Sample values always come from the tutorial, so the empty database is asked
            // the same questions.
            TestProgramFolder tutorial;
            samples = sighting_samples(Plain(tutorial.file(QStringLiteral("TUTORIAL.DTB"))));
        }
        // An empty SITE sample means the tutorial gave no sighting row, so the filled texts would
        // ask nothing meaningful.
        ASSERT_FALSE(samples.value("SITE").isEmpty()) << "the tutorial has no sighting to take samples from";
        const Plain plainSighting(sightingPath);
        const Plain plainReference(referencePath);
        const Samples refSamples = reference_samples(plainReference);
        // Reference samples are merged in, and a key that both sets share takes the reference
        // value.
        for (auto it = refSamples.begin(); it != refSamples.end(); ++it)
            samples.insert(it.key(), it.value());

        // CLO per SPECIES_ID, read from the database under test, serves the "~CLO" order keys.
        QHash<QString, double> clo;
        for (const QStringList &r : plainSighting.rows(QStringLiteral("SELECT SPECIES_ID, CLO FROM SPECIES")))
            clo.insert(r[0], r[1].toDouble());

        dao::Workspace &ws = dao::Workspace::Default();
        auto sighting = ws.OpenDatabase(sightingPath);
        auto reference = ws.OpenDatabase(referencePath);

        for (const Query &q : catalogue(samples)) {
            const QString sql = fill(q.sql, samples);
            SCOPED_TRACE((q.label + ": " + sql).toStdString());
            dao::Database &db = q.db == Db::Sighting ? *sighting : *reference;
            const Plain &plain = q.db == Db::Sighting ? plainSighting : plainReference;
            // Bound parameters are q.values first, followed by the named samples in the order
            // params lists them.
            QVariantList params = q.values;
            for (const QString &name : q.params)
                params << samples.value(name);
            try {
                auto rs = db.OpenRecordset(sql, q.type, params);
                // Eof right after opening means no rows. BOF must agree with it, and RecordCount
                // must be zero exactly then.
                const bool empty = rs->Eof();
                EXPECT_EQ(rs->BOF(), empty);
                EXPECT_EQ(rs->RecordCount() == 0, empty);
                // The count is read after moving to the last row, so it is the full row total
                // compared with the oracle.
                if (!empty)
                    rs->MoveLast();
                const long count = rs->RecordCount();
                if (withData && q.someRows) {
                    EXPECT_GT(count, 0) << "the tutorial should give rows";
                }
                if (!q.oracle.isEmpty()) {
                    EXPECT_EQ(count, plain.count(fill(q.oracle, samples)));
                }
                if (!q.order.isEmpty() && !empty) {
                    // A leading "-" makes the check descending, and the rest of the text is the
                    // key. Each adjacent pair of rows is compared. Example: for "-DATE", every
                    // row's DATE must be no later than the previous row's.
                    const bool descending = q.order.startsWith(QLatin1Char('-'));
                    const QString key = descending ? q.order.mid(1) : q.order;
                    rs->MoveFirst();
                    QVariant previous = field(*rs, key, clo);
                    for (rs->MoveNext(); !rs->Eof(); rs->MoveNext()) {
                        const QVariant v = field(*rs, key, clo);
                        const int c = compare(previous, v);
                        EXPECT_TRUE(descending ? c >= 0 : c <= 0)
                            << "out of order: " << text_of(previous).toStdString() << " then " << text_of(v).toStdString();
                        previous = v;
                    }
                }
                rs->Close();
            } catch (const dao::DbError &e) {
                ADD_FAILURE() << "error " << e.number() << ": " << e.text().toStdString();
            }
        }

        for (const Find &f : finds()) {
            const QString criterion = fill(f.criterion, samples);
            SCOPED_TRACE((f.label + ": " + criterion).toStdString());
            dao::Database &db = f.db == Db::Sighting ? *sighting : *reference;
            const Plain &plain = f.db == Db::Sighting ? plainSighting : plainReference;
            try {
                // The Find runs on a dynaset of its source. The oracle decides whether a match is
                // expected: any row returned by the oracle means the Find must succeed.
                auto rs = db.OpenRecordset(f.source, RecordsetType::Dynaset);
                rs->FindFirst(criterion);
                const bool expected = plain.count(fill(f.oracle, samples)) > 0;
                EXPECT_EQ(!rs->NoMatch(), expected);
                if (!rs->NoMatch() && !f.field.isEmpty()) {
                    // fill doubles apostrophes, so they are undone here before comparing. Both
                    // sides are uppercased so that case alone never fails the check. Example: a
                    // sample O'Brien fills as O''Brien and is compared as O'BRIEN.
                    const QString value = fill(f.value, samples).replace(QLatin1String("''"), QLatin1String("'")).toUpper();
                    EXPECT_EQ(text_of(rs->Field(f.field)).toUpper(), value);
                    rs->FindNext(criterion); // either finds another such row or reports none
                    // FindNext may find nothing more. Only a second match is checked for the same
                    // value.
                    if (!rs->NoMatch()) {
                        EXPECT_EQ(text_of(rs->Field(f.field)).toUpper(), value);
                    }
                }
                rs->Close();
            } catch (const dao::DbError &e) {
                ADD_FAILURE() << "error " << e.number() << ": " << e.text().toStdString();
            }
        }
        // The databases are closed only after both loops have used them.
        sighting->Close();
        reference->Close();
    }
};

TEST_F(QueryCatalogue, EveryQueryAndFindRunsOnTheTutorialDatabase)
{
    run_all(QStringLiteral("TUTORIAL.DTB"), true);
}

TEST_F(QueryCatalogue, EveryQueryAndFindRunsOnTheEmptySightingDatabase)
{
    // The same texts filled with the tutorial's samples must still run on the empty database.
    // Oracle counts, typically zero there, must agree.
    run_all(QStringLiteral("BRELMOND.DTB"), false);
}

// A few results checked value by value, beyond counts and order.
TEST_F(QueryCatalogue, ReportResultsAreRight)
{
    // Checks exact report results on the tutorial, comparing each engine result with plain SQLite.
    TestProgramFolder folder;
    const QString path = folder.file(QStringLiteral("TUTORIAL.DTB"));
    const Plain plain(path);
    auto db = dao::Workspace::Default().OpenDatabase(path);

    // Sightings per year: the tallies are the plain counts, year by year.
    const QList<QStringList> perYear = plain.rows(QStringLiteral(
        "SELECT COUNT(*), substr(C.DATE, 1, 4) FROM SIGHTING S JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID "
        "GROUP BY 2 ORDER BY 2"));
    // At least two years are needed so the BETWEEN range spans more than one year. The year is the
    // first four characters of the stored DATE.
    ASSERT_GE(perYear.size(), 2) << "the tutorial spans several years";
    const QString first = perYear.first()[1], last = perYear.last()[1];
    auto rs = db->OpenRecordset(QStringLiteral(
        "SELECT COUNT(\"SPECIES_ID\") AS TALLY, FORMAT$(DATE, \"YYYY\") FROM SIGHTING, CENSUS WHERE "
        "SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND DATE BETWEEN #1/1/%1# AND #12/31/%2# GROUP BY "
        "FORMAT$(DATE, \"YYYY\") ORDER BY FORMAT$(DATE, \"YYYY\")").arg(first, last), RecordsetType::Snapshot);
    // Each row becomes a pair of tally and year, the same shape as the plain rows, so the lists
    // compare directly.
    QList<QStringList> got;
    for (; !rs->Eof(); rs->MoveNext())
        got << QStringList{rs->Field(QStringLiteral("TALLY")).toString(), rs->Field(1).toString()};
    EXPECT_EQ(got, perYear);

    // The largest day count of a species comes first.
    const QString species = plain.first(QStringLiteral(
        "SELECT SPECIES_ID FROM SIGHTING GROUP BY SPECIES_ID ORDER BY COUNT(*) DESC LIMIT 1")).value(0);
    const QList<QStringList> daySums = plain.rows(QStringLiteral(
        "SELECT SUM(S.NUMBER) FROM SIGHTING S JOIN CENSUS C ON C.CENSUS_ID = S.CENSUS_ID "
        "WHERE S.SPECIES_ID = %1 GROUP BY C.DATE ORDER BY 1 DESC").arg(species));
    ASSERT_GE(daySums.size(), 2) << "the busiest species was seen on several days";
    // The id goes through str, with a blank in the sign place, as the report writes it. The sums
    // must come out in the same descending order as the plain per-day sums, and DATE must arrive
    // as a date.
    rs = db->OpenRecordset(QStringLiteral(
        "SELECT SPECIES_ID, DATE, sum(NUMBER) FROM SIGHTING,CENSUS WHERE SPECIES_ID = %1 AND "
        "SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID GROUP BY SPECIES_ID, DATE ORDER BY SUM(NUMBER) DESC").arg(str(species)),
        RecordsetType::Snapshot);
    QStringList sums;
    for (; !rs->Eof(); rs->MoveNext()) {
        sums << rs->Field(2).toString();
        EXPECT_EQ(rs->Field(QStringLiteral("DATE")).typeId(), QMetaType::QDate);
    }
    QStringList expectedSums;
    for (const QStringList &r : daySums)
        expectedSums << r[0];
    EXPECT_EQ(sums, expectedSums);

    // DISTINCT(col), col2 is one row per species: the species of a major area, each once.
    const QString maj = plain.first(QStringLiteral("SELECT MAJ_AREA_ID FROM MINOR_AREA WHERE MINOR_AREA_ID IN (SELECT MINOR_AREA_ID FROM SIGHTING)")).value(0);
    rs = db->OpenRecordset(QStringLiteral(
        "SELECT DISTINCT(SIGHTING.SPECIES_ID), SPEC_NAME, CLO From SIGHTING, SPECIES, MINOR_AREA Where "
        "SIGHTING.SPECIES_ID = SPECIES.SPECIES_ID And SIGHTING.MINOR_AREA_ID=MINOR_AREA.MINOR_AREA_ID AND "
        "MINOR_AREA.MAJ_AREA_ID = %1 ORDER BY CLO").arg(maj));
    QStringList ids;
    for (; !rs->Eof(); rs->MoveNext())
        ids << rs->Field(QStringLiteral("SPECIES_ID")).toString();
    // No species id may repeat, and the total must equal the plain distinct count. Both checks
    // mean something only when the area has more than one species, which the last check requires.
    QStringList unique = ids;
    unique.removeDuplicates();
    EXPECT_EQ(ids, unique);
    EXPECT_EQ(ids.size(), plain.count(QStringLiteral(
        "SELECT DISTINCT S.SPECIES_ID FROM SIGHTING S JOIN MINOR_AREA M ON M.MINOR_AREA_ID = S.MINOR_AREA_ID "
        "WHERE M.MAJ_AREA_ID = %1").arg(maj)));
    EXPECT_GT(ids.size(), 1);

    // The month report names the month in its column, whatever case the user typed.
    rs = db->OpenRecordset(QStringLiteral(
        "SELECT SPEC_NAME, SIGHTING.*, FORMAT$(DATE,\"MMM\"), MIN_AREA_NAME FROM SIGHTING, SPECIES, CENSUS, MINOR_AREA "
        "WHERE SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID AND SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND "
        "SIGHTING.MINOR_AREA_ID=MINOR_AREA.MINOR_AREA_ID AND FORMAT$(DATE,\"MMM\") = 'MAY' ORDER BY CLO"));
    ASSERT_FALSE(rs->Eof()) << "the tutorial has May visits";
    for (; !rs->Eof(); rs->MoveNext())
        EXPECT_EQ(rs->Field(6).toString(), QStringLiteral("May"));
    rs->Close();
    db->Close();
}

} // namespace
