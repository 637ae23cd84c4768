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
// administrator would. What the guard asks of the service goes to the service itself, even
// while the program reaches it through a go-between (print_service_proxy.h).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>

class ChildProgram;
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
    // The scheduler killed as in a crash (SIGKILL); start() starts it again, its jobs kept.
    void crash();
    // The scheduler killed and started again with no record of its jobs: the numbers it gives
    // start again from 1.
    void restart_forgetting_jobs();
    // The socket the scheduler listens on.
    QByteArray socket() const;
    // The user's own printer options, as lpoptions sets them: `lpoptions -p dest -o ...` for
    // each option, then `lpoptions -d dest` when it is to be the default. dest may name an
    // instance ("sink/two").
    void set_user_options(const QString &dest, const QStringList &options, bool makeDefault);

    // Waits until the service has no job left to send (held ones are not sent), then gives the
    // bytes of every job the queue's listener received, in order.
    QList<QByteArray> jobs_received(const QString &queue);
    // The jobs the service holds, finished ones included.
    int jobs_known();
    // The jobs not finished yet (pending, held, printing).
    int jobs_active();
    // The newest job's number; 0 when there is none.
    int last_job();
    // A job of another user's (or the given one's) on the queue, held until released, as lp
    // makes it; its number.
    int held_job(const QString &queue, const QString &user, const QString &name);
    // An attribute of a job as the service keeps it ("copies", "job-name"); empty when it has
    // none.
    QString job_attribute(int job, const char *name);
    // The service's own log, for a failure message.
    QString log() const;

private:
    // Runs one of the service's commands on it: what it wrote, its output and errors together.
    QByteArray run(const QString &program, const QStringList &args);
    // The jobs the service knows of the given kind (CUPS_WHICHJOBS_...): how many (-1 when it
    // cannot be asked), the newest one's number and how many wait to be sent or are sent.
    struct Jobs
    {
        int count = 0;
        int last = 0;
        int toSend = 0;
    };
    Jobs jobs(int which);
    int jobs_to_send();
    QString folder(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString why_;
    QByteArray previousServer_;
    QByteArray previousServerRoot_;
    bool wroteHomeOptions_ = false;
    std::unique_ptr<ChildProgram> cupsd_;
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

// The program's wait on the print service (print::service_wait_ms) set to ms while the guard
// lives: a test of a service that does not answer need not wait the program's 5 s.
class ServiceWait
{
public:
    explicit ServiceWait(int ms);
    ~ServiceWait();
    ServiceWait(const ServiceWait &) = delete;
    ServiceWait &operator=(const ServiceWait &) = delete;

private:
    int previous_;
};

// A connection to the socket at path; -1 when none can be made.
int connect_to_socket(const QByteArray &path);

// Points libcups, and so the program, at another print server (CUPS_SERVER, taken anew); a
// null one puts back the default.
void talk_to_print_server(const QByteArray &server);
