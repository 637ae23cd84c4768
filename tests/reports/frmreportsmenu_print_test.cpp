// The reports window printing on a print service of the test's own: what the user gives while
// the window waits on the service is thrown away, and a server that takes no connection is the
// printer error.
#include "reports_window_fixture.h"

#include "print_service_proxy.h"
#include "private_print_service.h"

#include "print/print_service.h"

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

// The life list over a slow link that needs three times the service wait for it (as a report
// of 3 MB over 250 KB a second needs twice the program's 5 s): one copy, and no box but its
// total.
TEST_F(ReportsPrinting, AReportOverASlowLinkPrintsOnceWithoutError)
{
    ProgramPrinterOnService cups;
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    constexpr int kWaitMs = 1000;
    const ServiceWait shorter(kWaitMs);
    PrintServiceProxy link(cups);
    ASSERT_TRUE(link.ok());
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
    ProgramPrinterOnService cups;
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    constexpr int kWaitMs = 1000;
    const ServiceWait shorter(kWaitMs);
    PrintServiceProxy link(cups);
    ASSERT_TRUE(link.ok());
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
    EXPECT_EQ(link.connections(IPP_OP_SEND_DOCUMENT) - uploads, 1);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(pdf_pages(jobs[1]), pdf_pages(jobs[0]));
    EXPECT_EQ(cups.jobs_known(), 2);
    EXPECT_EQ(print::jobs_left_to_cancel(), 0);
    EXPECT_TRUE(idle());
}

} // namespace
