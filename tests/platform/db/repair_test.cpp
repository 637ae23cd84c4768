// Repair of a damaged file, its swap, and holding a file alone against other processes.

#include "database_checks.h"
#include "db/dao.h"
#include "db/sole_use.h"
#include "error_of.h"
#include "full_disk.h"
#include "qstring_print.h"
#include "hot_journal.h"
#include "held_elsewhere.h"
#include "raw_database.h"
#include "sys/file_swap.h"
#include "sys/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace dao;

namespace {

// Reads the whole file; a file that cannot be opened yields an empty array, so a missing file and
// an empty file compare equal here.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lists work files a repair may leave beside the database, matched by name; without QDir::Hidden,
// dot files are not listed, so hidden leftovers need their own check.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.rebuilt*"), QStringLiteral("*.damaged*")}, QDir::Files);
}

class RepairTest : public ::testing::Test
{
protected:
    // Each test starts from its own copy of the shipped database in a fresh temporary folder;
    // owner read and write are set so the copy is writable whatever mode the shipped file has.
    RepairTest()
    {
        QFile::copy(QStringLiteral(BRELMONDE_SHIPPED_DIR "/TUTORIAL.DTB"), db());
        QFile::setPermissions(db(), QFile::ReadOwner | QFile::WriteOwner);
    }
    // set_repair_steps is not tied to the fixture, so steps a test installed are cleared here so
    // they do not reach the next test.
    ~RepairTest() override { set_repair_steps({}); }

    QString db() const { return dir_.filePath(QStringLiteral("TUTORIAL.DTB")); }

    // Declared before ws_, so the workspace is destroyed first and the folder is removed after it.
    QTemporaryDir dir_;
    Workspace ws_;
};

TEST_F(RepairTest, IndexDamageIsRepairedWithEveryRow)
{
    const QStringList before = every_row(db());
    // More than 1000 rows, so the repair has real data to carry over and the comparison means
    // something.
    ASSERT_GT(before.size(), 1000);
    damage_indexes(db());
    ASSERT_NE(integrity(db()), QStringLiteral("ok"));
    // With only the indexes damaged, every row can still be read, which gives the repair its
    // source.
    ASSERT_EQ(every_row(db()), before);

    ws_.RepairDatabase(db());

    EXPECT_EQ(integrity(db()), QStringLiteral("ok"));
    EXPECT_EQ(every_row(db()), before);
    EXPECT_TRUE(leftovers(dir_.path()).isEmpty()) << leftovers(dir_.path()).join(' ').toStdString();
    // The indexes answer again: a seek by date finds the visits of that day.
    auto database = ws_.OpenDatabase(db());
    auto rs = database->OpenRecordset(QStringLiteral("CENSUS"), RecordsetType::Table);
    rs->SetIndex(QStringLiteral("CENSUSX3"));
    rs->MoveFirst();
    const QVariant first = rs->Field(QStringLiteral("DATE"));
    rs->Seek(QStringLiteral("="), {first});
    EXPECT_FALSE(rs->NoMatch());
}

// Each case writes a row the schema forbids, so rebuilding must reject it; the error must come
// back and the file must stay byte for byte as it was.
TEST_F(RepairTest, ARowThatBreaksARuleIsAFailureAndTheFileStaysAsItWas)
{
    struct Case
    {
        const char *name;
        const char *damage;
        int error;
    };
    const Case cases[] = {
        {"a date that is no date",
         "PRAGMA ignore_check_constraints = ON; UPDATE CENSUS SET DATE = 'spring' WHERE rowid = "
         "(SELECT min(rowid) FROM CENSUS);",
         ErrValidationRule},
        {"a required field left empty",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'SITE_ID   TEXT "
         "COLLATE NOCASE NOT NULL', 'SITE_ID TEXT COLLATE NOCASE') WHERE name = 'CENSUS';",
         ErrValidationRule},
        {"two rows with one key of a unique index",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'UNIQUE ', '') "
         "WHERE name = 'SIGHTINGX';",
         ErrDuplicateKey},
    };
    // Paired with cases by position. Where the damage alone cannot store the bad row, this second
    // step stores it and then restores the rule in the schema, so the row breaks a rule that is in
    // force again.
    const char *const follow[] = {
        "",
        "UPDATE CENSUS SET SITE_ID = NULL WHERE rowid = (SELECT min(rowid) FROM CENSUS); "
        "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'SITE_ID TEXT "
        "COLLATE NOCASE', 'SITE_ID   TEXT COLLATE NOCASE NOT NULL') WHERE name = 'CENSUS';",
        "INSERT INTO SIGHTING SELECT * FROM SIGHTING LIMIT 1; PRAGMA writable_schema = ON; "
        "UPDATE sqlite_master SET sql = replace(sql, 'CREATE INDEX', 'CREATE UNIQUE INDEX') WHERE "
        "name = 'SIGHTINGX';",
    };
    // The shipped bytes are kept once so each case can start from them again.
    const QByteArray shipped = contents(db());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // Rewriting from the shipped bytes keeps one case's damage from carrying into the next.
        QFile::remove(db());
        {
            QFile f(db());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(shipped);
        }
        exec_raw(db(), QString::fromLatin1(c.damage));
        // The first character decides: the empty entry for the first case skips the second step.
        if (*follow[i])
            exec_raw(db(), QString::fromLatin1(follow[i]));
        ASSERT_NE(integrity(db()), QStringLiteral("ok"));
        const QByteArray damaged = contents(db());

        EXPECT_EQ(error_of([&] { ws_.RepairDatabase(db()); }), c.error);
        EXPECT_EQ(contents(db()), damaged);
        EXPECT_TRUE(leftovers(dir_.path()).isEmpty()) << leftovers(dir_.path()).join(' ').toStdString();
    }
}

// What a kill at each point of the swap leaves: the folder copied as it stands there.
TEST_F(RepairTest, SwapStoppedAtAnyPointLeavesADatabaseUnderItsName)
{
    const QStringList rows = every_row(db());
    damage_indexes(db());
    QStringList points;
    // Copies every plain file of the folder into a subfolder named after the point.
    // entryList(QDir::Files) leaves out folders, so earlier snapshots are not copied into later
    // ones.
    auto snapshot = [&](const QString &point) {
        const QString folder = dir_.filePath(point);
        QDir().mkdir(folder);
        for (const QString &name : QDir(dir_.path()).entryList(QDir::Files))
            QFile::copy(dir_.filePath(name), folder + QLatin1Char('/') + name);
        points << point;
    };
    RepairSteps steps;
    // The hooks do the same file steps a repair would, with snapshots around them, so each
    // snapshot shows the folder exactly as a kill at that moment would leave it.
    steps.keep_damaged = [&](const QString &database, const QString &damaged) {
        snapshot(QStringLiteral("before-keep"));
        sys::KeepAs(database, damaged);
        snapshot(QStringLiteral("kept"));
    };
    steps.replace_database = [&](const QString &rebuilt, const QString &database) {
        sys::ReplaceFile(rebuilt, database);
        snapshot(QStringLiteral("replaced"));
    };
    set_repair_steps(steps);
    ws_.RepairDatabase(db());
    set_repair_steps({});
    // Three points means each hook ran once: two around keeping the damaged file, one after the
    // swap.
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(integrity(dir_.filePath(QStringLiteral("replaced/TUTORIAL.DTB"))), QStringLiteral("ok"));

    // Each snapshot is repaired in place as a new start, so every stopped state must lead to a
    // whole, clean database.
    for (const QString &point : points) {
        SCOPED_TRACE(point.toStdString());
        const QString folder = dir_.filePath(point);
        const QString database = folder + QStringLiteral("/TUTORIAL.DTB");
        ASSERT_TRUE(QFile::exists(database));
        EXPECT_EQ(every_row(database), rows); // damaged or rebuilt, every row is there
        // The next repair goes over what the stopped one left and ends clean.
        ws_.RepairDatabase(database);
        EXPECT_EQ(integrity(database), QStringLiteral("ok"));
        EXPECT_EQ(every_row(database), rows);
        EXPECT_TRUE(leftovers(folder).isEmpty()) << leftovers(folder).join(' ').toStdString();
    }
}

// Where the damaged file cannot have a second name (another device, a file system without
// them) it is kept by a copy; a repair stopped while it copied leaves that copy, hidden, and
// the next repair clears it.
TEST_F(RepairTest, TheCopyOfTheDamagedFileAStoppedRepairLeftIsClearedByTheNext)
{
    // A hidden, partial copy of 8192 bytes under a name that marks a kept damaged file;
    // leftovers() would not list a dot file, so QFile::exists checks it directly.
    const QString left = dir_.filePath(QStringLiteral(".TUTORIAL.DTB.damaged.k1Lled"));
    QFile copy(left);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(contents(db()).left(8192));
    copy.close();
    damage_indexes(db());
    ws_.RepairDatabase(db());
    EXPECT_EQ(integrity(db()), QStringLiteral("ok"));
    EXPECT_FALSE(QFile::exists(left));
}

TEST_F(RepairTest, AFailedFileStepKeepsTheDatabaseAsItWas)
{
    damage_indexes(db());
    const QByteArray damaged = contents(db());
    // Any step given this lambda fails with a permission error before it touches a file.
    auto refuse = [](const QString &, const QString &) { sys::throw_file_error(sys::ErrPermissionDenied); };
    // Fields in order keep_damaged, replace_database: the first case fails the keep step, the
    // second fails the swap.
    const RepairSteps cases[] = {{refuse, {}}, {{}, refuse}};
    for (const RepairSteps &steps : cases) {
        // The label is chosen by which hook is set, so a failure names the step that refused.
        SCOPED_TRACE(steps.keep_damaged ? "keeping the damaged file" : "moving the rebuilt file in");
        set_repair_steps(steps);
        EXPECT_EQ(error_of([&] { ws_.RepairDatabase(db()); }), sys::ErrPermissionDenied);
        EXPECT_EQ(contents(db()), damaged);
        EXPECT_TRUE(leftovers(dir_.path()).isEmpty()) << leftovers(dir_.path()).join(' ').toStdString();
    }
}

// ---- Files held by another process ---------------------------------------------------------

TEST_F(RepairTest, AFileOpenInAnotherProcessIsNeitherCompactedNorRepaired)
{
    damage_indexes(db());
    const QByteArray damaged = contents(db());
    const QString target = dir_.filePath(QStringLiteral("NEW.DTB"));
    {
        // Another process holds the file only for this block; after it, open_anywhere must report
        // the file free again.
        HeldElsewhere other(db());
        ASSERT_TRUE(other.holding()) << other.answer().toStdString();
        EXPECT_TRUE(open_anywhere(db()));
        EXPECT_EQ(error_of([&] { ws_.CompactDatabase(db(), target); }), ErrDatabaseOpen);
        EXPECT_EQ(error_of([&] { ws_.RepairDatabase(db()); }), ErrDatabaseOpen);
        // Taking the file alone also fails while it is held, as compaction and repair do.
        EXPECT_EQ(error_of([&] { SoleUse sole(db()); }), ErrDatabaseOpen);
        // A refused compaction must not leave even a partial target file.
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(contents(db()), damaged);
    }
    EXPECT_FALSE(open_anywhere(db()));
    ws_.RepairDatabase(db());
    EXPECT_EQ(integrity(db()), QStringLiteral("ok"));
    ws_.CompactDatabase(db(), target);
    EXPECT_TRUE(QFile::exists(target));
}

TEST_F(RepairTest, WhileAFileIsHeldAloneNoOtherProcessOpensIt)
{
    const QString target = dir_.filePath(QStringLiteral("NEW.DTB"));
    {
        // The file is taken alone first, so the other process's open comes second and must be
        // refused.
        SoleUse sole(db());
        HeldElsewhere other(db());
        // The other process reports the error it got back as text.
        EXPECT_EQ(other.answer(), QStringLiteral("error 3050"));
        // The holder itself still works on the file.
        ws_.CompactDatabase(db(), target);
        EXPECT_TRUE(QFile::exists(target));
    }
    // Once sole is destroyed, another process can hold the file again.
    HeldElsewhere other(db());
    EXPECT_TRUE(other.holding()) << other.answer().toStdString();
}

TEST_F(RepairTest, AFileOpenElsewhereInThisProgramCountsAsOpen)
{
    // A second workspace in this same process; its open handle must block repair just as another
    // process would.
    Workspace elsewhere;
    auto database = elsewhere.OpenDatabase(db());
    EXPECT_TRUE(open_anywhere(db()));
    EXPECT_EQ(error_of([&] { ws_.RepairDatabase(db()); }), ErrDatabaseOpen);
    database->Close();
    EXPECT_FALSE(open_anywhere(db()));
    ws_.RepairDatabase(db());
}

// ---- Files that are not the database asked for ----------------------------------------------

TEST_F(RepairTest, AFileWithoutTheTablesIsNotRepairedAndStaysAsItWas)
{
    // The repair is asked to check for these three tables by name.
    const QStringList tables{QStringLiteral("CENSUS"), QStringLiteral("SIGHTING"), QStringLiteral("SITE")};
    struct Case
    {
        const char *name;
        const char *sql; // run on a new file; null for an empty file
        int error;
    };
    const Case cases[] = {
        {"an empty file", nullptr, ErrUnrecognizedFormat},
        {"a sound database of something else",
         "CREATE TABLE RECIPE (NAME TEXT); "
         "INSERT INTO RECIPE VALUES ('bread');",
         ErrUnrecognizedFormat},
        {"a database with only some of the tables", "CREATE TABLE SITE (SITE_ID TEXT);", ErrTableNotFound},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One file name reused: each case deletes it and makes it again so nothing carries over.
        const QString file = dir_.filePath(QStringLiteral("OTHER.DTB"));
        QFile::remove(file);
        {
            // Opening for writing creates an empty file; for the first case that is all it gets.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        if (c.sql)
            exec_raw(file, QString::fromLatin1(c.sql));
        const QByteArray before = contents(file);
        try {
            ws_.RepairDatabase(file, tables);
            ADD_FAILURE() << "repaired";
        } catch (const DbError &err) {
            EXPECT_EQ(err.number(), c.error) << err.text().toStdString();
            // An unrecognized file names the file; a missing table names it, and here CENSUS is
            // the first one absent even when SITE exists.
            if (c.error == ErrUnrecognizedFormat)
                EXPECT_TRUE(err.text().contains(file)) << err.text().toStdString();
            else
                EXPECT_TRUE(err.text().contains(QStringLiteral("'CENSUS'"))) << err.text().toStdString();
        }
        EXPECT_EQ(contents(file), before);
        EXPECT_TRUE(leftovers(dir_.path()).isEmpty()) << leftovers(dir_.path()).join(' ').toStdString();
    }
    // The database itself holds them all (under any spelling) and is repaired as before.
    damage_indexes(db());
    // The lowercase name still matches CENSUS, so the table check ignores case.
    ws_.RepairDatabase(db(), {QStringLiteral("census"), QStringLiteral("SIGHTING")});
    EXPECT_EQ(integrity(db()), QStringLiteral("ok"));
}

TEST_F(RepairTest, ARepairThatFailsNamesTheDatabaseNotItsWorkFile)
{
    // Table pages that cannot be read: the rows cannot be carried into the new file.
    damage_pages(db(), QStringLiteral("m.name = 'SIGHTING' AND d.pageno <> m.rootpage"));
    const QByteArray damaged = contents(db());
    try {
        ws_.RepairDatabase(db());
        ADD_FAILURE() << "repaired";
    } catch (const DbError &err) {
        EXPECT_FALSE(err.text().contains(QStringLiteral(".rebuilt"))) << err.text().toStdString();
        // Only an open failure is expected to name a file, and then it must be the database's own
        // path.
        if (err.number() == ErrCannotOpen) {
            EXPECT_TRUE(err.text().contains(db())) << err.text().toStdString();
        }
    }
    EXPECT_EQ(contents(db()), damaged);
    EXPECT_TRUE(leftovers(dir_.path()).isEmpty()) << leftovers(dir_.path()).join(' ').toStdString();
}

// A disk that fills while the repaired file is made: whichever step meets it, the one error
// of a full disk, in its one wording, and the database as it was.
TEST_F(RepairTest, AFullDiskDuringRepairIsNotEnoughSpaceAndLeavesTheDatabase)
{
    const qint64 size = QFileInfo(db()).size();
    // Room left free on the disk in bytes: none, two 4096-byte blocks, and half the database, so
    // the full disk is met at different steps of the rebuild.
    for (const qint64 room : {qint64(0), qint64(8 * 1024), size / 2}) {
        SCOPED_TRACE(room);
        const QString folder = dir_.filePath(QStringLiteral("disk%1").arg(room));
        // The disk is sized to the database plus the room plus 256 KiB, which the filler then
        // takes up.
        FullDisk disk(folder, long(size + room + 256 * 1024));
        // GTEST_SKIP ends the whole test, not just this round, when no such disk can be made.
        if (!disk.ok())
            GTEST_SKIP() << "no full disk to repair on: " << disk.why().toStdString();
        const QString file = folder + QStringLiteral("/TUTORIAL.DTB");
        ASSERT_TRUE(QFile::copy(db(), file));
        damage_indexes(file);
        // The disk filled to its last block, then the room given back.
        QFile filler(folder + QStringLiteral("/FILLER"));
        // Unbuffered, so each write goes straight to the file and the first short write shows the
        // disk is full.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // Shrinks the filler to give back exactly the room; qMax keeps the size from going
        // negative when the filler is smaller than the room.
        ASSERT_TRUE(filler.resize(qMax<qint64>(0, filler.size() - room)));
        filler.close();
        const QByteArray damaged = contents(file);
        try {
            ws_.RepairDatabase(file);
            ADD_FAILURE() << "repaired on a full disk";
        } catch (const DbError &err) {
            EXPECT_EQ(err.number(), ErrNotEnoughSpace) << err.text().toStdString();
            // One error text, whichever step of the repair ran out of space.
            EXPECT_EQ(err.text(), QStringLiteral("Not enough space on disk."));
        }
        EXPECT_EQ(contents(file), damaged);
        EXPECT_TRUE(leftovers(folder).isEmpty()) << leftovers(folder).join(' ').toStdString();
    }
}

// ---- Permissions of the files put in place -------------------------------------------------

class PermissionsTest : public RepairTest
{
protected:
    // With umask 022 a new file would get group and other read, so a mode of 0600 or 0640
    // surviving shows the repair set the mode itself; the old mask is restored afterwards.
    PermissionsTest() { previousMask_ = ::umask(022); }
    ~PermissionsTest() override { ::umask(previousMask_); }

    static struct stat stat_of(const QString &file)
    {
        // Zeroed, so a failed stat returns all zero fields.
        struct stat st = {};
        ::stat(QFile::encodeName(file).constData(), &st);
        return st;
    }

    // Gives the file a mode and, where the user may, a group other than its own; the group
    // the file then has.
    static gid_t set_mode(const QString &file, mode_t mode)
    {
        ::chmod(QFile::encodeName(file).constData(), mode);
        // One of two fixed group ids, whichever differs from the process's own group.
        const gid_t other = getgid() == 65534 ? 0 : 65534;
        // chown fails where the user may not give the file that group; the function then returns
        // the group the file really has.
        if (::chown(QFile::encodeName(file).constData(), uid_t(-1), other) != 0)
            return stat_of(file).st_gid;
        return other;
    }

    mode_t previousMask_ = 0;
};

TEST_F(PermissionsTest, RepairAndCompactionKeepTheDatabaseClosedToWhomItWasClosed)
{
    // 0640 leaves the group able to read, so the group must be kept too, not only the mode.
    for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
        SCOPED_TRACE(mode);
        const gid_t group = set_mode(db(), mode);
        damage_indexes(db());
        ws_.RepairDatabase(db());
        EXPECT_EQ(integrity(db()), QStringLiteral("ok"));
        // The mask 07777 drops the file-type bits from st_mode and keeps only permissions.
        EXPECT_EQ(stat_of(db()).st_mode & 07777, mode);
        EXPECT_EQ(stat_of(db()).st_gid, group);

        const QString compacted = dir_.filePath(QStringLiteral("NEW.DTB"));
        QFile::remove(compacted);
        ws_.CompactDatabase(db(), compacted);
        EXPECT_EQ(stat_of(compacted).st_mode & 07777, mode);
        EXPECT_EQ(stat_of(compacted).st_gid, group);
    }
}

// ---- The backup copy -----------------------------------------------------------------------

TEST_F(RepairTest, BackupOfADatabaseACrashLeftWithItsJournalHoldsTheRowsAsCommitted)
{
    const QStringList before = every_row(db());
    // Empty text means the file was left with a live journal, as a crash during a write would
    // leave it.
    const QString left = leave_hot_journal(db());
    ASSERT_TRUE(left.isEmpty()) << left.toStdString();
    // The file alone, without its journal, is not the database: that is what a byte copy takes.
    const QString alone = dir_.filePath(QStringLiteral("ALONE.DTB"));
    ASSERT_TRUE(QFile::copy(db(), alone));
    // Either the copy fails its check or its rows differ: copying bytes alone misses the committed
    // state.
    EXPECT_TRUE(integrity(alone) != QStringLiteral("ok") || every_row(alone) != before);

    // The target exists and is empty before the backup, so the backup writes over an existing
    // file.
    const QString copy = dir_.filePath(QStringLiteral("COPY.BUP"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ws_.BackupDatabase(db(), copy);
    EXPECT_EQ(integrity(copy), QStringLiteral("ok"));
    EXPECT_EQ(every_row(copy), before);
    EXPECT_EQ(every_row(db()), before); // the journal was rolled back into the database
}

TEST_F(RepairTest, BackupWaitsForAWriterThatHoldsTheDatabaseForAMoment)
{
    // The lock wait is process-wide; the scope guard restores the earlier value whatever the
    // outcome.
    const int wait = LockWait();
    const auto restore = qScopeGuard([wait] { SetLockWait(wait); });
    SetLockWait(5000);
    // Another connection writes under an exclusive lock, which no reader gets past, and
    // commits a moment later.
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(db().toUtf8().constData(), &writer), SQLITE_OK);
    const auto closeWriter = qScopeGuard([writer] { sqlite3_close(writer); });
    // The exclusive transaction keeps the backup from reading until the commit 300 ms later, well
    // inside the 5000 ms wait.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN EXCLUSIVE; UPDATE SIGHTING SET NUMBER = NUMBER + 1;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    // The commit runs on its own thread because BackupDatabase blocks this one while it waits.
    std::thread commit([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(writer, "COMMIT;", nullptr, nullptr, nullptr);
    });
    const QString copy = dir_.filePath(QStringLiteral("COPY.BUP"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const int number = error_of([&] { ws_.BackupDatabase(db(), copy); });
    // Joined before the checks, so the writer has committed, and finished, before its connection
    // is closed at the end.
    commit.join();
    EXPECT_EQ(number, 0);
    EXPECT_EQ(integrity(copy), QStringLiteral("ok"));
    // The copy must hold the database as it stands after the commit, with the writer's update
    // included.
    EXPECT_EQ(every_row(copy), every_row(db())); // the write it waited for is in the copy
}

TEST_F(RepairTest, BackupOfADamagedDatabaseFailsItsCheck)
{
    damage_indexes(db());
    const QByteArray damaged = contents(db());
    const QString copy = dir_.filePath(QStringLiteral("COPY.BUP"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    try {
        ws_.BackupDatabase(db(), copy);
        ADD_FAILURE() << "backed up";
    } catch (const DbError &err) {
        // A damaged source is refused by its check with an open error that names the database, and
        // the source stays untouched.
        EXPECT_EQ(err.number(), ErrCannotOpen);
        EXPECT_TRUE(err.text().contains(db())) << err.text().toStdString();
    }
    EXPECT_EQ(contents(db()), damaged);
    // A source that does not exist fails with the file error, not a database error.
    EXPECT_EQ(error_of([&] { ws_.BackupDatabase(dir_.filePath(QStringLiteral("NONE.DTB")), copy); }),
              sys::ErrFileNotFound);
}

} // namespace
