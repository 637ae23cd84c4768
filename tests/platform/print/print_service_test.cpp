// The program's print device on a print service of the test's own: each document goes to the
// default printer of the moment it starts, a job the service refuses fails the end with 482
// and is kept for another try or cancelled, and a PDF is made only when there is no printer.
// A service that is silent, slow, trickling or restarted is reached through a go-between
// (print_service_proxy.h), with the program waiting kWaitMs on each exchange.
#include "print/jobs.h"
#include "print/printer.h"
#include "print/print_service.h"
#include "print/qt_print_device.h"
#include "print/service_exchange.h"
#include "print/service_wait.h"

#include "error_of.h"
#include "print_service_proxy.h"
#include "private_print_service.h"
#include "sys/program_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <limits>
#include <utility>
#include <thread>
#include <vector>
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using print::printer;

namespace {

// The program's wait on each exchange in these tests, rather than its 5 s.
constexpr int kWaitMs = 1500;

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
    // Runs step, which fails with the printer error once the print service wait is over, the
    // window's timers running meanwhile.
    static void fails_within_the_wait(const std::function<void()> &step)
    {
        // A timer of the window's: it fires only while the window's thread serves its events.
        int ticks = 0;
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, [&] { ++ticks; });
        repaint.start(50);
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(error_of(step), print::ErrPrinterNotReady);
        EXPECT_LT(took.elapsed(), kWaitMs + 2500);
        EXPECT_GT(ticks, kWaitMs / 50 / 2) << "the window's thread waited without serving events";
    }
    // The default printer, a queue of its own: Q1, Q2 ...
    QString new_default_queue(qsizetype n)
    {
        const QString queue = QStringLiteral("Q%1").arg(n);
        cups_.add_queue(queue);
        cups_.make_default(queue);
        return queue;
    }
    // Whether done comes true within 10 s, looked at every 50 ms.
    static bool eventually(const std::function<bool()> &done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 10000)
            QThread::msleep(50);
        return done();
    }
    // Nothing of the program's is left on the service, and nothing left to cancel.
    void expect_nothing_left()
    {
        eventually([&] { return print::jobs_left_to_cancel() == 0 && cups_.jobs_active() == 0; });
        EXPECT_EQ(print::jobs_left_to_cancel(), 0);
        EXPECT_EQ(cups_.jobs_active(), 0);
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

    // The size of the PDF of print_pages(pages), printed once on the queue: the links below are
    // capped for it, so that its send outlasts the wait and still takes seconds, not minutes.
    qsizetype printed_size(const QString &queue, int pages)
    {
        print_pages(pages);
        printer().EndDoc();
        const QList<QByteArray> jobs = cups_.jobs_received(queue);
        return jobs.isEmpty() ? 0 : jobs.back().size();
    }

    QTemporaryDir folder_;
    std::unique_ptr<print::PrintDevice> previous_;
    PrivatePrintService cups_;
    // Tests of a service that does not answer wait less than the program does.
    ServiceWait wait_{kWaitMs};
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
    ASSERT_FALSE(print::default_system_printer().printer.has_value()) << "the service chose another default";
    print_pages(1);
    printer().EndDoc();
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_EQ(cups_.jobs_received("A").size(), 1);
}

// The page is the default printer's paper, measured before the document starts as well,
// whichever way the queue spells it (lpadmin keeps what it is given, lower case included).
TEST_F(PrintServiceTest, ThePageIsThePaperOfTheDefaultPrinter)
{
    struct Paper
    {
        const char *queue;
        const char *media;
        double width; // printable, in twips: the paper less half an inch each side
        double height;
        QSizeF points; // the page in the PDF
    };
    const double a4Width = 210 / 25.4 * 1440 - 1440;
    const double a4Height = 297 / 25.4 * 1440 - 1440;
    const Paper papers[] = {
        {"pwg_a4", "iso_a4_210x297mm", a4Width, a4Height, {595, 842}},
        {"lower_a4", "a4", a4Width, a4Height, {595, 842}},
        {"pwg_letter", "na_letter_8.5x11in", 7.5 * 1440, 10 * 1440, {612, 792}},
        {"pwg_legal", "na_legal_8.5x14in", 7.5 * 1440, 13 * 1440, {612, 1008}},
        {"lower_legal", "legal", 7.5 * 1440, 13 * 1440, {612, 1008}},
    };
    for (const Paper &p : papers) {
        SCOPED_TRACE(p.media);
        const QString queue = QString::fromLatin1(p.queue);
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

// Every spelling of a paper gives its size: PWG names, IPP names and paper names in any case.
TEST(PaperOfMedia, EachSpellingGivesItsSize)
{
    struct Case
    {
        const char *media;
        QSizeF mm; // empty: no paper known
    };
    const Case cases[] = {
        {"iso_a4_210x297mm", {210, 297}},
        {"a4", {210, 297}},
        {"A4", {210, 297}},
        {"iso-a4", {210, 297}},
        {"ISO-A4", {210, 297}},
        {"legal", {215.9, 355.6}},
        {"Legal", {215.9, 355.6}},
        {"na_legal_8.5x14in", {215.9, 355.6}},
        {"na_letter_8.5x11in", {215.9, 279.4}},
        {"letter", {215.9, 279.4}},
        {"na-letter", {215.9, 279.4}},
        {"iso_a5_148x210mm", {148, 210}},
        {"no such paper", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.media);
        const std::optional<QPageSize> paper = print::paper_of_media(c.media);
        ASSERT_EQ(paper.has_value(), !c.mm.isEmpty());
        if (!paper)
            continue;
        const QSizeF mm = paper->size(QPageSize::Millimeter);
        EXPECT_NEAR(mm.width(), c.mm.width(), 0.5);
        EXPECT_NEAR(mm.height(), c.mm.height(), 0.5);
    }
}

// A print service that does not answer (frozen with SIGSTOP) ends the print within a few
// seconds with the printer error, the window repainting meanwhile; once it answers again the
// same document prints whole, once, and nothing is left on the service. Frozen before the
// document starts, the one look-up of the printer fails; frozen after, the job.
TEST_F(PrintServiceTest, AServiceThatDoesNotAnswerIsThePrinterErrorWithinSecondsAndPrintsOnceAfter)
{
    cups_.add_queue("Q");
    cups_.make_default("Q");
    {
        SCOPED_TRACE("frozen before the document starts");
        cups_.freeze();
        // Setting the font asks nothing of the service.
        QElapsedTimer font;
        font.start();
        printer().setFontName(QStringLiteral("COURIER NEW"));
        printer().setFontSize(10);
        EXPECT_LT(font.elapsed(), 1000);
        fails_within_the_wait([] { printer().PrintLine(QStringLiteral("Page 1 of 2")); });
        EXPECT_FALSE(printer().documentOpen());
        cups_.thaw();
        // OK: the step again, then the rest of the document.
        printer().PrintLine(QStringLiteral("Page 1 of 2"));
        printer().NewPage();
        printer().PrintLine(QStringLiteral("Page 2 of 2"));
        printer().EndDoc();
        expect_one_whole_job("Q", 2);
    }
    {
        SCOPED_TRACE("frozen as the document ends");
        print_pages(3);
        cups_.freeze();
        fails_within_the_wait([] { printer().EndDoc(); });
        EXPECT_TRUE(printer().documentOpen());
        cups_.thaw();
        EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
        EXPECT_FALSE(printer().documentOpen());
        const QList<QByteArray> jobs = cups_.jobs_received("Q");
        ASSERT_EQ(jobs.size(), 2) << cups_.log().right(3000).toStdString();
        EXPECT_EQ(pdf_pages(jobs[1]), 3);
        EXPECT_TRUE(jobs[1].trimmed().endsWith("%%EOF"));
        expect_nothing_left();
    }
    EXPECT_EQ(pdfs(), QStringList());
}

// Whatever the service does with one exchange (answers a few bytes at a time, never answers,
// never gets the request to make the job), the print is the printer error once the wait is
// over, and OK then prints the document once: again when the service never had it, not again
// when only its answer went missing.
TEST_F(PrintServiceTest, AnExchangeNotEndedWithinTheWaitIsThePrinterErrorAndOkThenPrintsOneCopy)
{
    struct Case
    {
        const char *name;
        int op; // the exchange that goes wrong; 0: every one
        void (*fault)(PrintServiceProxy &, int op);
    };
    const auto trickle = [](PrintServiceProxy &p, int op) { p.trickle_answers(8, 300, op); };
    const auto holdAnswer = [](PrintServiceProxy &p, int op) { p.hold_answers(op); };
    const auto holdRequest = [](PrintServiceProxy &p, int op) { p.hold_requests(op); };
    const Case cases[] = {
        {"every answer trickled", 0, trickle},
        {"the Create-Job answer trickled", IPP_OP_CREATE_JOB, trickle},
        {"the Send-Document answer trickled", IPP_OP_SEND_DOCUMENT, trickle},
        {"the Create-Job answer held", IPP_OP_CREATE_JOB, holdAnswer},
        {"the Send-Document answer held", IPP_OP_SEND_DOCUMENT, holdAnswer},
        {"the Create-Job request held", IPP_OP_CREATE_JOB, holdRequest},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString queue = new_default_queue(&c - cases + 1);
        PrintServiceProxy proxy(cups_);
        ASSERT_TRUE(proxy.ok());
        if (c.op == 0) {
            // The first exchange is the look-up of the printer, as the document starts.
            c.fault(proxy, c.op);
            printer().setFontSize(10);
            fails_within_the_wait([] { printer().PrintLine(QStringLiteral("Page 1 of 2")); });
            EXPECT_FALSE(printer().documentOpen());
            proxy.pass();
            print_pages(2);
        } else {
            print_pages(2);
            c.fault(proxy, c.op);
            fails_within_the_wait([] { printer().EndDoc(); });
            EXPECT_TRUE(printer().documentOpen());
            EXPECT_GE(proxy.connections(c.op), 1);
            proxy.pass();
        }
        // OK.
        EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
        EXPECT_FALSE(printer().documentOpen());
        expect_one_whole_job(queue, 2);
        expect_nothing_left();
    }
    EXPECT_EQ(pdfs(), QStringList());
}

// A service that takes its time over every answer, but answers each within the wait, prints
// the document once with no error: libcups' own pause before it sends a document (it waits a
// moment for the service's go-ahead) is not counted against the service.
TEST_F(PrintServiceTest, AServiceThatAnswersEachExchangeWithinTheWaitPrintsWithoutError)
{
    // A wait of its own, long enough that the margin left to each answer holds on a loaded
    // machine.
    const ServiceWait longer{2 * kWaitMs};
    const QString queue = new_default_queue(1);
    PrintServiceProxy proxy(cups_);
    ASSERT_TRUE(proxy.ok());
    proxy.delay_answers(2 * kWaitMs - 800);
    print_pages(2);
    EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
    EXPECT_FALSE(printer().documentOpen());
    expect_one_whole_job(queue, 2);
    expect_nothing_left();
}

// A link that takes the document slowly but keeps taking it does not cut the send, however much
// longer than the wait it takes: one copy with no error. One that stops taking it, at once or
// part way, is the printer error the wait after the last byte it took, and OK then prints the
// document once.
TEST_F(PrintServiceTest, ADocumentIsCutOnlyWhenTheLinkStopsTakingItForTheWait)
{
    struct Case
    {
        const char *name;
        double sendSeconds; // what the capped link needs for the document, 0: it takes nothing
        int stopsAfterMs;   // when it stops taking it; 0: never
    };
    const Case cases[] = {
        {"taken slowly to its end", 3.0 * kWaitMs / 1000, 0},
        {"never taken", 0, 0},
        {"taken slowly, then no more", 5.0 * kWaitMs / 1000, 2 * kWaitMs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString queue = new_default_queue(&c - cases + 1);
        PrintServiceProxy proxy(cups_);
        ASSERT_TRUE(proxy.ok());
        const qsizetype size = printed_size(queue, 6);
        ASSERT_GT(size, 0);
        proxy.cap_requests(c.sendSeconds > 0 ? static_cast<int>(size / c.sendSeconds) : 0,
                           IPP_OP_SEND_DOCUMENT);
        QTimer stop;
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, [&] { proxy.cap_requests(0, IPP_OP_SEND_DOCUMENT); });
        print_pages(6);
        if (c.stopsAfterMs > 0)
            stop.start(c.stopsAfterMs);
        QElapsedTimer took;
        took.start();
        const int error = error_of([] { printer().EndDoc(); });
        const qint64 ms = took.elapsed();
        if (c.sendSeconds > 0 && c.stopsAfterMs == 0) {
            EXPECT_EQ(error, 0);
            EXPECT_GT(ms, kWaitMs + print::service::kGoAheadMs) << "the send did not outlast the wait";
        } else {
            EXPECT_EQ(error, print::ErrPrinterNotReady);
            // The link's headway shows a piece of the document at a time, the last one up to a
            // second before it stopped.
            EXPECT_GE(ms, c.stopsAfterMs + kWaitMs - 1000);
            EXPECT_LT(ms, c.stopsAfterMs + kWaitMs + print::service::kGoAheadMs + 1500);
            // OK, over a link that takes everything again.
            proxy.pass();
            EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
        }
        EXPECT_FALSE(printer().documentOpen());
        const QList<QByteArray> jobs = cups_.jobs_received(queue);
        ASSERT_EQ(jobs.size(), 2) << cups_.log().right(3000).toStdString();
        EXPECT_EQ(pdf_pages(jobs[1]), 6);
        EXPECT_TRUE(jobs[1].trimmed().endsWith("%%EOF"));
        expect_nothing_left();
    }
}

// OK pressed at once after the printer error, while what the first send wrote is still on its
// way (the link stopped taking it for longer than the wait, then went on): OK lets it go on
// rather than cancel its job and send the document again, so there is one job in all and no
// second upload.
TEST_F(PrintServiceTest, OkWhileTheEarlierSendStillMovesWaitsForItAndPrintsOneCopy)
{
    const QString queue = new_default_queue(1);
    PrintServiceProxy proxy(cups_);
    ASSERT_TRUE(proxy.ok());
    const qsizetype size = printed_size(queue, 3);
    ASSERT_GT(size, 0);
    const int before = cups_.jobs_known();
    const int uploads = proxy.connections(IPP_OP_SEND_DOCUMENT);

    print_pages(3);
    proxy.cap_requests(0, IPP_OP_SEND_DOCUMENT);
    EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
    // The link goes on, slowly: what is left takes about twice the wait.
    proxy.cap_requests(static_cast<int>(size * 1000 / (2 * kWaitMs)), IPP_OP_SEND_DOCUMENT);
    EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
    EXPECT_FALSE(printer().documentOpen());

    EXPECT_EQ(proxy.connections(IPP_OP_SEND_DOCUMENT) - uploads, 1);
    const QList<QByteArray> jobs = cups_.jobs_received(queue);
    ASSERT_EQ(jobs.size(), 2) << cups_.log().right(3000).toStdString();
    EXPECT_EQ(pdf_pages(jobs[1]), 3);
    EXPECT_EQ(cups_.jobs_known() - before, 1);
    expect_nothing_left();
}

// A go-between that takes the document at once and carries it on at the pace of the slowest
// link served (a tunnel, a forwarded port): the program's socket shows nothing of that pace,
// and the document prints once with no error, however much longer than the wait it takes. The
// service is asked after the job meanwhile, over connections of their own. One that never
// passes the service's answer to the document on is the printer error once the job holds the
// whole document and its answer had a wait to come back: within the wait, the document's time
// over the slowest link and a wait more. OK then finds the job whole and sends nothing again.
TEST_F(PrintServiceTest, ADocumentCarriedOnSlowlyByAGoBetweenPrintsOnceAndALostAnswerIsToldWithinTheBound)
{
    for (const bool answerPassed : {true, false}) {
        SCOPED_TRACE(answerPassed ? "the answer passed on" : "the answer never passed on");
        const QString queue = new_default_queue(answerPassed ? 1 : 2);
        PrintServiceProxy link(cups_, PrintServiceProxy::Taking::AtOnce);
        ASSERT_TRUE(link.ok());
        const qsizetype size = printed_size(queue, 3);
        ASSERT_GT(size, 0);
        const int carriedMs = print::ms_at_slowest_link(size);
        ASSERT_GT(carriedMs, 2 * kWaitMs) << "the document does not outlast the wait";
        const int uploads = link.connections(IPP_OP_SEND_DOCUMENT);
        const int known = cups_.jobs_known();

        link.cap_requests(print::kSlowestLinkBytesPerSecond, IPP_OP_SEND_DOCUMENT);
        if (!answerPassed)
            link.hold_answers(IPP_OP_SEND_DOCUMENT);
        print_pages(3);
        QElapsedTimer took;
        took.start();
        const int error = error_of([] { printer().EndDoc(); });
        const qint64 ms = took.elapsed();
        EXPECT_GT(ms, carriedMs - 500) << "the go-between was not slow";
        EXPECT_GT(link.connections(IPP_OP_GET_JOB_ATTRIBUTES), 0) << "the job was never asked after";
        if (answerPassed) {
            EXPECT_EQ(error, 0);
        } else {
            EXPECT_EQ(error, print::ErrPrinterNotReady);
            EXPECT_LT(ms, kWaitMs + carriedMs + kWaitMs + print::service::kGoAheadMs + 1500);
            link.pass();
            EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
        }
        EXPECT_FALSE(printer().documentOpen());
        EXPECT_EQ(link.connections(IPP_OP_SEND_DOCUMENT) - uploads, 1);
        EXPECT_EQ(cups_.jobs_known() - known, 1);
        const QList<QByteArray> jobs = cups_.jobs_received(queue);
        ASSERT_EQ(jobs.size(), 2) << cups_.log().right(3000).toStdString();
        EXPECT_EQ(pdf_pages(jobs[1]), 3);
        EXPECT_TRUE(jobs[1].trimmed().endsWith("%%EOF"));
        expect_nothing_left();
    }
}

// A go-between that took the whole document and never passes it on, while the service keeps
// saying that its job is still receiving it: the printer error once the document's time over
// the slowest link is over. OK waits for that job again, as long, and never cancels it nor
// sends the document again: the printer error again. Cancel then cancels it, and nothing of the
// document prints.
TEST_F(PrintServiceTest, AJobThatTheWholeDocumentLeftForIsWaitedForAndNeverCancelledByOk)
{
    const QString queue = new_default_queue(1);
    PrintServiceProxy link(cups_);
    ASSERT_TRUE(link.ok());
    print_pages(2);
    printer().EndDoc();
    const QList<QByteArray> first = cups_.jobs_received(queue);
    ASSERT_EQ(first.size(), 1);
    const int carriedMs = print::ms_at_slowest_link(first[0].size());
    const int uploads = link.connections(IPP_OP_SEND_DOCUMENT);

    link.hold_requests(IPP_OP_SEND_DOCUMENT);
    print_pages(2);
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
    // Two prints of the same pages differ in size by a few bytes at most.
    EXPECT_GE(took.elapsed(), kWaitMs + carriedMs - 250);
    EXPECT_LT(took.elapsed(), kWaitMs + carriedMs + 2 * kWaitMs + print::service::kGoAheadMs + 1500);
    const int job = cups_.last_job();
    link.pass();

    // OK.
    took.restart();
    EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
    EXPECT_GE(took.elapsed(), carriedMs - 250);
    EXPECT_LT(took.elapsed(), carriedMs + kWaitMs + 1500);
    EXPECT_TRUE(printer().documentOpen());
    EXPECT_EQ(link.connections(IPP_OP_SEND_DOCUMENT) - uploads, 1);
    EXPECT_EQ(cups_.last_job(), job);
    EXPECT_NE(cups_.job_attribute(job, "job-state"), QStringLiteral("canceled"));

    // Cancel.
    printer().KillDoc();
    EXPECT_TRUE(eventually([&] { return cups_.job_attribute(job, "job-state") == QStringLiteral("canceled"); }));
    expect_nothing_left();
    EXPECT_EQ(cups_.jobs_received(queue).size(), 1);
}

// A job the service may hold when its document is cancelled is cancelled once the service
// answers again (frozen and let go on, killed and started again, or silent for a while), by
// the program on its own within the same run: not purged, and nothing of it printed.
TEST_F(PrintServiceTest, AJobLeftWhenItsDocumentIsCancelledIsCancelledOnceTheServiceAnswersAgain)
{
    using Step = void (*)(PrivatePrintService &, PrintServiceProxy &);
    struct Case
    {
        const char *name;
        Step fault;   // as the document ends
        Step silence; // as it is cancelled
        Step back;
    };
    // The document never reaches the service: the link stops taking it, so that the program
    // sees it never left (a go-between that took it might be carrying it on still). Once the
    // program gave it up, the link never passes it on.
    const Case cases[] = {
        {"the document never reached the service, which then went silent",
         [](auto &, auto &p) { p.cap_requests(0, IPP_OP_SEND_DOCUMENT); },
         [](auto &, auto &p) { p.hold_requests(); }, [](auto &, auto &p) { p.pass(0); }},
        // The job is left to cancel as soon as its number fails to come: nothing but its making
        // reaches the service until the service is frozen, so the job is still there then.
        {"the job's number never came, and the service was frozen",
         [](auto &, auto &p) {
             p.hold_requests();
             p.hold_answers(IPP_OP_CREATE_JOB);
         },
         [](auto &c, auto &) { c.freeze(); },
         [](auto &c, auto &p) {
             p.pass();
             c.thaw();
         }},
        {"the document never reached the service, which was killed",
         [](auto &, auto &p) { p.cap_requests(0, IPP_OP_SEND_DOCUMENT); }, [](auto &c, auto &) { c.crash(); },
         [](auto &c, auto &p) {
             p.pass();
             c.start();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString queue = new_default_queue(&c - cases + 1);
        PrintServiceProxy proxy(cups_);
        ASSERT_TRUE(proxy.ok());
        print_pages(2, QStringLiteral("Cancelled"));
        c.fault(cups_, proxy);
        EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
        const int job = cups_.last_job();
        ASSERT_GT(job, 0) << "the service made no job";
        EXPECT_EQ(cups_.job_attribute(job, "job-state"), QStringLiteral("pending-held"));
        c.silence(cups_, proxy);
        const int asked = proxy.connections();
        printer().KillDoc();
        QThread::msleep(2 * kWaitMs + 500);
        EXPECT_EQ(print::jobs_left_to_cancel(), 1);
        // It was tried meanwhile, in vain.
        EXPECT_GE(proxy.connections() - asked, 1);

        c.back(cups_, proxy);
        ASSERT_TRUE(cups_.ok()) << cups_.why();
        QElapsedTimer answered;
        answered.start();
        EXPECT_TRUE(eventually([&] {
            return cups_.job_attribute(job, "job-state") == QStringLiteral("canceled");
        })) << cups_.job_attribute(job, "job-state").toStdString();
        EXPECT_LT(answered.elapsed(), kWaitMs + 2500);
        expect_nothing_left();
        EXPECT_TRUE(cups_.jobs_received(queue).isEmpty());
    }
}

// Once the service was killed and started again with no record of its jobs, the number of a
// job the program left there is another job's: that job is neither taken for the print on OK
// nor cancelled on Cancel, whether its owner, its name or its time of making differs.
TEST_F(PrintServiceTest, AJobNumberGivenToAnotherJobAfterARestartIsLeftAsItIs)
{
    struct Case
    {
        const char *name;
        QString user; // empty: the program's own
        QString title;
        bool madeLater;
        bool ok; // else Cancel
    };
    const Case cases[] = {
        {"another user's job of the same name, then OK", "birder", "Brelmonde", false, true},
        {"another user's job of the same name, then Cancel", "birder", "Brelmonde", false, false},
        {"the user's own job of another name, then Cancel", {}, "Shopping list", false, false},
        {"the user's own job of the same name made since, then OK", {}, "Brelmonde", true, true},
        {"the user's own job of the same name made since, then Cancel", {}, "Brelmonde", true, false},
    };
    cups_.add_queue("Q");
    cups_.make_default("Q");
    int printed = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cups_.restart_forgetting_jobs();
        ASSERT_TRUE(cups_.ok()) << cups_.why();
        PrintServiceProxy proxy(cups_);
        ASSERT_TRUE(proxy.ok());
        print_pages(1);
        // The document never reaches the service: the link stops taking it, so that the program
        // sees it never left.
        proxy.cap_requests(0, IPP_OP_SEND_DOCUMENT);
        EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
        const int mine = cups_.last_job();

        cups_.restart_forgetting_jobs();
        ASSERT_TRUE(cups_.ok()) << cups_.why();
        // What the link held goes to the service that is gone.
        proxy.pass();
        if (c.madeLater)
            QThread::msleep(1100);
        const int other = cups_.held_job("Q", c.user.isEmpty() ? QString::fromUtf8(cupsUser()) : c.user,
                                         c.title);
        ASSERT_EQ(other, mine) << "the service gave another number";
        if (c.ok) {
            EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
            ++printed;
        } else {
            printer().KillDoc();
            EXPECT_TRUE(eventually([] { return print::jobs_left_to_cancel() == 0; }));
        }
        EXPECT_EQ(cups_.jobs_received("Q").size(), printed);
        EXPECT_EQ(cups_.job_attribute(other, "job-state"), QStringLiteral("pending-held"));
        EXPECT_FALSE(printer().documentOpen());
    }
}

// A go-between that loses the end of the document it carries and tells the service a length to
// match: the service takes the cut copy for the whole document and says so, while the job shows
// that it holds less than was sent. That is the printer error, never "printed", whether the
// service's answer came or was lost on the way back (OK then asks after the job); the document
// stays, and OK sends it again: it prints whole, once, and nothing is left on the service.
TEST_F(PrintServiceTest, ADocumentTheServiceHoldsShortIsThePrinterErrorAndOkPrintsItWhole)
{
    for (const bool answerPassed : {true, false}) {
        SCOPED_TRACE(answerPassed ? "the answer passed on" : "the answer never passed on");
        const QString queue = new_default_queue(answerPassed ? 1 : 2);
        PrintServiceProxy link(cups_, PrintServiceProxy::Taking::AtOnce);
        ASSERT_TRUE(link.ok());
        const qsizetype size = printed_size(queue, 3);
        ASSERT_GT(size, 4096);
        const int known = cups_.jobs_known();

        link.cut_requests(static_cast<int>(size / 2), IPP_OP_SEND_DOCUMENT);
        if (!answerPassed)
            link.hold_answers(IPP_OP_SEND_DOCUMENT);
        print_pages(3);
        EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
        EXPECT_TRUE(printer().documentOpen());
        link.pass();
        EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
        EXPECT_FALSE(printer().documentOpen());

        EXPECT_EQ(cups_.jobs_known() - known, 2);
        const QList<QByteArray> jobs = cups_.jobs_received(queue);
        ASSERT_GE(jobs.size(), 2) << cups_.log().right(3000).toStdString();
        // The cut copy reached the printer only when it was printed before the program heard of
        // it.
        ASSERT_LE(jobs.size(), 3);
        if (jobs.size() == 3) {
            EXPECT_LT(jobs[1].size(), size);
        }
        EXPECT_EQ(jobs.back().size(), size);
        EXPECT_EQ(pdf_pages(jobs.back()), 3);
        expect_nothing_left();
    }
}

// A service that tells a job's size in another syntax than an integer (octets, text, a keyword,
// out of band) does not say how much the job holds: the whole document prints once without the
// printer error, whether the service's answer came or was lost on the way back and OK asked
// after the job.
TEST_F(PrintServiceTest, AJobSizeToldInAnotherSyntaxIsNoSizeAndAWholeDocumentPrintsOnce)
{
    const std::pair<int, const char *> syntaxes[] = {
        {IPP_TAG_STRING, "octetString"}, {IPP_TAG_TEXT, "text"},       {IPP_TAG_KEYWORD, "keyword"},
        {IPP_TAG_NOVALUE, "no-value"},   {IPP_TAG_UNKNOWN, "unknown"},
    };
    int queues = 0;
    for (const auto &[tag, syntax] : syntaxes) {
        for (const bool answerPassed : {true, false}) {
            SCOPED_TRACE(std::string(syntax) + (answerPassed ? ", the answer passed on" : ", the answer lost"));
            const QString queue = new_default_queue(++queues);
            PrintServiceProxy link(cups_);
            ASSERT_TRUE(link.ok());
            link.retag_job_sizes(tag);
            const int known = cups_.jobs_known();
            print_pages(2);
            if (!answerPassed) {
                link.hold_answers(IPP_OP_SEND_DOCUMENT);
                EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
                link.pass(IPP_OP_SEND_DOCUMENT);
            }
            EXPECT_EQ(error_of([] { printer().EndDoc(); }), 0);
            EXPECT_FALSE(printer().documentOpen());
            EXPECT_EQ(cups_.jobs_known() - known, 1);
            expect_one_whole_job(queue, 2);
            expect_nothing_left();
        }
    }
}

// A print server that takes no connection (a host whose accept queue is full) is the printer
// error once the wait is over; one that refuses the connection at once is no print service,
// and the print is a PDF.
TEST_F(PrintServiceTest, AServerThatTakesNoConnectionIsThePrinterErrorAndOneThatRefusesIsNoPrinter)
{
    cups_.add_queue("Q");
    cups_.make_default("Q");
    {
        SCOPED_TRACE("the connection never taken");
        FullAcceptQueue full;
        ASSERT_FALSE(full.address().isEmpty());
        talk_to_print_server(full.address());
        printer().setFontSize(10);
        fails_within_the_wait([] { printer().PrintLine(QStringLiteral("Page 1 of 1")); });
        EXPECT_FALSE(printer().documentOpen());
        EXPECT_EQ(pdfs(), QStringList());
    }
    {
        SCOPED_TRACE("the connection refused");
        RefusingPort refusing;
        ASSERT_FALSE(refusing.address().isEmpty());
        talk_to_print_server(refusing.address());
        QElapsedTimer took;
        took.start();
        print_pages(1);
        printer().EndDoc();
        EXPECT_LT(took.elapsed(), 2000);
        EXPECT_EQ(pdfs().size(), 1);
    }
    talk_to_print_server(cups_.socket());
    EXPECT_EQ(cups_.jobs_known(), 0);
}

// A device whose pages cannot be finished, as when Qt's PDF writer fails at the end.
class PagesFailAtTheEnd : public print::QtPrintDevice
{
public:
    bool fail = true;

protected:
    bool finish_pages(QPainter &painter) override { return QtPrintDevice::finish_pages(painter) && !fail; }
};

// A document whose pages could not be finished is the printer error on every OK: nothing
// would be sent. Cancelled and drawn again, it prints.
TEST_F(PrintServiceTest, ADocumentThatCouldNotBeFinishedStaysFailedUntilDrawnAgain)
{
    cups_.add_queue("Q");
    cups_.make_default("Q");
    auto *device = new PagesFailAtTheEnd;
    print::install_print_device(std::unique_ptr<print::PrintDevice>(device));
    print_pages(2);
    EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
    device->fail = false;
    for (int ok = 1; ok <= 2; ++ok) {
        SCOPED_TRACE(ok);
        EXPECT_EQ(error_of([] { printer().EndDoc(); }), print::ErrPrinterNotReady);
        EXPECT_TRUE(printer().documentOpen());
    }
    EXPECT_EQ(cups_.jobs_known(), 0);
    printer().KillDoc();

    print_pages(2);
    printer().EndDoc();
    expect_one_whole_job("Q", 2);
    EXPECT_EQ(pdfs(), QStringList());
}

// The job is named after its document and carries the destination's options: the user's
// default instance with two copies prints two.
TEST_F(PrintServiceTest, TheJobCarriesItsNameAndTheUsersOptionsForThePrinter)
{
    cups_.add_queue("sink");
    cups_.make_default("sink");
    printer().setDocumentName(QStringLiteral("TORVEL Brelmonde: My Lifelist Report"));
    print_pages(1);
    printer().EndDoc();
    const int plain = cups_.last_job();
    EXPECT_EQ(cups_.job_attribute(plain, "job-name"), QStringLiteral("TORVEL Brelmonde: My Lifelist Report"));
    const QString copies = cups_.job_attribute(plain, "copies");
    EXPECT_TRUE(copies.isEmpty() || copies == "1") << copies.toStdString();

    cups_.set_user_options(QStringLiteral("sink/two"),
                           {QStringLiteral("copies=2"), QStringLiteral("sides=two-sided-long-edge")}, true);
    print_pages(1);
    printer().EndDoc();
    const int two = cups_.last_job();
    ASSERT_GT(two, plain);
    EXPECT_EQ(cups_.job_attribute(two, "copies"), QStringLiteral("2"));
    // A document without a name of its own goes under the program's.
    EXPECT_EQ(cups_.job_attribute(two, "job-name"), QStringLiteral("Brelmonde"));
    EXPECT_EQ(cups_.jobs_received("sink").size(), 2);
}

} // namespace

namespace {

// The time a document needs over the slowest link served, a millisecond a byte: worked out in
// 64 bits, so that a document of more than 2^31 / 1000 bytes is not wrapped round, and held at
// the longest wait an int gives.
TEST(TimeAtTheSlowestLink, IsAMillisecondAByteUpToTheLongestWait)
{
    static_assert(print::kSlowestLinkBytesPerSecond == 1000);
    constexpr int kLongest = std::numeric_limits<int>::max();
    const std::pair<qsizetype, int> cases[] = {
        {0, 0},
        {1, 1},
        {8826, 8826},
        {kLongest / 1000 + 1, kLongest / 1000 + 1},
        {kLongest, kLongest},
        {qsizetype{kLongest} + 1, kLongest},
        {qsizetype{10'000'000'000}, kLongest},
    };
    for (const auto &[bytes, ms] : cases)
        EXPECT_EQ(print::ms_at_slowest_link(bytes), ms) << bytes << " bytes";
}

// A job holds the document when the kilobytes the service tells, its size rounded up, are those
// of the document's size rounded up: a document of exactly so many kilobytes needs no more, and
// one byte past it needs one more.
TEST(JobSizeTold, HoldsTheDocumentWhenItsKilobytesRoundedUpAreThere)
{
    const qsizetype documents[] = {1, 1023, 1024, 1025, 2048, 2049};
    // The kilobytes each document needs, in the order above.
    const int needs[] = {1, 1, 1, 2, 2, 3};
    for (int kOctets = 0; kOctets <= 3; ++kOctets)
        for (size_t d = 0; d < std::size(documents); ++d)
            EXPECT_EQ(print::service::holds_less_than(kOctets, documents[d]), kOctets < needs[d])
                << "a job of " << kOctets << " KB, a document of " << documents[d] << " bytes";
    // A service that does not say, and an empty document, never make a job short.
    EXPECT_FALSE(print::service::holds_less_than(-1, 2049));
    EXPECT_FALSE(print::service::holds_less_than(0, 0));
}

// The give-up of an exchange shuts down the connection it was made for and no other: once
// libcups has closed its own descriptor (connecting again, say) and the number went to another
// connection, that one is left alone. Meanwhile what the connection has still to send is seen
// going out.
TEST(ExchangeSocket, ShutsDownItsOwnConnectionOnlyAndSeesWhatItHasStillToSend)
{
    int mine[2];
    int other[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, mine), 0);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, other), 0);
    const int number = mine[0];
    print::service::Socket socket(number);
    EXPECT_TRUE(socket.is(number));

    const QByteArray sent(4000, 'x');
    ASSERT_EQ(::write(number, sent.constData(), sent.size()), sent.size());
    EXPECT_GT(socket.unsent(), 0);
    char buf[8192];
    ASSERT_EQ(::recv(mine[1], buf, sizeof buf, MSG_DONTWAIT), sent.size());
    EXPECT_EQ(socket.unsent(), 0);

    // libcups' descriptor closed and its number given to another connection.
    ASSERT_EQ(::dup3(other[0], number, O_CLOEXEC), number);
    ::close(other[0]);
    EXPECT_FALSE(socket.is(number));
    socket.shut_down();

    EXPECT_EQ(::recv(mine[1], buf, sizeof buf, MSG_DONTWAIT), 0) << "its own connection is not shut down";
    EXPECT_EQ(::send(other[1], "y", 1, MSG_NOSIGNAL), 1);
    EXPECT_EQ(::recv(number, buf, 1, MSG_DONTWAIT), 1) << "the other connection was shut down";
    EXPECT_EQ(::send(number, "z", 1, MSG_NOSIGNAL), 1);
    for (int fd : {mine[1], number, other[1]})
        ::close(fd);
}

} // namespace

namespace {

// Reads from fd until `size` bytes came or 20 s went by: how long that took, in ms; -1 when
// they did not all come.
qint64 ms_until_read(int fd, qsizetype size)
{
    QElapsedTimer t;
    t.start();
    qsizetype got = 0;
    std::vector<char> buf(65536);
    while (got < size && t.elapsed() < 20000) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
            const ssize_t n = ::read(fd, buf.data(), buf.size());
            if (n <= 0)
                break;
            got += n;
        }
    }
    return got == size ? t.elapsed() : -1;
}

// A connection through the tests' go-between to a unix socket of the test's own: what the
// sender writes and what the service end reads.
class ThroughGoBetween
{
public:
    explicit ThroughGoBetween(PrintServiceProxy::Taking taking,
                              const std::function<void(PrintServiceProxy &)> &rule)
    {
        const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("service.sock")));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
        if (::bind(listener_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
            || ::listen(listener_, 4) != 0)
            return;
        link_ = std::make_unique<PrintServiceProxy>(path, taking);
        if (!link_->ok())
            return;
        rule(*link_);
        if (taking == PrintServiceProxy::Taking::AtOnce) {
            const QList<QByteArray> hostPort = link_->address().split(':');
            if (hostPort.size() != 2)
                return;
            sockaddr_in in{};
            in.sin_family = AF_INET;
            in.sin_port = htons(static_cast<quint16>(hostPort[1].toInt()));
            in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            sender_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (::connect(sender_, reinterpret_cast<sockaddr *>(&in), sizeof in) != 0)
                return;
        } else {
            sender_ = connect_to_socket(link_->address());
        }
        if (sender_ >= 0)
            service_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    ~ThroughGoBetween()
    {
        link_.reset();
        for (int fd : {sender_, service_, listener_})
            if (fd >= 0)
                ::close(fd);
    }
    bool ok() const { return service_ >= 0; }
    int sender() const { return sender_; }
    int service() const { return service_; }

private:
    QTemporaryDir dir_;
    int listener_ = -1;
    std::unique_ptr<PrintServiceProxy> link_;
    int sender_ = -1;
    int service_ = -1;
};

// A Send-Document request as an HTTP POST that tells its length: its IPP part is a bare header.
QByteArray request_of(const QByteArray &document)
{
    const QByteArray ipp("\x02\x00\x00\x06\x00\x00\x00\x01\x03", 9);
    return "POST /printers/Q HTTP/1.1\r\nContent-Length: " + QByteArray::number(ipp.size() + document.size())
           + "\r\n\r\n" + ipp + document;
}

// The tests' go-between with a cap passes a request on no faster than the cap. Over TCP it
// takes the request at once, as a tunnel does, so every byte of it leaves the sender long
// before it is passed on; over its unix socket it takes what it passes on only, so the sender's
// socket shows the link's pace.
TEST(PrintServiceGoBetween, TakesARequestAtOnceOverTcpAndPassesItOnNoFasterThanItsCap)
{
    struct Case
    {
        const char *name;
        PrintServiceProxy::Taking taking;
        bool takenAtOnce;
    };
    const Case cases[] = {
        {"over TCP", PrintServiceProxy::Taking::AtOnce, true},
        {"over its unix socket", PrintServiceProxy::Taking::AsPassedOn, false},
    };
    // A Send-Document request of 2 MB, more than the sockets on the way hold, at 1 MB a second.
    constexpr int kBytesPerSecond = 1 << 20;
    const QByteArray request = request_of(QByteArray(2 << 20, 'x'));
    const qint64 passedOnMs = request.size() * 1000 / kBytesPerSecond;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ThroughGoBetween ends(c.taking,
                                    [](PrintServiceProxy &link) { link.cap_requests(kBytesPerSecond); });
        ASSERT_TRUE(ends.ok());
        const int sender = ends.sender();
        // The sender writes it all and waits until every byte has left its socket.
        QElapsedTimer sent;
        sent.start();
        std::atomic<qint64> leftMs{-1};
        std::thread sending([&] {
            const print::service::Socket socket(sender);
            if (::send(sender, request.constData(), request.size(), MSG_NOSIGNAL) != request.size())
                return;
            while (socket.unsent() > 0 && sent.elapsed() < 20000)
                QThread::msleep(10);
            leftMs = sent.elapsed();
        });
        const qint64 readMs = ms_until_read(ends.service(), request.size());
        const qint64 ms = sent.elapsed();
        sending.join();
        ASSERT_GE(readMs, 0) << "the request did not all come";
        ASSERT_GE(leftMs, 0);
        EXPECT_GT(ms, passedOnMs - 300);
        EXPECT_LT(ms, passedOnMs + 1500);
        if (c.takenAtOnce)
            EXPECT_LT(leftMs, passedOnMs / 4);
        else
            EXPECT_GT(leftMs, passedOnMs / 2);
    }
}

// Reads from fd until `size` bytes came or 10 s went by: what came, in the pieces that came
// apart, a piece being what came with no pause of pauseMs or more inside it.
QList<QByteArray> pieces_read(int fd, qsizetype size, int pauseMs)
{
    QElapsedTimer t;
    t.start();
    QList<QByteArray> pieces;
    qint64 lastMs = -pauseMs;
    qsizetype got = 0;
    char buf[65536];
    while (got < size && t.elapsed() < 10000) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0)
            continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        if (t.elapsed() - lastMs >= pauseMs)
            pieces.append(QByteArray());
        pieces.back().append(buf, n);
        lastMs = t.elapsed();
        got += n;
    }
    return pieces;
}

// The tests' go-between passing bursts: over either way of taking, what the sender wrote comes
// whole, a burst at a time with a pause after each. Cutting requests: the first request comes
// without its last bytes and tells the length it has; what follows on the connection comes as
// it was sent.
TEST(PrintServiceGoBetween, PassesARequestInBurstsOrCutWithTheLengthItTellsToMatch)
{
    constexpr int kBurst = 4096;
    constexpr int kPauseMs = 600;
    for (const auto taking : {PrintServiceProxy::Taking::AtOnce, PrintServiceProxy::Taking::AsPassedOn}) {
        SCOPED_TRACE(taking == PrintServiceProxy::Taking::AtOnce ? "bursts over TCP"
                                                                 : "bursts over its socket");
        const ThroughGoBetween ends(
            taking, [](PrintServiceProxy &link) { link.burst_requests(kBurst, kBurst * 1000 / kPauseMs); });
        ASSERT_TRUE(ends.ok());
        QByteArray request = request_of({});
        request += QByteArray(3 * kBurst - request.size(), 'x');
        ASSERT_EQ(::send(ends.sender(), request.constData(), request.size(), MSG_NOSIGNAL), request.size());
        const QList<QByteArray> bursts = pieces_read(ends.service(), request.size(), kPauseMs / 2);
        ASSERT_EQ(bursts.size(), 3);
        for (const QByteArray &burst : bursts)
            EXPECT_EQ(burst.size(), kBurst);
        EXPECT_EQ(bursts.join(), request);
    }
    {
        SCOPED_TRACE("cut");
        constexpr int kCut = 100;
        const ThroughGoBetween ends(PrintServiceProxy::Taking::AtOnce,
                                    [](PrintServiceProxy &link) { link.cut_requests(kCut); });
        ASSERT_TRUE(ends.ok());
        const QByteArray document(1000, 'd');
        const QByteArray next = request_of("next");
        const QByteArray sent = request_of(document) + next;
        ASSERT_EQ(::send(ends.sender(), sent.constData(), sent.size(), MSG_NOSIGNAL), sent.size());
        const QByteArray expected = request_of(document.left(document.size() - kCut)) + next;
        EXPECT_EQ(pieces_read(ends.service(), expected.size(), 10000).join(), expected);
    }
}

} // namespace
