// Table-type recordsets: named indexes, Seek, traversal in index order, live visibility.

#include "db_fixture.h"

#include "db/sqlite_connection.h"

using namespace dao;
using namespace dbtest;

namespace {

struct SeekCase
{
    const char *index;
    const char *op;
    QVariantList keys;
    bool found;
    const char *expect; // "SITE_ID/MINOR_AREA_ID" of the row found
};

class TableSeek : public DbTest, public ::testing::WithParamInterface<SeekCase>
{
};

// SITE_LOCATION rows in SITE_LX order: ALPHA/1 ALPHA/2 BETA/1 MARSH/1 MARSH/3
const SeekCase kSeekCases[] = {
    {"SITE_LX", "=", {"MARSH", 3}, true, "MARSH/3"},
    {"SITE_LX", "=", {"marsh", 1}, true, "MARSH/1"},   // text keys compare without case
    {"SITE_LX", "=", {"MARSH", 2}, false, ""},
    {"SITE_LX", "=", {"BETA"}, true, "BETA/1"},        // leading key of a composite index
    {"SITE_LX", ">=", {"ALPHA"}, true, "ALPHA/1"},
    {"SITE_LX", ">=", {"B"}, true, "BETA/1"},
    {"SITE_LX", ">=", {"MARSH", 2}, true, "MARSH/3"},
    {"SITE_LX", ">", {"ALPHA"}, true, "BETA/1"},
    {"SITE_LX", ">", {"ALPHA", 1}, true, "ALPHA/2"},
    {"SITE_LX", ">", {"MARSH"}, false, ""},
    {"SITE_LX", "<=", {"BETA"}, true, "BETA/1"},
    {"SITE_LX", "<=", {"C"}, true, "BETA/1"},
    {"SITE_LX", "<", {"BETA"}, true, "ALPHA/2"},
    {"SITE_LX", "<", {"ALPHA"}, false, ""},
    {"SITE_LX", " >= ", {"Z"}, false, ""},
};

TEST_P(TableSeek, FindsTheRowTheOperatorNames)
{
    const SeekCase &c = GetParam();
    auto rs = table("SITE_LOCATION", c.index);
    rs->Seek(c.op, c.keys);
    EXPECT_EQ(rs->NoMatch(), !c.found);
    if (c.found) {
        EXPECT_EQ(rs->Field("SITE_ID").toString().toUpper() + "/" + rs->Field("MINOR_AREA_ID").toString(),
                  QString(c.expect));
    } else {
        EXPECT_EQ(error_of([&] { rs->Field("SITE_ID"); }), ErrNoCurrentRecord);
    }
}

INSTANTIATE_TEST_SUITE_P(Operators, TableSeek, ::testing::ValuesIn(kSeekCases));

TEST_F(DbTest, SeekOnSingleKeyIndexes)
{
    auto species = table("SPECIES", "SPECIESX");
    species->Seek("=", 12);
    ASSERT_FALSE(species->NoMatch());
    EXPECT_EQ(species->Field("SPEC_NAME").toString(), "Great Blue Heron");
    // A key given as text with a leading blank, as the standard conversion writes numbers.
    species->Seek("=", QString(" 13"));
    ASSERT_FALSE(species->NoMatch());
    EXPECT_EQ(species->Field("SPEC_NAME").toString(), "American Robin");
    species->Seek("=", 99);
    EXPECT_TRUE(species->NoMatch());

    auto census = table("CENSUS", "CENSUSX3");
    census->Seek(">=", QDate(1999, 1, 1));
    ASSERT_FALSE(census->NoMatch());
    EXPECT_EQ(census->Field("DATE").toDate(), QDate(1999, 7, 4));
}

TEST_F(DbTest, SeekAfterPartialKeyThenWalkWhileTheKeyHolds)
{
    auto rs = table("SITE_LOCATION", "SITE_LX");
    rs->Seek(">=", QVariantList{"MARSH"});
    QStringList areas;
    while (!rs->Eof() && rs->Field("SITE_ID").toString() == "MARSH") {
        areas << rs->Field("MINOR_AREA_ID").toString();
        rs->MoveNext();
    }
    EXPECT_EQ(areas, QStringList({"1", "3"}));
}

TEST_F(DbTest, SeekErrors)
{
    auto rs = table("SITE_LOCATION");
    EXPECT_EQ(error_of([&] { rs->Seek("=", "MARSH"); }), ErrNoCurrentIndex);
    EXPECT_EQ(error_of([&] { rs->SetIndex("SPECIESX"); }), ErrNotAnIndex); // another table's
    EXPECT_EQ(error_of([&] { rs->SetIndex("NOSUCH"); }), ErrNotAnIndex);
    rs->SetIndex("SITE_LX");
    EXPECT_EQ(error_of([&] { rs->Seek("=<", "MARSH"); }), ErrInvalidArgument);
    EXPECT_EQ(error_of([&] { rs->Seek("=", QVariantList{"MARSH", 1, 2}); }), ErrInvalidArgument);
    auto census = table("CENSUS", "CENSUSX3");
    EXPECT_EQ(error_of([&] { census->Seek("=", QString("not a date")); }), ErrTypeMismatch);
    EXPECT_EQ(error_of([&] { query("SELECT * FROM SITE")->Seek("=", "X"); }), ErrNotSupported);
    EXPECT_EQ(error_of([&] { rs->FindFirst("SITE_ID = 'X'"); }), ErrNotSupported);
}

TEST_F(DbTest, TraversalFollowsTheIndexBothWays)
{
    auto rs = table("SITE", "SITEX");
    EXPECT_EQ(column(*rs, "SITE_ID"), QStringList({"ALPHA", "BETA", "GAMMA", "MARSH"}));
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->BOF());
    rs->MoveLast();
    QStringList back;
    while (!rs->BOF()) {
        back << rs->Field(0).toString();
        rs->MovePrevious();
    }
    EXPECT_EQ(back, QStringList({"MARSH", "GAMMA", "BETA", "ALPHA"}));
    EXPECT_EQ(error_of([&] { rs->MovePrevious(); }), ErrNoCurrentRecord);
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(rs->Index(), "SITEX");
}

TEST_F(DbTest, TableRecordsetSeesRowsAddedElsewhereAtOnce)
{
    auto walker = table("SITE_LOCATION", "SITE_LX");
    walker->Seek("=", QVariantList{"BETA", 1});
    auto writer = db().OpenRecordset("SITE_LOCATION", RecordsetType::Table);
    writer->AddNew();
    writer->SetField("SITE_ID", "BETA");
    writer->SetField("MINOR_AREA_ID", 3);
    writer->Update();
    // The walker was on BETA/1; the new row sorts right after it.
    walker->MoveNext();
    EXPECT_EQ(walker->Field("SITE_ID").toString() + "/" + walker->Field("MINOR_AREA_ID").toString(), "BETA/3");
    walker->MoveNext();
    EXPECT_EQ(walker->Field("SITE_ID").toString(), "MARSH");
    EXPECT_EQ(walker->RecordCount(), 6);
}

TEST_F(DbTest, EditingTheKeyOfTheCurrentRowMovesItInTheOrder)
{
    auto rs = table("SITE", "SITEX");
    rs->MoveFirst(); // ALPHA
    rs->Edit();
    rs->SetField("SITE_ID", "ZULU");
    // ALPHA is referenced by CENSUS and SITE_LOCATION
    EXPECT_EQ(error_of([&] { rs->Update(); }), ErrRowReferenced);
    rs->CancelUpdate();
    rs->Seek("=", "GAMMA");
    rs->Edit();
    rs->SetField("SITE_ID", "ZULU");
    rs->Update();
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "ZULU");
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(column(*rs, "SITE_ID"), QStringList({"ALPHA", "BETA", "MARSH", "ZULU"}));
}

TEST_F(DbTest, WalkingWhileWritingThroughTheSameRecordset)
{
    // Renumber every CLO in index order, as a re-sequencing does through a table walk.
    auto rs = table("SPECIES", "SPECIESX");
    int k = 1;
    rs->MoveFirst();
    while (!rs->Eof()) {
        rs->Edit();
        rs->SetField("CLO", k++);
        rs->Update();
        rs->MoveNext();
    }
    EXPECT_EQ(k, 6);
    EXPECT_EQ(column(*rs, "CLO"), QStringList({"1", "2", "3", "4", "5"}));
}

TEST_F(DbTest, FieldsByOrdinalFollowTheTableColumnOrder)
{
    auto rs = table("FAMILY", "FAMILYX");
    EXPECT_EQ(rs->FieldCount(), 2);
    EXPECT_EQ(rs->FieldName(1), "FAMILY_NAME");
    EXPECT_EQ(rs->Field(1).toString(), "Ducks");
    EXPECT_EQ(error_of([&] { rs->Field(2); }), ErrItemNotFound);
    EXPECT_EQ(error_of([&] { rs->Field("NOPE"); }), ErrItemNotFound);
    EXPECT_EQ(rs->Field("family_name").toString(), "Ducks");
    EXPECT_EQ(rs->Field("FAMILY.FAMILY_NAME").toString(), "Ducks");
}

TEST_F(DbTest, ANewRowShowsTheColumnDefaultsUntilSet)
{
    auto rs = table("SPECIES", "SPECIESX");
    rs->AddNew();
    EXPECT_EQ(rs->Field("LIFER").toString(), "N");
    EXPECT_FALSE(rs->Field("SPECIES_ID").isValid()); // the counter comes with the update
    rs->SetField("SPEC_NAME", "Common Loon");
    rs->Update();
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Field("LIFER").toString(), "N");
    EXPECT_EQ(rs->Field("SPECIES_ID").toInt(), 15);
}

// More rows than one read brings in, with writes in the middle of the walk.
TEST_F(DbTest, LongWalksBothWaysWithWritesOnTheWay)
{
    {
        Transaction t(ws());
        auto rs = table("MINOR_AREA");
        for (int i = 0; i < 1500; ++i) {
            rs->AddNew();
            rs->SetField("MIN_AREA_NAME", QString("Area %1").arg(i, 4, 10, QChar('0')));
            rs->Update();
        }
        t.commit();
    }
    auto rs = table("MINOR_AREA", "MINX");
    long forward = 0;
    while (!rs->Eof()) {
        const int id = rs->Field("MINOR_AREA_ID").toInt();
        if (id > 3 && id % 100 == 0)
            rs->Delete(); // no current row now; the walk goes on after it
        ++forward;
        rs->MoveNext();
    }
    EXPECT_EQ(forward, 1503);
    EXPECT_EQ(rs->RecordCount(), 1503 - 15);
    rs->MoveLast();
    long back = 0, last = 1 << 30;
    while (!rs->BOF()) {
        const int id = rs->Field("MINOR_AREA_ID").toInt();
        EXPECT_LT(id, last);
        last = id;
        ++back;
        rs->MovePrevious();
    }
    EXPECT_EQ(back, 1503 - 15);
}

// Each read of the next rows must start where the last one ended, also among equal keys.
TEST_F(DbTest, WalkingAnIndexWithManyEqualKeysReadsEachRowOnce)
{
    // Thousands of rows under one SPECIES_ID, each with a census of its own.
    {
        Transaction t(ws());
        auto census = table("CENSUS");
        auto sighting = table("SIGHTING");
        for (int i = 0; i < 3000; ++i) {
            census->AddNew();
            census->SetField("SITE_ID", "MARSH");
            census->SetField("DATE", QDate(2002, 1, 1).addDays(i));
            census->Update();
            census->SetBookmark(census->LastModified());
            sighting->AddNew();
            sighting->SetField("CENSUS_ID", census->Field("CENSUS_ID"));
            sighting->SetField("SPECIES_ID", 12);
            sighting->SetField("MINOR_AREA_ID", 1);
            sighting->Update();
        }
        t.commit();
    }
    const long total = count_rows("SIGHTING");
    auto rs = table("SIGHTING", "SIGHTINGX2");
    const quint64 before = dao::detail::full_scan_steps();
    long n = 0;
    qint64 lastSpecies = 0;
    while (!rs->Eof()) {
        const qint64 species = rs->Field("SPECIES_ID").toLongLong();
        EXPECT_GE(species, lastSpecies);
        lastSpecies = species;
        ++n;
        rs->MoveNext();
    }
    EXPECT_EQ(n, total);
    // A walk that started every read from the top would step through the rows many times.
    EXPECT_LT(dao::detail::full_scan_steps() - before, quint64(2 * total));
    rs->MoveLast();
    n = 0;
    while (!rs->BOF()) {
        ++n;
        rs->MovePrevious();
    }
    EXPECT_EQ(n, total);
}

TEST_F(DbTest, BookmarksOnATableRecordset)
{
    auto rs = table("SITE", "SITEX");
    rs->MoveNext();
    const Bookmark beta = rs->GetBookmark();
    rs->MoveLast();
    rs->Move(0, beta);
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "BETA");
    rs->MoveNext();
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "GAMMA");
    const Bookmark gamma = rs->GetBookmark();
    rs->Delete();
    EXPECT_EQ(error_of([&] { rs->SetBookmark(gamma); }), ErrRecordDeleted);
    rs->SetBookmark(beta);
    // BETA's locations would go with it, but a census still uses the site.
    try {
        rs->Delete();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), ErrRowReferenced);
        EXPECT_TRUE(e.text().contains("'CENSUS'")) << e.text().toStdString();
    }
}

} // namespace

namespace {

// A walk that reads only the index's own fields, with a field outside the index asked for
// now and then: every row's values are its own, wherever in a run of read rows the ask comes.
class ReadingOutsideTheIndex : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Transaction t(ws());
        auto census = table("CENSUS");
        for (int i = 0; i < kVisits; ++i) {
            census->AddNew();
            census->SetField("SITE_ID", i % 2 ? "MARSH" : "ALPHA");
            census->SetField("DATE", day(i));
            census->SetField("OBSERVERS", observers(i));
            census->Update();
        }
        t.commit();
    }
    // Added in reverse date order, so the index order is not the order of the rows.
    static QDate day(int i) { return QDate(2030, 1, 1).addDays(-i); }
    static QString observers(int i) { return QStringLiteral("Party %1").arg(i); }
    static int index_of(const QDate &d) { return int(d.daysTo(QDate(2030, 1, 1))); }
    static constexpr int kVisits = 1500;
};

TEST_F(ReadingOutsideTheIndex, MidWalkGivesTheCurrentRowsOwnValues)
{
    for (const int firstAsk : {0, 1, 3, 4, 700, kVisits - 1}) {
        SCOPED_TRACE(firstAsk);
        auto rs = table("CENSUS", "CENSUSX3");
        rs->Seek(">=", day(kVisits - 1));
        int n = 0;
        QDate last;
        for (; !rs->Eof(); rs->MoveNext(), ++n) {
            const QDate d = rs->Field("DATE").toDate();
            EXPECT_TRUE(!last.isValid() || d >= last);
            last = d;
            if (n == firstAsk || (n > firstAsk && n % 97 == 0)) {
                EXPECT_EQ(rs->Field("OBSERVERS").toString(), observers(index_of(d)));
                EXPECT_EQ(rs->Field("SITE_ID").toString(), index_of(d) % 2 ? "MARSH" : "ALPHA");
            }
        }
        EXPECT_EQ(n, kVisits); // the fixture's own visits are older
        // Backwards, reading the whole row each time.
        rs->MoveLast();
        for (int k = 0; k < 10; ++k, rs->MovePrevious()) {
            const QDate d = rs->Field("DATE").toDate();
            EXPECT_EQ(rs->Field("OBSERVERS").toString(), observers(index_of(d)));
        }
    }
}

TEST_F(ReadingOutsideTheIndex, SeekThenEditAfterReadingOnlyTheKey)
{
    auto rs = table("CENSUS", "CENSUSX3");
    rs->Seek("=", day(42));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Field("DATE").toDate(), day(42));
    rs->Edit();
    rs->SetField("COMPLETE", true);
    rs->Update();
    EXPECT_EQ(rs->Field("OBSERVERS").toString(), observers(42));
    EXPECT_TRUE(rs->Field("COMPLETE").toBool());
    auto check = query("SELECT COMPLETE, OBSERVERS FROM CENSUS WHERE DATE = #" + day(42).toString("M/d/yyyy") + "#");
    EXPECT_TRUE(check->Field("COMPLETE").toBool());
    EXPECT_EQ(check->Field("OBSERVERS").toString(), observers(42));
    // A seek on a key that only a part of the index holds, then the rows of that key.
    auto bySite = table("CENSUS", "CENSUS_SITE");
    bySite->Seek("=", "ALPHA");
    int alpha = 0;
    for (; !bySite->Eof() && bySite->Field("SITE_ID").toString() == "ALPHA"; bySite->MoveNext()) {
        if (++alpha % 50 == 0) {
            EXPECT_EQ(bySite->Field("OBSERVERS").toString(),
                      observers(index_of(bySite->Field("DATE").toDate())));
        }
    }
    EXPECT_EQ(alpha, kVisits / 2 + 1);
}

} // namespace
