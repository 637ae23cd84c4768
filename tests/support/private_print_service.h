#pragma once
// A print service of the test's own: the CUPS scheduler (cupsd) with its configuration, spool,
// logs and socket in a temporary folder, and CUPS_SERVER pointing at it while the guard lives
// (the test programs otherwise point it at nothing, test_main.cpp, so no test reaches the
// machine's printers). The printer options lpoptions sets are the tests' own as well: the
// machine's are the guard's folder (CUPS_SERVERROOT), the user's are in the tests' HOME, a
// folder of the test program's (test_main.cpp), and go with the guard. Its queues are raw queues, each to a listener of the test on a port of
// localhost that keeps the bytes of every job it receives. Where the scheduler cannot be
// started, ok() is false and why() says why.
//
//     PrivatePrintService cups;
//     if (!cups.ok())
//         GTEST_SKIP() << cups.why();
//     cups.add_queue("Q");
//     cups.make_default("Q");
//     ... print ...
//     EXPECT_EQ(cups.jobs_received("Q").size(), 1);
//
// Queues are driven by the service's own commands (lpadmin, cupsaccept, cupsreject), as an
// administrator would.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

class QProcess;
class JobListener;
namespace print {
class PrintDevice;
}

class PrivatePrintService
{
public:
    PrivatePrintService();
    ~PrivatePrintService();
    PrivatePrintService(const PrivatePrintService &) = delete;
    PrivatePrintService &operator=(const PrivatePrintService &) = delete;

    bool ok() const { return why_.isEmpty(); }
    std::string why() const { return why_.toStdString(); }

    // A raw queue accepting jobs; its paper is the media named (a PWG name), or the service's
    // default when none is.
    void add_queue(const QString &name, const QString &media = {});
    void remove_queue(const QString &name);
    void make_default(const QString &name);
    void reject(const QString &name);
    void accept(const QString &name);
    // The scheduler stopped, and started again on the same folder (queues and jobs kept).
    void stop();
    void start();
    // The scheduler frozen (SIGSTOP) and let go on (SIGCONT): it keeps its connections and
    // answers nothing meanwhile.
    void freeze();
    void thaw();
    // The user's own printer options, as lpoptions sets them: `lpoptions -p dest -o ...` for
    // each option, then `lpoptions -d dest` when it is to be the default. dest may name an
    // instance ("sink/two").
    void set_user_options(const QString &dest, const QStringList &options, bool makeDefault);

    // Waits until the service has no job left to send, then gives the bytes of every job the
    // queue's listener received, in order.
    QList<QByteArray> jobs_received(const QString &queue);
    // The jobs the service holds, finished ones included.
    int jobs_known();
    // The jobs not finished yet (pending, held, printing).
    int jobs_active();
    // The newest job's number; 0 when there is none.
    int last_job();
    // An attribute of a job as the service keeps it ("copies", "job-name"); empty when it has
    // none.
    QString job_attribute(int job, const char *name);
    // The service's own log, for a failure message.
    QString log() const;

private:
    void run(const QString &program, const QStringList &args);
    QString folder(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString why_;
    QByteArray previousServer_;
    QByteArray previousServerRoot_;
    bool wroteHomeOptions_ = false;
    std::unique_ptr<QProcess> cupsd_;
    std::map<QString, std::unique_ptr<JobListener>> listeners_;
};

// The program's own print device (print::install_print_device(nullptr); the device the test
// had is put back when the guard goes) on a print service of the test's own whose default
// queue is Q.
class ProgramPrinterOnService : public PrivatePrintService
{
public:
    ProgramPrinterOnService();
    ~ProgramPrinterOnService();

private:
    std::unique_ptr<print::PrintDevice> previous_;
};

// The number of pages of a PDF made by Qt.
int pdf_pages(const QByteArray &pdf);
