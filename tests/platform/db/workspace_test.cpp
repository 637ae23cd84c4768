// The workspace: opening files, the open count, transactions, the rules the database
// enforces and their error numbers, compaction and repair.

#include "db_fixture.h"

#include "db/sqlite_connection.h"

#include "raw_database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

using namespace dao;
using namespace dbtest;

namespace {

// Two failed opens are checked. A missing path raises ErrDatabaseNotFound and leaves no file
// behind, so a failed open never creates the database. A file that exists but holds 4096 bytes of
// 'x' raises ErrUnrecognizedFormat instead.
TEST_F(DbTest, OpeningAMissingFileFailsWithoutCreatingIt)
{
    const QString missing = path("MISSING.DTB");
    // error_of runs the lambda and gives the number it raised. The write test below expects 0 from
    // it when nothing is raised.
    EXPECT_EQ(error_of([&] { ws().OpenDatabase(missing); }), ErrDatabaseNotFound);
    // The path must still be absent, so a failed open has not left an empty database in its place.
    EXPECT_FALSE(QFile::exists(missing));

    QFile junk(path("JUNK.DTB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The file is large enough to be read, but it does not start like a database file, so it must
    // be rejected by format rather than reported as missing.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(error_of([&] { ws().OpenDatabase(junk.fileName()); }), ErrUnrecognizedFormat);
}

TEST_F(DbTest, OpenCountIncludesEveryDatabaseObject)
{
    // The fixture already holds one open database, db(), so the count starts at 1.
    EXPECT_EQ(ws().OpenDatabaseCount(), 1);
    {
        // A second Database object on the same file counts on its own, even though the file is the
        // same.
        auto second = ws().OpenDatabase(path()); // a data control's own database
        EXPECT_EQ(ws().OpenDatabaseCount(), 2);
        // Close lowers the count at once, while the object itself is still alive.
        second->Close();
        EXPECT_EQ(ws().OpenDatabaseCount(), 1);
        EXPECT_FALSE(second->IsOpen());
    }
    {
        // The second argument opens the file read-only, as the ErrReadOnly raised by AddNew shows.
        auto third = ws().OpenDatabase(path(), true);
        EXPECT_EQ(ws().OpenDatabaseCount(), 2);
        auto rs = third->OpenRecordset("SITE", RecordsetType::Table);
        EXPECT_EQ(error_of([&] { rs->AddNew(); }), ErrReadOnly);
    }
    // Leaving the scope destroys third, and that alone takes it out of the count.
    EXPECT_EQ(ws().OpenDatabaseCount(), 1);
    // Closing the workspace closes every database it opened, including the fixture's, so the count
    // reaches 0 and db() reports closed.
    ws().Close();
    EXPECT_EQ(ws().OpenDatabaseCount(), 0);
    EXPECT_FALSE(db().IsOpen());
}

// An open recordset sitting on a row must not keep other connections to the file from
// writing (the benchmark and the build tools write beside the program).
TEST_F(DbTest, OpenRecordsetsDoNotHoldTheFile)
{
    // Each recordset is left positioned on a row: the dynaset after a find, the table after a
    // move, and a snapshot holding a count.
    auto dynaset = query("SELECT CENSUS.* FROM CENSUS ORDER BY DATE");
    dynaset->FindFirst("DATE = #7/4/1999#");
    auto tableRs = table("SIGHTING", "SIGHTINGX2");
    tableRs->MoveNext();
    auto copy = query("SELECT COUNT(*) FROM SITE", RecordsetType::Snapshot);

    // A separate Workspace stands in for another program writing to the same file.
    Workspace other;
    auto db2 = other.OpenDatabase(path());
    auto rs = db2->OpenRecordset("FAMILY", RecordsetType::Table);
    rs->AddNew();
    rs->SetField("FAMILY_ID", "LOON");
    // The write must succeed (0) while the three recordsets above are still open.
    EXPECT_EQ(error_of([&] { rs->Update(); }), 0);
    // The fixture's 3 families plus LOON give 4.
    EXPECT_EQ(count_rows("FAMILY"), 4);
}

TEST_F(DbTest, RollbackWithoutTransactionRaisesAnIgnorableError)
{
    // Neither call outside a transaction may start one or leave one behind.
    EXPECT_EQ(error_of([&] { ws().Rollback(); }), ErrNoTransaction);
    EXPECT_EQ(error_of([&] { ws().CommitTrans(); }), ErrNoTransaction);
    EXPECT_FALSE(ws().InTransaction());
}

TEST_F(DbTest, RollbackUndoesWritesMadeThroughTwoRecordsetsAndTwoDatabases)
{
    // dcDb and db() are two Database objects on one file. Writes through both must fall under the
    // single workspace transaction.
    auto dcDb = ws().OpenDatabase(path()); // a data control's database on the same file
    auto census = dcDb->OpenRecordset("SELECT CENSUS.* FROM CENSUS ORDER BY DATE");
    auto sighting = db().OpenRecordset("SIGHTING", RecordsetType::Table);

    ws().BeginTrans();
    census->FindFirst("CENSUS_ID = 1");
    // Census 1 has 3 sightings, and the delete removes them along with it.
    census->Delete(); // cascades to its sightings
    sighting->AddNew();
    sighting->SetField("CENSUS_ID", 2);
    sighting->SetField("SPECIES_ID", 13);
    sighting->SetField("MINOR_AREA_ID", 2);
    sighting->Update();
    EXPECT_EQ(count_rows("SIGHTING"), 4); // 6 - 3 cascaded + 1 added, seen at once
    // One rollback must undo the delete made through dcDb and the add made through db().
    ws().Rollback();

    EXPECT_EQ(count_rows("CENSUS"), 4);
    EXPECT_EQ(count_rows("SIGHTING"), 6);
    // The recordset's rows were read before the rollback, so Requery is needed before FindFirst
    // can see the restored census.
    census->Requery();
    census->FindFirst("CENSUS_ID = 1");
    EXPECT_FALSE(census->NoMatch());

    // After a rollback the workspace must be able to begin again. This time the commit keeps the
    // added row, so 6 + 1 gives 7.
    ws().BeginTrans();
    sighting->AddNew();
    sighting->SetField("CENSUS_ID", 2);
    sighting->SetField("SPECIES_ID", 13);
    sighting->SetField("MINOR_AREA_ID", 2);
    sighting->Update();
    ws().CommitTrans();
    EXPECT_EQ(count_rows("SIGHTING"), 7);
}

TEST_F(DbTest, ADatabaseOpenedDuringATransactionJoinsIt)
{
    // make_database creates a second file, so the transaction spans two files.
    const QString other = make_database("OTHER.DTB");
    ws().BeginTrans();
    {
        // Opened after BeginTrans, this database takes part in the transaction already running.
        auto db2 = ws().OpenDatabase(other);
        auto rs = db2->OpenRecordset("SITE", RecordsetType::Table);
        rs->AddNew();
        rs->SetField("SITE_ID", "NEW");
        rs->Update();
        db2->Close(); // closing the database does not end its part of the transaction
    }
    // The rollback must still reach the insert made through db2, even though db2 was closed.
    ws().Rollback();
    auto db2 = ws().OpenDatabase(other);
    auto rs = db2->OpenRecordset("SELECT * FROM SITE");
    // MoveLast comes before RecordCount so that every row has been visited and is counted.
    rs->MoveLast();
    // 4 is the count without the NEW site, so the rollback removed it.
    EXPECT_EQ(rs->RecordCount(), 4);
}

TEST_F(DbTest, TransactionGuardRollsBackUnlessCommitted)
{
    {
        // Transaction begins a transaction when built. Leaving its scope without commit() rolls
        // back, which is why FAMILY stays at 3 rows.
        Transaction t(ws());
        auto rs = table("FAMILY");
        rs->AddNew();
        rs->SetField("FAMILY_ID", "X");
        rs->Update();
    }
    EXPECT_EQ(count_rows("FAMILY"), 3);
    {
        Transaction t(ws());
        auto rs = table("FAMILY");
        rs->AddNew();
        rs->SetField("FAMILY_ID", "X");
        rs->Update();
        // After commit() the guard's destructor leaves the committed row in place and no
        // transaction open.
        t.commit();
    }
    EXPECT_EQ(count_rows("FAMILY"), 4);
    EXPECT_FALSE(ws().InTransaction());
}

// Another reader of the file holds off the commit: commit() raises 3050 and the guard still
// rolls everything back and ends the transaction.
TEST_F(DbTest, TransactionGuardWhoseCommitFailsRollsBack)
{
    // RawDatabase reaches the file outside the workspace. Its read lock keeps the commit from
    // getting the write lock it needs.
    RawDatabase reader(path());
    reader.hold_read_lock();
    {
        Transaction t(ws());
        auto rs = table("FAMILY");
        rs->AddNew();
        rs->SetField("FAMILY_ID", "X");
        rs->Update();
        // Update succeeded inside the transaction. Only the commit fails, with ErrCouldNotLock.
        EXPECT_EQ(error_of([&] { t.commit(); }), ErrCouldNotLock);
    }
    // After the failed commit the guard's destructor still ended the transaction.
    EXPECT_FALSE(ws().InTransaction());
    reader.release_read_lock();
    // 3 rows shows the X family was rolled back, not kept.
    EXPECT_EQ(count_rows("FAMILY"), 3);
}

// A commit that another reader holds off waits for the lock as long as the setting says
// (files opened after it is set), then fails.
TEST_F(DbTest, ACommitHeldOffWaitsTheLockWaitThenFails)
{
    // The guard puts the test lock wait back however the test leaves, so later tests do not
    // inherit 400 ms.
    const auto restore = qScopeGuard([] { SetLockWait(kTestLockWait); });
    // The fixture's database is dropped and reopened after SetLockWait, so the reopened file picks
    // up the 400 ms wait.
    db_.reset();
    SetLockWait(400);
    db_ = ws().OpenDatabase(path());
    RawDatabase reader(path());
    reader.hold_read_lock();

    ws().BeginTrans();
    auto rs = table("FAMILY");
    rs->AddNew();
    rs->SetField("FAMILY_ID", "X");
    rs->Update();
    rs->Close();
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(error_of([&] { ws().CommitTrans(); }), ErrCouldNotLock);
    // At least 400 ms shows it waited the whole setting. Under 1500 ms shows it then gave up
    // instead of waiting on.
    EXPECT_GE(waited.elapsed(), 400);
    EXPECT_LT(waited.elapsed(), 1500);
    // Rollback is called bare here, which outside a transaction would raise ErrNoTransaction. So
    // the failed CommitTrans must have left the transaction open.
    ws().Rollback();
}

// Each rule the database enforces, broken once, with the number the windows map.
struct RuleCase
{
    // Used in the failure messages and, with spaces replaced, as the name of the test case.
    const char *name;
    // Opened as a table-type recordset through the fixture's table().
    const char *table;
    // Add starts a new row, EditFirst edits the row the recordset first sits on, and DeleteFirst
    // deletes that row without setting any values.
    enum { Add, EditFirst, DeleteFirst } action;
    // Set in order between AddNew or Edit and Update. An empty QVariant sets the field to Null.
    std::vector<std::pair<const char *, QVariant>> values;
    int error;
};

// Adds gtest parameters to the database fixture, so each RuleCase runs on a fresh database.
class DatabaseRules : public DbTest, public ::testing::WithParamInterface<RuleCase>
{
};

// One broken rule per row, each expected to raise the number named last. For example, "missing
// parent on add" uses SPECIES_ID 99, which is not a species.
const RuleCase kRules[] = {
    {"duplicate key", "SITE", RuleCase::Add, {{"SITE_ID", "marsh"}}, ErrDuplicateKey},
    {"duplicate composite key", "SITE_LOCATION", RuleCase::Add,
     {{"SITE_ID", "ALPHA"}, {"MINOR_AREA_ID", 2}}, ErrDuplicateKey},
    {"empty index field", "SITE", RuleCase::Add, {{"SITE_NAME", "No code"}}, ErrEmptyIndexField},
    {"empty index field on edit", "SITE", RuleCase::EditFirst, {{"SITE_ID", QVariant()}}, ErrEmptyIndexField},
    {"missing parent on add", "SIGHTING", RuleCase::Add,
     {{"CENSUS_ID", 1}, {"SPECIES_ID", 99}, {"MINOR_AREA_ID", 2}}, ErrRelatedRecord},
    {"missing parent on edit", "CENSUS", RuleCase::EditFirst, {{"SITE_ID", "NOSITE"}}, ErrRelatedRecord},
    {"referenced row deleted", "SPECIES", RuleCase::DeleteFirst, {}, ErrRowReferenced},
    {"referenced key changed", "MINOR_AREA", RuleCase::EditFirst, {{"MINOR_AREA_ID", 50}}, ErrRowReferenced},
    {"text too long", "SITE", RuleCase::Add, {{"SITE_ID", "TOOLONG"}}, ErrFieldTooLong},
    {"date not a date", "CENSUS", RuleCase::EditFirst, {{"DATE", "31/31/1999"}}, ErrTypeMismatch},
    {"number not a number", "SIGHTING", RuleCase::EditFirst, {{"NUMBER", "many"}}, ErrTypeMismatch},
};

TEST_P(DatabaseRules, RaisesItsNumber)
{
    const RuleCase &c = GetParam();
    auto rs = table(c.table);
    // The count is taken first so the test can show a refused change neither added nor removed a
    // row.
    const long before = rs->RecordCount();
    const int got = error_of([&] {
        if (c.action == RuleCase::DeleteFirst) {
            // Delete acts on the current record, which is the first row the table recordset opened
            // on.
            rs->Delete();
            return;
        }
        if (c.action == RuleCase::Add)
            rs->AddNew();
        else
            rs->Edit();
        for (const auto &[field, value] : c.values)
            rs->SetField(field, value);
        rs->Update();
    });
    EXPECT_EQ(got, c.error) << c.name;
    // An unchanged RecordCount shows the failed Update or Delete left the table as it was.
    EXPECT_EQ(rs->RecordCount(), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, DatabaseRules, ::testing::ValuesIn(kRules),
                         [](const auto &info) {
                             // gtest test names may not contain spaces, so "duplicate key" becomes
                             // "duplicate_key".
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

TEST_F(DbTest, RuleErrorsNameTheTableAndKeepTheEdit)
{
    auto rs = table("SIGHTING");
    rs->AddNew();
    rs->SetField("CENSUS_ID", 1);
    rs->SetField("SPECIES_ID", 99);
    rs->SetField("MINOR_AREA_ID", 2);
    try {
        rs->Update();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), ErrRelatedRecord);
        // The message names the parent table that lacks the row, here SPECIES, because species 99
        // is missing.
        EXPECT_TRUE(e.text().contains("'SPECIES'")) << e.text().toStdString();
    }
    EXPECT_EQ(rs->EditMode(), int(dbEditAdd)); // the user may correct and save again
    // Species 11 exists, so the same pending add now saves and edit mode returns to none.
    rs->SetField("SPECIES_ID", 11);
    rs->Update();
    EXPECT_EQ(rs->EditMode(), int(dbEditNone));

    auto species = table("SPECIES", "SPECIESX");
    // The key 12 is looked up through the SPECIESX index. Sightings refer to that species, so it
    // cannot be deleted.
    species->Seek("=", 12);
    try {
        species->Delete();
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.number(), ErrRowReferenced);
        EXPECT_TRUE(e.text().contains("'SIGHTING'")) << e.text().toStdString();
    }
    // The refused delete leaves the species row current and unchanged.
    EXPECT_EQ(species->Field("SPEC_NAME").toString(), "Great Blue Heron");
}

TEST_F(DbTest, DeletingACensusDeletesItsSightingsAndASiteItsLocations)
{
    auto census = table("CENSUS", "CENSUSX");
    census->Seek("=", 1);
    census->Delete();
    // Deleting census 1 removes its 3 sightings, so the table goes from 6 rows to 3.
    EXPECT_EQ(count_rows("SIGHTING WHERE CENSUS_ID = 1"), 0);
    EXPECT_EQ(count_rows("SIGHTING"), 3);

    auto site = table("SITE", "SITEX");
    site->Seek("=", "GAMMA");
    auto loc = table("SITE_LOCATION");
    // GAMMA is given a location so that the delete of the site has a row to carry away.
    loc->AddNew();
    loc->SetField("SITE_ID", "GAMMA");
    loc->SetField("MINOR_AREA_ID", 1);
    loc->Update();
    site->Delete();
    EXPECT_EQ(count_rows("SITE_LOCATION WHERE SITE_ID = 'GAMMA'"), 0);
    site->Seek("=", "BETA"); // still used by a census
    // Locations go with their site, but a site used by a census is refused instead.
    EXPECT_EQ(error_of([&] { site->Delete(); }), ErrRowReferenced);
}

TEST_F(DbTest, CountersAreGivenByTheDatabaseAsWholeNumbers)
{
    auto rs = query("SELECT * FROM SPECIES ORDER BY SPECIES_ID");
    rs->AddNew();
    rs->SetField("SPEC_NAME", "Common Loon");
    // CLO is set from the text "0.5" and reads back as the number 0.5.
    rs->SetField("CLO", "0.5");
    rs->Update();
    // LastModified is the bookmark of the row just added, so the move lands on it and the
    // database-assigned counter can be read.
    rs->Move(0, rs->LastModified());
    EXPECT_EQ(rs->Field("SPECIES_ID").typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs->Field("SPECIES_ID").toInt(), 15);
    EXPECT_EQ(rs->Field("CLO").toDouble(), 0.5);
    rs->Edit();
    rs->SetField("SPECIES_ID", 87654321); // eight digits stay exact
    rs->Update();
    EXPECT_EQ(rs->Field("SPECIES_ID").toLongLong(), 87654321);
}

// Maintenance on closed files.

TEST_F(DbTest, CompactionCopiesAClosedFileAndRefusesAnOpenOneOrAnExistingTarget)
{
    const QString target = path("NEW.DTB");
    // db() still has the source open, so compaction is refused and no target is created.
    EXPECT_EQ(error_of([&] { ws().CompactDatabase(path(), target); }), ErrDatabaseOpen);
    EXPECT_FALSE(QFile::exists(target));
    db().Close();
    ws().CompactDatabase(path(), target);
    ASSERT_TRUE(QFile::exists(target));
    {
        auto copy = ws().OpenDatabase(target);
        auto rs = copy->OpenRecordset("SELECT * FROM SIGHTING");
        rs->MoveLast();
        EXPECT_EQ(rs->RecordCount(), 6);
    }
    // The earlier compaction made NEW.DTB, and compaction will not overwrite an existing target.
    EXPECT_EQ(error_of([&] { ws().CompactDatabase(path(), target); }), ErrFileExists);
    EXPECT_EQ(error_of([&] { ws().CompactDatabase(path("NONE.DTB"), path("X.DTB")); }), ErrDatabaseNotFound);
    // A target in a folder that does not exist raises ErrInvalidPath.
    EXPECT_EQ(error_of([&] { ws().CompactDatabase(path(), path("NOFOLDER/X.DTB")); }), ErrInvalidPath);
    // Neither of the two failed compactions may leave X.DTB behind.
    EXPECT_FALSE(QFile::exists(path("X.DTB")));
}

TEST_F(DbTest, RepairChecksAClosedFileAndRefusesAnOpenOne)
{
    // As with compaction, repair is refused while the fixture holds the file open.
    EXPECT_EQ(error_of([&] { ws().RepairDatabase(path()); }), ErrDatabaseOpen);
    db().Close();
    ws().RepairDatabase(path());
    // Repairing a missing file raises ErrFileNotFound, unlike opening or compacting one, which
    // raise ErrDatabaseNotFound.
    EXPECT_EQ(error_of([&] { ws().RepairDatabase(path("NONE.DTB")); }), ErrFileNotFound);
    auto again = ws().OpenDatabase(path());
    // The 4 censuses are still there after the repair.
    EXPECT_EQ(again->OpenRecordset("SELECT COUNT(*) FROM CENSUS")->Field(0).toInt(), 4);
}

TEST_F(DbTest, RepairRebuildsADamagedIndex)
{
    // The database is closed so the raw connection below is the only one touching the file.
    db().Close();
    // Damage an index behind the engine's back: rows the index does not list.
    const QString file = path();
    {
        auto c = dao::detail::Connection::open(file, false);
        // writable_schema lets the stored definition of CENSUS_SITE be rewritten to cover
        // OBSERVERS. The index pages still hold entries for the old column, so the index no longer
        // matches the rows.
        c->exec("PRAGMA writable_schema = ON; "
                "UPDATE sqlite_master SET sql = 'CREATE INDEX CENSUS_SITE ON CENSUS(OBSERVERS)' "
                "WHERE name = 'CENSUS_SITE'; PRAGMA writable_schema = OFF;");
    }
    {
        // A fresh connection reads the altered schema, so the check sees the mismatch.
        auto c = dao::detail::Connection::open(file, false);
        dao::detail::Statement check(c->handle(), "PRAGMA integrity_check");
        // The check must find damage first, or the repair below would prove nothing.
        ASSERT_NE(check.scalar().toString(), "ok");
    }
    ws().RepairDatabase(file);
    auto c = dao::detail::Connection::open(file, false);
    dao::detail::Statement check(c->handle(), "PRAGMA integrity_check");
    EXPECT_EQ(check.scalar().toString(), "ok");
}

} // namespace

// Reads grouped under one read lock hold the file exactly while the guard lives; inside a
// transaction the guard leaves the transaction alone; a database closed under it is no harm.
TEST_F(DbTest, ReadTogetherHoldsTheReadLockWhileItLasts)
{
    {
        // ReadTogether is a guard on db(). While it lives, another connection cannot write to the
        // file.
        ReadTogether together(db());
        auto rs = query("SELECT * FROM SPECIES ORDER BY CLO");
        rs->MoveLast();
        EXPECT_FALSE(another_can_write(path()));
        // Reads made while the guard is held still work.
        EXPECT_GT(count_rows("SIGHTING"), 0);
    }
    EXPECT_TRUE(another_can_write(path()));

    {
        Transaction t(ws());
        {
            // Inside a transaction the guard is built and destroyed without committing or ending
            // the transaction.
            ReadTogether together(db());
            auto rs = table("FAMILY");
            rs->AddNew();
            rs->SetField("FAMILY_ID", "LOON");
            rs->Update();
        }
        EXPECT_TRUE(ws().InTransaction());
        t.commit();
    }
    // The commit after the guard kept the LOON row, so there are 3 + 1 families.
    EXPECT_EQ(count_rows("FAMILY"), 4);

    {
        ReadTogether together(db());
        auto rs = query("SELECT * FROM SITE");
        // The database is closed while the guard still lives. The guard's later destruction must
        // not fail, and the lock must be gone.
        db().Close();
    }
    EXPECT_TRUE(another_can_write(path()));
}
