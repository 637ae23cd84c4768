// "Print This Record" (Ctrl+P) of the documentation window, reached as the user reaches it:
// the saved record printed, the refusals while a record is added or has changes.
#include "doc_fixture.h"

#include "box_watch.h"
#include "private_print_service.h"

#include "data/brelmond.h"
#include "documentation/frmdocumentation.h"
#include "print/printer.h"
#include "print/recording_device.h"
#include "sys/program_folder.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QRegularExpression>

using documentation::FRMDOCUMENTATION;
using namespace BRELMOND;
using print::RecordedDocument;

namespace {

// Both refusals in this file expect this same text, whether the record has unsaved changes or is
// still being added.
const QString kModified = QStringLiteral("This record has been modified.  Changes must be saved [F3] or "
                                         "abandoned [SHIFT-F2] before you can use this function.");

// Installs a RecordingDevice as the print device for the lifetime of each test, so the form is
// recorded instead of printed, and puts the earlier device back afterwards.
class PrintCommand : public DocumentationTest
{
protected:
    PrintCommand()
    {
        rec_ = new print::RecordingDevice;
        // Ownership of the recording device passes to install_print_device; rec_ only keeps a
        // non-owning view, and the device handed back is kept in previous_ for the destructor.
        previous_ = print::install_print_device(std::unique_ptr<print::PrintDevice>(rec_));
    }
    // The recording device handed back here is dropped, so rec_ and printed() must not be used
    // after the fixture is destroyed.
    ~PrintCommand() override { print::install_print_device(std::move(previous_)); }

    print::RecordingDevice &printed() { return *rec_; }

private:
    print::RecordingDevice *rec_ = nullptr;
    std::unique_ptr<print::PrintDevice> previous_;
};

TEST_F(PrintCommand, CtrlPPrintsTheSavedRecordOnDisplay)
{
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->MNUPRINT->text(), "Print This Record");
    EXPECT_EQ(d->MNUPRINT->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    d->TXTHABITAT->setFocus();
    press(d, Qt::Key_P, Qt::ControlModifier);

    // Exactly one document must reach the device, and it must have been ended rather than left
    // open or abandoned.
    ASSERT_EQ(printed().documents().size(), 1u);
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Ended);
    EXPECT_EQ(printed().documents()[0].name, "TORVEL BRELMONDE RARE BIRD DOCUMENTATION FORM");
    const QStringList page = printed().sheet(0, 1);
    ASSERT_GE(page.size(), 3);
    EXPECT_EQ(page[0].trimmed(), "TORVEL BRELMONDE RARE BIRD DOCUMENTATION FORM");
    EXPECT_EQ(page[2], "    Species: Swallow-tailed Kite");
    EXPECT_TRUE(page.contains("    Observers -- Your Name: Sam Carter"));
    // The description's stored line break starts a line of its own.
    EXPECT_TRUE(page.filter(QRegularExpression("^    Seen against blue sky")).size() == 1) << page.join('\n').toStdString();
    // After printing, no box was shown and focus moved to TXTAOU even though TXTHABITAT had it.
    // The documentation record set is closed again, and OUTPUT_DEST is left at "P".
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(QApplication::focusWidget(), d->TXTAOU);
    EXPECT_FALSE(DOC_PRINT_RS && DOC_PRINT_RS->IsOpen());
    EXPECT_EQ(OUTPUT_DEST, "P");
}

// A stale OUTPUT_ABORTED left by an earlier run must neither stop nor shorten printing: both runs
// give the same full sheet.
TEST_F(PrintCommand, AfterARunThatGaveUpTheWholeFormIsPrinted)
{
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    OUTPUT_ABORTED = true;
    d->MNUPRINT->trigger();
    d->MNUPRINT->trigger();
    ASSERT_EQ(printed().documents().size(), 2u);
    EXPECT_EQ(printed().sheet(1, 1), printed().sheet(0, 1));
    // The sheet ends on the e-mail line, so the first run was not cut short by the flag.
    EXPECT_TRUE(printed().sheet(0, 1).last().contains("E_Mail: "));
}

TEST_F(PrintCommand, ARecordWithUnsavedChangesIsNotPrinted)
{
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);
    // Typing into a bound box marks the record changed, which is enough to refuse printing.
    type(d->TXTOPTICS, QStringLiteral(" and a scope"));
    dlg_->expect(kModified, "REQUEST CANCELLED", ui::vbOK);
    press(d, Qt::Key_P, Qt::ControlModifier);
    // Only the bits kept by the mask are compared with vbCritical, so the buttons asked for do not
    // affect the check.
    EXPECT_EQ(dlg_->last().style & 0x70, ui::vbCritical);
    EXPECT_TRUE(printed().documents().empty());
}

TEST_F(PrintCommand, ANewRecordCannotBePrinted)
{
    FRMDOCUMENTATION *d = document(KiteDate, undocumented_species(KiteDate));
    ASSERT_NE(d, nullptr);
    // No record exists for this species on this date, so the window opens on a new one.
    ASSERT_TRUE(d->adding());
    // The command is disabled, and refused if reached all the same.
    EXPECT_FALSE(d->MNUPRINT->isEnabled());
    dlg_->expect(kModified, "REQUEST CANCELLED", ui::vbOK);
    // The click handler is called directly to reach the command past the disabled menu item.
    d->MNUPRINT_Click();
    EXPECT_TRUE(printed().documents().empty());
}

// Prints through a print service of the test's own instead of the recording device; a test is
// skipped when that service cannot be had.
class PrintCommandOnService : public DocumentationTest
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP in SetUp stops the test before its body runs.
        if (!cups_.ok())
            GTEST_SKIP() << "no print service of the test's own: " << cups_.why();
    }

    ProgramPrinterOnService cups_;
};

// Ctrl+P with the default printer refusing jobs: the printer error; Cancel prints nothing, and
// OK once the user has the printer take jobs again prints the form once.
TEST_F(PrintCommandOnService, CtrlPOnAPrinterThatRefusesTheFormIsThePrinterError)
{
    const QString notReady =
        "Printer is not ready.  Please correct the problem and then press \"OK\" to continue.";
    // The printer "Q" is made to refuse jobs before the window opens.
    cups_.reject("Q");
    FRMDOCUMENTATION *d = document(KiteDate, Kite);
    ASSERT_NE(d, nullptr);

    dlg_->expect(notReady, "PRINTER ERROR", ui::vbCancel);
    press(d, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(dlg_->showed_exactly({notReady}));
    // Cancel leaves no document open on the printer, and the service has no job at all.
    EXPECT_FALSE(print::printer().documentOpen());
    EXPECT_EQ(cups_.jobs_known(), 0);

    // Forgetting the first run's boxes lets showed_exactly check the second run alone.
    dlg_->forget();
    dlg_->expect(notReady, "PRINTER ERROR", ui::vbOK);
    // While the printer error box is up, the printer is made to take jobs again, so the OK answer
    // finds it ready.
    BoxWatch::during([&](const QString &) { cups_.accept("Q"); },
                     [&] { press(d, Qt::Key_P, Qt::ControlModifier); });
    EXPECT_TRUE(dlg_->showed_exactly({notReady}));
    const QList<QByteArray> jobs = cups_.jobs_received("Q");
    ASSERT_EQ(jobs.size(), 1);
    // The whole form fits on one PDF page.
    EXPECT_EQ(pdf_pages(jobs[0]), 1);
    EXPECT_EQ(cups_.jobs_known(), 1);
    // No spool file, hidden or not, is left in the program's PRINTS folder.
    EXPECT_TRUE(QDir(sys::program_file("PRINTS")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
