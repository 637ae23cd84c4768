/*
 * Tests the program's printer object against a RecordingDevice that keeps every placed text, page
 * and document, checking where text lands in twips, when documents open, end or are cancelled, how
 * lines run onto a new page, how text is measured, and the 482 error. A last test runs the
 * program's own Qt device into a PDF file. Each fixture test installs a fresh RecordingDevice and
 * reinstalls the previous device when it ends, so the shared printer() never keeps one test's
 * device for the next.
 */
#include "print/printer.h"
#include "print/qt_print_device.h"
#include "print/recording_device.h"

#include "error_of.h"
#include "sys/program_folder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using print::printer;
using print::RecordedDocument;
using print::RecordingDevice;

namespace {

class PrinterTest : public ::testing::Test
{
protected:
    PrinterTest()
    {
        // rec_ stays a raw pointer only for reading back the record; the unique_ptr handed to
        // install_print_device carries the device.
        rec_ = new RecordingDevice;
        previous_ = print::install_print_device(std::unique_ptr<print::PrintDevice>(rec_));
    }
    // Reinstalling the saved device hands the recording one back to the caller of this temporary,
    // so rec_ must not be used after this.
    ~PrinterTest() override { print::install_print_device(std::move(previous_)); }

    RecordingDevice *rec_;
    std::unique_ptr<print::PrintDevice> previous_;
};

TEST_F(PrinterTest, ColumnsAreCharactersOfTheCurrentFontAndAPassedColumnStartsANewLine)
{
    // Tab columns count from 1 in characters of the current font: a character is 120 twips wide
    // here, so column 5 starts at 4 × 120 = 480 and column 44 at 43 × 120.
    printer().Tab(5);
    printer().Print(QStringLiteral("Snow Goose"));
    printer().Tab(44);
    printer().Print(QStringLiteral("Anser caerulescens"));
    printer().EndLine();
    // This text already ends past column ten, so Tab(10) cannot reach it on this line and moves to
    // column 10 of the next line, one line height of 240 twips further down (y 480).
    printer().Print(QStringLiteral("A name that runs past column ten"));
    printer().Tab(10);
    printer().PrintLine(QStringLiteral("next"));

    const auto &p = rec_->printed();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[0].x, 4 * 120.0);
    EXPECT_DOUBLE_EQ(p[1].x, 43 * 120.0);
    EXPECT_DOUBLE_EQ(p[0].y, 0);
    EXPECT_DOUBLE_EQ(p[2].y, 240);
    EXPECT_DOUBLE_EQ(p[3].y, 480);
    EXPECT_DOUBLE_EQ(p[3].x, 9 * 120.0);
    EXPECT_EQ(rec_->lines(0, 1),
              QStringList({"    Snow Goose                             Anser caerulescens",
                           "A name that runs past column ten", "         next"}));
    EXPECT_EQ(p[0].font.name, QStringLiteral("COURIER NEW"));
    // PrintLine ends its line, so the current x is back at the left edge.
    EXPECT_EQ(printer().CurrentX(), 0);
}

TEST_F(PrinterTest, DocumentsOpenWithTheFirstPrintAndEndOrAreCancelled)
{
    EXPECT_FALSE(printer().documentOpen());
    printer().NewPage(); // nothing printed yet: no document, no empty page
    EXPECT_TRUE(rec_->documents().empty());

    // The name goes to the next document that opens; the later document is opened without one.
    printer().setDocumentName(QStringLiteral("Life list"));
    printer().PrintLine(QStringLiteral("one"));
    printer().NewPage();
    printer().PrintLine(QStringLiteral("two"));
    // Page counts from 1 within the open document.
    EXPECT_EQ(printer().Page(), 2);
    printer().EndDoc();
    // After EndDoc, a print opens a second document, which the first KillDoc then cancels.
    printer().PrintLine(QStringLiteral("three"));
    printer().KillDoc();
    printer().KillDoc(); // nothing open: nothing happens

    ASSERT_EQ(rec_->documents().size(), 2u);
    EXPECT_EQ(rec_->documents()[0].pages, 2);
    EXPECT_EQ(rec_->documents()[0].end, RecordedDocument::End::Ended);
    EXPECT_EQ(rec_->documents()[1].end, RecordedDocument::End::Killed);
    // The name goes with the document it was set for.
    EXPECT_EQ(rec_->documents()[0].name, QStringLiteral("Life list"));
    EXPECT_EQ(rec_->documents()[1].name, QString());
    EXPECT_EQ(rec_->texts(0, 2), QStringList{"two"});
    // Ending and cancelling both put the current y back at the top of the page.
    EXPECT_EQ(printer().CurrentY(), 0);
}

TEST_F(PrinterTest, ALineThatWouldRunOffThePageGoesToTheNextOne)
{
    // The number of 240-twip lines that fit a page; printing one more than that forces a second
    // page holding only the last line.
    const int perPage = static_cast<int>(RecordingDevice::kHeight / 240);
    for (int i = 0; i <= perPage; ++i)
        printer().PrintLine(QString::number(i));
    printer().EndDoc();
    EXPECT_EQ(rec_->documents()[0].pages, 2);
    EXPECT_EQ(rec_->texts(0, 2), QStringList{QString::number(perPage)});
}

TEST_F(PrinterTest, ALineCarriedToTheNextPageKeepsItsColumn)
{
    // Indented paragraph lines, as on the documentation form, run past the page's last line.
    const int perPage = static_cast<int>(RecordingDevice::kHeight / 240);
    for (int i = 0; i <= perPage; ++i) {
        printer().Tab(5);
        printer().PrintLine(QStringLiteral("note %1").arg(i));
    }
    printer().EndDoc();
    ASSERT_EQ(rec_->documents()[0].pages, 2);
    const auto &p = rec_->printed();
    // The carried line keeps its column 5 (x 480) and starts at the top of the new page.
    EXPECT_DOUBLE_EQ(p.back().x, 4 * 120.0);
    EXPECT_DOUBLE_EQ(p.back().y, 0);
    EXPECT_EQ(rec_->lines(0, 2), QStringList{QStringLiteral("    note %1").arg(perPage)});
}

TEST_F(PrinterTest, MeasuresInTwipsOfTheCurrentFontAndOrientation)
{
    // Four characters at 120 twips each give 480; at size 8 a character measures 96, so the same
    // four give 384.
    EXPECT_EQ(printer().TextWidth(QStringLiteral("abcd")), 480);
    printer().setFontSize(8);
    EXPECT_EQ(printer().TextWidth(QStringLiteral("abcd")), 384);
    EXPECT_EQ(printer().ScaleWidth(), RecordingDevice::kWidth);
    printer().setOrientation(print::vbPRORLandscape);
    // Landscape swaps the device's sides, so the scale width becomes the device height, and the
    // next document opens in that orientation.
    EXPECT_EQ(printer().ScaleWidth(), RecordingDevice::kHeight);
    printer().PrintLine(QStringLiteral("wide"));
    EXPECT_EQ(rec_->documents()[0].orientation, print::vbPRORLandscape);
}

TEST_F(PrinterTest, NoPrinterMeansError482ForFontsAndDocuments)
{
    // error_of gives the error number raised inside the lambda; with no printer available, both
    // setting a font and the first print fail with 482 and no document is left open.
    rec_->setAvailable(false);
    EXPECT_EQ(error_of([] { printer().setFontName(QStringLiteral("COURIER NEW")); }), 482);
    EXPECT_EQ(error_of([] { printer().Print(QStringLiteral("x")); }), 482);
    EXPECT_FALSE(printer().documentOpen());
}

TEST_F(PrinterTest, ANotReadyPrintFailsOnceAndCanBePrintedAgain)
{
    printer().PrintLine(QStringLiteral("first"));
    // The next print fails once; the failed attempt records nothing, so printing the same text
    // again leaves a single "second".
    rec_->failAtPrint(1);
    EXPECT_EQ(error_of([] { printer().Print(QStringLiteral("second")); }), 482);
    printer().Print(QStringLiteral("second"));
    EXPECT_EQ(rec_->texts(0, 1), QStringList({"first", "second"}));
}

// The program's own device on a machine without a printer: a PDF in PRINTS.
TEST(QtPrintDevice, WithoutAPrinterPrintsToAPdfInThePrintsFolderAndCancelLeavesNone)
{
    QTemporaryDir folder;
    // The PDF goes to PRINTS under the program folder, so the folder is pointed at a temporary
    // one.
    sys::set_program_folder(folder.path());
    // Put back however the test ends: a failed assert returns early.
    const auto restore = qScopeGuard([previous = print::install_print_device(nullptr)]() mutable {
        print::install_print_device(std::move(previous));
        sys::set_program_folder({});
    });

    printer().setFontName(QStringLiteral("COURIER NEW"));
    printer().setFontSize(10);
    printer().PrintLine(QStringLiteral("TORVEL Brelmonde: My Lifelist Report"));
    EXPECT_GT(printer().TextWidth(QStringLiteral("MMMM")), 0);
    // Courier New is fixed-pitch, so narrow and wide letters measure the same, within a twip of
    // rounding.
    EXPECT_NEAR(printer().TextWidth(QStringLiteral("iiii")), printer().TextWidth(QStringLiteral("MMMM")), 1);
    printer().EndDoc();
    const QDir prints(folder.filePath(QStringLiteral("PRINTS")));
    const QStringList pdfs = prints.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    QFile pdf(prints.filePath(pdfs[0]));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes "%PDF".
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    pdf.close();

    printer().PrintLine(QStringLiteral("given up"));
    printer().KillDoc();
    // The cancelled document leaves no second PDF beside the first.
    EXPECT_EQ(prints.entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
}

} // namespace
