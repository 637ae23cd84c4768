// The reports window printing on a print service of the test's own: what the user gives while
// the window waits on the service is thrown away, and a server that takes no connection is the
// printer error.
#include "reports_window_fixture.h"

#include "print_service_proxy.h"
#include "private_print_service.h"

#include "print/print_service.h"
#include "print/service_wait.h"

#include <cups/cups.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

using namespace BRELMOND;

namespace {

class ReportsPrinting : public ReportsWindow
{
protected:
    QList<QByteArray> print_life_list(PrivatePrintService &cups);
    // The life list printed a second time after a printer error (`jobs` as the queue received
    // them): one more copy, whole, from one upload since `uploads`, one job more, and nothing
    // left to cancel.
    void expect_second_copy_from_one_upload(PrivatePrintService &cups, const PrintServiceProxy &link,
                                            int uploads, const QList<QByteArray> &jobs);
};

const QString kPrinterError = QStringLiteral(
    "Printer is not ready.  Please correct the problem and then press \"OK\" to continue.");
const QString kTotal = QStringLiteral("The number of species on your Life List is 4.");

// Clicks on the greyed Exit Form, as the window system gives them, while the life list goes to
// a print service that answers slowly: none is acted on once the print is over, and the
// window is idle with its one copy printed.
TEST_F(ReportsPrinting, AClickOnTheGreyedExitFormDuringAPrintIsNotActedOnAfterIt)
{
    SlowPrintService cups(400);
    if (!cups.ok())
        GTEST_SKIP() << "no slow print service of the test's own: " << cups.why();
    open_shown();
    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[2]->click();

    int clicks = 0;
    bool greyed = true;
    QTimer clicking;
    QObject::connect(&clicking, &QTimer::timeout, [&] {
        greyed = greyed && !w->CMDEXIT->isEnabled();
        using Queued = QWindowSystemInterface::AsynchronousDelivery;
        const QPoint at = w->CMDEXIT->mapTo(w, w->CMDEXIT->rect().center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QWindowSystemInterface::handleMouseEvent<Queued>(
                w->windowHandle(), at, w->mapToGlobal(at),
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type);
        ++clicks;
    });
    clicking.start(300);
    dialogs().expect(kTotal, "REPORT TOTAL", ui::vbOK);
    w->CMDRUN_Click();
    clicking.stop();
    EXPECT_GE(clicks, 2) << "the print was over before Exit Form was clicked";
    EXPECT_TRUE(greyed);
    // Whatever the window system still held is delivered now.
    QTest::qWait(300);
    // Not "Do you wish to return to the Main Menu?".
    EXPECT_TRUE(dialogs().showed_exactly({kTotal}));
    EXPECT_TRUE(w->loaded());
    EXPECT_TRUE(idle());
    EXPECT_EQ(cups.jobs_received("Q").size(), 1);
}

// The life list to a print server that takes no connection (a full accept queue) is the
// printer error with OK and Cancel, once the wait is over; Cancel leaves the window idle. To
// one that refuses the connection at once, it is a PDF.
TEST_F(ReportsPrinting, APrintServerThatTakesNoConnectionIsThePrinterErrorAndOneThatRefusesAPdf)
{
    ProgramPrinterOnService cups;
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    const ServiceWait shorter(1500);
    open();
    {
        FullAcceptQueue full;
        ASSERT_FALSE(full.address().isEmpty());
        talk_to_print_server(full.address());
        choose("MNUMYLIFELIST");
        w->OPTOUTPUT[2]->click();
        dialogs().expect(kPrinterError, "PRINTER ERROR", ui::vbCancel);
        QElapsedTimer took;
        took.start();
        w->CMDRUN_Click();
        EXPECT_LT(took.elapsed(), 1500 + 2500);
        EXPECT_TRUE(dialogs().showed_exactly({kPrinterError}));
        EXPECT_EQ(dialogs().last().buttons(), ui::vbOKCancel);
        EXPECT_TRUE(idle());
        EXPECT_FALSE(print::printer().documentOpen());
    }
    dialogs().forget();
    {
        RefusingPort refusing;
        ASSERT_FALSE(refusing.address().isEmpty());
        talk_to_print_server(refusing.address());
        choose("MNUMYLIFELIST");
        w->OPTOUTPUT[2]->click();
        dialogs().answer(ui::vbOK).expect(kTotal, ui::vbOK);
        w->CMDRUN_Click();
        ASSERT_EQ(dialogs().shown().size(), 2u);
        EXPECT_EQ(dialogs().shown().front().title, "PRINTED TO A PDF FILE");
        EXPECT_EQ(QDir(folder() + "/PRINTS").entryList(QDir::Files).size(), 1);
        EXPECT_TRUE(idle());
    }
    talk_to_print_server(cups.socket());
    EXPECT_EQ(cups.jobs_known(), 0);
}

// The life list printed on the printer, with its total answered; the jobs the queue received.
QList<QByteArray> ReportsPrinting::print_life_list(PrivatePrintService &cups)
{
    choose("MNUMYLIFELIST");
    w->OPTOUTPUT[2]->click();
    dialogs().expect(kTotal, "REPORT TOTAL", ui::vbOK);
    w->CMDRUN_Click();
    return cups.jobs_received("Q");
}

void ReportsPrinting::expect_second_copy_from_one_upload(PrivatePrintService &cups,
                                                         const PrintServiceProxy &link, int uploads,
                                                         const QList<QByteArray> &jobs)
{
    EXPECT_EQ(link.connections(IPP_OP_SEND_DOCUMENT) - uploads, 1);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(pdf_pages(jobs[1]), pdf_pages(jobs[0]));
    EXPECT_TRUE(jobs[1].trimmed().endsWith("%%EOF"));
    EXPECT_EQ(cups.jobs_known(), 2);
    EXPECT_EQ(print::jobs_left_to_cancel(), 0);
    EXPECT_TRUE(idle());
}

// The life list over a slow link that needs three times the service wait for it (as a report
// of 3 MB over 250 KB a second needs twice the program's 5 s): one copy, and no box but its
// total.
TEST_F(ReportsPrinting, AReportOverASlowLinkPrintsOnceWithoutError)
{
    constexpr int kWaitMs = 1000;
    PrintServiceBehindGoBetween cups(PrintServiceProxy::Taking::AsPassedOn, kWaitMs);
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    PrintServiceProxy &link = cups.link();
    open_shown();
    const QList<QByteArray> first = print_life_list(cups);
    ASSERT_EQ(first.size(), 1);

    link.cap_requests(static_cast<int>(first[0].size() * 1000 / (3 * kWaitMs)));
    dialogs().forget();
    QElapsedTimer took;
    took.start();
    const QList<QByteArray> jobs = print_life_list(cups);
    EXPECT_GT(took.elapsed(), 2 * kWaitMs) << "the link was not slow";
    EXPECT_TRUE(dialogs().showed_exactly({kTotal}));
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(pdf_pages(jobs[1]), pdf_pages(jobs[0]));
    EXPECT_TRUE(jobs[1].trimmed().endsWith("%%EOF"));
    EXPECT_EQ(cups.jobs_known(), 2);
    EXPECT_TRUE(idle());
}

// The link stops taking the life list for longer than the wait: the printer error. It goes on
// slowly while the box is up, and OK is pressed at once: OK lets the first send go on rather
// than cancel its job and send the report again, so one copy prints, from one upload, and no
// job is left cancelled.
TEST_F(ReportsPrinting, OkAtOnceWhileTheFirstSendStillMovesPrintsOneCopy)
{
    constexpr int kWaitMs = 1000;
    PrintServiceBehindGoBetween cups(PrintServiceProxy::Taking::AsPassedOn, kWaitMs);
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    PrintServiceProxy &link = cups.link();
    open_shown();
    const QList<QByteArray> first = print_life_list(cups);
    ASSERT_EQ(first.size(), 1);
    const int uploads = link.connections(IPP_OP_SEND_DOCUMENT);

    link.cap_requests(0, IPP_OP_SEND_DOCUMENT);
    dialogs().forget();
    dialogs().while_shown([&](const ShownBox &box) {
        // What is left takes about twice the wait.
        if (box.text == kPrinterError)
            link.cap_requests(static_cast<int>(first[0].size() * 1000 / (2 * kWaitMs)), IPP_OP_SEND_DOCUMENT);
    });
    dialogs().expect(kPrinterError, "PRINTER ERROR", ui::vbOK);
    const QList<QByteArray> jobs = print_life_list(cups);
    EXPECT_TRUE(dialogs().showed_exactly({kPrinterError, kTotal}));
    expect_second_copy_from_one_upload(cups, link, uploads, jobs);
}

// The life list through a go-between that takes it at once and carries it on at the pace of
// the slowest link served, where the question after its job goes unanswered at first (as on a
// link where it waits behind the report): the printer error. OK, pressed at every box, waits
// for the job that is still receiving the report rather than cancel it and send the report
// again: one copy, from one upload, and no job cancelled.
TEST_F(ReportsPrinting, OkAtEveryBoxWhileAGoBetweenStillCarriesTheReportPrintsOneCopyAndCancelsNoJob)
{
    constexpr int kWaitMs = 1000;
    PrintServiceBehindGoBetween cups(PrintServiceProxy::Taking::AtOnce, kWaitMs);
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    PrintServiceProxy &link = cups.link();
    open_shown();
    const QList<QByteArray> first = print_life_list(cups);
    ASSERT_EQ(first.size(), 1);
    ASSERT_GT(print::ms_at_slowest_link(first[0].size()), 3 * kWaitMs)
        << "the report does not outlast the wait";
    const int uploads = link.connections(IPP_OP_SEND_DOCUMENT);

    link.cap_requests(print::kSlowestLinkBytesPerSecond, IPP_OP_SEND_DOCUMENT);
    link.hold_answers(IPP_OP_GET_JOB_ATTRIBUTES);
    dialogs().forget();
    dialogs().while_shown([&](const ShownBox &box) {
        if (box.text == kPrinterError)
            link.pass(IPP_OP_GET_JOB_ATTRIBUTES);
    });
    dialogs().expect(kPrinterError, "PRINTER ERROR", ui::vbOK);
    const QList<QByteArray> jobs = print_life_list(cups);
    EXPECT_TRUE(dialogs().showed_exactly({kPrinterError, kTotal}));
    expect_second_copy_from_one_upload(cups, link, uploads, jobs);
    for (int job = 1; job <= cups.last_job(); ++job)
        EXPECT_EQ(cups.job_attribute(job, "job-state"), QStringLiteral("completed")) << "job " << job;
}

// The PDF box says why the report became a PDF: no printer set up, or no print service to
// reach, as when the service is stopped with a printer set up.
TEST_F(ReportsPrinting, ThePdfBoxSaysWhetherNoPrinterIsSetUpOrThePrintServiceCannotBeReached)
{
    ProgramPrinterOnService cups;
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    struct Case
    {
        const char *name;
        void (*fault)(PrivatePrintService &);
        void (*mend)(PrivatePrintService &);
        QString reason;
    };
    const Case cases[] = {
        {"the service stopped, its printer set up", [](PrivatePrintService &c) { c.stop(); },
         [](PrivatePrintService &c) { c.start(); }, "The print service could not be reached"},
        {"the service running, no printer set up", [](PrivatePrintService &c) { c.remove_queue("Q"); },
         [](PrivatePrintService &c) {
             c.add_queue("Q");
             c.make_default("Q");
         },
         "No printer is set up on this computer"},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(cups);
        dialogs().forget();
        choose("MNUMYLIFELIST");
        w->OPTOUTPUT[2]->click();
        dialogs().answer(ui::vbOK).expect(kTotal, ui::vbOK);
        w->CMDRUN_Click();
        ASSERT_EQ(dialogs().shown().size(), 2u);
        const ShownBox &pdf = dialogs().shown().front();
        EXPECT_EQ(pdf.title, "PRINTED TO A PDF FILE");
        EXPECT_TRUE(pdf.text.startsWith(c.reason + ", so the document was saved as a PDF file:" + NL + NL
                                        + QDir::toNativeSeparators(folder() + "/PRINTS/")))
            << pdf.text.toStdString();
        EXPECT_TRUE(idle());
        c.mend(cups);
        ASSERT_TRUE(cups.ok()) << cups.why();
    }
    EXPECT_EQ(QDir(folder() + "/PRINTS").entryList(QDir::Files).size(), 2);
    EXPECT_EQ(cups.jobs_known(), 0);
}

} // namespace
