// The species-code export of the current record set.
#include "refbook_fixture.h"

#include "data/brelmond.h"
#include "full_disk.h"
#include "refdata/species_lists.h"
#include "sys/files.h"
#include "ui/data_control.h"

#include <QDir>
#include <QFile>

using namespace BRELMOND;

namespace {

const QString kQuestion = QStringLiteral(
    "This operation will export the Species ID Codes (for the species in the current record set) to a "
    "file called TBEXPORT.TXT which can be imported as a Default List into your TORVEL Brelmonde "
    "Database.  Do you want to continue?");
const QString kWritten = QStringLiteral(
    "Species codes successfully written to disk. Use TORVEL Brelmonde's Reference Form to import this "
    "list into the bird sighting database.");

} // namespace

TEST_F(RefBookTest, ExportWritesTheCodesOfTheSetInItsOrder)
{
    refbook::FRMREFBOOK &b = open_book();
    choose_set(3, "Laridae - Gulls and Terns");
    dlg_->expect(kQuestion, "CREATE EXPORT FILE?", ui::vbYes).expect(kWritten, "FILE CREATED!", ui::vbOK);
    b.MNUEXPORT_Click();
    EXPECT_EQ(file_bytes("TBEXPORT.TXT"), QByteArray(" 221 \r\n 225 \r\n 229 \r\n 235 \r\n 246 \r\n"));

    // The common set replaces the file completely, and the list import reads every code back.
    choose_set(1);
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    b.MNUEXPORT_Click();
    const int common = value_in("BMREF.MDB", "SELECT COUNT(*) FROM SPECIES WHERE COMMON = 1").toInt();
    const QStringList lines = refdata::read_species_code_lines(folder_.file("TBEXPORT.TXT"));
    ASSERT_EQ(lines.size(), common);
    EXPECT_EQ(*refdata::species_code(refdata::species_code_value(lines.first())), 4); // Snow Goose
    EXPECT_EQ(shown_name(), "Snow Goose"); // the browser kept its account
}

TEST_F(RefBookTest, ExportLeavesOutAccountsWithoutACodeAndSaysHowMany)
{
    refbook::FRMREFBOOK &b = open_book();
    choose_set(0);
    dlg_->answer(ui::vbYes).answer(ui::vbOK);
    b.MNUEXPORT_Click();
    EXPECT_EQ(dlg_->last().title, "FILE CREATED!");
    EXPECT_TRUE(dlg_->last().text.startsWith(kWritten + "\r\n\r\n1 species not linked"));
    EXPECT_EQ(refdata::read_species_code_lines(folder_.file("TBEXPORT.TXT")).size(), 32);
}

TEST_F(RefBookTest, ExportThatWritesNothingKeepsTheOldFile)
{
    QFile old(folder_.file("TBEXPORT.TXT"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(" 9 \r\n");
    old.close();

    refbook::FRMREFBOOK &b = open_book();
    dlg_->expect(kQuestion, ui::vbNo);
    b.MNUEXPORT_Click();

    // A set of one account that points nowhere.
    choose_set(2, "Pacific Golden-Plover");
    dlg_->answer(ui::vbYes)
        .expect("None of the species in the current record set is linked to a species of your Brelmonde "
                "database, so no file was written.",
                "REQUEST CANCELLED", ui::vbOK);
    b.MNUEXPORT_Click();

    // A record source that has lost its rows since it was shown.
    choose_set(2, "Osprey");
    exec("BMREF.MDB", "DELETE FROM SPECIES WHERE KEY_ID = 1022");
    dlg_->answer(ui::vbYes).expect("Error opening recordset.", "REQUEST CANCELLED", ui::vbOK);
    b.MNUEXPORT_Click();

    EXPECT_EQ(file_bytes("TBEXPORT.TXT"), QByteArray(" 9 \r\n"));
    EXPECT_FALSE(REPORT_RS);
}

// The disk the program folder is on is full: the export says so with its own number, and the
// shared error policy decides what follows, which for a full disk is its fatal message and the
// end of the program. The earlier file stays whole and nothing of the new one is left.
TEST_F(RefBookTest, ExportOnAFullDiskRaisesDiskFullAndFollowsTheErrorPolicy)
{
    refbook::FRMREFBOOK &b = open_book();
    choose_set(1);
    // The program folder is a small disk of its own, full but for the earlier export.
    const FullDisk disk(folder_.path(), 16 * 1024, 12 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << disk.why().toStdString();
    QFile old(folder_.file("TBEXPORT.TXT"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    ASSERT_EQ(old.write(" 9 \r\n"), 5);
    old.close();

    dlg_->expect(kQuestion, "CREATE EXPORT FILE?", ui::vbYes)
        .expect("ERROR:  61 Disk full", "ZUD2--FATAL ERROR", ui::vbOK);
    EXPECT_THROW(b.MNUEXPORT_Click(), ProgramEnded);
    EXPECT_EQ(dlg_->shown().size(), 2u);
    EXPECT_EQ(file_bytes("TBEXPORT.TXT"), QByteArray(" 9 \r\n"));
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"FILLER", "TBEXPORT.TXT"}));
    EXPECT_EQ(sys::OpenFileCount(), 0);
}

// Numbers the error policy tells apart reach it as they are, not as a file already open: a
// name that is a folder is a path/file access error, which the policy counts as fatal too.
TEST_F(RefBookTest, ExportRaisesTheNumberOfWhatHappened)
{
    refbook::FRMREFBOOK &b = open_book();
    choose_set(1);
    ASSERT_TRUE(QDir(folder_.path()).mkdir("TBEXPORT.TXT"));
    dlg_->answer(ui::vbYes).expect("ERROR:  75 Path/File access error", "ZUD2--FATAL ERROR", ui::vbOK);
    EXPECT_THROW(b.MNUEXPORT_Click(), ProgramEnded);
}
