// The program's print device on a print service of the test's own: each document goes to the
// default printer of the moment it starts, a job the service refuses fails the end with 482
// and is kept for another try or cancelled, and a PDF is made only when there is no printer.
#include "print/printer.h"
#include "print/print_service.h"

#include "error_of.h"
#include "private_print_service.h"
#include "sys/program_folder.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using print::printer;

namespace {

class PrintServiceTest : public ::testing::Test
{
protected:
    PrintServiceTest() : previous_(print::install_print_device(nullptr))
    {
        sys::set_program_folder(folder_.path());
    }
    ~PrintServiceTest() override
    {
        print::install_print_device(std::move(previous_));
        sys::set_program_folder({});
    }
    void SetUp() override
    {
        if (!cups_.ok())
            GTEST_SKIP() << "no print service of the test's own: " << cups_.why();
    }

    // A document of `pages` pages left open.
    static void print_pages(int pages, const QString &what = QStringLiteral("Page"))
    {
        printer().setFontName(QStringLiteral("COURIER NEW"));
        printer().setFontSize(10);
        for (int p = 1; p <= pages; ++p) {
            if (p > 1)
                printer().NewPage();
            printer().PrintLine(QStringLiteral("%1 %2 of %3").arg(what).arg(p).arg(pages));
        }
    }
    QStringList pdfs() const
    {
        return QDir(folder_.filePath(QStringLiteral("PRINTS"))).entryList(QDir::Files | QDir::Hidden);
    }
    // The one job the queue received: a whole PDF of `pages` pages.
    void expect_one_whole_job(const QString &queue, int pages)
    {
        const QList<QByteArray> jobs = cups_.jobs_received(queue);
        ASSERT_EQ(jobs.size(), 1) << cups_.log().right(3000).toStdString();
        EXPECT_TRUE(jobs[0].startsWith("%PDF"));
        EXPECT_TRUE(jobs[0].trimmed().endsWith("%%EOF"));
        EXPECT_EQ(pdf_pages(jobs[0]), pages);
    }

    QTemporaryDir folder_;
    std::unique_ptr<print::PrintDevice> previous_;
    PrivatePrintService cups_;
};

// Whatever keeps the printer from taking the document once it has ended, the end fails with
// the printer error and nothing is printed; the document stays, and once the printer is
// mended the same document goes to it whole, once.
TEST_F(PrintServiceTest, ADocumentThePrinterRefusesIsThePrinterErrorAndPrintsWholeOnceMended)
{
    struct Fault
    {
        const char *name;
        std::function<void(PrivatePrintService &)> fail;
        std::function<void(PrivatePrintService &)> mend;
    };
    // Each on a queue of its own: a queue deleted takes its finished jobs with it.
    const Fault faults[] = {
        {"the queue rejects jobs", [](auto &c) { c.reject("Q1"); }, [](auto &c) { c.accept("Q1"); }},
        {"the service stopped", [](auto &c) { c.stop(); }, [](auto &c) { c.start(); }},
        {"the queue deleted", [](auto &c) { c.remove_queue("Q3"); },
         [](auto &c) {
             c.add_queue("Q3");
             c.make_default("Q3");
         }},
    };
    int known = 0;
    for (const Fault &f : faults) {
        SCOPED_TRACE(f.name);
        const QString queue = QStringLiteral("Q%1").arg(&f - faults + 1);
        cups_.add_queue(queue);
        cups_.make_default(queue);
        print_pages(3);
        f.fail(cups_);
        EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
        EXPECT_TRUE(printer().documentOpen());
        f.mend(cups_);
        ASSERT_TRUE(cups_.ok()) << cups_.why();
        EXPECT_EQ(cups_.jobs_known(), known); // the refused document made no job
        EXPECT_TRUE(cups_.jobs_received(queue).isEmpty());

        EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
        EXPECT_FALSE(printer().documentOpen());
        expect_one_whole_job(queue, 3);
        EXPECT_EQ(cups_.jobs_known(), ++known);
        EXPECT_TRUE(print::device().pdfOfEndedDocument().isEmpty());
    }
    EXPECT_EQ(pdfs(), QStringList());
}

// Cancel after a refusal drops the document: nothing of it is printed later.
TEST_F(PrintServiceTest, ARefusedDocumentCancelledIsNeverPrinted)
{
    cups_.add_queue("Q");
    cups_.make_default("Q");
    cups_.reject("Q");
    print_pages(3, QStringLiteral("Dropped"));
    EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
    printer().KillDoc();
    EXPECT_FALSE(printer().documentOpen());
    cups_.accept("Q");
    // Ending again has nothing left to send.
    EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
    EXPECT_EQ(cups_.jobs_known(), 0);

    print_pages(1, QStringLiteral("Kept"));
    printer().EndDoc();
    expect_one_whole_job("Q", 1);
    EXPECT_EQ(cups_.jobs_known(), 1);
    EXPECT_EQ(pdfs(), QStringList());
}

// The printer is the default one as each document starts: one set up after the first print
// takes the next, a new default takes the one after, and with the default gone the print is
// a PDF again.
TEST_F(PrintServiceTest, EachDocumentGoesToTheDefaultPrinterOfTheMomentItStarts)
{
    print_pages(1);
    printer().EndDoc();
    ASSERT_EQ(pdfs().size(), 1);
    EXPECT_FALSE(print::device().pdfOfEndedDocument().isEmpty());

    cups_.add_queue("A");
    cups_.make_default("A");
    print_pages(2);
    printer().EndDoc();
    expect_one_whole_job("A", 2);
    EXPECT_TRUE(print::device().pdfOfEndedDocument().isEmpty());

    cups_.add_queue("B");
    cups_.make_default("B");
    print_pages(3);
    printer().EndDoc();
    expect_one_whole_job("B", 3);
    EXPECT_EQ(cups_.jobs_received("A").size(), 1);

    cups_.remove_queue("B");
    ASSERT_FALSE(print::default_system_printer().has_value()) << "the service chose another default";
    print_pages(1);
    printer().EndDoc();
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_EQ(cups_.jobs_received("A").size(), 1);
}

// The page is the default printer's paper, measured before the document starts as well.
TEST_F(PrintServiceTest, ThePageIsThePaperOfTheDefaultPrinter)
{
    struct Paper
    {
        const char *media;
        double width; // printable, in twips: the paper less half an inch each side
        double height;
        QSizeF points; // the page in the PDF
    };
    const Paper papers[] = {
        {"iso_a4_210x297mm", 210 / 25.4 * 1440 - 1440, 297 / 25.4 * 1440 - 1440, {595, 842}},
        {"na_letter_8.5x11in", 7.5 * 1440, 10 * 1440, {612, 792}},
        {"na_legal_8.5x14in", 7.5 * 1440, 13 * 1440, {612, 1008}},
    };
    for (const Paper &p : papers) {
        SCOPED_TRACE(p.media);
        const QString queue = QString::fromLatin1(p.media).section('_', 1, 1);
        cups_.add_queue(queue, QString::fromLatin1(p.media));
        cups_.make_default(queue);
        printer().setFontSize(10);
        // Within a point: the paper sizes are kept in whole points.
        EXPECT_NEAR(printer().ScaleWidth(), p.width, 20);
        EXPECT_NEAR(printer().ScaleHeight(), p.height, 20);
        print_pages(1);
        printer().EndDoc();
        const QList<QByteArray> jobs = cups_.jobs_received(queue);
        ASSERT_EQ(jobs.size(), 1);
        static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)"));
        const QRegularExpressionMatch m = box.match(QString::fromLatin1(jobs[0]));
        ASSERT_TRUE(m.hasMatch());
        EXPECT_NEAR(m.captured(1).toDouble(), p.points.width(), 1);
        EXPECT_NEAR(m.captured(2).toDouble(), p.points.height(), 1);
    }
}

} // namespace
