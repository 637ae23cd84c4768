#pragma once
// The system's print service (CUPS, reached through libcups; CUPS_SERVER names another
// server): which printer is the default one now, its paper and options, and handing it a
// finished PDF as one job whose answer is seen.
//
// Every exchange with the service runs off the window's thread over a connection of its own
// and is waited for through sys::run_off_window: the window repaints meanwhile and what the
// user gives is thrown away. An exchange that has not moved on within the service wait
// (service_wait.h) is given up and its connection shut down, whatever the service sends
// meanwhile: a question from its start (connecting included), a document from the last byte
// the link took. A service that does not answer, answers in part or trickles, and a link that
// stops taking the document, are the printer error 482, never a hang; a document that keeps
// going out, however slowly, is never cut. The document goes with its length, so that the
// service reads it to its end however long the link pauses, and a job the service holds short
// of it (as far as the service tells, in kilobytes) is never taken for the print. A go-between
// on the way (a tunnel, a forwarded port) may take the document at once and carry it on at the
// link's pace: once every byte left the program and the answer is over the wait, the service is
// asked after the job over a connection of its own, and while it says promptly that the job is
// still receiving the document, the answer is waited for on, for as long as the document needs
// over the slowest link served (service_wait.h). A service that refuses the connection at once
// is no service at all.
//
// A job the program made and then gave up on (refused in part, or its last answer never came
// and its document was cancelled) is cancelled, never purged, once the service answers again,
// by a thread of its own that tries every second for the rest of the run; each such job is
// first checked to be this program's by the name of its own the program gave it (job-uuid),
// so a number the service gave another job since is left alone.

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace print {

struct SystemPrinter
{
    QString name;
    // The printer's default paper; Letter when it names none known.
    QPageSize paper;
    // The destination's options (the service's defaults and the user's own for the printer
    // or its instance, as lpoptions sets them), sent with every job.
    std::vector<std::pair<QByteArray, QByteArray>> options;
};

// The system's default printer as it is at this moment, or why there is none.
struct DefaultPrinter
{
    std::optional<SystemPrinter> printer;
    // There is none because there is no print service to ask: the connection refused at once.
    bool noService = false;
};
// A service that does not answer, or a connection that cannot be made in time, raises 482.
DefaultPrinter default_system_printer();

// A job this program made on a print service, as the program saw it made.
struct MadeJob
{
    // Where the service was: libcups' server (a host or a socket) and port.
    QByteArray server;
    int port = 0;
    QByteArray queue;
    QByteArray name;
    QByteArray user;
    // The job's name of its own (job-uuid), by which it is known to be this program's.
    QByteArray uuid;
    // 0 when the service never told it.
    int id = 0;
    // The size of its document, by which a job that holds it short is told; 0 when none.
    qsizetype bytes = 0;
};

namespace service {
class Socket;
}

// One ended document on its way to a printer, kept until a job holding it whole is known to be
// on the service.
class Delivery
{
public:
    Delivery(SystemPrinter printer, const QString &title, QByteArray pdf);
    // The document is given up: a job of it the service may hold is cancelled once it answers.
    ~Delivery();
    Delivery(const Delivery &) = delete;
    Delivery &operator=(const Delivery &) = delete;

    const SystemPrinter &printer() const { return printer_; }
    // Hands the document to the printer as one job and returns the job's number. A service
    // that refuses it, does not answer or cannot be reached raises 482; a job it took only in
    // part is cancelled, so nothing of the document prints. When the last answer of a send
    // never came, the next send first lets what that send wrote go on to the service, while it
    // keeps moving, and then asks after that job: holding the whole document, it is the print
    // and nothing is sent again. Still receiving it after every byte left the program, it is
    // waited for as the answer is, and never cancelled: still receiving after that wait, it is
    // 482 again. Only a job known not to hold the document (cancelled, aborted, gone, or one
    // that not every byte left the program for) is replaced by a new upload.
    int send();

private:
    // A send whose last answer never came.
    struct Unsure
    {
        MadeJob job;
        // Every byte of the document, its end included, was written to the connection.
        std::shared_ptr<const std::atomic<bool>> wroteWhole;
        // Its connection, where what it wrote may still be on its way.
        std::shared_ptr<const service::Socket> socket;
    };
    // Whether the job of an earlier send is the print: after what that send wrote has gone on,
    // the service is asked after it; false when the document is to be sent anew.
    bool earlier_send_printed(const Unsure &earlier);

    SystemPrinter printer_;
    QByteArray name_;
    QByteArray pdf_;
    std::optional<Unsure> unsure_;
};

// How many jobs the program still means to cancel once their service answers.
int jobs_left_to_cancel();

// The paper a media name stands for, in any of its spellings: a PWG name
// ("iso_a4_210x297mm"), an IPP name ("iso-a4") or a paper name ("A4", "a4", "legal").
std::optional<QPageSize> paper_of_media(const QByteArray &media);

} // namespace print
