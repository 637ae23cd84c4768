// Dynasets and snapshots: the ordered keyset, moves, counts, finds, bookmarks, editing.

#include "db_fixture.h"

using namespace dao;
using namespace dbtest;

namespace {

TEST_F(DbTest, DynasetFollowsTheQueryOrderWithoutCase)
{
    auto rs = query("SELECT * FROM SITE ORDER BY SITE_NAME");
    // Null sorts first; "alpha pond" before "Beta Woods" whatever the case.
    EXPECT_EQ(column(*rs, "SITE_ID"), QStringList({"GAMMA", "ALPHA", "BETA", "MARSH"}));
}

// Empty recordset: every move, bookmark and field read raises ErrNoCurrentRecord rather than
// quietly staying at Eof.
TEST_F(DbTest, RecordCountIsZeroOnOpenExactlyWhenEmpty)
{
    auto empty = query("SELECT * FROM SITE WHERE SITE_ID = 'NONE'");
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_TRUE(empty->BOF());
    EXPECT_TRUE(empty->Eof());
    EXPECT_EQ(error_of([&] { empty->MoveLast(); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { empty->MoveFirst(); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { empty->GetBookmark(); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { empty->Field("SITE_ID"); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { empty->MoveNext(); }), ErrNoCurrentRecord);

    auto full = query("SELECT SPECIES.* FROM SPECIES ORDER BY CLO");
    // Before MoveLast the test only requires a count above zero. It checks the exact 5 only once
    // the last row has been reached.
    EXPECT_GT(full->RecordCount(), 0);
    EXPECT_FALSE(full->BOF());
    full->MoveLast();
    EXPECT_EQ(full->RecordCount(), 5);
    // By CLO ascending, American Robin (123.1) is last and wood duck (1) is first.
    EXPECT_EQ(full->Field("SPEC_NAME").toString(), "American Robin");
    full->MoveFirst();
    EXPECT_EQ(full->Field("SPEC_NAME").toString(), "wood duck");
}

TEST_F(DbTest, MovesStopAtTheEndsAndReportThem)
{
    auto rs = query("SELECT * FROM CENSUS ORDER BY CENSUS_ID");
    // Positions are zero-based: Move(2) from census 1 lands on census 3 at position 2.
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    rs->Move(2);
    EXPECT_EQ(rs->Field("CENSUS_ID").toInt(), 3);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    rs->Move(-1);
    EXPECT_EQ(rs->Field("CENSUS_ID").toInt(), 2);
    // From position 1, Move(10) runs past the end and stops at Eof without an error. A further
    // Move(1) from Eof does raise an error.
    rs->Move(10);
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(error_of([&] { rs->Move(1); }), ErrNoCurrentRecord);
    // MovePrevious from Eof goes back to the last row, census 4. Move(-10) from there stops at BOF
    // the same way.
    rs->MovePrevious();
    EXPECT_EQ(rs->Field("CENSUS_ID").toInt(), 4);
    rs->Move(-10);
    EXPECT_TRUE(rs->BOF());
    rs->SetAbsolutePosition(1);
    EXPECT_EQ(rs->Field("CENSUS_ID").toInt(), 2);
}

TEST_F(DbTest, ValuesKeepTheirKinds)
{
    auto rs = query("SELECT * FROM CENSUS ORDER BY CENSUS_ID");
    // A column declared DATE reads back as a QDate, and a BOOLEAN stored as 1/0 reads back as a
    // bool.
    EXPECT_EQ(rs->Field("DATE").typeId(), QMetaType::QDate);
    EXPECT_EQ(rs->Field("DATE").toDate(), QDate(1999, 7, 4));
    EXPECT_EQ(rs->Field("COMPLETE").typeId(), QMetaType::Bool);
    EXPECT_TRUE(rs->Field("COMPLETE").toBool());
    rs->MoveNext();
    // Null and the empty text stay apart.
    EXPECT_FALSE(rs->Field("COMPLETE").toBool());
    EXPECT_TRUE(rs->Field("OBSERVERS").isValid());
    EXPECT_EQ(rs->Field("OBSERVERS").toString(), "");
    rs->MoveNext();
    // Census 3 has a NULL OBSERVERS, which reads as an invalid QVariant, unlike the valid empty
    // text in census 2.
    EXPECT_FALSE(rs->Field("OBSERVERS").isValid());

    rs->Edit();
    rs->SetField("OBSERVERS", QString(""));
    rs->SetField("DATE", "7/4/2001"); // text typed in a bound box
    rs->Update();
    // Writing an empty QString keeps the value non-null, and the typed text "7/4/2001" is read
    // month first, giving 4 July 2001.
    EXPECT_TRUE(rs->Field("OBSERVERS").isValid());
    EXPECT_EQ(rs->Field("DATE").toDate(), QDate(2001, 7, 4));
    rs->Edit();
    // An invalid QVariant writes NULL.
    rs->SetField("OBSERVERS", QVariant());
    rs->Update();
    EXPECT_FALSE(rs->Field("OBSERVERS").isValid());

    auto species = query("SELECT SPECIES_ID, CLO FROM SPECIES ORDER BY SPECIES_ID");
    species->MoveLast();
    // Second to last by SPECIES_ID is species 13, and its CLO of 123.1 comes back exactly equal as
    // a double.
    species->MovePrevious();
    EXPECT_EQ(species->Field("CLO").toDouble(), 123.1);
    EXPECT_EQ(species->Field("SPECIES_ID").toInt(), 13);
}

struct FindCase
{
    const char *criterion;
    const char *expect; // SITE_ID found by FindFirst, or "" for NoMatch
};

class DynasetFind : public DbTest, public ::testing::WithParamInterface<FindCase>
{
};

// Each criterion uses the find syntax: doubled apostrophes inside quotes, NOCASE equality on both
// name and id, and Is Null. 'Nowhere' is the case with no match.
const FindCase kFindCases[] = {
    {"SITE_NAME ='O''Brien''s Marsh'", "MARSH"}, // apostrophes doubled
    {"SITE_NAME = 'o''brien''s marsh'", "MARSH"}, // case-insensitive equality
    {"SITE_NAME ='Beta Woods'", "BETA"},
    {"SITE_NAME = 'Nowhere'", ""},
    {"SITE_ID = 'alpha'", "ALPHA"},
    {"SITE_NAME Is Null", "GAMMA"},
};

TEST_P(DynasetFind, FindFirstOnSites)
{
    const FindCase &c = GetParam();
    auto rs = query("SELECT * FROM SITE ORDER BY SITE_ID");
    // Starting from the last row (MARSH, by SITE_ID) shows that FindFirst searches from the top.
    // The ALPHA and BETA matches lie before the current row.
    rs->MoveLast();
    rs->FindFirst(c.criterion);
    EXPECT_EQ(rs->NoMatch(), QString(c.expect).isEmpty());
    if (!rs->NoMatch()) {
        EXPECT_EQ(rs->Field("SITE_ID").toString(), c.expect);
    }
}

INSTANTIATE_TEST_SUITE_P(Criteria, DynasetFind, ::testing::ValuesIn(kFindCases));

TEST_F(DbTest, FindWithNumbersAndDates)
{
    auto rs = query("SELECT CENSUS.* FROM CENSUS ORDER BY DATE");
    // The #month/day/year# literal matches two censuses, 1 and 4.
    rs->FindFirst("DATE = #7/4/1999#");
    ASSERT_FALSE(rs->NoMatch());
    const int first = rs->Field("CENSUS_ID").toInt();
    rs->FindNext("DATE = #7/4/1999#");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_NE(rs->Field("CENSUS_ID").toInt(), first);
    // After the failed FindNext the test restores this bookmark, so it does not depend on where a
    // failed find leaves the recordset.
    const Bookmark second = rs->GetBookmark();
    rs->FindNext("DATE = #7/4/1999#");
    EXPECT_TRUE(rs->NoMatch());
    rs->SetBookmark(second); // restore after a failed find
    // Searching back from the second match reaches the first one again.
    rs->FindPrevious("DATE = #7/4/1999#");
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Field("CENSUS_ID").toInt(), first);

    auto sightings = query("SELECT * FROM SIGHTING ORDER BY CENSUS_ID, SPECIES_ID");
    // Species 10 is seen in census 1 and census 3. Ordered by CENSUS_ID, FindFirst stops at 1 and
    // FindLast stops at 3.
    sightings->FindFirst("SPECIES_ID =  10"); // the standard conversion's leading blank
    ASSERT_FALSE(sightings->NoMatch());
    EXPECT_EQ(sightings->Field("CENSUS_ID").toInt(), 1);
    sightings->FindLast("SPECIES_ID = 10");
    EXPECT_EQ(sightings->Field("CENSUS_ID").toInt(), 3);

    auto doc = query("SELECT CENSUS.* FROM CENSUS ORDER BY CENSUS_ID");
    doc->FindFirst("SITE_ID = 'BETA' AND DATE = #7/4/1999#");
    EXPECT_EQ(doc->Field("CENSUS_ID").toInt(), 4);

    // A criterion that names an unknown field is an error, not just a NoMatch.
    EXPECT_EQ(error_of([&] { doc->FindFirst("NO_SUCH_FIELD = 1"); }), ErrUnknownName);
}

TEST_F(DbTest, FindSeesRowsChangedSinceTheLastFind)
{
    auto rs = query("SELECT * FROM SITE ORDER BY SITE_ID");
    rs->FindFirst("SITE_NAME = 'Heron Point'");
    EXPECT_TRUE(rs->NoMatch());
    // MARSH is the last row when ordered by SITE_ID.
    rs->MoveLast();
    rs->Edit();
    rs->SetField("SITE_NAME", "Heron Point");
    rs->Update();
    rs->FindFirst("SITE_NAME = 'Heron Point'");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "MARSH");
    // A row added through the dynaset is found too.
    rs->AddNew();
    rs->SetField("SITE_ID", "HERON");
    rs->SetField("SITE_NAME", "Heron Point");
    rs->Update();
    // FindNext from MARSH reaches HERON. Had HERON been sorted by SITE_ID it would sit before
    // MARSH, so this match shows the added row was placed after MARSH.
    rs->FindNext("SITE_NAME = 'Heron Point'");
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "HERON");
}

TEST_F(DbTest, AddNewUpdateKeepsThePreviousRowAndLastModifiedGivesTheNewOne)
{
    // Ordered by SITE_NAME the rows are GAMMA (null), ALPHA, BETA, MARSH, so one MoveNext lands on
    // ALPHA.
    auto rs = query("SELECT * FROM SITE ORDER BY SITE_NAME");
    rs->MoveNext(); // ALPHA
    rs->AddNew();
    EXPECT_EQ(rs->EditMode(), int(dbEditAdd));
    // A fresh add buffer starts with every field null.
    EXPECT_FALSE(rs->Field("SITE_ID").isValid());
    rs->SetField("SITE_ID", "DELTA");
    rs->SetField("SITE_NAME", "Aardvark Hill"); // would sort first; a dynaset appends
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "DELTA");
    rs->Update();
    EXPECT_EQ(rs->EditMode(), int(dbEditNone));
    // After an add is committed, the current row goes back to the row that was current before
    // AddNew.
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "ALPHA");
    // Move(0, bookmark) lands exactly on the bookmarked row.
    rs->Move(0, rs->LastModified());
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "DELTA");
    EXPECT_EQ(rs->RecordCount(), 5);
    // DELTA sits after MARSH, not in its sorted place: the row before it is MARSH, and two
    // MoveNext calls from MARSH pass DELTA and reach Eof.
    rs->MovePrevious();
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "MARSH");
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());

    // After Edit+Update, LastModified is the edited row.
    rs->MoveFirst();
    rs->Edit();
    rs->SetField("SITE_NAME", "Gamma Fields");
    rs->Update();
    rs->MoveLast();
    // LastModified still names the edited GAMMA row after the cursor has moved away to the last
    // row.
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "GAMMA");
    EXPECT_EQ(rs->Field("SITE_NAME").toString(), "Gamma Fields");

    // Requery reruns the ORDER BY, so 'Aardvark Hill' now sorts first and 'Gamma Fields' falls
    // between Beta Woods and O'Brien's Marsh.
    rs->Requery();
    EXPECT_EQ(column(*rs, "SITE_ID"), QStringList({"DELTA", "ALPHA", "BETA", "GAMMA", "MARSH"}));
    rs->MoveFirst();
    // A bookmark cut to its first 8 elements is refused as invalid.
    EXPECT_EQ(error_of([&] { rs->SetBookmark(rs->GetBookmark().left(8)); }), ErrInvalidBookmark);
}

TEST_F(DbTest, BookmarksBelongToTheirRecordset)
{
    auto a = query("SELECT * FROM SITE ORDER BY SITE_ID");
    auto b = query("SELECT * FROM SITE ORDER BY SITE_ID");
    const Bookmark mark = a->GetBookmark();
    // A bookmark works only in the recordset that issued it, and only until that recordset is
    // requeried.
    EXPECT_EQ(error_of([&] { b->SetBookmark(mark); }), ErrInvalidBookmark);
    a->Requery();
    EXPECT_EQ(error_of([&] { a->SetBookmark(mark); }), ErrInvalidBookmark);
}

TEST_F(DbTest, CancelUpdateReturnsToTheRowBefore)
{
    auto rs = query("SELECT * FROM SITE ORDER BY SITE_ID");
    rs->MoveNext(); // BETA
    rs->AddNew();
    rs->SetField("SITE_ID", "NEW");
    // Cancelling an add puts the cursor back on BETA and leaves the count at 4.
    rs->CancelUpdate();
    EXPECT_EQ(rs->EditMode(), int(dbEditNone));
    EXPECT_EQ(rs->Field("SITE_ID").toString(), "BETA");
    EXPECT_EQ(rs->RecordCount(), 4);

    rs->Edit();
    rs->SetField("SITE_NAME", "Changed");
    EXPECT_EQ(rs->Field("SITE_NAME").toString(), "Changed");
    rs->CancelUpdate();
    EXPECT_EQ(rs->Field("SITE_NAME").toString(), "Beta Woods");
    // Once nothing is pending, CancelUpdate, Update and SetField all raise ErrUpdateWithoutEdit.
    EXPECT_EQ(error_of([&] { rs->CancelUpdate(); }), ErrUpdateWithoutEdit);
    EXPECT_EQ(error_of([&] { rs->Update(); }), ErrUpdateWithoutEdit);
    EXPECT_EQ(error_of([&] { rs->SetField("SITE_NAME", "x"); }), ErrUpdateWithoutEdit);

    // A move throws a pending edit away.
    rs->Edit();
    rs->SetField("SITE_NAME", "Lost");
    rs->MoveNext();
    rs->MovePrevious();
    EXPECT_EQ(rs->Field("SITE_NAME").toString(), "Beta Woods");

    // On an empty recordset, cancelling an add leaves it empty.
    auto empty = query("SELECT * FROM SITE WHERE SITE_ID = 'NONE'");
    empty->AddNew();
    empty->CancelUpdate();
    // Cancelling an add on an empty recordset leaves it at both BOF and Eof.
    EXPECT_TRUE(empty->BOF() && empty->Eof());
}

TEST_F(DbTest, DeleteLeavesNoCurrentRowUntilTheNextMove)
{
    // The order is (species, census): (10,1), (10,3), (11,2), (12,1), (13,1), (14,4). Move(1) from
    // the first row gives (10,3).
    auto rs = query("SELECT * FROM SIGHTING ORDER BY SPECIES_ID, CENSUS_ID");
    rs->Move(1); // species 10 census 3
    EXPECT_EQ(rs->Field("CENSUS_ID").toInt(), 3);
    rs->Delete();
    EXPECT_EQ(error_of([&] { rs->Field("CENSUS_ID"); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs->GetBookmark(); }), ErrNoCurrentRecord);
    EXPECT_EQ(error_of([&] { rs->Edit(); }), ErrNoCurrentRecord);
    // After a delete, the next move goes on from the deleted row's place. The count drops from 6
    // to 5.
    rs->MoveNext();
    EXPECT_EQ(rs->Field("SPECIES_ID").toInt(), 11);
    EXPECT_EQ(rs->RecordCount(), 5);

    // The last row is species 14. After deleting it, MoveNext reaches Eof and MovePrevious skips
    // back to species 13.
    rs->MoveLast();
    rs->Delete();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->MovePrevious();
    EXPECT_EQ(rs->Field("SPECIES_ID").toInt(), 13);

    // A row deleted through another recordset is skipped.
    auto other = table("SIGHTING", "SIGHTINGX2");
    other->Seek("=", 11);
    other->Delete();
    rs->MoveFirst();
    QStringList seen = column(*rs, "SPECIES_ID");
    EXPECT_EQ(seen, QStringList({"10", "12", "13"}));
    EXPECT_EQ(rs->RecordCount(), 3);
}

TEST_F(DbTest, DeletingTheOnlyRowEmptiesTheRecordset)
{
    // Right after deleting the only row the cursor is not yet at Eof. The next move reports the
    // recordset as empty.
    auto rs = query("SELECT * FROM SITE WHERE SITE_ID = 'GAMMA'");
    rs->Delete();
    EXPECT_FALSE(rs->Eof());
    rs->MoveNext();
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
}

TEST_F(DbTest, UpdatableJoinWritesThroughItsFirstTable)
{
    // Census 1 ordered by CLO gives species 10 (3), 12 (10.5), 13 (123.1).
    auto rs = query("SELECT SIGHTING.* FROM SIGHTING INNER JOIN SPECIES ON "
                    "SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID WHERE CENSUS_ID = 1 ORDER BY CLO");
    EXPECT_EQ(column(*rs, "SPECIES_ID"), QStringList({"10", "12", "13"}));
    rs->MoveFirst();
    rs->Edit();
    rs->SetField("NUMBER", 20);
    rs->Update();
    EXPECT_EQ(rs->Field("NUMBER").toInt(), 20);

    // Changing the joined key keeps the row in place, showing its new values.
    rs->Edit();
    // Species 14 has CLO 1, which would move the row, but it stays where it was until a requery.
    rs->SetField("SPECIES_ID", 14);
    rs->Update();
    EXPECT_EQ(rs->Field("SPECIES_ID").toInt(), 14);

    rs->AddNew();
    rs->SetField("CENSUS_ID", 1);
    rs->SetField("SPECIES_ID", 11);
    rs->SetField("MINOR_AREA_ID", 2);
    rs->Update();
    rs->Move(0, rs->LastModified());
    EXPECT_EQ(rs->Field("SPECIES_ID").toInt(), 11);
    // The first row is the one changed to species 14. Deleting it leaves census 1 with species 11
    // (the added row), 12 and 13.
    rs->MoveFirst();
    rs->Delete();
    rs->MoveNext();
    EXPECT_EQ(rs->Field("SPECIES_ID").toInt(), 12);

    auto check = query("SELECT * FROM SIGHTING WHERE CENSUS_ID = 1 ORDER BY SPECIES_ID");
    EXPECT_EQ(column(*check, "SPECIES_ID"), QStringList({"11", "12", "13"}));
}

// A walk reads rows ahead in batches; every row must still come with its own values,
// in the keyset's order, both ways, with edits and deletes on the way.
TEST_F(DbTest, LongJoinWalksReadEachRowsOwnValues)
{
    {
        // All 300 censuses and sightings go in under one transaction, committed once at the end of
        // the block.
        Transaction t(ws());
        auto census = table("CENSUS");
        auto sighting = table("SIGHTING");
        for (int i = 0; i < 300; ++i) {
            census->AddNew();
            // Odd i gives MARSH and even i gives BETA. The site names checked later in the walk
            // depend on this.
            census->SetField("SITE_ID", i % 2 ? "MARSH" : "BETA");
            census->SetField("DATE", QDate(2005, 1, 1).addDays(i));
            census->Update();
            // Moving to the new census lets its assigned CENSUS_ID be read and copied into the
            // matching sighting.
            census->SetBookmark(census->LastModified());
            sighting->AddNew();
            sighting->SetField("CENSUS_ID", census->Field("CENSUS_ID"));
            sighting->SetField("SPECIES_ID", 10 + i % 5);
            sighting->SetField("MINOR_AREA_ID", 1);
            sighting->SetField("NUMBER", 1000 + i);
            sighting->Update();
        }
        t.commit();
    }
    auto rs = query("SELECT SIGHTING.*, CENSUS.*, SITE_NAME FROM SIGHTING, CENSUS, SITE WHERE "
                    "SIGHTING.CENSUS_ID = CENSUS.CENSUS_ID AND CENSUS.SITE_ID = SITE.SITE_ID "
                    "AND NUMBER >= 1000 ORDER BY NUMBER DESC");
    // NUMBER runs from 1299 down to 1000 in descending order, one row for each i.
    int expect = 1299;
    while (!rs->Eof()) {
        ASSERT_EQ(rs->Field("NUMBER").toInt(), expect);
        const int i = expect - 1000;
        EXPECT_EQ(rs->Field("DATE").toDate(), QDate(2005, 1, 1).addDays(i));
        EXPECT_EQ(rs->Field("SITE_NAME").toString(), i % 2 ? "O'Brien's Marsh" : "Beta Woods");
        EXPECT_EQ(rs->Field("SIGHTING.CENSUS_ID"), rs->Field("CENSUS.CENSUS_ID"));
        // Rows where i is a multiple of 50 get a remark. Rows where i is a multiple of 70 (0, 70,
        // 140, 210, 280, five in all) are deleted, leaving 295.
        if (i % 50 == 0) {
            rs->Edit();
            rs->SetField("REMARKS", QString("seen %1").arg(i));
            rs->Update();
        }
        if (i % 70 == 0)
            rs->Delete();
        --expect;
        rs->MoveNext();
    }
    EXPECT_EQ(expect, 999);
    EXPECT_EQ(rs->RecordCount(), 300 - 5);
    rs->MoveLast();
    expect = 1000;
    // Walking back, each deleted number is skipped with one extra increment. That is enough
    // because two multiples of 70 are never adjacent. Row 1000 is both deleted and a multiple of
    // 50, so its remark is never checked.
    while (!rs->BOF()) {
        if ((expect - 1000) % 70 == 0)
            ++expect;
        ASSERT_EQ(rs->Field("NUMBER").toInt(), expect);
        if ((expect - 1000) % 50 == 0) {
            EXPECT_EQ(rs->Field("REMARKS").toString(), QString("seen %1").arg(expect - 1000));
        }
        ++expect;
        rs->MovePrevious();
    }
    // The last row read was 1299, which leaves expect at 1300.
    EXPECT_EQ(expect, 1300);
}

TEST_F(DbTest, JoinFieldsByQualifiedNameAndOrdinal)
{
    // SPECIES has six columns (ordinals 0 to 5), so FAMILY_ID is ordinal 6 and FAMILY_NAME is
    // ordinal 7.
    auto rs = query("SELECT SPECIES.*, FAMILY.* FROM SPECIES, FAMILY WHERE "
                    "SPECIES.FAMILY_ID=FAMILY.FAMILY_ID ORDER BY CLO");
    rs->MoveLast();
    EXPECT_EQ(rs->Field("FAMILY.FAMILY_NAME").toString(), "Thrushes");
    EXPECT_EQ(rs->Field("SPECIES.FAMILY_ID").toString(), "TURD");
    EXPECT_EQ(rs->Field("FAMILY.FAMILY_ID").toString(), "TURD");
    EXPECT_EQ(rs->FieldName(7), "FAMILY_NAME");
    EXPECT_EQ(rs->Field(7).toString(), "Thrushes");
    // Only the first table is written through.
    rs->Edit();
    // A column of the second table refuses writes, while a SPECIES column such as LIFER can still
    // be edited.
    EXPECT_EQ(error_of([&] { rs->SetField("FAMILY.FAMILY_NAME", "x"); }), ErrFieldNotUpdatable);
    rs->SetField("LIFER", "N");
    rs->Update();
    EXPECT_EQ(rs->Field("LIFER").toString(), "N");
}

TEST_F(DbTest, CommaJoinWithAnUnqualifiedNameAndABoundParameter)
{
    // The ? is bound to the list's value 1. CENSUS_ID is unqualified and exists only in SIGHTING.
    auto rs = db().OpenRecordset("SELECT SPECIES.* FROM SPECIES, SIGHTING WHERE "
                                 "SPECIES.SPECIES_ID =SIGHTING.SPECIES_ID AND CENSUS_ID = ? ORDER BY CLO",
                                 RecordsetType::Dynaset, {1});
    EXPECT_EQ(column(*rs, "SPEC_NAME"), QStringList({"Mallard", "Great Blue Heron", "American Robin"}));
    rs->FindFirst("SPEC_NAME = 'great blue heron'");
    EXPECT_FALSE(rs->NoMatch());
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 3);
    // A ? with no values supplied raises ErrTooFewParameters when the recordset is opened.
    EXPECT_EQ(error_of([&] { db().OpenRecordset("SELECT * FROM SITE WHERE SITE_ID = ?"); }),
              ErrTooFewParameters);
}

TEST_F(DbTest, AggregatesAndSnapshotsAreReadOnlyCopies)
{
    // LIFER is 'Y' for species 10, 12 and 13.
    auto count = query("SELECT COUNT(\"SPECIES_ID\") FROM SPECIES WHERE LIFER='Y'");
    EXPECT_EQ(count->Field(0).toInt(), 3);
    EXPECT_EQ(error_of([&] { count->AddNew(); }), ErrReadOnly);

    // MARSH has two censuses; ALPHA and BETA have one each and are ordered by SITE_ID.
    auto years = query("SELECT COUNT(*) AS TALLY, SITE_ID FROM CENSUS GROUP BY SITE_ID ORDER BY TALLY DESC, SITE_ID");
    EXPECT_EQ(column(*years, "SITE_ID"), QStringList({"MARSH", "ALPHA", "BETA"}));
    years->FindFirst("SITE_ID = 'beta'");
    EXPECT_FALSE(years->NoMatch());
    EXPECT_EQ(years->Field("TALLY").toInt(), 1);

    auto distinct = query("SELECT DISTINCT SPECIES_ID FROM SIGHTING ORDER BY SPECIES_ID");
    // The sightings cover species 10 to 14, so there are five distinct values.
    EXPECT_EQ(distinct->RecordCount(), 5);

    auto snap = query("SELECT * FROM SITE ORDER BY SITE_ID", RecordsetType::Snapshot);
    EXPECT_EQ(error_of([&] { snap->Edit(); }), ErrReadOnly);
    auto writer = table("SITE");
    writer->AddNew();
    writer->SetField("SITE_ID", "ZZZ");
    writer->Update();
    EXPECT_EQ(column(*snap, "SITE_ID").size(), 4); // a copy taken when it opened
    snap->Requery();
    EXPECT_EQ(column(*snap, "SITE_ID").size(), 5);
}

TEST_F(DbTest, EditsMadeElsewhereShowOnTheNextRead)
{
    auto a = query("SELECT * FROM SITE ORDER BY SITE_ID");
    // A second database on the same file, opened through the same workspace, writes the change.
    auto db2 = ws().OpenDatabase(path());
    auto b = db2->OpenRecordset("SITE", RecordsetType::Table);
    b->SetIndex("SITEX");
    b->Seek("=", "ALPHA");
    b->Edit();
    b->SetField("SITE_NAME", "Renamed");
    b->Update();
    // a is still on its first row, ALPHA, and reads the new name without a move or a requery.
    EXPECT_EQ(a->Field("SITE_NAME").toString(), "Renamed");
}

TEST_F(DbTest, ClosedObjectsRefuseWork)
{
    auto rs = query("SELECT * FROM SITE");
    rs->Close();
    EXPECT_FALSE(rs->IsOpen());
    EXPECT_EQ(error_of([&] { rs->MoveNext(); }), ErrObjectClosed);
    auto rs2 = query("SELECT * FROM SITE");
    // Closing the database also closes rs2, which came from it.
    db().Close();
    EXPECT_FALSE(rs2->IsOpen());
    EXPECT_EQ(error_of([&] { rs2->Field(0); }), ErrObjectClosed);
    EXPECT_EQ(error_of([&] { db().OpenRecordset("SITE"); }), ErrObjectClosed);
}

TEST_F(DbTest, QueryErrorsCarryTheirNumbers)
{
    // An unknown column name is reported as ErrTooFewParameters, not as an unknown name.
    EXPECT_EQ(error_of([&] { query("SELECT NO_SUCH FROM SITE"); }), ErrTooFewParameters);
    EXPECT_EQ(error_of([&] { query("SELECT * FROM NO_SUCH_TABLE"); }), ErrTableNotFound);
    try {
        query("SELECT * FROM SITE WHERE SITE_ID = = 'X'");
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), ErrSyntaxInQuery);
        // The error text carries the faulty part of the SQL.
        EXPECT_TRUE(e.text().contains("SITE_ID = = 'X'")) << e.text().toStdString();
    }
    EXPECT_EQ(error_of([&] { table("NO_SUCH_TABLE"); }), ErrTableNotFound);
    // A Table-type recordset cannot be opened on a SELECT statement.
    EXPECT_EQ(error_of([&] { db().OpenRecordset("SELECT * FROM SITE", RecordsetType::Table); }),
              ErrInvalidOperation);
}

} // namespace
