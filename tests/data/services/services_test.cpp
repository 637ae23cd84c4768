// The error policy, the fatal end, clean-up, rollback, minimise and the please-wait box.
#include "data/frmpleasewait.h"
#include "data/services.h"
#include "program_test.h"
#include "sys/files.h"
#include "ui/screen.h"

#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BRELMOND;

namespace {

// The fatal paths end through a hook that throws, and record what was still open then.
class Services : public ProgramTest
{
protected:
    void SetUp() override
    {
        // The hook runs in place of the real end; it records the open file count and whether
        // SIGHTING_DB or REPORT_RS was still set, then throws ProgramEnded so the test can check
        // them.
        set_end_hook([this] {
            filesOpenAtEnd_ = sys::OpenFileCount();
            databaseOpenAtEnd_ = SIGHTING_DB != nullptr || REPORT_RS != nullptr;
            throw ProgramEnded{};
        });
    }
    // Clears the printer kill hook, since tests set lambdas that capture their own locals.
    void TearDown() override { set_printer_killdoc(nullptr); }

    // Values the hook must overwrite: -1 and true fail the checks unless the hook ran after the
    // files and database were closed.
    int filesOpenAtEnd_ = -1;
    bool databaseOpenAtEnd_ = true;
};

const QString kSyntaxText = QStringLiteral("Syntax error in query expression 'X ='.");

} // namespace

// ---- The error line -----------------------------------------------------------------------

TEST(ErrorLine, NumberWithItsSignBlank)
{
    // A positive number gets a blank where the minus sign would be, hence two spaces in "ERROR:
    // 3075" but one in "ERROR: -2147217900"; a third argument replaces the space before the text,
    // as in "3200- Referenced.".
    EXPECT_EQ(error_line(3075, kSyntaxText),
              QStringLiteral("ERROR:  3075 Syntax error in query expression 'X ='."));
    EXPECT_EQ(error_line(-2147217900, QStringLiteral("Bad")), QStringLiteral("ERROR: -2147217900 Bad"));
    EXPECT_EQ(error_line(3200, QStringLiteral("Referenced."), QStringLiteral("- ")),
              QStringLiteral("ERROR:  3200- Referenced."));
    EXPECT_EQ(error_line(dao::DbError(3022, QStringLiteral("Duplicate."))),
              QStringLiteral("ERROR:  3022 Duplicate."));
}

// ---- HANDLE_ERROR -------------------------------------------------------------------------

struct PolicyCase
{
    int number;
    const char *text;  // the box's text; nullptr: no box
    const char *title;
    int style;
};

class HandleErrorGivesUp : public Services, public ::testing::WithParamInterface<PolicyCase>
{};

TEST_P(HandleErrorGivesUp, ShowsItsMessageAndAnswers0)
{
    const PolicyCase c = GetParam();
    // An answer is scripted only when a box is expected; 364 must return 0 with no box at all.
    if (c.text)
        dlg_->answer(ui::vbOK);
    // Every number in this suite gives up: HANDLE_ERROR returns 0 rather than retrying or ending.
    EXPECT_EQ(HANDLE_ERROR(c.number, kSyntaxText), 0);
    if (!c.text) {
        EXPECT_TRUE(dlg_->showed_nothing());
        return;
    }
    // Exactly one box, with the case's text, title and style.
    ASSERT_EQ(dlg_->shown().size(), 1u);
    EXPECT_TRUE(dlg_->showed(QString::fromUtf8(c.text), QString::fromUtf8(c.title), c.style));
}

// 53 and 3024 share a box, as do 55 and 70, while 3061 and 3075 show the error line itself.
INSTANTIATE_TEST_SUITE_P(
    Numbers, HandleErrorGivesUp,
    ::testing::Values(
        PolicyCase{53, "The required file could not be found.", "FILE NOT FOUND", ui::vbCritical},
        PolicyCase{3024, "The required file could not be found.", "FILE NOT FOUND", ui::vbCritical},
        PolicyCase{55, "ERROR: File is already open.", "FILE OPEN ERROR", ui::vbCritical},
        PolicyCase{70, "ERROR: File is already open.", "FILE OPEN ERROR", ui::vbCritical},
        PolicyCase{364, nullptr, nullptr, 0},
        PolicyCase{3061, "ERROR:  3061 Syntax error in query expression 'X ='.", "INVALID SQL QUERY",
                   ui::vbOKOnly},
        PolicyCase{3075, "ERROR:  3075 Syntax error in query expression 'X ='.", "INVALID SQL QUERY",
                   ui::vbOKOnly}));

TEST_F(Services, PrinterNotReadyOkRetriesAndLeavesTheDocument)
{
    int killed = 0;
    set_printer_killdoc([&] { ++killed; });
    dlg_->expect(QStringLiteral("Printer is not ready.  Please correct the problem and then press "
                                "\"OK\" to continue."),
                 QStringLiteral("PRINTER ERROR"), ui::vbOK);
    // OK on the printer box returns 1, the retry; the box is OK/Cancel and the kill hook is not
    // called.
    EXPECT_EQ(HANDLE_ERROR(482, QStringLiteral("Printer error")), 1);
    EXPECT_EQ(dlg_->last().style, ui::vbOKCancel);
    EXPECT_EQ(killed, 0);
}

TEST_F(Services, PrinterNotReadyCancelKillsTheDocumentAndGivesUp)
{
    int killed = 0;
    set_printer_killdoc([&] { ++killed; });
    dlg_->expect(QStringLiteral("Printer is not ready.  Please correct the problem and then press "
                                "\"OK\" to continue."),
                 QStringLiteral("PRINTER ERROR"), ui::vbCancel);
    // Cancel returns 0 after the kill hook has run once.
    EXPECT_EQ(HANDLE_ERROR(482, QStringLiteral("Printer error")), 0);
    EXPECT_EQ(killed, 1);

    // a printer that fails to cancel does not stop the give-up
    set_printer_killdoc([] { throw dao::DbError(482, QStringLiteral("Printer error")); });
    dlg_->answer(ui::vbCancel);
    EXPECT_EQ(HANDLE_ERROR(482, QStringLiteral("Printer error")), 0);
    // nor does having no printer document at all
    set_printer_killdoc(nullptr);
    dlg_->answer(ui::vbCancel);
    EXPECT_EQ(HANDLE_ERROR(482, QStringLiteral("Printer error")), 0);
}

TEST_F(Services, AnUnknownErrorIsFatalAfterTheBoxWithFilesClosedFirst)
{
    // An open output file shows that the fatal path closes files before the end hook runs.
    const int n = sys::FreeFile();
    QTemporaryDir dir;
    sys::OpenForOutput(n, dir.filePath(QStringLiteral("report.rep")));
    dlg_->expect(QStringLiteral("ERROR:  9 Subscript out of range"), QStringLiteral("ZUD2--FATAL ERROR"),
                 ui::vbOK);
    EXPECT_THROW(HANDLE_ERROR(dao::DbError(9, QStringLiteral("Subscript out of range"))), ProgramEnded);
    EXPECT_EQ(dlg_->last().style, ui::vbOKOnly);
    // The hook saw no open file and neither SIGHTING_DB nor REPORT_RS set.
    EXPECT_EQ(filesOpenAtEnd_, 0);
    EXPECT_FALSE(databaseOpenAtEnd_);
}

TEST_F(Services, EveryUnlistedNumberTakesTheFatalPath)
{
    // Includes 0, a negative number and 3021, 3022 and 3050: none is in the policy list, so each
    // shows the error line under ZUD2--FATAL ERROR and ends; an OK answer is scripted for every
    // round.
    for (int number : {0, 3, 52, 3021, 3022, 3050, 32767, -1}) {
        dlg_->answer(ui::vbOK);
        EXPECT_THROW(HANDLE_ERROR(number, QStringLiteral("text")), ProgramEnded) << number;
        EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD2--FATAL ERROR")) << number;
        EXPECT_EQ(dlg_->last().text, error_line(number, QStringLiteral("text")));
    }
}

// ---- DB_OPEN_FAILED -----------------------------------------------------------------------

TEST_F(Services, DbOpenFailedShareNotInstalled)
{
    dlg_->expect(QStringLiteral("SHARE must be installed to access the database!"),
                 QStringLiteral("SHARE NOT INSTALLED"), ui::vbOK);
    // 3050 from DB_OPEN_FAILED gets its own critical box and then ends, unlike HANDLE_ERROR, which
    // takes 3050 down the fatal path.
    EXPECT_THROW(DB_OPEN_FAILED(dao::DbError(3050, QStringLiteral("Couldn't lock file."))), ProgramEnded);
    EXPECT_EQ(dlg_->last().style, ui::vbCritical);
}

TEST_F(Services, DbOpenFailedOtherErrorsUnderZud3)
{
    // Any other open error shows the error line under ZUD3 with OK only, then ends.
    dlg_->expect(QStringLiteral("ERROR:  3024 Couldn't find file 'BRELMOND.DTB'."), QStringLiteral("ZUD3"),
                 ui::vbOK);
    EXPECT_THROW(DB_OPEN_FAILED(dao::DbError(3024, QStringLiteral("Couldn't find file 'BRELMOND.DTB'."))),
                 ProgramEnded);
    EXPECT_EQ(dlg_->last().style, ui::vbOKOnly);
}

TEST(EndProgram, TheRealEndExitsTheProcessWithAFailureUnlessTheUserQuit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // With no argument end_program exits with EXIT_FAILURE, with EXIT_SUCCESS it exits with 0; no
    // fixture installs a hook here, so the real end runs in the child process.
    EXPECT_EXIT(end_program(), ::testing::ExitedWithCode(EXIT_FAILURE), "");
    EXPECT_EXIT(end_program(EXIT_SUCCESS), ::testing::ExitedWithCode(0), "");
    // The error policy's fatal end, as a damaged database reaches it.
    ScriptedDialogsGuard dialogs;
    // The dialog guard is made outside the death test and the OK answer queued inside the block,
    // so the child answers the fatal box and exits with EXIT_FAILURE.
    EXPECT_EXIT(
        {
            dialogs->answer(ui::vbOK);
            HANDLE_ERROR(9, QStringLiteral("Subscript out of range"));
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

// ---- Clean-up and rollback ----------------------------------------------------------------

TEST_F(Services, ReportCleanupWithNothingOpenOnlySetsTheArrow)
{
    // The hourglass is set first, so the arrow afterwards shows that REPORT_CLEANUP reset the
    // pointer.
    ui::hourglass();
    REPORT_CLEANUP();
    EXPECT_EQ(ui::mouse_pointer(), ui::vbDefault);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(Services, ReportCleanupClosesEveryOpenFile)
{
    QTemporaryDir dir;
    sys::OpenForOutput(sys::FreeFile(), dir.filePath(QStringLiteral("list.txt")));
    // The first file is written and closed so list.txt exists on disk for the input open below.
    sys::Close(1);
    OUTPUT_FILE = sys::FreeFile();
    sys::OpenForOutput(OUTPUT_FILE, dir.filePath(QStringLiteral("a.rep")));
    sys::OpenForInput(sys::FreeFile(), dir.filePath(QStringLiteral("list.txt")));
    ui::hourglass();
    // The output file in OUTPUT_FILE and the input file are both open here; none may be left
    // after.
    REPORT_CLEANUP();
    EXPECT_EQ(sys::OpenFileCount(), 0);
    EXPECT_EQ(ui::mouse_pointer(), ui::vbDefault);
}

TEST_F(Services, RollbackWithNoTransactionOpenIsQuiet)
{
    EXPECT_NO_THROW(ROLLBACK_WORK());
    EXPECT_NO_THROW(ROLLBACK_WORK());
}

TEST_F(Services, TheLifeListTotalIsRefreshedOnlyWhileOnDisplayAndWithAMainMenu)
{
    // LIFE_LIST_SHOWN is global, so its value is saved here and restored at the end.
    const bool wasShown = LIFE_LIST_SHOWN;
    int shown = 0;
    LIFE_LIST_SHOWN = true;
    // With no display hook set yet, the refresh must do nothing and not throw.
    EXPECT_NO_THROW(REFRESH_LIFE_LIST_TOTAL()); // no main menu yet
    set_life_list_display([&] { ++shown; });
    REFRESH_LIFE_LIST_TOTAL();
    EXPECT_EQ(shown, 1);
    LIFE_LIST_SHOWN = false;
    // The hook runs only while the flag is set; clearing the flag, or later the hook, leaves the
    // count at 1.
    REFRESH_LIFE_LIST_TOTAL();
    EXPECT_EQ(shown, 1);
    set_life_list_display({});
    LIFE_LIST_SHOWN = true;
    REFRESH_LIFE_LIST_TOTAL();
    EXPECT_EQ(shown, 1);
    LIFE_LIST_SHOWN = wasShown;
}

// ---- MINIMIZE_FORM and FRMPLEASEWAIT --------------------------------------------------------

TEST_F(Services, MinimizeForm)
{
    QWidget w;
    w.show();
    MINIMIZE_FORM(&w);
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    // A null form must be accepted without effect.
    MINIMIZE_FORM(nullptr);
}

TEST_F(Services, PleaseWaitShowsWithTheHourglassAndUnloadsWithTheArrow)
{
    ui::arrow();
    // Starts from the arrow, so the hourglass afterwards comes from Show.
    FRMPLEASEWAIT::Show();
    FRMPLEASEWAIT *box = FRMPLEASEWAIT::instance();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("RE-LOADING SPECIES NAMES ..."));
    EXPECT_EQ(box->Label1->text(),
              QStringLiteral("TORVEL Brelmonde is re-loading your Species Names.  This may take several "
                             "moments.  Please be patient!"));
    // The size is given in twips and converted to pixels: 7000 wide and 2700 high.
    EXPECT_EQ(box->width(), ui::twips_to_pixels_x(7000));
    EXPECT_EQ(box->height(), ui::twips_to_pixels_y(2700));
    // The box's title bar carries no close button.
    EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(ui::mouse_pointer(), ui::vbHourglass);

    // A second Show reuses the box already loaded.
    FRMPLEASEWAIT::Show(); // already loaded: the same box
    EXPECT_EQ(FRMPLEASEWAIT::instance(), box);

    FRMPLEASEWAIT::Unload();
    EXPECT_EQ(FRMPLEASEWAIT::instance(), nullptr);
    EXPECT_EQ(ui::mouse_pointer(), ui::vbDefault);
    // Unloading when nothing is loaded must do nothing.
    FRMPLEASEWAIT::Unload(); // not loaded: nothing happens
}
