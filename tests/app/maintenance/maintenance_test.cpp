// Compaction, repair, backup and re-sequencing, run on a temporary program folder with the
// scripted dialogs and a host that counts the menu lock.
#include "app/maintenance.h"
#include "app/ref_update.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "database_checks.h"
#include "db/dao.h"
#include "hot_journal.h"
#include "error_of.h"
#include "held_elsewhere.h"
#include "program_test.h"
#include "raw_database.h"
#include "sys/file_swap.h"
#include "sys/files.h"
#include "sys/program_folder.h"
#include "sys/whole_file.h"
#include "unprivileged.h"
#include "ui/keys.h"
#include "ui/screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Answers an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT stops only this helper, not the case that calls it.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Only the permission bits (including setuid, setgid and sticky) are kept. A failed stat leaves
// the zeroed struct, so a missing file answers 0.
mode_t mode_of(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// A failed stat answers group 0.
gid_t group_of(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_gid;
}

// Runs the maintenance operations on the temporary program folder that ProgramTest provides
// (folder_, dlg_). The host's callbacks count the menu locks, unlocks and focus moves, and record
// the mouse pointer at the moment of each lock.
class MaintenanceTest : public ProgramTest
{
protected:
    MaintenanceTest()
    {
        // Every operation works on the database at this path, the program folder's BRELMOND.DTB.
        BRELMOND::DB_PATH = folder_.file("BRELMOND.DTB");
        host_.lock_menu = [this] {
            ++locks_;
            // Recorded at lock time, so a case can check that the hourglass was already up when
            // the menu was locked.
            lockedPointer_ = ui::mouse_pointer();
        };
        host_.unlock_menu = [this] { ++unlocks_; };
        host_.focus_default = [this] { ++focuses_; };
    }

    ~MaintenanceTest() override
    {
        // An empty CompactionSteps puts the real file steps back for the next case.
        app::set_compaction_steps({});
        // Closes whatever the operations and the helpers left open, so the next case does not
        // begin with a database still open.
        BRELMOND::close_all_databases();
        dao::Workspace::Default().Close();
    }

    QString db() const { return BRELMOND::DB_PATH; }
    QString file(const char *name) const { return folder_.file(QString::fromLatin1(name)); }

    // SPECIES_ID -> CLO of the sighting database.
    std::map<qint64, double> clo_by_species()
    {
        // Keyed by SPECIES_ID, so the comparison does not depend on row order. The database is
        // closed again, as an operation refuses while one is open (RefusedWhileADatabaseIsOpen).
        std::map<qint64, double> clo;
        auto database = dao::Workspace::Default().OpenDatabase(db());
        auto rs = database->OpenRecordset(QStringLiteral("SELECT SPECIES_ID, CLO FROM SPECIES"),
                                          dao::RecordsetType::Snapshot);
        while (!rs->Eof()) {
            clo[rs->Field(0).toLongLong()] = rs->Field(1).toDouble();
            rs->MoveNext();
        }
        rs->Close();
        database->Close();
        return clo;
    }

    // Counts SPECIES rows through the program's own data layer and closes the database again
    // before answering.
    long species_rows(const QString &path)
    {
        auto database = dao::Workspace::Default().OpenDatabase(path);
        auto rs = database->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM SPECIES"),
                                          dao::RecordsetType::Snapshot);
        const long n = rs->Field(0).toLongLong();
        rs->Close();
        database->Close();
        return n;
    }

    // Runs an operation (kBackup: the backup), answering Yes to each of its questions and OK
    // to the box it ends with.
    static constexpr int kBackup = -1;
    // Queues one Yes for the operation's question, a second Yes for the two repairs (they ask "ARE
    // YOU SURE?" as well), then the OK for the final box. forget clears the record of earlier
    // boxes first, so the checks see only this run.
    void run_answered(int operation)
    {
        dlg_->forget();
        dlg_->answer(ui::vbYes);
        if (operation == app::RepairSightingDatabase || operation == app::RepairReferenceBook)
            dlg_->answer(ui::vbYes);
        dlg_->answer(ui::vbOK);
        if (operation == kBackup)
            app::BACKUP_DATABASE(host_);
        else
            app::MAINTAIN_DATABASE(host_, operation);
    }

    // Runs f in a child process killed as the first file it writes whole reaches its rename:
    // what a kill there leaves. True when the child was killed.
    static bool killed_at_rename(const std::function<void()> &f)
    {
        // The child installs a watch that raises SIGKILL just before a whole-file write renames
        // its copy into place. If f never reaches such a rename, the child leaves by _exit(0),
        // which runs no destructors or exit handlers inherited from the parent, and the answer is
        // false.
        const pid_t child = fork();
        if (child == 0) {
            sys::set_whole_file_watch([](sys::WholeFileStep step, const sys::WholeFile &) {
                if (step == sys::WholeFileStep::BeforeRename)
                    std::raise(SIGKILL);
            });
            f();
            _exit(0);
        }
        int status = 0;
        // True only when the fork worked and the child died by a signal; a child that exited
        // normally, or a failed fork (-1), answers false.
        return child > 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status);
    }

    // Runs an operation that should end the program; true when it did.
    template <typename F>
    bool ends_program(F f)
    {
        // ProgramEnded is thrown where the program would have ended; any other exception still
        // propagates to the case.
        try {
            f();
        } catch (const ProgramEnded &) {
            return true;
        }
        return false;
    }

    // Passed to every operation; the callbacks set in the constructor make it count.
    app::MaintenanceHost host_;
    int locks_ = 0;
    int unlocks_ = 0;
    int focuses_ = 0;
    // -1 until the first lock records the real pointer.
    int lockedPointer_ = -1;
};

const QString kCompactQuestion = QStringLiteral(
    "This operation will compact the BRELMOND.DTB database file. Do you wish to continue?");

// ---- Compaction ---------------------------------------------------------------------------

TEST_F(MaintenanceTest, FirstCompactionKeepsTheOldDatabaseAsBak)
{
    ASSERT_FALSE(sys::file_exists(file("BRELMOND.BAK")));
    // Kept to compare with the BAK: the first compaction's backup must hold the database exactly
    // as it was.
    const QByteArray before = contents(db());
    const long species = species_rows(db());

    // The question comes first and is answered Yes; the success box is answered OK. expect also
    // checks the text and title of each.
    dlg_->expect(kCompactQuestion, QStringLiteral("COMPACT DATABASE?"), ui::vbYes)
        .expect(QStringLiteral("Database has been compacted."),
                QStringLiteral("OPERATION SUCCESSFUL"), ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);

    EXPECT_TRUE(dlg_->showed(QStringLiteral("Database has been compacted."),
                             QStringLiteral("OPERATION SUCCESSFUL"), ui::vbInformation));
    // The question box offers Yes and No with the question icon.
    EXPECT_EQ(dlg_->shown().front().style, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(contents(file("BRELMOND.BAK")), before);
    // Two files, not two names of one: work on the database leaves the BAK as it was.
    EXPECT_FALSE(std::filesystem::equivalent(db().toStdString(),
                                             file("BRELMOND.BAK").toStdString()));
    // The temporary compacted file has taken the database's name, so none is left under
    // BRELMONDNEW.DTB.
    EXPECT_FALSE(QFile::exists(file("BRELMONDNEW.DTB")));
    EXPECT_EQ(species_rows(db()), species);
    // One beep marks success; the failing cases below expect none.
    EXPECT_EQ(dlg_->beeps(), 1);
    EXPECT_EQ(locks_, 1);
    // The hourglass is up before the menu locks and, checked just below, down again once it is
    // unlocked.
    EXPECT_EQ(lockedPointer_, ui::vbHourglass);
    EXPECT_EQ(unlocks_, 1);
    EXPECT_NE(ui::mouse_pointer(), ui::vbHourglass);
}

TEST_F(MaintenanceTest, CompactionReplacesAnEarlierBak)
{
    // An older BAK is replaced by the database as it stood before this compaction.
    write_file(file("BRELMOND.BAK"), "an older backup");
    const QByteArray before = contents(db());
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);
    EXPECT_EQ(contents(file("BRELMOND.BAK")), before);
    EXPECT_TRUE(dlg_->showed(QStringLiteral("Database has been compacted.")));
}

TEST_F(MaintenanceTest, StaleCompactedFileIsReportedAndNothingChanges)
{
    // A BRELMONDNEW.DTB left by an earlier run blocks the compaction before anything is written.
    write_file(file("BRELMONDNEW.DTB"), "left by a run that failed");
    const QByteArray before = contents(db());
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);

    const ShownBox &box = dlg_->last();
    // This refusal has its own title and names the blocking file's full path, so the user can find
    // it.
    EXPECT_EQ(box.title, QStringLiteral("ZUD5"));
    EXPECT_EQ(box.icon(), ui::vbCritical);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error during compaction: Database already exists.")))
        << box.describe();
    EXPECT_TRUE(box.text.contains(file("BRELMONDNEW.DTB"))) << box.describe();
    EXPECT_EQ(contents(db()), before);
    EXPECT_EQ(contents(file("BRELMONDNEW.DTB")), QByteArray("left by a run that failed"));
    // No BAK is made when the compaction never starts, and the stale file is left for the user.
    EXPECT_FALSE(QFile::exists(file("BRELMOND.BAK")));
    EXPECT_EQ(unlocks_, 1);
    EXPECT_EQ(dlg_->beeps(), 0);
}

TEST_F(MaintenanceTest, FailedFileStepKeepsTheDatabase)
{
    struct Case
    {
        const char *name;
        bool failKeep;
    };
    // Each case makes one of the two file steps fail: keeping the old database as BAK, or moving
    // the compacted file onto the database's name.
    const Case cases[] = {{"keeping the backup", true}, {"moving the compacted file in", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = contents(db());
        // Throws the file error the operation reports as "Permission denied", in place of the real
        // step.
        auto refuse = [](const QString &, const QString &) {
            sys::throw_file_error(sys::ErrPermissionDenied);
        };
        app::CompactionSteps steps;
        if (c.failKeep)
            steps.keep_backup = refuse;
        else
            steps.replace_database = refuse;
        // Only the overridden step is replaced; the other keeps its real behaviour.
        app::set_compaction_steps(steps);

        dlg_->forget();
        dlg_->answer(ui::vbYes).answer(ui::vbOK);
        app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);

        EXPECT_TRUE(dlg_->showed(QStringLiteral("Error during compaction: Permission denied"),
                                 QStringLiteral("OPERATION NOT COMPLETED!"), ui::vbCritical));
        EXPECT_EQ(contents(db()), before);
        // The compacted copy is removed on failure, so it cannot block the next compaction as a
        // stale file would.
        EXPECT_FALSE(QFile::exists(file("BRELMONDNEW.DTB")));
        // No BAK that is only a second name of the database in use.
        EXPECT_FALSE(QFile::exists(file("BRELMOND.BAK")));
    }
    // One unlock per run: the menu is unlocked on failure too.
    EXPECT_EQ(unlocks_, 2);
    EXPECT_EQ(dlg_->beeps(), 0);
}

TEST_F(MaintenanceTest, DatabaseNameIsNeverEmptyDuringTheSwap)
{
    int checks = 0;
    app::CompactionSteps steps;
    // Wraps the real steps with checks that the database name is present after keeping the BAK,
    // and before and after the replacement, so a reader never finds the name missing.
    steps.keep_backup = [&](const QString &database, const QString &backup) {
        sys::KeepAs(database, backup);
        EXPECT_TRUE(sys::file_exists(database));
        ++checks;
    };
    steps.replace_database = [&](const QString &compacted, const QString &database) {
        EXPECT_TRUE(sys::file_exists(database));
        sys::ReplaceFile(compacted, database);
        EXPECT_TRUE(sys::file_exists(database));
        ++checks;
    };
    app::set_compaction_steps(steps);
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);
    // Two checks show that each step ran exactly once.
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(dlg_->showed(QStringLiteral("Database has been compacted.")));
}

TEST_F(MaintenanceTest, BakThatCannotBeDeletedStopsCompaction)
{
    write_file(file("BRELMOND.BAK"), "in use");
    // The BAK is opened through the program's own numbered-file calls, so the compaction cannot
    // delete it to make room for the new one.
    const int n = sys::FreeFile();
    sys::OpenForInput(n, file("BRELMOND.BAK"));
    const QByteArray before = contents(db());
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);
    // Closed only after the operation, so the file was held throughout.
    sys::Close(n);

    EXPECT_TRUE(dlg_->showed(QStringLiteral("Error during compaction: Path/File access error"),
                             QStringLiteral("OPERATION NOT COMPLETED!"), ui::vbCritical));
    EXPECT_EQ(contents(db()), before);
    // The failure comes before the database is touched, and the held BAK keeps its contents.
    EXPECT_EQ(contents(file("BRELMOND.BAK")), QByteArray("in use"));
    // The unused compacted copy does not linger to block the next compaction.
    EXPECT_FALSE(QFile::exists(file("BRELMONDNEW.DTB")));
    EXPECT_EQ(unlocks_, 1);
}

// ---- Guard and questions ------------------------------------------------------------------

TEST_F(MaintenanceTest, RefusedWhileADatabaseIsOpen)
{
    // An open database in this process blocks every operation; each refuses with its own title and
    // asks nothing first.
    auto open = dao::Workspace::Default().OpenDatabase(db());
    const QString refusal = QStringLiteral("Can't perform operation -- database still open.");
    struct Case
    {
        const char *name;
        std::function<void(app::MaintenanceHost &)> run;
        const char *title;
    };
    // 0, 1 and 2 are the operation numbers of compaction, sighting repair and reference-book
    // repair. Re-sequencing refuses under its own title.
    const Case cases[] = {
        {"compact", [](auto &h) { app::MAINTAIN_DATABASE(h, 0); }, "ZUD4"},
        {"repair", [](auto &h) { app::MAINTAIN_DATABASE(h, 1); }, "ZUD4"},
        {"repair reference book", [](auto &h) { app::MAINTAIN_DATABASE(h, 2); }, "ZUD4"},
        {"re-sequence", [](auto &h) { app::RESEQUENCE_SPECIES(h); },
         "RE-SEQUENCE FUNCTION UNAVAILABLE"},
    };
    const QByteArray before = contents(db());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dlg_->forget();
        dlg_->answer(ui::vbOK);
        c.run(host_);
        // showed_exactly: the refusal is the only box, so the check comes before any question.
        EXPECT_TRUE(dlg_->showed_exactly({refusal}));
        EXPECT_EQ(dlg_->last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    }
    open->Close();
    // No lock: the refusal comes before the menu is locked.
    EXPECT_EQ(locks_, 0);
    EXPECT_EQ(contents(db()), before);
    EXPECT_FALSE(QFile::exists(file("BRELMONDNEW.DTB")));
}

TEST_F(MaintenanceTest, RefusedWhileAnotherCopyHasTheFileOpen)
{
    const QString refusal = QStringLiteral("Can't perform operation -- database still open.");
    struct Case
    {
        const char *name;
        int operation;
        const char *file;
    };
    const Case cases[] = {
        {"compact", app::CompactSightingDatabase, "BRELMOND.DTB"},
        {"repair", app::RepairSightingDatabase, "BRELMOND.DTB"},
        {"repair reference book", app::RepairReferenceBook, "BMREF.MDB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = contents(file(c.file));
        HeldElsewhere other(file(c.file));
        // HeldElsewhere's answer text is printed when the other process could not take the file.
        ASSERT_TRUE(other.holding()) << other.answer().toStdString();
        dlg_->forget();
        dlg_->answer(ui::vbOK);
        app::MAINTAIN_DATABASE(host_, c.operation);
        EXPECT_TRUE(dlg_->showed_exactly({refusal}));
        EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD4"));
        EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
        EXPECT_EQ(contents(file(c.file)), before);
    }
    // Refused before locking, as with a database open in this process.
    EXPECT_EQ(locks_, 0);
    EXPECT_FALSE(QFile::exists(file("BRELMONDNEW.DTB")));
    EXPECT_FALSE(QFile::exists(file("BRELMOND.BAK")));
}

// The other copy opens the file while the questions are up: the operation still refuses.
TEST_F(MaintenanceTest, ACopyThatOpensTheFileDuringTheQuestionsStopsTheOperation)
{
    const QString refusal = QStringLiteral("Can't perform operation -- database still open.");
    for (int operation : {app::CompactSightingDatabase, app::RepairSightingDatabase}) {
        SCOPED_TRACE(operation);
        const QByteArray before = contents(db());
        std::unique_ptr<HeldElsewhere> other;
        // The other copy opens the database from inside the lock callback, which runs after the
        // questions have been answered. The operation must check again after locking, not only
        // before asking.
        host_.lock_menu = [&] { other = std::make_unique<HeldElsewhere>(db()); };
        dlg_->forget();
        dlg_->answer(ui::vbYes);
        if (operation == app::RepairSightingDatabase)
            dlg_->answer(ui::vbYes);
        dlg_->answer(ui::vbOK);
        app::MAINTAIN_DATABASE(host_, operation);
        ASSERT_TRUE(other && other->holding());
        EXPECT_TRUE(dlg_->showed(refusal, QStringLiteral("ZUD4"), ui::vbCritical));
        // Boxes: compaction's question and the refusal make 2; the repair's two questions and the
        // refusal make 3.
        EXPECT_EQ(dlg_->shown().size(), operation == app::RepairSightingDatabase ? 3u : 2u);
        EXPECT_EQ(contents(db()), before);
        EXPECT_NE(ui::mouse_pointer(), ui::vbHourglass);
    }
    // Each of the two runs reached the lock, so each unlocks again.
    EXPECT_EQ(unlocks_, 2);
    EXPECT_FALSE(QFile::exists(file("BRELMONDNEW.DTB")));
    EXPECT_FALSE(QFile::exists(file("BRELMOND.BAK")));
}

TEST_F(MaintenanceTest, NoToAQuestionChangesNothing)
{
    const QByteArray before = contents(db());
    // No to the compaction's only question.
    dlg_->expect(kCompactQuestion, ui::vbNo);
    app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);
    // The repair's first question is answered Yes and its second ("ARE YOU SURE?") No.
    dlg_->answer(ui::vbYes).expect(QStringLiteral("You should use this function only if the "
                                                  "database is behaving unpredictably.  Do you "
                                                  "want to continue?"),
                                   QStringLiteral("ARE YOU SURE?"), ui::vbNo);
    app::MAINTAIN_DATABASE(host_, app::RepairSightingDatabase);
    // Re-sequencing's question is answered No without checking its text.
    dlg_->answer(ui::vbNo);
    app::RESEQUENCE_SPECIES(host_);
    dlg_->expect(QStringLiteral("Do you wish to back up your database now?"),
                 QStringLiteral("BACKUP DATABASE?"), ui::vbNo);
    app::BACKUP_DATABASE(host_);

    EXPECT_EQ(locks_, 0);
    // Of the four refusals only the backup's moves the focus to the default control.
    EXPECT_EQ(focuses_, 1); // only the backup's No moves the focus
    EXPECT_EQ(contents(db()), before);
    EXPECT_FALSE(QFile::exists(file("BRELMOND.BAK")));
    EXPECT_FALSE(QDir(file("BACKUP")).exists());
}

// ---- Repair -------------------------------------------------------------------------------

TEST_F(MaintenanceTest, RepairOfEitherClosedDatabase)
{
    struct Case
    {
        int operation;
        const char *question;
    };
    // Operation 1 repairs BRELMOND.DTB and 2 repairs BMREF.MDB; only the file named in the first
    // question differs.
    const Case cases[] = {
        {1, "This operation will repair the BRELMOND.DTB database file. Do you wish to continue?"},
        {2, "This operation will repair the BMREF.MDB database file. Do you wish to continue?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.operation);
        dlg_->forget();
        // The second question is answered Yes without checking its text; the success box is
        // checked in full.
        dlg_->expect(QString::fromLatin1(c.question), QStringLiteral("REPAIR DATABASE?"), ui::vbYes)
            .answer(ui::vbYes)
            .expect(QStringLiteral("Database has been repaired."),
                    QStringLiteral("OPERATION COMPLETED"), ui::vbOK);
        app::MAINTAIN_DATABASE(host_, c.operation);
        EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
        EXPECT_EQ(dlg_->beeps(), 1);
    }
    // Each repair locks and unlocks the menu once.
    EXPECT_EQ(locks_, 2);
    EXPECT_EQ(unlocks_, 2);
    // The repaired sighting database still holds its species.
    EXPECT_GT(species_rows(db()), 0);
}

TEST_F(MaintenanceTest, RepairFailuresAreReportedAndTheProgramGoesOn)
{
    // With the reference book gone, the repair reports "File not found." under its own title.
    QFile::remove(file("BMREF.MDB"));
    dlg_->answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::RepairReferenceBook);
    EXPECT_TRUE(dlg_->showed(QStringLiteral("File not found."), QStringLiteral("ZUD6"),
                             ui::vbCritical));

    // 4096 bytes of 'x' are no database at all; the repair reports the engine's error after its
    // fixed lead.
    write_file(file("BMREF.MDB"), QByteArray(4096, 'x'));
    dlg_->forget();
    dlg_->answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::RepairReferenceBook);
    const ShownBox &box = dlg_->last();
    EXPECT_EQ(box.title, QStringLiteral("OPERATION NOT COMPLETED!"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error during repair operation: ")))
        << box.describe();
    // Both failures unlock the menu, and neither beeps.
    EXPECT_EQ(unlocks_, 2);
    EXPECT_EQ(dlg_->beeps(), 0);
}

TEST_F(MaintenanceTest, ARepairThatCannotMendTheFileSaysSo)
{
    exec_raw(db(), "PRAGMA ignore_check_constraints = ON; "
                   "UPDATE SPECIES SET LIFER = 'MAYBE' WHERE SPECIES_ID = 1;");
    const QByteArray before = contents(db());
    dlg_->answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::RepairSightingDatabase);

    EXPECT_TRUE(dlg_->showed(QStringLiteral("Error during repair operation: One or more values "
                                            "are prohibited by the validation rule set for the "
                                            "table."),
                             QStringLiteral("OPERATION NOT COMPLETED!"), ui::vbCritical))
        << dlg_->last().describe();
    EXPECT_FALSE(dlg_->showed(QStringLiteral("Database has been repaired.")));
    EXPECT_EQ(dlg_->beeps(), 0);
    // A failed repair leaves the file byte for byte as it was.
    EXPECT_EQ(contents(db()), before);
    EXPECT_EQ(unlocks_, 1);
}

// A file that holds none of the database's tables is not repaired into success.
TEST_F(MaintenanceTest, RepairOfAFileThatIsNotTheDatabaseIsNotCompleted)
{
    struct Case
    {
        const char *name;
        int operation;
        const char *file;
        // The file is emptied first; the SQL then turns the empty file into a database of another
        // program.
        const char *sql; // run on the emptied file; null leaves it empty
    };
    const Case cases[] = {
        {"empty sighting database", app::RepairSightingDatabase, "BRELMOND.DTB", nullptr},
        {"empty reference book", app::RepairReferenceBook, "BMREF.MDB", nullptr},
        {"sighting database of another program", app::RepairSightingDatabase, "BRELMOND.DTB",
         "CREATE TABLE RECIPE (NAME TEXT); INSERT INTO RECIPE VALUES ('bread');"},
        {"reference book of another program", app::RepairReferenceBook, "BMREF.MDB",
         "CREATE TABLE RECIPE (NAME TEXT); INSERT INTO RECIPE VALUES ('bread');"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(c.file);
        // An empty file is what the first two cases repair; the SQL below gives the other two a
        // single unrelated table.
        write_file(path, QByteArray());
        if (c.sql)
            exec_raw(path, QString::fromLatin1(c.sql));
        const QByteArray before = contents(path);

        dlg_->forget();
        dlg_->answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
        app::MAINTAIN_DATABASE(host_, c.operation);

        const ShownBox &box = dlg_->last();
        EXPECT_EQ(box.title, QStringLiteral("OPERATION NOT COMPLETED!")) << box.describe();
        EXPECT_EQ(box.icon(), ui::vbCritical);
        // The whole message is fixed: the engine's text with the full path of the file.
        EXPECT_EQ(box.text, QStringLiteral("Error during repair operation: Unrecognized database "
                                           "format '%1'.")
                                .arg(path));
        EXPECT_FALSE(dlg_->showed(QStringLiteral("Database has been repaired.")));
        EXPECT_EQ(contents(path), before);
        // One unlock per case, so the count climbs with n.
        EXPECT_EQ(unlocks_, ++n);
    }
    EXPECT_EQ(dlg_->beeps(), 0);
}

// The wrong one of the two databases is no more repaired than a stranger's file.
TEST_F(MaintenanceTest, RepairOfTheReferenceBookInPlaceOfTheDatabaseNamesWhatIsMissing)
{
    // The reference book's contents are put under the sighting database's name; the repair names
    // the first table of the sighting database it cannot find.
    write_file(db(), contents(file("BMREF.MDB")));
    const QByteArray before = contents(db());
    dlg_->answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::RepairSightingDatabase);
    EXPECT_EQ(dlg_->last().title, QStringLiteral("OPERATION NOT COMPLETED!"));
    EXPECT_TRUE(dlg_->last().text.startsWith(
        QStringLiteral("Error during repair operation: The database engine cannot find the input "
                       "table or query 'CONTINENT'.")))
        << dlg_->last().describe();
    EXPECT_EQ(contents(db()), before);
}

// ---- Permissions of the files put in place -------------------------------------------------

TEST_F(MaintenanceTest, FilesPutInPlaceKeepThePermissionsOfTheDatabase)
{
    // With umask 022 a freshly created file would be readable by group and others. A result of
    // 0600 or 0640 therefore shows the mode was taken from the database. The old mask is put back
    // at the end.
    const mode_t previousMask = ::umask(022);
    QDir(folder_.path()).mkdir(QStringLiteral("BACKUP"));
    // An earlier backup, so that one case writes over it and another makes the first.
    write_file(file("BACKUP/BRELMOND.BUP"), "an earlier backup");
    struct Case
    {
        const char *name;
        const char *database;     // whose mode and group are set
        const char *result;       // the file put in place
        // Damaged first, because a repair with nothing to mend puts no new file in place.
        const char *damagedTable; // damaged first, so that repair has a file to put in place
        int questions;
        std::function<void(app::MaintenanceHost &)> run;
    };
    // Each case gives the file whose mode and group are set, the file the operation puts in place,
    // and how many Yes answers come before the final OK.
    const Case cases[] = {
        {"repair", "BRELMOND.DTB", "BRELMOND.DTB", "SPECIES", 2,
         [](auto &h) { app::MAINTAIN_DATABASE(h, app::RepairSightingDatabase); }},
        {"compaction", "BRELMOND.DTB", "BRELMOND.DTB", nullptr, 1,
         [](auto &h) { app::MAINTAIN_DATABASE(h, app::CompactSightingDatabase); }},
        {"reference book's repair", "BMREF.MDB", "BMREF.MDB", "SPECIES", 2,
         [](auto &h) { app::MAINTAIN_DATABASE(h, app::RepairReferenceBook); }},
        // The backup holds the database's records: its permissions, not the earlier backup's.
        {"backup over an earlier one", "BRELMOND.DTB", "BACKUP/BRELMOND.BUP", nullptr, 1,
         [](auto &h) { app::BACKUP_DATABASE(h); }},
        {"first backup", "BRELMOND.DTB", "BACKUP/BRELMOND.BUP", nullptr, 1,
         [this](auto &h) {
             QFile::remove(file("BACKUP/BRELMOND.BUP"));
             app::BACKUP_DATABASE(h);
         }},
    };
    // Any group other than the user's own: 65534, or 0 when 65534 is the user's group.
    const gid_t otherGroup = getgid() == 65534 ? 0 : 65534;
    for (const Case &c : cases) {
        // Two modes, so the result cannot match a fixed mode by chance.
        for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(mode));
            const QString path = file(c.database);
            if (c.damagedTable)
                damage_indexes_of(path, c.damagedTable);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
            // The group too, where this user may give it (always as root).
            const bool grouped = ::chown(QFile::encodeName(path).constData(), uid_t(-1), otherGroup) == 0;
            // An earlier backup open to more people than the database.
            ::chmod(QFile::encodeName(file("BACKUP/BRELMOND.BUP")).constData(), 0644);
            dlg_->forget();
            for (int q = 0; q < c.questions; ++q)
                dlg_->answer(ui::vbYes);
            dlg_->answer(ui::vbOK);
            c.run(host_);
            // Done: a new file is in place (a damaged one was rebuilt).
            EXPECT_EQ(dlg_->last().icon(), ui::vbInformation) << dlg_->last().describe();
            const QString result = file(c.result);
            EXPECT_EQ(integrity(result), QStringLiteral("ok"));
            // The result has the database's mode, not the umask default or the earlier backup's
            // 0644.
            EXPECT_EQ(mode_of(result), mode);
            if (grouped) {
                EXPECT_EQ(group_of(result), otherGroup);
            }
            // Compaction leaves a BAK; removing it makes every run start the same way.
            QFile::remove(file("BRELMOND.BAK"));
        }
    }
    ::umask(previousMask);
}

// A database its owner made read-only still compacts, repairs and backs up: the new file is
// written while it is its owner's alone, and becomes read-only as it takes its name; the
// read-only backup a backup made is replaced by the next. Run as a user whom modes bind.
TEST_F(MaintenanceTest, AReadOnlyDatabaseCompactsRepairsAndBacksUpForAUserWhoIsNotTheSuperuser)
{
    // Run as a user whom file modes bind; skipped, with the reason, where no such user can be had.
    const Unprivileged user;
    if (!user.ok())
        GTEST_SKIP() << user.why();
    struct Case
    {
        const char *name;
        // -1 also matches kBackup, which run_answered reads as the backup; the loop below runs it
        // twice.
        int operation; // -1: two backups
        const char *done;
    };
    const Case cases[] = {
        {"compaction", app::CompactSightingDatabase, "Database has been compacted."},
        {"repair", app::RepairSightingDatabase, "Database has been repaired."},
        {"backup, then another", -1, "The database has been successfully backed up!"},
    };
    // Every row of the database before any case, to show that none of the operations changed a
    // record.
    const QStringList rows = every_row(db());
    for (const Case &c : cases) {
        for (const mode_t mode : {mode_t(0444), mode_t(0400)}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(mode));
            QFile::remove(file("BRELMOND.BAK"));
            if (c.operation == app::RepairSightingDatabase)
                damage_indexes_of(db(), "SPECIES");
            // The folder goes to that user before the database is made read-only, so the user owns
            // the files.
            user.hand_over(folder_.path());
            ASSERT_EQ(::chmod(QFile::encodeName(db()).constData(), mode), 0);
            user.run([&] {
                // Two backups, so the second replaces the read-only backup the first made.
                for (int run = 0; run < (c.operation < 0 ? 2 : 1); ++run) {
                    run_answered(c.operation);
                    EXPECT_TRUE(dlg_->showed(QString::fromLatin1(c.done))) << dlg_->last().describe();
                }
                // The database keeps its read-only mode, as does the backup it made.
                EXPECT_EQ(mode_of(db()), mode);
                if (c.operation < 0) {
                    EXPECT_EQ(mode_of(file("BACKUP/BRELMOND.BUP")), mode);
                    EXPECT_EQ(every_row(file("BACKUP/BRELMOND.BUP")), every_row(db()));
                }
            });
            EXPECT_EQ(mode_of(db()), mode);
            EXPECT_EQ(integrity(db()), QStringLiteral("ok"));
            // Rows compared across all cases and modes: nothing was lost or altered.
            EXPECT_EQ(every_row(db()), rows);
            ::chmod(QFile::encodeName(db()).constData(), 0600);
        }
    }
}

// ---- Backup -------------------------------------------------------------------------------

// Killed in the middle of a save, the program leaves the file with pages of a change that
// never committed, and its journal: the backup is the database as the journal restores it.
TEST_F(MaintenanceTest, BackupAfterACrashHoldsTheDatabaseAsLastCommitted)
{
    // The tutorial database holds enough sightings (over 100) to give the journal pages to
    // restore.
    write_file(db(), contents(file("TUTORIAL.DTB")));
    const QString rowsQuery = QStringLiteral(
        "SELECT rowid, CENSUS_ID, SPECIES_ID, NUMBER, REMARKS FROM SIGHTING ORDER BY rowid");
    // Rows as committed, read before the crash is simulated.
    const QList<QStringList> committed = RawDatabase(db(), RawDatabase::ReadOnly).rows(rowsQuery);
    ASSERT_GT(committed.size(), 100);
    // leave_hot_journal answers an empty string when it left the file and its journal as a killed
    // save would, otherwise a description of what went wrong.
    const QString left = leave_hot_journal(db());
    ASSERT_TRUE(left.isEmpty()) << left.toStdString();

    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::BACKUP_DATABASE(host_);

    EXPECT_TRUE(dlg_->showed(QStringLiteral("The database has been successfully backed up!"),
                             QStringLiteral("BACKUP COMPLETED"), ui::vbInformation));
    const QString backup = file("BACKUP/BRELMOND.BUP");
    EXPECT_EQ(integrity(backup), QStringLiteral("ok"));
    // The backup holds the committed rows, so the journal was applied before the copy, not the
    // half-written pages.
    EXPECT_EQ(RawDatabase(backup, RawDatabase::ReadOnly).rows(rowsQuery), committed);
    // Only the backup itself is left: no journal and no hidden copy.
    EXPECT_EQ(QDir(file("BACKUP")).entryList(QDir::Files | QDir::Hidden), QStringList{"BRELMOND.BUP"});
}

TEST_F(MaintenanceTest, ACopyThatFailsItsCheckLeavesTheEarlierBackup)
{
    QDir(folder_.path()).mkdir(QStringLiteral("BACKUP"));
    write_file(file("BACKUP/BRELMOND.BUP"), "an earlier backup");
    // Damaged indexes make the fresh copy fail its integrity check, so it must not replace the
    // earlier backup.
    damage_indexes_of(db(), "SPECIES");
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    // The failure is reported and the program goes on.
    EXPECT_FALSE(ends_program([&] { app::BACKUP_DATABASE(host_); }));

    const ShownBox &box = dlg_->last();
    EXPECT_EQ(box.title, QStringLiteral("OPERATION NOT COMPLETED!"));
    EXPECT_EQ(box.icon(), ui::vbCritical);
    EXPECT_TRUE(box.text.contains(QStringLiteral("did not pass its check"))) << box.describe();
    EXPECT_TRUE(box.text.contains(QStringLiteral("The earlier backup was left as it was."))) << box.describe();
    EXPECT_FALSE(dlg_->showed(QStringLiteral("The database has been successfully backed up!")));
    EXPECT_EQ(contents(file("BACKUP/BRELMOND.BUP")), QByteArray("an earlier backup"));
    // The failed copy is removed, not left hidden beside the backup.
    EXPECT_EQ(QDir(file("BACKUP")).entryList(QDir::Files | QDir::Hidden), QStringList{"BRELMOND.BUP"});
    EXPECT_EQ(unlocks_, 1);
}

// Files at the database's name that are not the sighting database: each passes the engine's
// full check, so only their tables tell them apart.
struct NotTheDatabase
{
    const char *name;
    std::function<void(const QString &path, const QString &book)> make;
    // Each case's error is only the start of the engine's message; the message goes on past it.
    const char *error; // the start of the engine's text
};

// An empty file, a database with one unrelated table, and the reference book under the database's
// name.
const NotTheDatabase kNotTheDatabase[] = {
    {"an empty file", [](const QString &path, const QString &) { write_file(path, QByteArray()); },
     "Unrecognized database format"},
    {"another program's database",
     [](const QString &path, const QString &) {
         write_file(path, QByteArray());
         exec_raw(path, QStringLiteral("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('milk');"));
     },
     "Unrecognized database format"},
    {"a copy of the reference book",
     [](const QString &path, const QString &book) { write_file(path, contents(book)); },
     "The database engine cannot find the input table or query 'CONTINENT'"},
};

TEST_F(MaintenanceTest, ABackupOfAFileThatIsNotTheDatabaseLeavesTheEarlierBackupAsItWas)
{
    // A real backup first, so there is an earlier one to keep.
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::BACKUP_DATABASE(host_);
    const QString backup = file("BACKUP/BRELMOND.BUP");
    const QByteArray earlier = contents(backup);
    ASSERT_EQ(integrity(backup), QStringLiteral("ok"));
    // Starts at 1 because the first backup already unlocked once.
    int n = 1;
    for (const NotTheDatabase &c : kNotTheDatabase) {
        SCOPED_TRACE(c.name);
        // Puts the case's file at the database's name; the reference book is passed for the case
        // that copies it.
        c.make(db(), file("BMREF.MDB"));
        // The engine's own check passes, so only the check of the tables can refuse the file.
        ASSERT_EQ(integrity(db()), QStringLiteral("ok"));
        const QByteArray database = contents(db());
        dlg_->forget();
        dlg_->answer(ui::vbYes).answer(ui::vbOK);
        EXPECT_FALSE(ends_program([&] { app::BACKUP_DATABASE(host_); }));

        // Exactly the question and the failure: no success box and no second error.
        ASSERT_EQ(dlg_->shown().size(), 2u);
        const ShownBox &box = dlg_->last();
        EXPECT_EQ(box.title, QStringLiteral("OPERATION NOT COMPLETED!"));
        EXPECT_EQ(box.icon(), ui::vbCritical);
        // The message reads: the refusal, a blank line written with CR LF, the engine's text, and
        // at the end the note that the earlier backup is kept.
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The backup was not made: the file is not the "
                                                       "sighting database.\r\n\r\n")
                                        + QString::fromLatin1(c.error)))
            << box.describe();
        EXPECT_TRUE(box.text.endsWith(QStringLiteral("The earlier backup was left as it was.")))
            << box.describe();
        EXPECT_EQ(contents(backup), earlier);
        EXPECT_EQ(contents(db()), database);
        EXPECT_EQ(QDir(file("BACKUP")).entryList(QDir::Files | QDir::Hidden), QStringList{"BRELMOND.BUP"});
        // Each refusal still unlocks the menu.
        EXPECT_EQ(unlocks_, ++n);
    }
}

TEST_F(MaintenanceTest, ACompactionOfAFileThatIsNotTheDatabaseIsRefusedAndTheBakStays)
{
    // A real compaction first, so there is a BAK to keep.
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);
    ASSERT_TRUE(dlg_->showed(QStringLiteral("Database has been compacted.")));
    const QByteArray bak = contents(file("BRELMOND.BAK"));
    for (const NotTheDatabase &c : kNotTheDatabase) {
        SCOPED_TRACE(c.name);
        c.make(db(), file("BMREF.MDB"));
        const QByteArray database = contents(db());
        dlg_->forget();
        dlg_->answer(ui::vbYes).answer(ui::vbOK);
        app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);

        const ShownBox &box = dlg_->last();
        EXPECT_EQ(box.title, QStringLiteral("OPERATION NOT COMPLETED!"));
        EXPECT_EQ(box.icon(), ui::vbCritical);
        // The compaction's message is its fixed lead followed by the engine's text.
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error during compaction: ") + QString::fromLatin1(c.error)))
            << box.describe();
        EXPECT_FALSE(dlg_->showed(QStringLiteral("Database has been compacted.")));
        // The BAK of the real compaction survives each refused attempt.
        EXPECT_EQ(contents(file("BRELMOND.BAK")), bak);
        EXPECT_EQ(contents(db()), database);
        EXPECT_FALSE(QFile::exists(file("BRELMONDNEW.DTB")));
        EXPECT_EQ(dlg_->beeps(), 0);
    }
}

// A backup killed part way (here at its rename, in a child process) leaves its hidden copy;
// one killed while the engine wrote leaves its journal too. The next backup clears them, but
// not the copy another backup is writing at that moment.
TEST_F(MaintenanceTest, ABackupAfterAnInterruptedOneLeavesNoHiddenFile)
{
    QDir(folder_.path()).mkdir(QStringLiteral("BACKUP"));
    // The child is killed just before the backup renames its copy, leaving a hidden file in
    // BACKUP.
    ASSERT_TRUE(killed_at_rename([this] { run_answered(kBackup); }));
    const QStringList killed = QDir(file("BACKUP")).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(killed.size(), 1);
    // The hidden copy's name begins with the backup's name after a dot.
    ASSERT_TRUE(killed.front().startsWith(QStringLiteral(".BRELMOND.BUP."))) << killed.front().toStdString();
    // A second hidden copy with its journal, as a backup killed while the engine was writing would
    // leave.
    write_file(file("BACKUP/.BRELMOND.BUP.Wr1tng"), contents(db()).left(8192));
    write_file(file("BACKUP/.BRELMOND.BUP.Wr1tng-journal"), "pages of the engine's copy");

    // An unfinished whole-file write of the backup, still open: its temporary copy belongs to a
    // backup in progress and must survive.
    sys::WholeFile going(file("BACKUP/BRELMOND.BUP"));
    going.open();
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::BACKUP_DATABASE(host_);

    EXPECT_TRUE(dlg_->showed(QStringLiteral("The database has been successfully backed up!")));
    EXPECT_EQ(integrity(file("BACKUP/BRELMOND.BUP")), QStringLiteral("ok"));
    // Sorted by name: the open copy's temporary file and the new backup, and nothing else.
    EXPECT_EQ(QDir(file("BACKUP")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({QFileInfo(going.tempPath()).fileName(), QStringLiteral("BRELMOND.BUP")}));
    // discard removes the open copy's temporary file, leaving the backup alone.
    going.discard();
    EXPECT_EQ(QDir(file("BACKUP")).entryList(QDir::Files | QDir::Hidden), QStringList{"BRELMOND.BUP"});
}

// A compaction killed between its two file steps leaves BRELMOND.BAK a second name of the
// database (and its compacted file). The next compaction, or the next start, gives the BAK a
// file of its own: the database as it stood, which no later edit changes.
TEST_F(MaintenanceTest, ABakLeftAsASecondNameOfTheDatabaseGetsAFileOfItsOwn)
{
    struct Case
    {
        const char *name;
        std::function<void()> run;
    };
    // The next compaction still meets the compacted file left behind and refuses, yet separates
    // the BAK first. The next start separates it with SEPARATE_COMPACTION_BACKUP.
    const Case cases[] = {
        {"the next compaction",
         [this] {
             dlg_->answer(ui::vbYes).answer(ui::vbOK);
             app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);
             // Still refused for the compacted file left behind, which the user is told of.
             EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD5"));
         }},
        {"the next start", [] { app::SEPARATE_COMPACTION_BACKUP(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file("BRELMOND.BAK"));
        QFile::remove(file("BRELMONDNEW.DTB"));
        dlg_->forget();
        // KeepAs gives the database the second name BRELMOND.BAK, which together with the
        // compacted file below is what a kill between the two steps leaves.
        sys::KeepAs(db(), file("BRELMOND.BAK"));
        write_file(file("BRELMONDNEW.DTB"), contents(db()));
        const QByteArray before = contents(db());
        c.run();
        // The BAK is now a file of its own with the database's contents.
        EXPECT_FALSE(sys::SameFile(db(), file("BRELMOND.BAK")));
        EXPECT_EQ(contents(file("BRELMOND.BAK")), before);
        // An edit of the database after the separation leaves the BAK unchanged, which a second
        // name of the same file would not.
        exec_raw(db(), "UPDATE SPECIES SET LIFER = 'Y' WHERE SPECIES_ID = 1;");
        EXPECT_EQ(contents(file("BRELMOND.BAK")), before);
    }
    // While another copy has the database open (it may be that compaction, between its
    // steps) the start leaves the BAK to it.
    QFile::remove(file("BRELMOND.BAK"));
    sys::KeepAs(db(), file("BRELMOND.BAK"));
    {
        // While another process has the database open, the start does not touch the BAK, which
        // stays a second name.
        HeldElsewhere other(db());
        ASSERT_TRUE(other.holding()) << other.answer().toStdString();
        app::SEPARATE_COMPACTION_BACKUP();
        EXPECT_TRUE(sys::SameFile(db(), file("BRELMOND.BAK")));
    }
}

// A start killed while it gave BRELMOND.BAK a file of its own (here at the copy's rename, in
// a child process) leaves the unfinished copy, as large as the database. The next start or
// the next compaction removes it, but not the copy another copy of the program is writing.
TEST_F(MaintenanceTest, ACopyLeftByAStartKilledWhileItSeparatedTheBakIsGoneAtTheNextStart)
{
    struct Case
    {
        const char *name;
        std::function<void()> run;
        const char *done; // the box it ends with, if any
    };
    const Case cases[] = {
        {"the next start", [] { app::SEPARATE_COMPACTION_BACKUP(); }, nullptr},
        {"the next compaction",
         [this] {
             dlg_->answer(ui::vbYes).answer(ui::vbOK);
             app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);
         },
         "Database has been compacted."},
    };
    // The hidden copies that separating the BAK makes in the program folder.
    const auto hidden = [this] {
        return QDir(folder_.path()).entryList({QStringLiteral(".BRELMOND.BAK.*")}, QDir::Files | QDir::Hidden);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file("BRELMOND.BAK"));
        sys::KeepAs(db(), file("BRELMOND.BAK"));
        // The child is killed just before the separating copy is renamed to BRELMOND.BAK.
        ASSERT_TRUE(killed_at_rename([] { app::SEPARATE_COMPACTION_BACKUP(); }));
        const QStringList killed = hidden();
        ASSERT_EQ(killed.size(), 1);
        // The leftover is as large as the database: a full copy that never took its name.
        EXPECT_EQ(QFileInfo(folder_.file(killed.front())).size(), QFileInfo(db()).size());
        // The rename never ran, so the BAK is still a second name of the database.
        ASSERT_TRUE(sys::SameFile(db(), file("BRELMOND.BAK")));

        // A copy still being written by another process; its temporary file must outlive the
        // cleanup.
        sys::WholeFile going(file("BRELMOND.BAK"));
        going.open();
        const QByteArray before = contents(db());
        dlg_->forget();
        c.run();
        if (c.done) {
            EXPECT_TRUE(dlg_->showed(QString::fromLatin1(c.done))) << dlg_->last().describe();
        }
        // Only the copy in progress remains of the hidden files; the killed run's copy is gone.
        EXPECT_EQ(hidden(), QStringList{QFileInfo(going.tempPath()).fileName()});
        EXPECT_FALSE(sys::SameFile(db(), file("BRELMOND.BAK")));
        EXPECT_EQ(contents(file("BRELMOND.BAK")), before);
        // Once discarded, no hidden copy is left.
        going.discard();
        EXPECT_TRUE(hidden().isEmpty());
    }
}

// ---- A database reached through a symbolic link -------------------------------------------

// The database's name as a link to the user's file in a folder elsewhere.
struct DatabaseLink
{
    const char *name;
    // Where the link leads: a name in the folder elsewhere, not necessarily the database's own.
    const char *file; // the file's name in that folder
    void (*make)(const QString &file, const QString &link);
};

// Three links: an absolute link to a file of another name, a link holding a relative path, and a
// link to a second link.
const DatabaseLink kLinks[] = {
    {"a link to a file of another name", "birds.db",
     [](const QString &file, const QString &link) { EXPECT_TRUE(QFile::link(file, link)); }},
    {"a relative link", "BRELMOND.DTB",
     [](const QString &file, const QString &link) {
         // The relative path is computed from the link's folder, so the link's text holds no
         // absolute path.
         const QByteArray relative = QFile::encodeName(QFileInfo(link).dir().relativeFilePath(file));
         EXPECT_EQ(::symlink(relative.constData(), QFile::encodeName(link).constData()), 0);
     }},
    {"a link to a link", "BRELMOND.DTB",
     [](const QString &file, const QString &link) {
         // The chain database -> ".current" -> the file; only the final file is the database.
         EXPECT_TRUE(QFile::link(file, file + QStringLiteral(".current")));
         EXPECT_TRUE(QFile::link(file + QStringLiteral(".current"), link));
     }},
};

// Puts the database at the end of a symbolic link and checks that each operation works on the file
// the link leads to and leaves the link itself alone.
class LinkedDatabaseTest : public MaintenanceTest
{
protected:
    // A fresh copy of the shipped database in the folder elsewhere, and the link to it at the
    // database's name; the folder held nothing else.
    QString link_database(const DatabaseLink &link)
    {
        // The folder elsewhere is emptied and made again, so it holds only this case's files.
        QDir(elsewhere_.path()).removeRecursively();
        QDir().mkpath(elsewhere_.path());
        // The database's own file is removed so the link can take its name.
        QFile::remove(db());
        const QString target = QDir(elsewhere_.path()).filePath(QString::fromLatin1(link.file));
        EXPECT_TRUE(QFile::copy(TestProgramFolder::shipped(QStringLiteral("BRELMOND.DTB")), target));
        link.make(target, db());
        // The link's text and the program folder's listing are kept for expect_link_kept.
        linkText_ = link_text();
        programFolder_ = program_folder_files();
        return target;
    }

    // The path of a named file in the same folder as the linked file.
    QString beside(const QString &target, const char *name) const
    {
        return QFileInfo(target).dir().filePath(QString::fromLatin1(name));
    }

    // The link as it was made: still a link, with the same text, to the same file.
    void expect_link_kept(const QString &target)
    {
        EXPECT_TRUE(QFileInfo(db()).isSymLink());
        EXPECT_EQ(link_text(), linkText_);
        // Both paths resolve to the same file, through any chain of links.
        EXPECT_EQ(QFileInfo(db()).canonicalFilePath(), QFileInfo(target).canonicalFilePath());
        // The program folder keeps the same names: nothing was made or left beside the link.
        EXPECT_EQ(program_folder_files(), programFolder_);
    }

    // Every name in the folder elsewhere, hidden ones too.
    QStringList elsewhere_files() const
    {
        return QDir(elsewhere_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    QTemporaryDir elsewhere_;

private:
    QByteArray link_text() const
    {
        // readlink writes no terminating NUL, so the length it answers builds the array. One byte
        // is held back for the zeroed end, and -1 (not a link) answers an empty array.
        char text[4096] = {};
        const ssize_t n = ::readlink(QFile::encodeName(db()).constData(), text, sizeof text - 1);
        return n < 0 ? QByteArray() : QByteArray(text, int(n));
    }
    QStringList program_folder_files() const
    {
        // Links and folders count too, dot entries excepted.
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QByteArray linkText_;
    QStringList programFolder_;
};

QString freelist_count(const QString &path)
{
    return RawDatabase(path, RawDatabase::ReadOnly).rows(QStringLiteral("PRAGMA freelist_count")).value(0).value(0);
}

// Each operation through each kind of link: the file the link leads to is compacted, repaired
// or copied, whatever the operation makes is beside it (or in the program folder's BACKUP),
// and the link is left as it was.
TEST_F(LinkedDatabaseTest, CompactRepairAndBackupThroughALinkWorkOnTheFileItLeadsTo)
{
    struct Operation
    {
        const char *name;
        int operation;
        const char *done;
        // Runs on the file behind the link before its rows and bytes are recorded.
        std::function<void(const QString &target)> prepare;
        std::function<void(const QString &target, const QByteArray &before)> check;
    };
    const Operation operations[] = {
        {"compaction", app::CompactSightingDatabase, "Database has been compacted.",
         [this](const QString &target) {
             // Pages freed by a dropped table: what a compaction gives back.
             exec_raw(target, QStringLiteral("CREATE TABLE SCRATCH (X BLOB); "
                                             "INSERT INTO SCRATCH SELECT randomblob(2000) FROM SPECIES; "
                                             "DROP TABLE SCRATCH;"));
             ASSERT_NE(freelist_count(target), QStringLiteral("0"));
             // The backup of a compaction before, beside the file: replaced.
             write_file(beside(target, "BRELMOND.BAK"), "an earlier compaction's");
         },
         [this](const QString &target, const QByteArray &before) {
             // No free pages and a smaller file: the compaction worked on the linked file itself.
             EXPECT_EQ(freelist_count(target), QStringLiteral("0"));
             EXPECT_LT(QFileInfo(target).size(), before.size());
             // The BAK beside the linked file holds the file as it was and is a file of its own.
             EXPECT_EQ(contents(beside(target, "BRELMOND.BAK")), before);
             EXPECT_FALSE(sys::SameFile(target, beside(target, "BRELMOND.BAK")));
         }},
        {"repair", app::RepairSightingDatabase, "Database has been repaired.",
         [](const QString &target) {
             // Damaged so the repair has something to rebuild; the integrity check confirms the
             // damage took.
             damage_indexes_of(target, QStringLiteral("SPECIES"));
             ASSERT_NE(integrity(target), QStringLiteral("ok"));
         },
         [](const QString &, const QByteArray &) {}},
        {"backup", kBackup, "The database has been successfully backed up!",
         [](const QString &target) {
             // An edit after linking, so the backup must copy the file as it is now.
             exec_raw(target, QStringLiteral("UPDATE SPECIES SET LIFER = 'Y' WHERE SPECIES_ID = 1;"));
         },
         [this](const QString &target, const QByteArray &before) {
             EXPECT_EQ(contents(target), before);
             // The backup lives in the program folder's BACKUP, not beside the linked file.
             EXPECT_EQ(every_row(file("BACKUP/BRELMOND.BUP")), every_row(target));
             // The backup is in the program folder, as ever: its folder is new each time here.
             QDir(file("BACKUP")).removeRecursively();
         }},
    };
    for (const Operation &op : operations) {
        for (const DatabaseLink &link : kLinks) {
            SCOPED_TRACE(std::string(op.name) + " through " + link.name);
            const QString target = link_database(link);
            op.prepare(target);
            // The rows, bytes and names beside the file are recorded after prepare, so the
            // compaction's BAK written there is already among the names.
            const QStringList rows = every_row(target);
            const QByteArray before = contents(target);
            const QStringList files = elsewhere_files();

            run_answered(op.operation);

            EXPECT_TRUE(dlg_->showed(QString::fromLatin1(op.done))) << dlg_->last().describe();
            EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
            op.check(target, before);
            expect_link_kept(target);
            EXPECT_EQ(integrity(target), QStringLiteral("ok"));
            EXPECT_EQ(every_row(target), rows);
            // No file has appeared or gone beside the linked file, hidden ones included.
            EXPECT_EQ(elsewhere_files(), files);
        }
    }
}

// A compacted file left beside the linked file blocks the next compaction, and is named.
TEST_F(LinkedDatabaseTest, ACompactedFileLeftBesideTheLinkedFileBlocksTheNextCompaction)
{
    // The link to "birds.db": the blocking file sits beside it, not in the program folder.
    const QString target = link_database(kLinks[0]);
    write_file(beside(target, "BRELMONDNEW.DTB"), "left by a run that failed");
    const QByteArray before = contents(target);
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::MAINTAIN_DATABASE(host_, app::CompactSightingDatabase);
    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD5"));
    // The message names the blocking file beside the linked file.
    EXPECT_TRUE(dlg_->last().text.contains(beside(target, "BRELMONDNEW.DTB"))) << dlg_->last().describe();
    EXPECT_EQ(contents(target), before);
    EXPECT_EQ(contents(beside(target, "BRELMONDNEW.DTB")), QByteArray("left by a run that failed"));
    expect_link_kept(target);
}

// A compaction through a link stopped between its two file steps leaves BRELMOND.BAK beside
// the linked file a second name of it: the next start gives it a file of its own there.
TEST_F(LinkedDatabaseTest, TheNextStartSeparatesABakBesideTheLinkedFile)
{
    for (const DatabaseLink &link : kLinks) {
        SCOPED_TRACE(link.name);
        const QString target = link_database(link);
        // The BAK is made a second name of the linked file in its own folder, as an interrupted
        // compaction there would leave it.
        sys::KeepAs(target, beside(target, "BRELMOND.BAK"));
        const QByteArray before = contents(target);

        // The start separates it there, not in the program folder.
        app::SEPARATE_COMPACTION_BACKUP();

        EXPECT_FALSE(sys::SameFile(target, beside(target, "BRELMOND.BAK")));
        EXPECT_EQ(contents(beside(target, "BRELMOND.BAK")), before);
        expect_link_kept(target);
    }
}

// ---- Groups -------------------------------------------------------------------------------

// A database of a group the user is not in, open to that group: the file each operation puts
// in place of it (or of its backup) cannot have that group, and is not opened to the user's
// own group instead.
TEST_F(MaintenanceTest, AGroupTheUserIsNotInIsNotReplacedByTheUsersOwnGroup)
{
    const Unprivileged user;
    // Skipped where no group can be found that the user is not in.
    if (const std::string why = user.why_no_foreign_group(); !why.empty())
        GTEST_SKIP() << why;
    const gid_t foreign = user.foreign_group();
    QDir(folder_.path()).mkdir(QStringLiteral("BACKUP"));
    struct Case
    {
        const char *name;
        const char *model;  // the file of the foreign group
        const char *result; // the file put in place
        std::function<void()> prepare;
        std::function<void()> run; // as the user
    };
    // Every operation that puts a new file in place: compaction, both repairs, both backups, the
    // reference book's update and the start-up separation.
    const Case cases[] = {
        {"compaction", "BRELMOND.DTB", "BRELMOND.DTB", [] {},
         [this] { run_answered(app::CompactSightingDatabase); }},
        {"repair", "BRELMOND.DTB", "BRELMOND.DTB",
         [this] { damage_indexes_of(db(), QStringLiteral("SPECIES")); },
         [this] { run_answered(app::RepairSightingDatabase); }},
        {"reference book's repair", "BMREF.MDB", "BMREF.MDB",
         [this] { damage_indexes_of(file("BMREF.MDB"), QStringLiteral("SPECIES")); },
         [this] { run_answered(app::RepairReferenceBook); }},
        {"first backup", "BRELMOND.DTB", "BACKUP/BRELMOND.BUP",
         [this] { QFile::remove(file("BACKUP/BRELMOND.BUP")); }, [this] { run_answered(kBackup); }},
        {"backup over an earlier one", "BRELMOND.DTB", "BACKUP/BRELMOND.BUP",
         [this] { write_file(file("BACKUP/BRELMOND.BUP"), "an earlier backup"); },
         [this] { run_answered(kBackup); }},
        {"reference book's update", "BMREF.MDB", "BMREF.MDB",
         [this] { QFile::copy(file("BMREF.MDB"), file("BM3X.MDB")); },
         [this] {
             // The update swaps a copy of the reference book into its place and must answer
             // Swapped.
             EXPECT_EQ(app::swap_in_update(file("BMREF.MDB"), file("BM3X.MDB")), app::SwapOutcome::Swapped);
         }},
        {"start-up separation", "BRELMOND.DTB", "BRELMOND.BAK",
         [this] {
             QFile::remove(file("BRELMOND.BAK"));
             sys::KeepAs(db(), file("BRELMOND.BAK"));
         },
         [] { app::SEPARATE_COMPACTION_BACKUP(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Prepared as the runner, before the folder is handed over.
        c.prepare();
        user.hand_over(folder_.path());
        const QByteArray model = QFile::encodeName(file(c.model));
        // The model file is given the foreign group and opened to it (0640).
        ASSERT_EQ(::chown(model.constData(), uid_t(-1), foreign), 0);
        ASSERT_EQ(::chmod(model.constData(), 0640), 0);
        user.run([&] {
            c.run();
            // Where the run ended with a box after its questions, that box must be the success;
            // the update and the separation show none.
            if (dlg_->shown().size() > 1) {
                EXPECT_EQ(dlg_->last().icon(), ui::vbInformation) << dlg_->last().describe();
            }
            const QString result = file(c.result);
            // The new file has the user's own group and is closed to every group (0600), not
            // opened to the user's group in place of the foreign one.
            EXPECT_EQ(group_of(result), ::getgid());
            EXPECT_EQ(mode_of(result), 0600u);
        });
        // Checked as the runner after the user's run: the file put in place is a sound database.
        EXPECT_EQ(integrity(file(c.result)), QStringLiteral("ok"));
        // A BAK left by one case would change the next.
        QFile::remove(file("BRELMOND.BAK"));
    }
}

TEST_F(MaintenanceTest, FirstBackupMakesItsFolderAndCopiesOnce)
{
    ASSERT_FALSE(QDir(file("BACKUP")).exists());
    // The question is checked in full; the final box is only answered OK.
    dlg_->expect(QStringLiteral("Do you wish to back up your database now?"),
                 QStringLiteral("BACKUP DATABASE?"), ui::vbYes)
        .answer(ui::vbOK);
    app::BACKUP_DATABASE(host_);

    // Exactly two boxes: the question and the success; the copy is made once.
    EXPECT_TRUE(dlg_->showed_exactly({QStringLiteral("Do you wish to back up your database now?"),
                                      QStringLiteral("The database has been successfully backed up!")}));
    EXPECT_EQ(dlg_->last().title, QStringLiteral("BACKUP COMPLETED"));
    EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
    // The first backup creates BACKUP and holds every row of the database.
    EXPECT_EQ(every_row(file("BACKUP/BRELMOND.BUP")), every_row(db()));
    EXPECT_EQ(locks_, 1);
    EXPECT_EQ(unlocks_, 1);

    // The next backup replaces the first.
    write_file(file("BACKUP/BRELMOND.BUP"), "stale");
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::BACKUP_DATABASE(host_);
    EXPECT_EQ(every_row(file("BACKUP/BRELMOND.BUP")), every_row(db()));
}

TEST_F(MaintenanceTest, BackupFailuresByNumber)
{
    // A BUP the program has open: "already open", and the program goes on.
    QDir(folder_.path()).mkdir(QStringLiteral("BACKUP"));
    const int n = sys::FreeFile();
    // The program's own numbered-file output holds the backup open while the backup runs.
    sys::OpenForOutput(n, file("BACKUP/BRELMOND.BUP"));
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    app::BACKUP_DATABASE(host_);
    sys::Close(n);
    EXPECT_TRUE(dlg_->showed(QStringLiteral("ERROR: File is already open."),
                             QStringLiteral("FILE OPEN ERROR"), ui::vbCritical));
    // Reported as "already open", and the menu is unlocked again.
    EXPECT_EQ(unlocks_, 1);

    // A file named BACKUP in the way: the folder cannot be made; told once, program goes on.
    QDir(file("BACKUP")).removeRecursively();
    // A file named BACKUP where the folder should be, so the folder cannot be made.
    write_file(file("BACKUP"), "not a folder");
    dlg_->forget();
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    EXPECT_FALSE(ends_program([&] { app::BACKUP_DATABASE(host_); }));
    EXPECT_EQ(dlg_->shown().size(), 2u);
    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD7"));
    // The message carries the error number 75 and its text; the program goes on.
    EXPECT_EQ(dlg_->last().text, QStringLiteral("ERROR:  75 Path/File access error"));
    EXPECT_EQ(unlocks_, 2);

    // Any other error ends the program after its message.
    QFile::remove(file("BACKUP"));
    // A database that does not exist: this error is not one of those handled above.
    BRELMOND::DB_PATH = file("MISSING.DTB");
    dlg_->forget();
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    EXPECT_TRUE(ends_program([&] { app::BACKUP_DATABASE(host_); }));
    // This error's message box offers only OK, and the program ends after it.
    EXPECT_TRUE(dlg_->showed(QStringLiteral("ERROR:  53 File not found"), QStringLiteral("ZUD7"),
                             ui::vbOKOnly));
}

// ---- Re-sequencing ------------------------------------------------------------------------

class ResequenceTest : public MaintenanceTest
{
protected:
    // Leaves three species whose CLO order, 1.5 (id 2), 2 (id 3), 2.25 (id 1), differs from their
    // id order. The dependent tables are emptied first so only SPECIES rows are renumbered.
    ResequenceTest()
    {
        // Three species whose CLO order (2, 3, 1) differs from their id order.
        exec_raw(db(), "DELETE FROM SPECIES_LIST; DELETE FROM SIGHTING; "
                       "DELETE FROM DOCUMENTATION; DELETE FROM SPECIES WHERE SPECIES_ID > 3; "
                       "UPDATE SPECIES SET CLO = 2.25 WHERE SPECIES_ID = 1; "
                       "UPDATE SPECIES SET CLO = 1.5 WHERE SPECIES_ID = 2; "
                       "UPDATE SPECIES SET CLO = 2 WHERE SPECIES_ID = 3;");
    }

    void answer_run()
    {
        // Expects the opening question word for word and answers Yes.
        dlg_->expect(QStringLiteral("This function removes fractional numbers from the CLO field "
                                    "of the SPECIES table, and renumbers all values as "
                                    "sequential whole numbers.  You should backup your database "
                                    "before performing this function.  Are you sure you want "
                                    "to continue.?"),
                     QStringLiteral("RESEQUENCE THE SPECIES TABLE?"), ui::vbYes);
    }
};

TEST_F(ResequenceTest, FractionsBecomeWholeNumbersInTheSameOrder)
{
    answer_run();
    // One box per pass, each with the count of rows processed.
    dlg_->expect(QStringLiteral("3 records processed, first round."),
                 QStringLiteral("STEP 1 COMPLETED!"), ui::vbOK)
        .expect(QStringLiteral("3 records processed, second round."),
                QStringLiteral("RE-SEQUENCE FUNCTION COMPLETED!"), ui::vbOK);
    app::RESEQUENCE_SPECIES(host_);

    // Ranking by CLO, 1.5, 2 and 2.25 become 1, 2 and 3, so ids 2, 3 and 1 get 1, 2 and 3 and the
    // order is kept.
    const std::map<qint64, double> expected{{2, 1.0}, {3, 2.0}, {1, 3.0}};
    EXPECT_EQ(clo_by_species(), expected);
    // Box 1 is the first pass's with the information icon; the last, the second pass's, has the
    // exclamation icon.
    EXPECT_EQ(dlg_->shown()[1].icon(), ui::vbInformation);
    EXPECT_EQ(dlg_->last().icon(), ui::vbExclamation);
    // Nothing is left open and no transaction is pending once the run ends.
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), 0);
    EXPECT_FALSE(dao::Workspace::Default().InTransaction());
    EXPECT_EQ(locks_, 1);
    EXPECT_EQ(unlocks_, 1);
}

TEST_F(ResequenceTest, EmptySpeciesTableDoesNothing)
{
    exec_raw(db(), "DELETE FROM SPECIES;");
    answer_run();
    // Both passes run and report zero rows, and the program goes on.
    dlg_->expect(QStringLiteral("0 records processed, first round."), ui::vbOK)
        .expect(QStringLiteral("0 records processed, second round."), ui::vbOK);
    EXPECT_FALSE(ends_program([&] { app::RESEQUENCE_SPECIES(host_); }));
    EXPECT_TRUE(clo_by_species().empty());
    EXPECT_EQ(unlocks_, 1);
}

TEST_F(ResequenceTest, FailurePartWayLeavesEveryNumberAsItWas)
{
    // The third row of the first pass is refused, after two rows were renumbered.
    exec_raw(db(), "CREATE TRIGGER refuse_third BEFORE UPDATE OF CLO ON SPECIES "
                   "WHEN NEW.CLO = 900002 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const auto before = clo_by_species();
    answer_run();
    dlg_->answer(ui::vbOK);
    // A failure in a pass ends the program after its message.
    EXPECT_TRUE(ends_program([&] { app::RESEQUENCE_SPECIES(host_); }));
    EXPECT_EQ(dlg_->last().title, QStringLiteral("RE-SEQUENCE FUNCTION FAILED"));
    EXPECT_TRUE(dlg_->last().text.startsWith(QStringLiteral("ERROR: "))) << dlg_->last().describe();
    EXPECT_EQ(dlg_->last().buttons(), ui::vbOKOnly);
    EXPECT_FALSE(dlg_->showed(QStringLiteral("3 records processed, first round.")));
    // The two rows already renumbered are rolled back with the third; every CLO is as before.
    EXPECT_EQ(clo_by_species(), before);
}

TEST_F(ResequenceTest, ACommitThatFailsIsTheFailureAndNoStepIsReportedDone)
{
    // Another reader holds the file, so the renumbered rows cannot be written at the end.
    RawDatabase reader(db());
    reader.hold_read_lock();
    const auto before = clo_by_species();

    answer_run();
    dlg_->answer(ui::vbOK);
    const bool ended = ends_program([&] { app::RESEQUENCE_SPECIES(host_); });
    // Released before the CLO values are read back, so that read is not blocked.
    reader.release_read_lock();

    EXPECT_TRUE(ended);
    EXPECT_EQ(dlg_->last().title, QStringLiteral("RE-SEQUENCE FUNCTION FAILED"));
    // No step is reported done, since the commit that would make it done failed.
    for (const ShownBox &box : dlg_->shown())
        EXPECT_NE(box.title, QStringLiteral("STEP 1 COMPLETED!"));
    EXPECT_EQ(clo_by_species(), before);
}

TEST(ResequenceKey, OnlyCtrlShiftY)
{
    struct Case
    {
        int key;
        int shift;
        bool starts;
    };
    // 89 is the code of 'Y' and 88 of 'X'. Only Ctrl and Shift together with Y start
    // re-sequencing; adding Alt, dropping either modifier or another key does not.
    const Case cases[] = {
        {89, ui::vbCtrlMask | ui::vbShiftMask, true},
        {89, ui::vbCtrlMask | ui::vbShiftMask | ui::vbAltMask, false},
        {89, ui::vbShiftMask, false},
        {89, ui::vbCtrlMask, false},
        {88, ui::vbCtrlMask | ui::vbShiftMask, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(app::is_resequence_key(c.key, c.shift), c.starts) << c.key << " " << c.shift;
}

// ---- The file steps themselves ------------------------------------------------------------

TEST(FileSwap, KeepAsAndReplaceFile)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b")),
                  c = dir.filePath(QStringLiteral("c"));
    // KeepAs gives the file a second name; both names then read "old".
    write_file(a, "old");
    sys::KeepAs(a, b);
    EXPECT_EQ(contents(a), QByteArray("old"));
    EXPECT_EQ(contents(b), QByteArray("old"));

    // KeepAs refuses a name that already exists, a file that does not exist, and a folder that
    // does not exist, each with its own error.
    EXPECT_EQ(error_of([&] { sys::KeepAs(a, b); }), sys::ErrFileAlreadyExists);
    EXPECT_EQ(error_of([&] { sys::KeepAs(c, dir.filePath(QStringLiteral("d"))); }), sys::ErrFileNotFound);
    EXPECT_EQ(error_of([&] { sys::KeepAs(a, dir.filePath(QStringLiteral("no/d"))); }), sys::ErrPathNotFound);

    write_file(c, "new");
    // ReplaceFile moves c onto a's name; afterwards c is gone.
    sys::ReplaceFile(c, a);
    EXPECT_EQ(contents(a), QByteArray("new"));
    EXPECT_EQ(contents(b), QByteArray("old")); // the kept name still holds the old file
    EXPECT_FALSE(QFile::exists(c));
    // Run again, the moved-away c is missing, so the step fails with file-not-found.
    EXPECT_EQ(error_of([&] { sys::ReplaceFile(c, a); }), sys::ErrFileNotFound);
}

// Where the second name cannot be made (here: another device) the file is kept by a copy,
// with the file's permissions, which takes the name only once whole.
TEST(FileSwap, KeepAsOnAnotherDeviceCopies)
{
    QTemporaryDir dir;
    // A folder under /dev/shm, usually on another device than the temporary folder; the case is
    // skipped where it is not.
    QTemporaryDir other(QStringLiteral("/dev/shm/keep-as-XXXXXX"));
    struct stat here = {}, there = {};
    if (!other.isValid() || ::stat(QFile::encodeName(dir.path()).constData(), &here) != 0
        || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no folder on another device";
    const QString a = dir.filePath(QStringLiteral("a")), b = other.filePath(QStringLiteral("b"));
    write_file(a, "old");
    ::chmod(QFile::encodeName(a).constData(), 0640);
    sys::KeepAs(a, b);
    EXPECT_EQ(contents(b), QByteArray("old"));
    // A copy, not a second name of the same file.
    EXPECT_FALSE(sys::SameFile(a, b));
    EXPECT_EQ(mode_of(b), 0640u);
    // The copy took its name once whole: no temporary file is left beside it.
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"b"});
    // The copy path refuses an existing name as the linking path does.
    EXPECT_EQ(error_of([&] { sys::KeepAs(a, b); }), sys::ErrFileAlreadyExists);
}

} // namespace
