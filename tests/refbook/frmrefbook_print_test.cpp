// Printing the account on display through the report template SPECIES.RPT.
#include "refbook_fixture.h"

#include "pdf_on_full_disk.h"
#include "print_service_proxy.h"
#include "private_print_service.h"

#include "error_of.h"
#include "data/brelmond.h"
#include "output/report_template.h"
#include "print/recording_device.h"
#include "print/service_wait.h"
#include "ui/data_control.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <cups/cups.h>

using namespace BRELMOND;

namespace {

class RefBookPrintTest : public RefBookTest
{
protected:
    RefBookPrintTest()
        : rec_(new print::RecordingDevice),
          previous_(print::install_print_device(std::unique_ptr<print::PrintDevice>(rec_)))
    {
    }
    ~RefBookPrintTest() override { print::install_print_device(std::move(previous_)); }

    // The book shown on the account of that name, the active window, so that keys typed reach
    // it.
    refbook::FRMREFBOOK &active_book_on(const QString &name)
    {
        refbook::FRMREFBOOK &b = open_book();
        show_account(name);
        b.show();
        b.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&b));
        return b;
    }

    print::RecordingDevice *rec_;
    std::unique_ptr<print::PrintDevice> previous_;
};

} // namespace

TEST_F(RefBookPrintTest, PrintsTheAccountOnDisplay)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Mute Swan");
    b.MNUPRINT_Click();
    EXPECT_TRUE(dlg_->showed_nothing());
    ASSERT_EQ(rec_->documents().size(), 1u);
    EXPECT_EQ(rec_->documents()[0].end, print::RecordedDocument::End::Ended);
    // The printer's queue shows the account.
    EXPECT_EQ(rec_->documents()[0].name, "TORVEL Software's Plumevault: Mute Swan");
    const QStringList lines = rec_->lines(0, 1);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].trimmed() == "TORVEL Software's Plumevault: Mute Swan") << lines[0].toStdString();
    EXPECT_TRUE(lines.contains("Common name:     Mute Swan"));
    EXPECT_TRUE(lines.contains("Family:          Anatidae"));
    EXPECT_TRUE(lines.contains("BBS trend:       -1.8% **"));
    EXPECT_TRUE(lines.contains("    A very large white swan with an orange bill topped by a black knob. It"));
    EXPECT_TRUE(lines.contains("STATUS"));
    // Left out: an alternate name the swan has not, and its empty secret.
    EXPECT_FALSE(lines.join('\n').contains("Also known as:"));
    EXPECT_FALSE(lines.contains("DID YOU KNOW ...?"));
    EXPECT_EQ(b.CRYREP->SelectionFormula, "{SPECIES.KEY_ID} =  1004");
    EXPECT_EQ(b.CRYREP->DataFiles[0], folder_.file("BMREF.MDB"));
}

TEST_F(RefBookPrintTest, PrintFailuresAreReportedAndNothingIsPrinted)
{
    refbook::FRMREFBOOK &b = open_book();
    // The template missing.
    ASSERT_TRUE(QFile::rename(folder_.file("SPECIES.RPT"), folder_.file("SPECIES.OLD")));
    dlg_->answer(ui::vbOK);
    b.CMDMAINMENU_Click(0);
    EXPECT_EQ(dlg_->last().title, "ERROR PRINTING REPORT");
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR:  53 "));
    ASSERT_TRUE(QFile::rename(folder_.file("SPECIES.OLD"), folder_.file("SPECIES.RPT")));

    // No printer at all.
    rec_->setAvailable(false);
    dlg_->answer(ui::vbOK);
    b.CMDMAINMENU_Click(0);
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR:  482 "));
    rec_->setAvailable(true);

    // The account gone from the book since it was shown.
    exec("BMREF.MDB", "DELETE FROM SPECIES WHERE KEY_ID = 1001");
    dlg_->answer(ui::vbOK);
    b.CMDMAINMENU_Click(0);
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR:  3021 "));
    for (const print::RecordedDocument &d : rec_->documents())
        EXPECT_NE(d.end, print::RecordedDocument::End::Ended);
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), 2); // the book's own two
}

TEST(ReportTemplate, FormulasAndTemplatesItCannotReadAreRefused)
{
    EXPECT_EQ(output::parse_selection_formula("{SPECIES.KEY_ID} =  42"),
              (std::pair<QString, QVariant>{"SPECIES.KEY_ID = ?", QVariant(42LL)}));
    EXPECT_EQ(output::parse_selection_formula("{STATE.STATE_ID} = 'NJ'").second, QVariant("NJ"));
    for (const char *bad : {"{SPECIES.KEY_ID} = 1 OR 1=1", "{SPECIES.KEY_ID; DROP} = 1", "", "KEY_ID = 1"})
        EXPECT_EQ(error_of([&] { output::parse_selection_formula(bad); }), output::ErrBadFormula) << bad;

    for (const char *bad : {"@title no source", "@source SELECT 1\n@frobnicate", "@source SELECT 1\n@wrap 5 {X}",
                            "@source SELECT 1\n@line Family"}) {
        try {
            output::ReportTemplate::parse(bad);
            ADD_FAILURE() << bad;
        } catch (const dao::DbError &err) {
            EXPECT_EQ(err.number(), output::ErrCannotOpenReport) << bad;
        }
    }
    const output::ReportTemplate t = output::ReportTemplate::parse(
        "# comment\n@source SELECT * FROM SPECIES\n@title T\n@line 1:A: | 18:{SPEC_NAME}\n@blank\n"
        "@section 5 72 {STATUS} STATUS\n");
    ASSERT_EQ(t.lines.size(), 3u);
    EXPECT_EQ(t.lines[0].items.size(), 2u);
    EXPECT_EQ(t.lines[0].items[1].first, 18);
    EXPECT_EQ(t.lines[2].heading, "STATUS");
}

// Without a printer the account is a PDF in PRINTS: a disk that refuses it is reported as the
// printer's failure, and no file is left.
TEST_F(RefBookPrintTest, AnAccountWhosePdfTheDiskRefusesIsReportedAndLeavesNoFile)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Mute Swan");
    PdfOnFullDisk pdf;
    if (!pdf.ok())
        GTEST_SKIP() << "no PDF on a full disk here: " << pdf.why();
    dlg_->expect("ERROR:  482 Printer error", "ERROR PRINTING REPORT", ui::vbOK);
    b.MNUPRINT_Click();
    EXPECT_TRUE(dlg_->showed_exactly({"ERROR:  482 Printer error"}));
    EXPECT_EQ(pdf.prints(), QStringList());
    EXPECT_FALSE(print::printer().documentOpen());
}

// On a printer of the print service (the test's own) that refuses jobs, the account is
// reported as not printed, and no job is left; once the printer takes jobs the next print
// is the one job.
TEST_F(RefBookPrintTest, AnAccountThePrintServiceRefusesIsReportedAndLeavesNoJob)
{
    ProgramPrinterOnService cups;
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    cups.reject("Q");
    refbook::FRMREFBOOK &b = open_book();
    show_account("Mute Swan");
    dlg_->expect("ERROR:  482 Printer error", "ERROR PRINTING REPORT", ui::vbOK);
    b.MNUPRINT_Click();
    EXPECT_TRUE(dlg_->showed_exactly({"ERROR:  482 Printer error"}));
    EXPECT_FALSE(print::printer().documentOpen());
    EXPECT_EQ(cups.jobs_known(), 0);

    dlg_->forget();
    cups.accept("Q");
    b.MNUPRINT_Click();
    EXPECT_TRUE(dlg_->showed_nothing());
    const QList<QByteArray> jobs = cups.jobs_received("Q");
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].startsWith("%PDF"));
    EXPECT_EQ(cups.jobs_known(), 1);
}

// Ctrl+P pressed again and again, as the window system gives it, while the print service
// answers slowly: what is pressed during the wait is thrown away, so one copy prints.
TEST_F(RefBookPrintTest, APrintKeyPressedAgainDuringASlowAnswerPrintsNothingMore)
{
    SlowPrintService cups(400);
    if (!cups.ok())
        GTEST_SKIP() << "no slow print service of the test's own: " << cups.why();
    refbook::FRMREFBOOK &b = open_book();
    show_account("Mute Swan");
    b.show();
    b.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));

    const auto ctrl_p = [&b] {
        using Queued = QWindowSystemInterface::AsynchronousDelivery;
        QWindowSystemInterface::handleKeyEvent<Queued>(b.windowHandle(), QEvent::KeyPress, Qt::Key_P,
                                                       Qt::ControlModifier);
        QWindowSystemInterface::handleKeyEvent<Queued>(b.windowHandle(), QEvent::KeyRelease, Qt::Key_P,
                                                       Qt::ControlModifier);
    };
    int again = 0;
    QTimer presses;
    QObject::connect(&presses, &QTimer::timeout, [&] {
        ctrl_p();
        ++again;
    });
    presses.start(300);
    QElapsedTimer took;
    took.start();
    QTest::keyClick(&b, Qt::Key_P, Qt::ControlModifier);
    presses.stop();
    EXPECT_GE(again, 2) << "the print was over before the key was pressed again";
    EXPECT_GT(took.elapsed(), 1000);
    // Whatever the window system still held is delivered now.
    QTest::qWait(300);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(cups.jobs_received("Q").size(), 1);
    EXPECT_EQ(cups.jobs_known(), 1);

    // Once the print is over the key prints again.
    ctrl_p();
    QTest::qWait(300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups.jobs_received("Q").size() == 2; }, 10000));
}

// A print server that takes no connection is the book's printing error once the wait is over;
// one that refuses the connection at once is no printer, and the account is a PDF.
TEST_F(RefBookPrintTest, APrintServerThatTakesNoConnectionIsThePrintingErrorAndOneThatRefusesAPdf)
{
    ProgramPrinterOnService cups;
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    const ServiceWait shorter(1500);
    refbook::FRMREFBOOK &b = open_book();
    show_account("Mute Swan");
    {
        FullAcceptQueue full;
        ASSERT_FALSE(full.address().isEmpty());
        talk_to_print_server(full.address());
        dlg_->expect("ERROR:  482 Printer error", "ERROR PRINTING REPORT", ui::vbOK);
        QElapsedTimer took;
        took.start();
        b.MNUPRINT_Click();
        EXPECT_LT(took.elapsed(), 1500 + 2500);
        EXPECT_TRUE(dlg_->showed_exactly({"ERROR:  482 Printer error"}));
        EXPECT_FALSE(QDir(folder_.file("PRINTS")).exists());
    }
    dlg_->forget();
    {
        RefusingPort refusing;
        ASSERT_FALSE(refusing.address().isEmpty());
        talk_to_print_server(refusing.address());
        dlg_->answer(ui::vbOK);
        b.MNUPRINT_Click();
        ASSERT_EQ(dlg_->shown().size(), 1u);
        EXPECT_EQ(dlg_->last().title, "PRINTED TO A PDF FILE");
        EXPECT_EQ(QDir(folder_.file("PRINTS")).entryList(QDir::Files).size(), 1);
    }
    talk_to_print_server(cups.socket());
    EXPECT_EQ(cups.jobs_known(), 0);
}

namespace {

// The account's PDF as the print service receives it, printed once through the book.
qsizetype account_pdf_size(refbook::FRMREFBOOK &b, PrivatePrintService &cups)
{
    b.MNUPRINT_Click();
    const QList<QByteArray> jobs = cups.jobs_received("Q");
    return jobs.isEmpty() ? 0 : jobs.back().size();
}

} // namespace

// Ctrl+P typed on the book whose print service is reached over a slow link, one that needs
// three times the service wait for the account (as an account of 10 KB over 1,000 bytes a
// second takes twice the program's 5 s): the account prints once, with no printing error.
TEST_F(RefBookPrintTest, CtrlPOverASlowLinkPrintsTheAccountOnceWithoutError)
{
    constexpr int kWaitMs = 1000;
    PrintServiceBehindGoBetween cups(PrintServiceProxy::Taking::AsPassedOn, kWaitMs);
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    PrintServiceProxy &link = cups.link();
    refbook::FRMREFBOOK &b = active_book_on("Mute Swan");
    const qsizetype size = account_pdf_size(b, cups);
    ASSERT_GT(size, 0);

    link.cap_requests(static_cast<int>(size * 1000 / (3 * kWaitMs)));
    QElapsedTimer took;
    took.start();
    QTest::keyClick(&b, Qt::Key_P, Qt::ControlModifier);
    EXPECT_GT(took.elapsed(), 2 * kWaitMs) << "the link was not slow";
    EXPECT_TRUE(dlg_->showed_nothing());
    const QList<QByteArray> jobs = cups.jobs_received("Q");
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_TRUE(jobs[1].trimmed().endsWith("%%EOF"));
    EXPECT_EQ(pdf_pages(jobs[1]), pdf_pages(jobs[0]));
    EXPECT_EQ(cups.jobs_known(), 2);
}

// Ctrl+P typed on the book whose print service is reached through a go-between that takes
// what the program sends at once and carries it on slower than the answer's wait (a tunnel, a
// forwarded port), so that the program's socket shows nothing of that pace: the account prints
// once each time, as one job, with no box, in three runs of three. The link here is twice as
// fast as the slowest one served, so that the three runs take seconds, not half a minute.
TEST_F(RefBookPrintTest, CtrlPThroughAGoBetweenThatCarriesTheAccountOnSlowlyPrintsItOnceEachTime)
{
    constexpr int kWaitMs = 1000;
    constexpr int kBytesPerSecond = 2 * print::kSlowestLinkBytesPerSecond;
    PrintServiceBehindGoBetween cups(PrintServiceProxy::Taking::AtOnce, kWaitMs);
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    PrintServiceProxy &link = cups.link();
    refbook::FRMREFBOOK &b = active_book_on("Eastern Bluebird");
    link.cap_requests(kBytesPerSecond);
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        const int uploads = link.connections(IPP_OP_SEND_DOCUMENT);
        QElapsedTimer took;
        took.start();
        QTest::keyClick(&b, Qt::Key_P, Qt::ControlModifier);
        const qint64 ms = took.elapsed();
        EXPECT_TRUE(dlg_->showed_nothing());
        const QList<QByteArray> jobs = cups.jobs_received("Q");
        ASSERT_EQ(jobs.size(), run);
        EXPECT_GT(ms, jobs.back().size() * 1000 / kBytesPerSecond - 500) << "the link was not slow";
        EXPECT_GT(ms, 3 * kWaitMs);
        EXPECT_TRUE(jobs.back().trimmed().endsWith("%%EOF"));
        EXPECT_EQ(link.connections(IPP_OP_SEND_DOCUMENT) - uploads, 1);
        EXPECT_EQ(cups.jobs_known(), run);
        EXPECT_TRUE(b.MNUPRINT->isEnabled());
    }
}

// Ctrl+P typed on the book whose print service is reached over a link that pauses for a second
// and a half inside the account, longer than the service waits on any one read: after each line
// end of what carries the account (where a document sent in chunks has its size lines), or after
// each burst of 4 KB (a congested tunnel, a lossy wireless link). Each time the account prints
// once, as one job, as long as over a link with no pause and ending as a PDF ends, with no box.
TEST_F(RefBookPrintTest, CtrlPOverALinkThatPausesInsideTheAccountPrintsItWholeEachTime)
{
    constexpr int kWaitMs = 1000;
    constexpr int kPauseMs = 1500;
    constexpr int kBurst = 4096;
    struct Case
    {
        const char *name;
        void (*pause)(PrintServiceProxy &);
    };
    const Case cases[] = {
        {"a pause after each line end", [](PrintServiceProxy &link) { link.pause_at_line_ends(kPauseMs); }},
        {"a pause after each burst of 4 KB",
         [](PrintServiceProxy &link) { link.burst_requests(kBurst, kBurst * 1000 / kPauseMs); }},
    };
    PrintServiceBehindGoBetween cups(PrintServiceProxy::Taking::AtOnce, kWaitMs);
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    PrintServiceProxy &link = cups.link();
    refbook::FRMREFBOOK &b = active_book_on("Eastern Bluebird");
    QTest::keyClick(&b, Qt::Key_P, Qt::ControlModifier);
    const QList<QByteArray> unpaused = cups.jobs_received("Q");
    ASSERT_EQ(unpaused.size(), 1);
    ASSERT_GT(unpaused[0].size(), kBurst) << "the account does not outlast a burst";

    int printed = 1;
    for (const Case &c : cases) {
        c.pause(link);
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(QStringLiteral("%1, run %2").arg(c.name).arg(run).toStdString());
            const int uploads = link.connections(IPP_OP_SEND_DOCUMENT);
            QTest::keyClick(&b, Qt::Key_P, Qt::ControlModifier);
            EXPECT_TRUE(dlg_->showed_nothing());
            const QList<QByteArray> jobs = cups.jobs_received("Q");
            ASSERT_EQ(jobs.size(), ++printed);
            // Two prints of the same account differ only in the few bytes that date them.
            EXPECT_EQ(jobs.back().size(), unpaused[0].size());
            EXPECT_TRUE(jobs.back().trimmed().endsWith("%%EOF"));
            EXPECT_EQ(pdf_pages(jobs.back()), pdf_pages(unpaused[0]));
            EXPECT_EQ(link.connections(IPP_OP_SEND_DOCUMENT) - uploads, 1);
            EXPECT_EQ(cups.jobs_known(), printed);
        }
    }
}

// Ctrl+P typed three times on the book whose print service tells a job's size as octets rather
// than an integer: the service does not say how much the job holds, so each time the account
// prints once, whole, as one job, with no box.
TEST_F(RefBookPrintTest, CtrlPOnAServiceThatTellsTheJobSizeAsOctetsPrintsTheAccountOnceEachTime)
{
    PrintServiceBehindGoBetween cups(PrintServiceProxy::Taking::AtOnce);
    if (!cups.ok())
        GTEST_SKIP() << "no print service of the test's own: " << cups.why();
    PrintServiceProxy &link = cups.link();
    refbook::FRMREFBOOK &b = active_book_on("Snow Goose");
    const qsizetype size = account_pdf_size(b, cups);
    ASSERT_GT(size, 0);
    link.retag_job_sizes(IPP_TAG_STRING);
    for (int run = 2; run <= 4; ++run) {
        SCOPED_TRACE(run);
        const int uploads = link.connections(IPP_OP_SEND_DOCUMENT);
        QTest::keyClick(&b, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(dlg_->showed_nothing());
        const QList<QByteArray> jobs = cups.jobs_received("Q");
        ASSERT_EQ(jobs.size(), run);
        EXPECT_EQ(jobs.back().size(), size);
        EXPECT_TRUE(jobs.back().trimmed().endsWith("%%EOF"));
        EXPECT_EQ(link.connections(IPP_OP_SEND_DOCUMENT) - uploads, 1);
        EXPECT_EQ(cups.jobs_known(), run);
    }
}

// While the account prints, the book's print controls are greyed (its button, its menu item
// and with it Ctrl+P), so a press that is no user's input, an assistive tool's, prints nothing
// more; they come back as they were once the print is over.
TEST_F(RefBookPrintTest, ThePrintControlsAreGreyedWhileAPrintRuns)
{
    SlowPrintService cups(400);
    if (!cups.ok())
        GTEST_SKIP() << "no slow print service of the test's own: " << cups.why();
    refbook::FRMREFBOOK &b = open_book();
    show_account("Mute Swan");
    b.show();
    ASSERT_TRUE(b.CMDMAINMENU[0]->isEnabled());
    ASSERT_TRUE(b.MNUPRINT->isEnabled());

    int pressed = 0;
    bool greyed = true;
    QTimer presses;
    QObject::connect(&presses, &QTimer::timeout, [&] {
        greyed = greyed && !b.CMDMAINMENU[0]->isEnabled() && !b.MNUPRINT->isEnabled();
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(b.CMDMAINMENU[0]);
        if (button && button->actionInterface())
            button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        b.MNUPRINT->trigger();
        ++pressed;
    });
    presses.start(300);
    b.MNUPRINT_Click();
    presses.stop();
    EXPECT_GE(pressed, 2) << "the print was over before the controls were pressed";
    EXPECT_TRUE(greyed);
    // A press given late goes nowhere either.
    QTest::qWait(300);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(cups.jobs_received("Q").size(), 1);
    EXPECT_EQ(cups.jobs_known(), 1);
    EXPECT_TRUE(b.CMDMAINMENU[0]->isEnabled());
    EXPECT_TRUE(b.MNUPRINT->isEnabled());
}
