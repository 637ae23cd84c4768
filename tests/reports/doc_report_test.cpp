// The documentation report ("DOC") in the reports window: the chooser of documented records,
// its check, the form to a file (one form, nothing else) or the printer, and the ways a run
// ends; the window is reset after every run.
#include "reports/detail/doc_report.h"
#include "reports/frmreportsmenu.h"

#include "raw_database.h"
#include "report_fixture.h"

#include "data/brelmond.h"
#include "print/printer.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace BRELMOND;
using print::RecordedDocument;
using reports::FRMREPORTSMENU;

namespace {

const QString kTitle = QStringLiteral("TORVEL BRELMONDE RARE BIRD DOCUMENTATION FORM");

// Adds three DOCUMENTATION rows to the fixture's data, then gives each test a reports window
// opened on DOC, a reader for the chooser's rows and a check that the window is back to its idle
// state.
class DocReport : public ReportFixture
{
protected:
    DocReport()
    {
        // Besides the fixture's Snowy Owl of 1/8/2022 (record 1): a later Snowy Owl, a
        // Mallard, and a record whose species is gone.
        exec("INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE, NAME) "
             "VALUES (4, 4, '2023-12-02', 'R. Vale');"
             "INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE, NAME) "
             "VALUES (3, 2, '2021-03-15', 'R. Vale');"
             "PRAGMA foreign_keys = OFF;"
             "INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE) VALUES (9, 999, '2020-01-01');");
    }
    // w stays null until open_doc runs, and a run may already have unloaded the window, so Unload
    // is called only when both checks pass.
    ~DocReport() override
    {
        if (w && w->loaded())
            w->Unload();
    }
    // Must run before chooser_rows or reset, since both dereference w. Load is checked, then the
    // DOC menu action shows the panel.
    FRMREPORTSMENU &open_doc()
    {
        w = new FRMREPORTSMENU;
        EXPECT_TRUE(w->Load());
        w->MNU.value("MNUDOC")->trigger();
        return *w;
    }
    // Joins each row's shown text to its key column in the combo's own order. For example, the
    // first row gives "Mallard--3/15/2021|3".
    QStringList chooser_rows() const
    {
        QStringList rows;
        for (int i = 0; i < w->CBODOC->ListCount(); ++i)
            rows << w->CBODOC->List(i) + "|" + w->CBODOC->List(i, ui::TwoColumnCombo::KeyColumn);
        return rows;
    }
    // A run that ends for any reason should leave the window this way: no report code, chooser and
    // Run hidden, Exit enabled, and the program-wide OUTPUT_DEST back to "S".
    bool reset() const
    {
        return w->REPORT_CODE.isEmpty() && w->CBODOC->isHidden() && w->CMDRUN->isHidden()
               && w->CMDEXIT->isEnabled() && OUTPUT_DEST == "S";
    }
    FRMREPORTSMENU *w = nullptr;
};

// No row is chosen at first (index -1). The first output option is hidden, so the file option is
// checked and OUTPUT_DEST starts at "F".
TEST_F(DocReport, ThePanelOffersEveryDocumentedRecordByNameAndFileOrPrinter)
{
    open_doc();
    EXPECT_EQ(w->REPORT_CODE, "DOC");
    EXPECT_EQ(w->LBLREPNAME->text(), "Print Documentation for a Rare Bird Sighting");
    EXPECT_FALSE(w->LBLDOC->isHidden());
    EXPECT_EQ(w->LBLDOC->text(), "Print Documentation for This Record:");
    EXPECT_FALSE(w->CBODOC->isHidden());
    EXPECT_EQ(chooser_rows(),
              QStringList({"Mallard--3/15/2021|3", "Snowy Owl--1/8/2022|1", "Snowy Owl--12/2/2023|4"}));
    EXPECT_EQ(w->CBODOC->columnHeader(0), "Documented Record");
    EXPECT_EQ(w->CBODOC->columnHeader(1), "ID Code");
    EXPECT_EQ(w->CBODOC->ListIndex(), -1);
    EXPECT_TRUE(w->OPTOUTPUT[0]->isHidden());
    EXPECT_FALSE(w->OPTOUTPUT[1]->isHidden());
    EXPECT_FALSE(w->OPTOUTPUT[2]->isHidden());
    EXPECT_TRUE(w->OPTOUTPUT[1]->isChecked());
    EXPECT_EQ(OUTPUT_DEST, "F");

    // Chosen again, the rows are not read twice.
    w->CMDCANCEL_Click();
    // If the rows were loaded again on this second trigger, the count would be 6, not 3.
    w->MNU.value("MNUDOC")->trigger();
    EXPECT_EQ(w->CBODOC->ListCount(), 3);
}

// Run with no chosen record shows an exclamation box and leaves SELECTION_OK false. The DOC panel
// stays open and no file is written.
TEST_F(DocReport, RunWithoutAChosenRecordAsksForOneAndKeepsThePanel)
{
    open_doc();
    dialogs().expect("A DOCUMENTED RECORD must first be selected.", "QUERY FAILED", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_FALSE(w->SELECTION_OK);
    EXPECT_EQ(w->REPORT_CODE, "DOC");
    EXPECT_FALSE(w->CBODOC->isHidden());
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
}

TEST_F(DocReport, TheFileHoldsTheChosenRecordsFormAloneAndTheWindowIsReset)
{
    open_doc();
    // Row 2 is the third row, the Snowy Owl of 12/2/2023, so the run must select record 4.
    w->CBODOC->setListIndex(2); // Snowy Owl of 12/2/2023, record 4
    // A file of that name is replaced (the dialog asked before it overwrites).
    QFile old(report_path("OWL.REP"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is longer than the form. The endsWith check further down only passes if the
    // file was truncated, not written over in place.
    old.write("an older report that is much longer than the form ... ");
    old.close();
    dialogs().answer_file(report_path("OWL.REP"));
    w->CMDRUN_Click();
    EXPECT_EQ(w->selection.SEL_RECORD_NO, 4);
    EXPECT_TRUE(dialogs().last().file.promptOverwrite);
    const QByteArray file = read_file(report_path("OWL.REP"));
    // The title is preceded by 18 spaces and lines end in CRLF. One title and one Species line
    // prove the file holds one form only.
    EXPECT_TRUE(file.startsWith(QString(18, ' ').toLatin1() + kTitle.toLatin1() + "\r\n"));
    EXPECT_EQ(file.count(kTitle.toLatin1()), 1);
    EXPECT_EQ(file.count("\r\nSpecies: "), 1);
    EXPECT_TRUE(file.contains("Species: Snowy Owl\r\n"));
    EXPECT_TRUE(file.contains("Observers -- Your Name: R. Vale\r\n"));
    EXPECT_TRUE(file.endsWith("Optics: \r\nAddress: \r\n"));
    EXPECT_TRUE(reset());
    EXPECT_TRUE(dialogs().texts().isEmpty());
    // The report's record set must be closed once the run ends.
    EXPECT_FALSE(DOC_PRINT_RS && DOC_PRINT_RS->IsOpen());
}

TEST_F(DocReport, ThePrinterGetsOneDocumentHoldingOneForm)
{
    open_doc();
    w->CBODOC->setListIndex(1); // record 1
    // Clicking the third option switches the program-wide destination to "P".
    w->OPTOUTPUT[2]->click();
    EXPECT_EQ(OUTPUT_DEST, "P");
    w->CMDRUN_Click();
    ASSERT_EQ(printed().documents().size(), 1u);
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Ended);
    EXPECT_EQ(printed().documents()[0].pages, 1);
    const QStringList page = printed().sheet(0, 1);
    EXPECT_EQ(page.filter(kTitle).size(), 1);
    EXPECT_TRUE(page.contains("    Location: Dunes north of the jetty"));
    EXPECT_TRUE(reset());
}

TEST_F(DocReport, ARecordDeletedSinceTheChooserWasFilledIsReportedAndThePanelReset)
{
    open_doc();
    w->CBODOC->setListIndex(0); // Mallard, record 3
    // The row is deleted after the chooser was filled, so the run finds nothing. It shows the
    // no-match box, resets, and writes no file.
    exec("DELETE FROM DOCUMENTATION WHERE RECORD_NO = 3");
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_TRUE(reset());
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
}

TEST_F(DocReport, ACancelledSaveDialogWritesNothingSaysNothingAndResetsTheWindow)
{
    open_doc();
    w->CBODOC->setListIndex(0);
    // An empty path from the save dialog counts as cancel. There is no message, no file, and the
    // window is reset.
    dialogs().answer_file(QString());
    w->CMDRUN_Click();
    EXPECT_TRUE(dialogs().texts().isEmpty());
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
    EXPECT_TRUE(reset());
    EXPECT_FALSE(DOC_PRINT_RS && DOC_PRINT_RS->IsOpen());
}

TEST_F(DocReport, ARunAfterOneThatGaveUpPrintsNormally)
{
    open_doc();
    w->CBODOC->setListIndex(1);
    w->OPTOUTPUT[2]->click();
    // Printing is made to fail. Answering Cancel to the printer-not-ready box kills the first
    // document.
    printed().failAtPrint(3);
    dialogs().expect("Printer is not ready.  Please correct the problem and then press \"OK\" to continue.",
                     ui::vbCancel);
    w->CMDRUN_Click();
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Killed);
    EXPECT_TRUE(reset());

    w->MNU.value("MNUDOC")->trigger();
    w->CBODOC->setListIndex(1);
    w->OPTOUTPUT[2]->click();
    w->CMDRUN_Click();
    ASSERT_EQ(printed().documents().size(), 2u);
    EXPECT_EQ(printed().documents()[1].end, RecordedDocument::End::Ended);
    // The second run's page must reach the last line, Address, which shows the earlier failure
    // left nothing behind that cuts the form short.
    EXPECT_TRUE(printed().sheet(1, 1).last().startsWith("    Address:"));
}

// The generator prints what its run names: the run's database and destination, whatever the
// program-wide destination says.
TEST_F(DocReport, TheGeneratorReadsTheRunsDatabaseAndWritesToTheRunsDestination)
{
    // Record 8 exists only in this second database, so finding it proves the run's database was
    // read and not the window's.
    const QString otherPath = folder() + "/OTHER.DTB";
    build_report_database(otherPath);
    exec_raw(otherPath, "INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE, NAME) "
                        "VALUES (8, 4, '2024-01-05', 'K. Lark')");
    auto other = DB_WORKSPACE->OpenDatabase(otherPath);
    reports::Selection selection;
    selection.SEL_RECORD_NO = 8; // only in the other database
    // OUTPUT_DEST is set to "S" here, so both outputs below can only come from the run's own
    // destination.
    OUTPUT_DEST = QStringLiteral("S");

    dialogs().answer_file(report_path("OTHER.REP"));
    // A ReportRun carries the report, the selection, the destination and the database.
    // RUN_DOC_REPORT is called directly, with no window involved.
    reports::ReportRun toFile{*reports::find_report("DOC"), selection, output::Dest::File, *other};
    reports::RUN_DOC_REPORT(toFile);
    const QByteArray file = read_file(report_path("OTHER.REP"));
    EXPECT_TRUE(file.contains("Observers -- Your Name: K. Lark\r\n"));
    // The file run must send nothing to the printer.
    EXPECT_EQ(printed().documents().size(), 0u);

    reports::ReportRun toPrinter{*reports::find_report("DOC"), selection, output::Dest::Printer, *other};
    reports::RUN_DOC_REPORT(toPrinter);
    ASSERT_EQ(printed().documents().size(), 1u);
    EXPECT_TRUE(printed().sheet(0, 1).join('\n').contains("Observers -- Your Name: K. Lark"));
    EXPECT_TRUE(dialogs().texts().isEmpty());
    EXPECT_FALSE(DOC_PRINT_RS && DOC_PRINT_RS->IsOpen());
    // The second database is opened in this test, so it is closed here.
    other->Close();
}

} // namespace
