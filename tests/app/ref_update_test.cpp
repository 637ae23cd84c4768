// The reference-book update at start: pointers carried into the update file, the file swap.
#include "app_fixture.h"

#include "app/frmtorphoto.h"
#include "app/ref_update.h"
#include "db/dao.h"
#include "held_elsewhere.h"

#include <QFile>
#include <functional>
#include <utility>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Title of the first box of an update; the tests match it exactly and it also appears as a literal
// in the concurrent-copies cases below.
const QString kUpdateTitle = QStringLiteral("DATABASE UPDATE REQUIRED");

// Reads a whole file as bytes. A file that cannot be opened gives an empty array, so the tests
// compare the bytes before and after an update.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holds the installed book as BMREF.MDB and the pending update as BM3X.MDB, both in folder_. Most
// tests create the update by copying or renaming the installed file.
class RefUpdateTest : public AppTest
{
protected:
    QString installed() const { return folder_.file(QStringLiteral("BMREF.MDB")); }
    QString update() const { return folder_.file(QStringLiteral("BM3X.MDB")); }

    // Each call builds a new window and runs the update at once, so a second call in one test acts
    // as a fresh start of the program.
    void run_update()
    {
        app::FRMTORPHOTO window;
        window.UPDATE_REF_DATABASE();
    }

    // KEY_ID -> SPECIES_ID of a reference book, Null pointers as -1.
    std::map<qint64, qint64> pointers(const QString &file)
    {
        std::map<qint64, qint64> result;
        auto db = open_db(file);
        // A snapshot is read to Eof. A repeated KEY_ID would overwrite the earlier entry in the
        // map.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT KEY_ID, SPECIES_ID FROM SPECIES"),
                                    dao::RecordsetType::Snapshot);
        while (!rs->Eof()) {
            const QVariant p = rs->Field(1);
            result[rs->Field(0).toLongLong()] = p.isNull() ? -1 : p.toLongLong();
            rs->MoveNext();
        }
        rs->Close();
        db->Close();
        return result;
    }

    // Seeks the row by KEY_ID on the SPECIESX index. Passing an empty QVariant writes Null. A
    // failed ASSERT here only leaves this helper, not the calling test.
    void set_pointer(const QString &file, qint64 key, const QVariant &pointer)
    {
        auto db = open_db(file);
        auto rs = db->OpenRecordset(QStringLiteral("SPECIES"), dao::RecordsetType::Table);
        rs->SetIndex(QStringLiteral("SPECIESX"));
        rs->Seek(QStringLiteral("="), key);
        ASSERT_FALSE(rs->NoMatch()) << key;
        rs->Edit();
        rs->SetField(QStringLiteral("SPECIES_ID"), pointer);
        rs->Update();
        rs->Close();
        db->Close();
    }

    // Adds n species accounts to the installed book (pointing nowhere); returns their keys.
    std::vector<qint64> add_species(int n)
    {
        // A TSTF family is added first, so the new species have a FAMILY_ID to refer to. Keys run
        // from 90001: add_species(3) gives 90001, 90002 and 90003, with CLO 9000.0 to 9002.0 and
        // SPECIES_ID left unset.
        auto db = open_db(QStringLiteral("BMREF.MDB"));
        auto family = db->OpenRecordset(QStringLiteral("FAMILY"), dao::RecordsetType::Table);
        family->AddNew();
        family->SetField(QStringLiteral("FAMILY_ID"), QStringLiteral("TSTF"));
        family->SetField(QStringLiteral("FAMILY_NAME"), QStringLiteral("Test family"));
        family->Update();
        family->Close();
        auto rs = db->OpenRecordset(QStringLiteral("SPECIES"), dao::RecordsetType::Table);
        std::vector<qint64> keys;
        for (int i = 0; i < n; ++i) {
            const qint64 key = 90001 + i;
            rs->AddNew();
            rs->SetField(QStringLiteral("KEY_ID"), key);
            rs->SetField(QStringLiteral("SPEC_NAME"), QStringLiteral("Test bird %1").arg(i));
            rs->SetField(QStringLiteral("FAMILY_ID"), QStringLiteral("TSTF"));
            rs->SetField(QStringLiteral("CLO"), 9000.0 + i);
            rs->Update();
            keys.push_back(key);
        }
        rs->Close();
        db->Close();
        return keys;
    }
};

// With no BM3X.MDB present, no box is shown and the installed book stays the same, byte for byte.
TEST_F(RefUpdateTest, NoUpdateFileShowsNothingAndChangesNothing)
{
    const QByteArray before = contents(installed());
    run_update();
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(contents(installed()), before);
}

// Renaming leaves no installed book. The update is moved into place after exactly the two scripted
// boxes, and the update file is gone afterwards.
TEST_F(RefUpdateTest, UpdateWithoutInstalledBookIsMovedIntoPlace)
{
    ASSERT_TRUE(QFile::rename(installed(), update()));
    const QByteArray book = contents(update());
    dlg_->expect(QStringLiteral("New reference database was found. Preparing to update your files. "
                                "Press \"OK\" to continue."),
                 kUpdateTitle, ui::vbOK)
        .expect(QStringLiteral("Database was updated successfully!"), QStringLiteral("OPERATION COMPLETED"),
                ui::vbOK);
    run_update();
    EXPECT_EQ(dlg_->shown().size(), 2u);
    EXPECT_EQ(contents(installed()), book);
    EXPECT_FALSE(QFileInfo::exists(update()));
}

// The update is a byte copy, so every pointer matches: the comparison reports 0 records and the
// swap still happens. It leaves no file at the aside path.
TEST_F(RefUpdateTest, AllPointersEqualCountsNothingAndStillSwaps)
{
    const std::vector<qint64> keys = add_species(2);
    set_pointer(QStringLiteral("BMREF.MDB"), keys[0], 5);
    set_pointer(QStringLiteral("BMREF.MDB"), keys[1], 6);
    ASSERT_TRUE(QFile::copy(installed(), update()));
    dlg_->answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    run_update();
    ASSERT_EQ(dlg_->shown().size(), 3u);
    EXPECT_EQ(dlg_->shown()[0].title, kUpdateTitle);
    EXPECT_TRUE(dlg_->showed(QStringLiteral("0 records updated."),
                             QStringLiteral("FILE COMPARISON COMPLETE"), ui::vbInformation));
    EXPECT_TRUE(dlg_->showed(QStringLiteral("Database was updated successfully!"),
                             QStringLiteral("OPERATION COMPLETED"), ui::vbInformation));
    EXPECT_TRUE(QFileInfo::exists(installed()));
    EXPECT_FALSE(QFileInfo::exists(update()));
    EXPECT_FALSE(QFileInfo::exists(app::aside_path(installed())));
}

// Traced per key: 90001 has user 101 and update 999, giving 101; 90002 has user 102 and update
// Null, giving 102. Both count, making "2 records updated". 90003 has user Null and update 777, so
// it stays 777 and is not counted.
TEST_F(RefUpdateTest, UserPointersAreCarriedIntoTheUpdate)
{
    const std::vector<qint64> keys = add_species(3);
    set_pointer(QStringLiteral("BMREF.MDB"), keys[0], 101);
    set_pointer(QStringLiteral("BMREF.MDB"), keys[1], 102);
    set_pointer(QStringLiteral("BMREF.MDB"), keys[2], QVariant());
    ASSERT_TRUE(QFile::copy(installed(), update()));
    // The update ships other pointers for two species; the user's own must win.
    set_pointer(QStringLiteral("BM3X.MDB"), keys[0], 999);
    set_pointer(QStringLiteral("BM3X.MDB"), keys[1], QVariant());
    // A species the user never pointed anywhere does not wipe the update's pointer.
    set_pointer(QStringLiteral("BM3X.MDB"), keys[2], 777);
    // Snapshot of the update's pointers before the run, used to check every row outside keys after
    // the swap. at() throws if the swap lost a row.
    const auto untouchedBefore = pointers(QStringLiteral("BM3X.MDB"));

    dlg_->answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    run_update();
    EXPECT_TRUE(dlg_->showed(QStringLiteral("2 records updated.")));

    auto after = pointers(QStringLiteral("BMREF.MDB"));
    EXPECT_EQ(after.at(keys[0]), 101);
    EXPECT_EQ(after.at(keys[1]), 102);
    EXPECT_EQ(after.at(keys[2]), 777);
    // Every other species is as the update shipped it.
    for (qint64 key : keys)
        after.erase(key);
    for (const auto &[key, pointer] : after)
        EXPECT_EQ(pointer, untouchedBefore.at(key)) << key;
}

// A text file stands in for the update. The run must end the program by throwing ProgramEnded
// after the scripted boxes, with the installed bytes unchanged and the update file still present.
TEST_F(RefUpdateTest, UnreadableUpdateEndsTheProgramAndLeavesBothFiles)
{
    QFile bad(update());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a database at all, just some text that is long enough to be read");
    bad.close();
    const QByteArray book = contents(installed());
    dlg_->answer(ui::vbOK).answer(ui::vbOK);
    EXPECT_THROW(run_update(), ProgramEnded);
    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD3"));
    EXPECT_EQ(contents(installed()), book);
    EXPECT_TRUE(QFileInfo::exists(update()));
}

// Another copy shows the reference book: the update waits, and takes place at a start when
// no copy holds the book.
TEST_F(RefUpdateTest, UpdateWaitsWhileAnotherCopyHoldsTheBook)
{
    ASSERT_TRUE(QFile::copy(installed(), update()));
    const QByteArray book = contents(installed());
    const QByteArray newBook = contents(update());
    {
        // The hold lasts until the end of this block. While it lasts, the run shows no box and
        // touches neither file.
        HeldElsewhere other(installed());
        ASSERT_TRUE(other.holding()) << other.answer().toStdString();
        run_update();
        EXPECT_TRUE(dlg_->showed_nothing());
        EXPECT_EQ(contents(installed()), book);
        EXPECT_EQ(contents(update()), newBook);
        EXPECT_FALSE(QFileInfo::exists(app::aside_path(installed())));
    }
    // Once the other holder is gone, a second start does the full update with its three boxes.
    dlg_->answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    run_update();
    EXPECT_TRUE(dlg_->showed(QStringLiteral("Database was updated successfully!")));
    EXPECT_FALSE(QFileInfo::exists(update()));
}

// The dialogs of the test, with one more thing done while a given box is up.
class DuringBox : public ScriptedDialogs
{
public:
    // Runs action_ once, when the first box with title_ is shown, before the scripted answer is
    // given.
    DuringBox(QString title, std::function<void()> action)
        : title_(std::move(title)), action_(std::move(action))
    {
    }
    int msgBox(const QString &text, int style, const QString &title) override
    {
        // std::exchange empties action_ before the call, so a later box with the same title, or a
        // box shown from within the action, does not run it again.
        if (title == title_ && action_)
            std::exchange(action_, {})();
        return ScriptedDialogs::msgBox(text, style, title);
    }

private:
    QString title_;
    std::function<void()> action_;
};

// Two copies started together both find the update file. The one that comes second, at any
// of its steps, finds the book already updated and goes on without a word more.
TEST_F(RefUpdateTest, ACopyStartedWithAnotherThatUpdatedTheBookGoesOnWithoutABox)
{
    // boxes is how many boxes this copy is expected to show before it finds the book already
    // swapped by the other copy.
    struct Case
    {
        const char *name;
        bool installedBook;
        const char *during; // the title of this copy's box while the other one updates
        size_t boxes;
    };
    const Case cases[] = {
        {"while this one tells of the update", true, "DATABASE UPDATE REQUIRED", 1},
        {"between the comparison and the swap", true, "FILE COMPARISON COMPLETE", 2},
        {"no book installed yet", false, "DATABASE UPDATE REQUIRED", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without an installed book the update is renamed into place, so the run starts with only
        // BM3X.MDB present.
        if (!c.installedBook)
            ASSERT_TRUE(QFile::rename(installed(), update()));
        else
            ASSERT_TRUE(QFile::copy(installed(), update()));
        QByteArray newBook;
        // The lambda plays the other copy: it records the update's bytes and swaps them in while
        // this copy's box is up.
        auto *dialogs = new DuringBox(QString::fromLatin1(c.during), [this, &newBook] {
            // The other copy: the update takes the book's name.
            newBook = contents(update());
            // A failed ASSERT here returns only from the lambda; the checks after run_update still
            // run.
            ASSERT_EQ(app::swap_in_update(installed(), update()), app::SwapOutcome::Swapped);
        });
        dialogs->answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
        // install_dialogs takes ownership of dialogs. The shown list is therefore copied before
        // the previous dialogs are put back.
        auto previous = ui::install_dialogs(std::unique_ptr<ui::Dialogs>(dialogs));
        run_update();
        const std::vector<ShownBox> shown = dialogs->shown();
        ui::install_dialogs(std::move(previous));

        EXPECT_EQ(shown.size(), c.boxes);
        // No box may carry the critical icon, and only the two titles listed are allowed, so the
        // loser of the race reports no failure.
        for (const ShownBox &box : shown)
            EXPECT_NE(box.icon(), ui::vbCritical) << box.describe();
        for (const ShownBox &box : shown)
            EXPECT_TRUE(box.title == "DATABASE UPDATE REQUIRED" || box.title == "FILE COMPARISON COMPLETE")
                << box.describe();
        EXPECT_EQ(contents(installed()), newBook);
        EXPECT_FALSE(QFileInfo::exists(update()));
        EXPECT_FALSE(QFileInfo::exists(app::aside_path(installed())));
    }
}

TEST_F(RefUpdateTest, TheNewBookKeepsTheOldBooksPermissions)
{
    ASSERT_TRUE(QFile::copy(installed(), update()));
    // The two files get different modes so the result shows whose mode the book keeps. After the
    // swap the installed book must still be 0600, not the update's 0644; the 07777 mask drops the
    // file-type bits from st_mode.
    ASSERT_EQ(::chmod(QFile::encodeName(update()).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(installed()).constData(), 0600), 0);
    dlg_->answer(ui::vbOK).answer(ui::vbOK).answer(ui::vbOK);
    run_update();
    ASSERT_TRUE(dlg_->showed(QStringLiteral("Database was updated successfully!")));
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(installed()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
}

// ---- The file swap -----------------------------------------------------------------------------

class SwapTest : public ::testing::Test
{
protected:
    // Plain text stands in for both books, since the swap works on files and their contents, not
    // on databases.
    void SetUp() override
    {
        write(installed(), "old book");
        write(update(), "new book");
    }
    QString installed() const { return dir_.filePath(QStringLiteral("BMREF.MDB")); }
    QString update() const { return dir_.filePath(QStringLiteral("BM3X.MDB")); }
    static void write(const QString &path, const QByteArray &text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Real moves, except that the n-th rename (counting from 1) fails.
    app::FileMoves failing_rename(int n)
    {
        app::FileMoves moves = app::default_file_moves();
        auto real = moves.rename;
        moves.rename = [this, n, real](const QString &from, const QString &to) {
            if (++renames_ == n)
                throw dao::DbError(70, QStringLiteral("Permission denied"));
            real(from, to);
        };
        return moves;
    }

    // The temporary directory and everything in it are removed when the fixture is destroyed.
    QTemporaryDir dir_;
    int renames_ = 0;
};

// A stale file at the aside path does not block the swap, and no file is left there once the new
// book is in place.
TEST_F(SwapTest, OldBookIsRemovedOnlyAfterTheNewOneIsInPlace)
{
    write(app::aside_path(installed()), "left by an earlier start");
    EXPECT_EQ(app::swap_in_update(installed(), update()), app::SwapOutcome::Swapped);
    EXPECT_EQ(contents(installed()), "new book");
    EXPECT_FALSE(QFileInfo::exists(update()));
    EXPECT_FALSE(QFileInfo::exists(app::aside_path(installed())));
}

// The first rename, old book to aside, succeeds and the second fails. The outcome is
// NewNotRenamed, with the old book back under its name and the aside path empty.
TEST_F(SwapTest, FailedMoveOfTheUpdatePutsTheOldBookBack)
{
    EXPECT_EQ(app::swap_in_update(installed(), update(), failing_rename(2)),
              app::SwapOutcome::NewNotRenamed);
    EXPECT_EQ(contents(installed()), "old book");
    EXPECT_EQ(contents(update()), "new book");
    EXPECT_FALSE(QFileInfo::exists(app::aside_path(installed())));
}

// When the first rename fails, nothing has moved, so both files keep their contents.
TEST_F(SwapTest, OldBookThatCannotBeMovedLeavesBothFiles)
{
    EXPECT_EQ(app::swap_in_update(installed(), update(), failing_rename(1)),
              app::SwapOutcome::OldNotMovedAside);
    EXPECT_EQ(contents(installed()), "old book");
    EXPECT_EQ(contents(update()), "new book");
}

// With the book already holding the new contents and no update file, the result is AlreadyUpdated
// rather than a failure.
TEST_F(SwapTest, AnUpdateAnotherCopyPutInIsNoFailure)
{
    write(installed(), "new book");
    QFile::remove(update());
    EXPECT_EQ(app::swap_in_update(installed(), update()), app::SwapOutcome::AlreadyUpdated);
    EXPECT_EQ(contents(installed()), "new book");
    EXPECT_FALSE(QFileInfo::exists(app::aside_path(installed())));
}

// With no installed book, the first rename is the update's own. Failing it reports NewNotRenamed
// and leaves the update untouched.
TEST_F(SwapTest, NoInstalledBookAndAFailedRenameIsReported)
{
    QFile::remove(installed());
    EXPECT_EQ(app::swap_in_update(installed(), update(), failing_rename(1)),
              app::SwapOutcome::NewNotRenamed);
    EXPECT_EQ(contents(update()), "new book");
}

} // namespace
