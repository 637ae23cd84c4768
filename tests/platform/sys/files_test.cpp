// File operations by error number, numbered text files and the program folder.
#include "error_of.h"
#include "unprivileged.h"
#include "file_folder_test.h"
#include "qstring_print.h"
#include "sys/files.h"
#include "sys/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs each test in FileFolderTest's temporary folder, and every file number left open is closed
// after the test.
class Files : public FileFolderTest
{
};

} // namespace

// file_exists answers true only for a file: a folder or an empty path gives false.
TEST_F(Files, ExistsOnlyForFiles)
{
    write(QStringLiteral("a.dtb"), "x");
    EXPECT_TRUE(sys::file_exists(path(QStringLiteral("a.dtb"))));
    EXPECT_FALSE(sys::file_exists(path(QStringLiteral("b.dtb"))));
    EXPECT_FALSE(sys::file_exists(dir_.path()));
    EXPECT_FALSE(sys::file_exists(QString()));
}

// Copying over a longer existing file leaves exactly the new bytes, with no tail of the old ones,
// and the source is left unchanged.
TEST_F(Files, CopyReplacesAnEarlierCopy)
{
    write(QStringLiteral("BRELMOND.DTB"), "new data");
    QDir(dir_.path()).mkdir(QStringLiteral("BACKUP"));
    write(QStringLiteral("BACKUP/BRELMOND.BUP"), "an old and longer backup");
    sys::FileCopy(path(QStringLiteral("BRELMOND.DTB")), path(QStringLiteral("BACKUP/BRELMOND.BUP")));
    EXPECT_EQ(read(QStringLiteral("BACKUP/BRELMOND.BUP")), QByteArray("new data"));
    EXPECT_EQ(read(QStringLiteral("BRELMOND.DTB")), QByteArray("new data"));
}

// 53 is a missing source file, 76 a destination whose folder is missing, 58 a rename onto a name
// already taken, and 75 making a folder that exists; a nested folder under a missing parent gives
// 76.
TEST_F(Files, ErrorNumbersCallersTellApart)
{
    write(QStringLiteral("a"), "a");
    write(QStringLiteral("b"), "b");
    const QString a = path(QStringLiteral("a")), b = path(QStringLiteral("b"));
    const QString missing = path(QStringLiteral("missing"));
    const QString noFolder = path(QStringLiteral("BACKUP/BRELMOND.BUP"));

    EXPECT_EQ(error_of([&] { sys::FileCopy(missing, b); }), 53);
    EXPECT_EQ(error_of([&] { sys::FileCopy(a, noFolder); }), 76);
    EXPECT_EQ(error_of([&] { sys::Kill(missing); }), 53);
    EXPECT_EQ(error_of([&] { sys::Name(missing, path(QStringLiteral("c"))); }), 53);
    EXPECT_EQ(error_of([&] { sys::Name(a, b); }), 58);
    EXPECT_EQ(error_of([&] { sys::Name(a, noFolder); }), 76);
    EXPECT_EQ(error_of([&] { sys::MkDir(dir_.path()); }), 75);
    EXPECT_EQ(error_of([&] { sys::MkDir(path(QStringLiteral("x/y"))); }), 76);
    // nothing was changed by the refusals
    EXPECT_EQ(read(QStringLiteral("a")), QByteArray("a"));
    EXPECT_EQ(read(QStringLiteral("b")), QByteArray("b"));
}

// Once report.rep is open for output under number n, copying onto it or from it raises 70;
// TearDown closes n afterwards.
TEST_F(Files, AFileThisProgramIsWritingCannotBeCopiedOver)
{
    write(QStringLiteral("a"), "a");
    const int n = sys::FreeFile();
    sys::OpenForOutput(n, path(QStringLiteral("report.rep")));
    EXPECT_EQ(error_of([&] { sys::FileCopy(path(QStringLiteral("a")), path(QStringLiteral("report.rep"))); }), 70);
    EXPECT_EQ(error_of([&] { sys::FileCopy(path(QStringLiteral("report.rep")), path(QStringLiteral("b"))); }), 70);
}

// Runs as another user so the folder's permission bits are enforced; skipped where no such user
// can be set up.
TEST_F(Files, PermissionDenied)
{
    // The superuser may write anywhere: the folder's mode binds only another user.
    const Unprivileged user;
    if (!user.ok())
        GTEST_SKIP() << user.why();
    QDir(dir_.path()).mkdir(QStringLiteral("locked"));
    write(QStringLiteral("locked/f"), "f");
    write(QStringLiteral("a"), "a");
    user.hand_over(dir_.path());
    // locked keeps read and enter rights for its owner but loses write, so deleting its file or
    // creating a new one in it is refused with 70.
    QFile::setPermissions(path(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    user.run([&] {
        EXPECT_EQ(error_of([&] { sys::Kill(path(QStringLiteral("locked/f"))); }), 70);
        EXPECT_EQ(
            error_of([&] { sys::FileCopy(path(QStringLiteral("a")), path(QStringLiteral("locked/g"))); }), 70);
    });
    // Write permission is given back so the temporary folder and its contents can be removed
    // afterwards.
    QFile::setPermissions(path(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Files, DeleteRenameAndMakeFolder)
{
    write(QStringLiteral("BRELMOND.BAK"), "old");
    write(QStringLiteral("BRELMONDNEW.DTB"), "compacted");
    sys::Kill(path(QStringLiteral("BRELMOND.BAK")));
    EXPECT_FALSE(sys::file_exists(path(QStringLiteral("BRELMOND.BAK"))));
    // The rename moves the contents under the new name and the old name no longer exists.
    sys::Name(path(QStringLiteral("BRELMONDNEW.DTB")), path(QStringLiteral("BRELMOND.DTB")));
    EXPECT_FALSE(sys::file_exists(path(QStringLiteral("BRELMONDNEW.DTB"))));
    EXPECT_EQ(read(QStringLiteral("BRELMOND.DTB")), QByteArray("compacted"));
    sys::MkDir(path(QStringLiteral("BACKUP")));
    EXPECT_TRUE(QDir(path(QStringLiteral("BACKUP"))).exists());
}

// ---- Numbered text files ----------------------------------------------------------------

TEST_F(Files, ReadsLinesWhateverTheirEnds)
{
    // CRLF, LF and a lone CR each end a line, the last line needs no ending, and spaces inside a
    // line are kept.
    write(QStringLiteral("TBEXPORT.TXT"), " 1234 \r\n 5678 \n42\rlast");
    const int n = sys::FreeFile();
    sys::OpenForInput(n, path(QStringLiteral("TBEXPORT.TXT")));
    QStringList lines;
    while (!sys::EndOfFile(n))
        lines << sys::LineInput(n);
    EXPECT_EQ(lines, (QStringList{QStringLiteral(" 1234 "), QStringLiteral(" 5678 "),
                                  QStringLiteral("42"), QStringLiteral("last")}));
    // Reading again after the last line raises 62.
    EXPECT_EQ(error_of([&] { sys::LineInput(n); }), 62);
}

TEST_F(Files, AnEmptyFileIsAtItsEndAtOnce)
{
    write(QStringLiteral("empty.txt"), "");
    const int n = sys::FreeFile();
    sys::OpenForInput(n, path(QStringLiteral("empty.txt")));
    // An empty file reports its end before anything is read.
    EXPECT_TRUE(sys::EndOfFile(n));
}

TEST_F(Files, OutputReplacesTheFile)
{
    write(QStringLiteral("out.rep"), "an earlier, longer report");
    const int n = sys::FreeFile();
    // Opening for output empties the existing file; PrintText adds no line ending of its own, and
    // Close writes out what was printed before the file is read back.
    sys::OpenForOutput(n, path(QStringLiteral("out.rep")));
    sys::PrintText(n, QStringLiteral("line 1\r\n"));
    sys::PrintText(n, QStringLiteral("line 2"));
    sys::Close(n);
    EXPECT_EQ(read(QStringLiteral("out.rep")), QByteArray("line 1\r\nline 2"));
}

TEST_F(Files, FileNumbers)
{
    write(QStringLiteral("in.txt"), "x");
    // FreeFile returns the lowest number not in use: 1 at first, 3 while 1 and 2 are open, and 1
    // again once 1 is closed.
    EXPECT_EQ(sys::FreeFile(), 1);
    sys::OpenForOutput(1, path(QStringLiteral("one.rep")));
    sys::OpenForInput(2, path(QStringLiteral("in.txt")));
    EXPECT_EQ(sys::FreeFile(), 3);
    sys::Close(1);
    EXPECT_EQ(sys::FreeFile(), 1);

    // 55 is raised for a number already open and also for a file already open under another
    // number. 52 is raised for number 0, for a number that is not open, and for printing to a file
    // opened for input.
    EXPECT_EQ(error_of([&] { sys::OpenForInput(2, path(QStringLiteral("in.txt"))); }), 55);
    EXPECT_EQ(error_of([&] { sys::OpenForOutput(5, path(QStringLiteral("in.txt"))); }), 55);
    EXPECT_EQ(error_of([&] { sys::OpenForInput(5, path(QStringLiteral("nothing.txt"))); }), 53);
    EXPECT_EQ(error_of([&] { sys::OpenForOutput(5, path(QStringLiteral("no/such.rep"))); }), 76);
    EXPECT_EQ(error_of([&] { sys::OpenForOutput(0, path(QStringLiteral("z.rep"))); }), 52);
    EXPECT_EQ(error_of([&] { sys::LineInput(9); }), 52);
    EXPECT_EQ(error_of([&] { sys::PrintText(2, QStringLiteral("x")); }), 52);
    sys::Close(9); // not open: nothing happens
    // Only file 2 is still open: 1 was closed and none of the refused opens left a file behind.
    EXPECT_EQ(sys::OpenFileCount(), 1);
}

TEST_F(Files, CloseAllClosesEveryFileAndTheNumbersRunOut)
{
    // 255 files take every file number, so FreeFile raises 67.
    for (int i = 0; i < 255; ++i)
        sys::OpenForOutput(sys::FreeFile(), path(QStringLiteral("f%1.txt").arg(i)));
    EXPECT_EQ(error_of([] { sys::FreeFile(); }), 67);
    sys::CloseAll();
    EXPECT_EQ(sys::OpenFileCount(), 0);
    EXPECT_EQ(sys::FreeFile(), 1);
    // a closed file can be opened again
    sys::OpenForOutput(1, path(QStringLiteral("f0.txt")));
}

TEST(ProgramFolder, IsTheExecutablesFolderUnlessATestSetsIt)
{
    // An empty path clears any folder set before, leaving the executable's folder; a folder that
    // is set comes back cleaned by QDir::cleanPath, and program_file joins a name to it with a
    // slash. The reset at the end keeps later tests on the default.
    sys::set_program_folder(QString());
    EXPECT_EQ(sys::program_folder(), QCoreApplication::applicationDirPath());
    QTemporaryDir dir;
    sys::set_program_folder(dir.path());
    EXPECT_EQ(sys::program_folder(), QDir::cleanPath(dir.path()));
    EXPECT_EQ(sys::program_file(QStringLiteral("BRELMOND.DTB")),
              QDir::cleanPath(dir.path()) + QStringLiteral("/BRELMOND.DTB"));
    sys::set_program_folder(QString());
}
