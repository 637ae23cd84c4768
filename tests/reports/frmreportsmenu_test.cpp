// The reports window: load, the idle window, choosing a report, the run cycle and its
// epilogue, the life list on the screen, and the ways a run can end.
#include "reports/frmreportsmenu.h"

#include "reports_window_fixture.h"

#include "data/brelmond.h"
#include "print/printer.h"
#include "ui/list_box.h"
#include "ui/bound_text_box.h"
#include "ui/grid_list.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <map>

using namespace BRELMOND;
using reports::FRMREPORTSMENU;

namespace {

TEST_F(ReportsWindow, RefusesToOpenWithoutSitesAndClosesWhatItOpened)
{
    // CENSUS rows hold a site code, as the inserts in the other tests show, so they and the rows
    // tied to them are deleted before SITE empties.
    exec("DELETE FROM SIGHTING; DELETE FROM CENSUS; DELETE FROM LINK; DELETE FROM SITE_LOCATION; DELETE FROM SITE");
    dialogs().expect("Data must be entered in the MAJOR AREA, MINOR AREA, SITE, AND SPECIES tables before you "
                     "can generate reports.",
                     "MISSING KEY VALUE", ui::vbOK);
    // The window is built directly so that Show's false result can be checked; after refusing, it
    // has closed the database and the species recordset.
    w = new FRMREPORTSMENU;
    EXPECT_FALSE(w->Show());
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbCritical);
    EXPECT_FALSE(SIGHTING_DB);
    EXPECT_FALSE(SPECIES_RS);
}

TEST_F(ReportsWindow, OpensIdleWithItsFourMenusAndTheReportFolder)
{
    // The REPORTS folder is removed first, so its presence afterwards shows that opening the
    // window creates it.
    QDir(folder() + "/REPORTS").removeRecursively();
    open();
    EXPECT_TRUE(idle());
    EXPECT_EQ(w->windowTitle(), "TORVEL Brelmonde: REPORTS MENU");
    QStringList tops;
    for (QMenu *m : w->topMenus)
        tops << m->title();
    EXPECT_EQ(tops, QStringList({"&BASIC", "&SPECIES LISTS", "&CENSUS DATA", "&DETAILED REPORTS"}));
    EXPECT_TRUE(QDir(folder() + "/REPORTS").exists());
    EXPECT_EQ(w->MNU.size(), 48);
    EXPECT_TRUE(SITE_RS && SPECIES_RS && LINK_RS && MINOR_AREAS_BY_MAJOR_RS);
    EXPECT_EQ(SPECIES_RS->Index(), "SPECIESX");
}

TEST_F(ReportsWindow, EveryReportEntryShowsItsCaptionAndLocksTheMenusUntilCancel)
{
    open();
    // For each catalogue entry, choosing it locks Exit and the menus and shows Run. OPTOUTPUT[0]
    // follows the entry's screen bit and OPTOUTPUT[2] its printer bit, and the preset destination
    // is applied; Cancel must restore the idle window each time.
    for (const reports::ReportEntry &e : reports::catalogue()) {
        SCOPED_TRACE(e.code.toStdString());
        choose(e.menu);
        EXPECT_EQ(w->REPORT_CODE, e.code);
        EXPECT_EQ(w->LBLREPNAME->text(), e.caption);
        EXPECT_FALSE(w->LBLREPNAME->isHidden());
        EXPECT_FALSE(w->CMDEXIT->isEnabled());
        EXPECT_FALSE(w->topMenus[1]->menuAction()->isEnabled());
        EXPECT_TRUE(w->CMDRUN->isEnabled() && !w->CMDRUN->isHidden());
        EXPECT_EQ(!w->OPTOUTPUT[0]->isHidden(), bool(e.destinations & reports::ToScreen));
        EXPECT_EQ(!w->OPTOUTPUT[2]->isHidden(), bool(e.destinations & reports::ToPrinter));
        EXPECT_EQ(OUTPUT_DEST, e.preset);
        w->CMDCANCEL_Click();
        EXPECT_TRUE(idle());
        EXPECT_TRUE(w->LBLREPNAME->text().isEmpty());
    }
}

TEST_F(ReportsWindow, TheLifeListOnTheScreenStaysUntilEscBringsBackTheIdleWindow)
{
    open();
    choose("MNUMYLIFELIST");
    // The total box is queued before Run, since the run shows it before the list appears.
    dialogs().expect("The number of species on your Life List is 4.", "REPORT TOTAL", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_FALSE(w->LSTREP1->isHidden());
    EXPECT_EQ(w->LBLREP->text(), "TORVEL Brelmonde: My Lifelist Report");
    QStringList rows;
    for (int i = 0; i < w->LSTREP1->ListCount(); ++i)
        rows << w->LSTREP1->List(i);
    EXPECT_EQ(rows, QStringList({"Snow Goose", "Mallard", "Snowy Owl", "Carolina Chickadee"}));
    EXPECT_TRUE(w->CMDEXIT->isHidden());
    EXPECT_TRUE(w->CMDRUN->isHidden());
    EXPECT_FALSE(w->topMenus[0]->menuAction()->isEnabled());

    QTest::keyClick(w->LSTREP1, Qt::Key_A); // other keys leave the list alone
    EXPECT_FALSE(w->LSTREP1->isHidden());
    // Only Escape clears the list and its caption and brings back the idle window.
    QTest::keyClick(w->LSTREP1, Qt::Key_Escape);
    EXPECT_TRUE(idle());
    EXPECT_EQ(w->LSTREP1->ListCount(), 0);
    EXPECT_TRUE(w->LBLREP->isHidden());
}

TEST_F(ReportsWindow, AFileOrPrintedRunEndsInTheIdleWindowAndACancelledDialogSaysNothing)
{
    open();
    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[1]->click();
    EXPECT_EQ(OUTPUT_DEST, "F");
    // An empty answer to the save dialog cancels the run: only that one dialog is shown, with no
    // message after it.
    dialogs().answer_file({});
    w->CMDRUN_Click();
    EXPECT_TRUE(idle());
    EXPECT_EQ(dialogs().shown().size(), 1u);

    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[1]->click();
    // With a file named, the OK answers the total box; the save dialog must open in the REPORTS
    // folder.
    dialogs().answer_file(report_path("LIFE.REP")).answer(ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_TRUE(idle());
    EXPECT_TRUE(QFile::exists(report_path("LIFE.REP")));
    EXPECT_EQ(dialogs().shown().front().file.initialDir, folder() + "/REPORTS");

    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[2]->click();
    // The printed run ends its document, and the printer is left on COURIER NEW.
    dialogs().answer(ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_TRUE(idle());
    EXPECT_EQ(printed().documents().at(0).end, print::RecordedDocument::End::Ended);
    EXPECT_EQ(print::printer().FontName(), "COURIER NEW");
}

TEST_F(ReportsWindow, AWriteFailureGivesTheMessageRemovesThePartialFileAndLeavesTheWindowIdle)
{
    // Three hundred more life species make the file larger than the 4096-byte limit, so the write
    // fails part way through.
    add_life_species(300);
    open();
    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[1]->click();
    dialogs().answer_file(report_path("LIFE.REP")).answer(ui::vbOK);
    with_file_size_limit(4096, [&] { w->CMDRUN_Click(); });

    EXPECT_EQ(dialogs().last().text, "ERROR:  61 Disk full");
    EXPECT_EQ(dialogs().last().title, "UNABLE TO COMPLETE REPORT");
    // The partial file is removed, and the report recordset is either gone or closed.
    EXPECT_FALSE(QFile::exists(report_path("LIFE.REP")));
    EXPECT_TRUE(idle());
    EXPECT_TRUE(!REPORT_RS || !REPORT_RS->IsOpen());
}

TEST_F(ReportsWindow, APrintGiveUpKillsTheDocumentAndNoPrinterMeansNoRun)
{
    open();
    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[2]->click();
    // The printer error is answered with Cancel, which kills the document rather than ending it.
    printed().failAtPrint(3);
    dialogs().expect("Printer is not ready.  Please correct the problem and then press \"OK\" to continue.",
                     ui::vbCancel);
    w->CMDRUN_Click();
    EXPECT_TRUE(idle());
    EXPECT_EQ(printed().documents().at(0).end, print::RecordedDocument::End::Killed);

    // With no printer available, Run shows the driver message and records no second document.
    printed().setAvailable(false);
    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[2]->click();
    dialogs().expect("Error formatting the printer driver.  Ensure that at least one printer driver is "
                     "installed on your system.",
                     "UNABLE TO COMPLETE REPORT", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_TRUE(idle());
    EXPECT_EQ(printed().documents().size(), 1u);
}

TEST_F(ReportsWindow, AReportNotYetBuiltRunsNothingAndResets)
{
    // A code whose generator is still to come and whose checks a chooser's first row passes.
    const std::map<reports::Check, ui::TwoColumnCombo *(FRMREPORTSMENU::*)> choosers = {
        {reports::Check::CHECK_MAJOR_AREA, &FRMREPORTSMENU::CBOMAJOR},
        {reports::Check::CHECK_SPECIES, &FRMREPORTSMENU::CBOSPECIES},
        {reports::Check::CHECK_SITE, &FRMREPORTSMENU::CBOSITE_NAME},
    };
    // Picks the first menu entry that has no generator and whose every check is one of the three
    // choosers, so setting each chooser to its first row passes them all.
    const reports::ReportEntry *unbuilt = nullptr;
    for (const reports::ReportEntry &e : reports::catalogue()) {
        const bool passable = std::all_of(e.checks.begin(), e.checks.end(),
                                          [&](const reports::CheckStep &c) { return choosers.count(c.check) > 0; });
        if (!e.generate && !e.checks.empty() && passable && !e.menu.isEmpty()) {
            unbuilt = &e;
            break;
        }
    }
    // Without such an entry there is nothing to run, so the test is skipped.
    if (!unbuilt)
        GTEST_SKIP() << "every report of that kind is built";
    open();
    choose(unbuilt->menu);
    for (const reports::CheckStep &c : unbuilt->checks)
        (w->*choosers.at(c.check))->setListIndex(0); // its check passes
    // Run must do nothing visible, with no box at all, and reset the window to idle.
    w->CMDRUN_Click();
    EXPECT_TRUE(idle());
    EXPECT_TRUE(dialogs().showed_nothing());
}

TEST_F(ReportsWindow, AfterARunWithoutRowsThePanelStaysAndAReportWithoutInputsSelectsTheScreenAgain)
{
    open();
    // The window is shown and made active because the focus checks below only hold in an active
    // window.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    choose("MNUCENSUS4");
    w->OPTOUTPUT[2]->click();
    EXPECT_EQ(OUTPUT_DEST, "P");
    NO_RECORDS_FOUND = true; // as a census report that found nothing leaves it
    // With NO_RECORDS_FOUND set, the epilogue keeps CENSUS4 chosen, selects the screen again and
    // gives it focus, instead of returning to idle.
    w->RUN_EPILOGUE();
    EXPECT_EQ(w->REPORT_CODE, "CENSUS4");
    EXPECT_TRUE(w->OPTOUTPUT[0]->isChecked());
    EXPECT_EQ(OUTPUT_DEST, "S");
    EXPECT_TRUE(w->OPTOUTPUT[0]->hasFocus());
    EXPECT_TRUE(w->CMDRUN->isEnabled());
    EXPECT_TRUE(w->LBLWAIT->isHidden());
    w->CMDCANCEL_Click();

    choose("MNUPERIOD2");
    w->TXTDATE1->setText("1/1/2021");
    // For PERIOD2 the epilogue keeps the typed date and focuses it; once NO_RECORDS_FOUND is false
    // it returns to idle and clears the date.
    w->RUN_EPILOGUE();
    EXPECT_TRUE(w->TXTDATE1->hasFocus());
    EXPECT_EQ(w->TXTDATE1->text(), "1/1/2021");
    NO_RECORDS_FOUND = false;
    w->RUN_EPILOGUE();
    EXPECT_TRUE(idle());
    EXPECT_TRUE(w->TXTDATE1->text().isEmpty());
}

// Dialogs that, while a run waits on them, look at the window and try to start another run.
class MeddlingDialogs : public ui::Dialogs
{
public:
    FRMREPORTSMENU *w = nullptr;
    QString path;
    QStringList seen;
    // Records Run, Cancel, the menus and the running state, each as 0 or 1, then tries to start a
    // nested run.
    void look()
    {
        seen << QStringLiteral("run %1 cancel %2 menus %3 running %4")
                    .arg(w->CMDRUN->isEnabled())
                    .arg(w->CMDCANCEL->isEnabled())
                    .arg(w->topMenus[1]->menuAction()->isEnabled())
                    .arg(w->running());
        w->CMDRUN_Click();
    }
    // Every message box looks at the window and then answers OK.
    int msgBox(const QString &, int, const QString &) override
    {
        look();
        return ui::vbOK;
    }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> inputBoxOrCancel(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void beep() override {}
    QString openFile(const ui::FileDialogRequest &) override { return {}; }
    // The save dialog looks at the window too, then gives the preset path.
    QString saveFile(const ui::FileDialogRequest &) override
    {
        look();
        return path;
    }
};

TEST_F(ReportsWindow, NothingCanStartASecondRunWhileARunWaitsOnADialog)
{
    open();
    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[1]->click();
    auto *meddling = new MeddlingDialogs;
    meddling->w = w;
    meddling->path = report_path("LIFE.REP");
    // The meddling dialogs go in for this run only; the previous ones are put back before the
    // checks.
    auto previous = ui::install_dialogs(std::unique_ptr<ui::Dialogs>(meddling));
    w->CMDRUN_Click();
    // The list is copied out first, because meddling was handed over inside a unique_ptr.
    const QStringList seen = meddling->seen;
    ui::install_dialogs(std::move(previous));
    // The save dialog and the total message, each once; the nested Run did nothing.
    EXPECT_EQ(seen, QStringList({"run 0 cancel 0 menus 0 running 1", "run 0 cancel 0 menus 0 running 1"}));
    EXPECT_TRUE(idle());
    // The name appears once, showing the nested Runs wrote nothing into the file.
    EXPECT_EQ(read_file(report_path("LIFE.REP")).count("Snow Goose"), 1);
}

TEST_F(ReportsWindow, ExitAsksFirstAndF11OnExitAsksToo)
{
    open();
    // No keeps the window loaded; Shift+F11 on Exit asks the same question.
    dialogs().expect("Do you wish to return to the Main Menu?", "EXIT REPORTS MENU?", ui::vbNo);
    w->CMDEXIT_Click();
    EXPECT_TRUE(w->loaded());
    EXPECT_EQ(dialogs().last().style, ui::vbQuestion | ui::vbYesNo);

    dialogs().expect("Do you wish to return to the Main Menu?", ui::vbNo);
    QTest::keyClick(w->CMDEXIT, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_TRUE(w->loaded());

    // Exit is disabled while a report is chosen: F11 then does nothing.
    choose("MNUMYLIFELIST");
    // With a report chosen Exit is disabled, so F11 shows nothing and the count stays at the two
    // earlier boxes.
    QTest::keyClick(w->CMDEXIT, Qt::Key_F11);
    EXPECT_EQ(dialogs().shown().size(), 2u);
    w->CMDCANCEL_Click();

    // Yes unloads the window and closes the database.
    dialogs().expect("Do you wish to return to the Main Menu?", ui::vbYes);
    w->CMDEXIT_Click();
    EXPECT_FALSE(w->loaded());
    EXPECT_FALSE(SIGHTING_DB);
}

} // namespace
