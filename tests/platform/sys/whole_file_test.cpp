// Files written whole or not at all: the name holds the old file or the whole new one, never
// part of one, whether the write ends, fails, or is killed at any step.
#include "error_of.h"
#include "file_folder_test.h"
#include "full_disk.h"
#include "qstring_print.h"
#include "sys/files.h"
#include "sys/whole_file.h"
#include "unprivileged.h"
#include "writing_elsewhere.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using sys::WholeFile;
using sys::WholeFileStep;

class WholeFileTest : public FileFolderTest
{
protected:
    void TearDown() override
    {
        sys::set_whole_file_watch({});
        FileFolderTest::TearDown();
    }
    // Every entry of the folder, hidden ones too.
    QStringList entries() const
    {
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

const QByteArray kOld("an earlier report, longer than the new one\r\n");
const QByteArray kNew("line 1\r\nline 2\r\n");

} // namespace

TEST_F(WholeFileTest, TheNameKeepsTheOldFileUntilTheNewOneIsWholeAndClosed)
{
    write("OUT.REP", kOld);
    ::chmod(QFile::encodeName(path("OUT.REP")).constData(), 0640);
    WholeFile f(path("OUT.REP"));
    f.open();
    f.write("line 1\r\n");
    EXPECT_EQ(read("OUT.REP"), kOld);
    f.write("line 2\r\n");
    // The new file is beside it, in the same folder, under a hidden name of its own.
    EXPECT_EQ(QFileInfo(f.tempPath()).absolutePath(), QFileInfo(path("OUT.REP")).absolutePath());
    EXPECT_TRUE(QFileInfo(f.tempPath()).fileName().startsWith(".OUT.REP."));
    EXPECT_EQ(entries().size(), 2);
    f.commit();
    EXPECT_EQ(read("OUT.REP"), kNew);
    EXPECT_EQ(entries(), QStringList{"OUT.REP"});
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(path("OUT.REP")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u); // the old file's
}

// A kill (the child process killed itself at the step) leaves nothing partial under the name:
// before the rename the old file or none, after it the whole new one. What the killed write
// leaves is only its hidden file.
TEST_F(WholeFileTest, AKillAtAnyStepLeavesTheOldFileOrNoneUnderItsNameNeverAPartialOne)
{
    enum class At { Writing, BeforeRename, AfterRename };
    struct Case
    {
        const char *what;
        At at;
        bool oldFile;
        QByteArray expected;
    };
    const Case cases[] = {
        {"killed while writing, over an old file", At::Writing, true, kOld},
        {"killed while writing, a new file", At::Writing, false, "<missing>"},
        {"killed before the rename, over an old file", At::BeforeRename, true, kOld},
        {"killed before the rename, a new file", At::BeforeRename, false, "<missing>"},
        {"killed right after the rename, over an old file", At::AfterRename, true, kNew},
        {"killed right after the rename, a new file", At::AfterRename, false, kNew},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &e : entries())
            QFile::remove(path(e));
        if (c.oldFile)
            write("OUT.REP", kOld);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            sys::set_whole_file_watch([&](WholeFileStep step, const WholeFile &) {
                if ((step == WholeFileStep::BeforeRename && c.at == At::BeforeRename)
                    || (step == WholeFileStep::AfterRename && c.at == At::AfterRename))
                    std::raise(SIGKILL);
            });
            WholeFile f(path("OUT.REP"));
            f.open();
            f.write("line 1\r\n");
            if (c.at == At::Writing)
                std::raise(SIGKILL);
            f.write("line 2\r\n");
            f.commit();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(read("OUT.REP"), c.expected);
        for (const QString &e : entries()) {
            if (e != "OUT.REP") {
                EXPECT_TRUE(e.startsWith(".OUT.REP.")) << e.toStdString();
            }
        }
        // The next writer clears what the killed one left, and only that.
        sys::remove_unfinished_writes(path("OUT.REP"));
        EXPECT_EQ(entries(), c.expected == "<missing>" ? QStringList() : QStringList{"OUT.REP"});
        EXPECT_EQ(read("OUT.REP"), c.expected);
    }
}

// What stopped writes of a file left is cleared: their hidden files and what another writer
// (a database engine's journal) kept beside them. A write still going on, here or in another
// process, keeps its file, and the files of other names stay.
TEST_F(WholeFileTest, UnfinishedWritesAreClearedAndAWriteGoingOnIsLeftAlone)
{
    write("BRELMOND.BUP", kOld);
    write(".BRELMOND.BUP.k1Lled", "a copy killed at its rename");
    write(".BRELMOND.BUP.x9Y8z7", "a copy killed while the engine wrote it");
    write(".BRELMOND.BUP.x9Y8z7-journal", "its journal");
    write(".BRELMOND.BUP.Gone12-journal", "a journal whose copy is gone");
    const QStringList others{".BRELMOND.DTB.abcdef", ".OUT.REP.abcdef", "BRELMOND.BUP.abcdef", "notes"};
    for (const QString &o : others)
        write(o, "another file's");

    WholeFile here(path("BRELMOND.BUP"));
    here.open();
    here.write(kNew);
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        WholeFile there(path("BRELMOND.BUP"));
        there.open();
        const QByteArray name = QFileInfo(there.tempPath()).fileName().toUtf8();
        [[maybe_unused]] auto told = ::write(fromChild[1], name.constData(), size_t(name.size()));
        ::close(fromChild[1]);
        char go = 0;
        [[maybe_unused]] auto heard = ::read(toChild[0], &go, 1); // until the test is done
        _exit(0);
    }
    ::close(fromChild[1]);
    ::close(toChild[0]);
    char name[64] = {};
    ASSERT_GT(::read(fromChild[0], name, sizeof name - 1), 0);
    ::close(fromChild[0]);
    const QString elsewhere = QString::fromUtf8(name);

    sys::remove_unfinished_writes(path("BRELMOND.BUP"));
    QStringList expected = others;
    expected << "BRELMOND.BUP" << QFileInfo(here.tempPath()).fileName() << elsewhere;
    expected.sort();
    EXPECT_EQ(entries(), expected);

    ::close(toChild[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The other process is gone: its file is a leftover now. The write here goes on.
    sys::remove_unfinished_writes(path("BRELMOND.BUP"));
    EXPECT_FALSE(entries().contains(elsewhere));
    here.commit();
    EXPECT_EQ(read("BRELMOND.BUP"), kNew);
}

// The new file takes the permissions of the file it replaces, or of the file it is a copy of,
// only when it takes its name: until then it is its owner's alone, so that a read-only model
// keeps no writer out of it, nor lets anyone else in.
TEST_F(WholeFileTest, TheNewFileIsPrivateUntilItTakesItsModelsPermissionsWithItsName)
{
    const mode_t mask = ::umask(022);
    const auto mode = [this](const QString &name) {
        struct stat st = {};
        ::stat(QFile::encodeName(path(name)).constData(), &st);
        return st.st_mode & 07777;
    };
    struct Case
    {
        const char *what;
        bool earlier; // an earlier file of the name, 0644
        mode_t model; // 0: no model
        mode_t expected;
    };
    const Case cases[] = {
        {"a first file", false, 0, 0644},
        {"over an earlier file", true, 0, 0644},
        {"a first copy of a private file", false, 0600, 0600},
        {"a copy of a private file over an open one", true, 0600, 0600},
        {"a copy of a read-only file", true, 0444, 0444},
    };
    // Modes bind only a user who is not the superuser.
    const Unprivileged user;
    if (!user.ok())
        GTEST_SKIP() << user.why();
    user.hand_over(dir_.path());
    user.run([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            for (const QString &e : entries())
                QFile::remove(path(e));
            if (c.earlier) {
                write("COPY", kOld);
                ::chmod(QFile::encodeName(path("COPY")).constData(), 0644);
            }
            if (c.model) {
                write("MODEL", kNew);
                ::chmod(QFile::encodeName(path("MODEL")).constData(), c.model);
            }
            WholeFile f(path("COPY"));
            if (c.model)
                f.takePermissionsOf(path("MODEL"));
            f.open();
            const QString temp = QFileInfo(f.tempPath()).fileName();
            EXPECT_EQ(mode(temp), c.earlier || c.model ? 0600u : 0644u);
            // Another writer of the new file (the engine's copy) opens it by its name.
            QFile other(f.tempPath());
            EXPECT_TRUE(other.open(QIODevice::WriteOnly));
            other.write(kNew);
            other.close();
            f.commit();
            EXPECT_EQ(mode("COPY"), c.expected);
            EXPECT_EQ(read("COPY"), kNew);
        }
    });
    ::umask(mask);
}

TEST_F(WholeFileTest, AFullDiskFailsTheWriteAndLeavesOnlyTheOldFile)
{
    FullDisk disk(dir_.path(), 16 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << "no full disk to write on: " << disk.why().toStdString();
    write("OUT.REP", kOld);
    {
        WholeFile f(path("OUT.REP"));
        f.open();
        EXPECT_EQ(error_of([&] { f.write(QByteArray(64 * 1024, 'x')); }), 61);
        f.discard();
    }
    EXPECT_EQ(read("OUT.REP"), kOld);
    EXPECT_EQ(entries(), QStringList{"OUT.REP"});

    // The same through the numbered files, closed at the end or all at once.
    for (const bool closeAll : {false, true}) {
        SCOPED_TRACE(closeAll ? "CloseAll" : "Close");
        const int n = sys::FreeFile();
        sys::OpenForOutput(n, path("OUT.REP"));
        EXPECT_EQ(error_of([&] { sys::PrintText(n, QString(64 * 1024, QLatin1Char('x'))); }), 61);
        if (closeAll)
            sys::CloseAll();
        else
            sys::Abandon(n);
        EXPECT_EQ(read("OUT.REP"), kOld);
        EXPECT_EQ(entries(), QStringList{"OUT.REP"});
    }
}

TEST_F(WholeFileTest, ANameThatMustNotBeReplacedIsRefusedAndKept)
{
    write("A.PDF", kOld);
    EXPECT_EQ(error_of([&] { sys::write_whole_file(path("A.PDF"), kNew, WholeFile::Existing::Keep); }), 58);
    EXPECT_EQ(read("A.PDF"), kOld);
    sys::write_whole_file(path("B.PDF"), kNew, WholeFile::Existing::Keep);
    EXPECT_EQ(read("B.PDF"), kNew);
    EXPECT_EQ(entries(), QStringList({"A.PDF", "B.PDF"}));
}

TEST_F(WholeFileTest, ErrorNumbersAndNamesThatAreNoPlainFile)
{
    EXPECT_EQ(error_of([&] { sys::write_whole_file(path("NO/X.REP"), kNew); }), 76);
    QDir(dir_.path()).mkdir("FOLDER");
    EXPECT_EQ(error_of([&] { sys::write_whole_file(path("FOLDER"), kNew); }), 75);

    // A device is written as it is, and stays a device.
    sys::write_whole_file(QStringLiteral("/dev/null"), kNew);
    struct stat st = {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    // Through a link the file it leads to is replaced; the link stays.
    write("REAL.REP", kOld);
    ASSERT_TRUE(QFile::link(path("REAL.REP"), path("LINK.REP")));
    sys::write_whole_file(path("LINK.REP"), kNew);
    EXPECT_TRUE(QFileInfo(path("LINK.REP")).isSymLink());
    EXPECT_EQ(read("REAL.REP"), kNew);

    // Nothing is left behind by a write that never committed.
    {
        WholeFile f(path("GONE.REP"));
        f.open();
        f.write(kNew);
    }
    EXPECT_FALSE(QFile::exists(path("GONE.REP")));
    EXPECT_EQ(entries(), QStringList({"LINK.REP", "REAL.REP"}));
}

// The backup's copy is written the same way: the earlier backup stays whole until the new
// copy is.
TEST_F(WholeFileTest, ACopyReplacesTheEarlierCopyOnlyWhenWhole)
{
    write("BRELMOND.DTB", kNew);
    write("BRELMOND.BUP", kOld);
    QByteArray atRename;
    sys::set_whole_file_watch([&](WholeFileStep step, const WholeFile &f) {
        if (step == WholeFileStep::BeforeRename) {
            atRename = read("BRELMOND.BUP");
            EXPECT_EQ(read(QFileInfo(f.tempPath()).fileName()), kNew);
        }
    });
    sys::FileCopy(path("BRELMOND.DTB"), path("BRELMOND.BUP"));
    EXPECT_EQ(atRename, kOld);
    EXPECT_EQ(read("BRELMOND.BUP"), kNew);
    EXPECT_EQ(entries(), QStringList({"BRELMOND.BUP", "BRELMOND.DTB"}));
}

// Two copies of the program writing the same file, each clearing what stopped writes left
// before it writes, as the backup does: neither takes a file the other has just made for a
// leftover, so no write of either fails.
TEST_F(WholeFileTest, TwoProcessesWritingAndCleaningForSomeSecondsLoseNoWrite)
{
    WritingElsewhere other(path("SHARED.REP"), 'b', 3000);
    const WriteTally here = write_and_clean(path("SHARED.REP"), 'a', 3000);
    const WriteTally there = other.tally();

    EXPECT_GT(here.writes, 200);
    EXPECT_GT(there.writes, 200);
    EXPECT_EQ(here.failed, 0) << "of " << here.writes << ", the last with error " << here.lastError;
    EXPECT_EQ(there.failed, 0) << "of " << there.writes << ", the last with error " << there.lastError;
    EXPECT_EQ(entries(), QStringList{"SHARED.REP"});
    const QByteArray last = read("SHARED.REP");
    EXPECT_TRUE(last == QByteArray(4096, 'a') || last == QByteArray(4096, 'b'));
}

namespace {

// How many descriptors of the file a program started now holds: it is started, looked at
// through /proc, and ended.
int descriptors_a_started_program_holds(const QString &file)
{
    struct stat wanted = {};
    if (::stat(QFile::encodeName(file).constData(), &wanted) != 0) {
        ADD_FAILURE() << "no file " << file.toStdString();
        return -1;
    }
    pid_t pid = 0;
    char sleep[] = "sleep", seconds[] = "60";
    char *argv[] = {sleep, seconds, nullptr};
    if (::posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) != 0) {
        ADD_FAILURE() << "cannot start sleep";
        return -1;
    }
    // posix_spawn returns once the program runs: its descriptors are the ones it keeps.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList descriptors = QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    if (descriptors.isEmpty())
        ADD_FAILURE() << "cannot see the descriptors of the program started";
    int held = 0;
    for (const QString &fd : descriptors) {
        struct stat st = {};
        if (::stat(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), &st) == 0
            && st.st_dev == wanted.st_dev && st.st_ino == wanted.st_ino)
            ++held;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return held;
}

} // namespace

// A program started while a file is written (a document opened by the shell, a print job)
// gets no descriptor of it: neither one it could write through, nor the file's mark, which
// would keep the file "in use" after this program has let it go.
TEST_F(WholeFileTest, AProgramStartedWhileAFileIsWrittenHoldsNoDescriptorOfIt)
{
    WholeFile f(path("OUT.REP"));
    f.open();
    EXPECT_EQ(descriptors_a_started_program_holds(f.tempPath()), 0) << "opened";
    f.write(kNew);
    f.sync();
    EXPECT_EQ(descriptors_a_started_program_holds(f.tempPath()), 0) << "written";
    int atRename = -1;
    sys::set_whole_file_watch([&](WholeFileStep step, const WholeFile &file) {
        if (step == WholeFileStep::BeforeRename)
            atRename = descriptors_a_started_program_holds(file.tempPath());
    });
    f.commit();
    EXPECT_EQ(atRename, 0) << "closed, before its rename";
    EXPECT_EQ(read("OUT.REP"), kNew);
}

// A file put in place of one of a group its user is not in cannot have that group: it has
// the user's own, and neither that group nor everyone else gets more than both had, the old
// group's members being among everyone else now.
TEST_F(WholeFileTest, AGroupTheUserIsNotInGivesNoOneMoreAccess)
{
    const Unprivileged user;
    if (const std::string why = user.why_no_foreign_group(); !why.empty())
        GTEST_SKIP() << why;
    const gid_t foreign = user.foreign_group();
    struct Case
    {
        bool model; // the permissions of a model (a copy's) rather than of the file replaced
        mode_t mode;
        mode_t expected;
    };
    const Case cases[] = {
        {false, 0640, 0600}, {false, 0660, 0600}, {false, 0644, 0644}, {false, 0664, 0644},
        {false, 0604, 0600}, {false, 0600, 0600}, {true, 0640, 0600},  {true, 0440, 0400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.model ? "model " : "replaced ") + std::to_string(c.mode));
        for (const QString &e : entries())
            QFile::remove(path(e));
        write("OUT.REP", kOld);
        write("MODEL", kOld);
        const QString old = path(c.model ? "MODEL" : "OUT.REP");
        user.hand_over(dir_.path());
        ASSERT_EQ(::chown(QFile::encodeName(old).constData(), uid_t(-1), foreign), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), c.mode), 0);
        user.run([&] {
            WholeFile f(path("OUT.REP"));
            if (c.model)
                f.takePermissionsOf(path("MODEL"));
            f.open();
            f.write(kNew);
            f.commit();
            struct stat st = {};
            ASSERT_EQ(::stat(QFile::encodeName(path("OUT.REP")).constData(), &st), 0);
            EXPECT_EQ(st.st_gid, ::getgid());
            EXPECT_EQ(st.st_mode & 07777, c.expected);
            EXPECT_EQ(read("OUT.REP"), kNew);
        });
    }
}
