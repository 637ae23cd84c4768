// Files written whole or not at all: the name holds the old file or the whole new one, never
// part of one, whether the write ends, fails, or is killed at any step.
#include "error_of.h"
#include "file_folder_test.h"
#include "full_disk.h"
#include "qstring_print.h"
#include "sys/files.h"
#include "sys/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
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
    }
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
