#include "print/print_service.h"

#include "print/printer.h"
#include "sys/outside_wait.h"

#include <QCoreApplication>
#include <QUuid>
#include <QtDebug>

#include <cups/cups.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace print {

namespace {

std::atomic<int> serviceWaitMs{5000};

// A desktop program has no terminal to ask a password on: a server that wants one refuses.
const char *no_password(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

// Only an IPP error status is a failure: the others are successes with remarks.
bool failed(ipp_status_t status)
{
    return status >= IPP_STATUS_REDIRECTION_OTHER_SITE;
}

QString last_error()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// The print service as the asking thread sees it: libcups keeps the server and the user per
// thread, and an exchange runs on a thread of its own.
struct Server
{
    QByteArray host;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    QByteArray user;

    static Server of_this_thread() { return {cupsServer(), ippPort(), cupsEncryption(), cupsUser()}; }
    static Server of(const MadeJob &job) { return {job.server, job.port, cupsEncryption(), job.user}; }
};

std::time_t answer_date(http_t *http)
{
    return httpGetDateTime(httpGetField(http, HTTP_FIELD_DATE));
}

// The connection one exchange talks over.
struct Channel
{
    http_t *http = nullptr;
    // The service let a wait pass without a word.
    bool silent = false;
};

// Whether the service answered the last request, be it with a refusal: not when it stayed
// silent or the connection broke.
bool answered(const Channel &c)
{
    return !c.silent && httpGetStatus(c.http) != HTTP_STATUS_ERROR;
}

int stop_waiting(http_t *, void *silent)
{
    *static_cast<bool *>(silent) = true;
    return 0;
}

enum class Reach { Answered, NoService, Silent };

template <class Answer>
struct Outcome
{
    Reach reach = Reach::Silent;
    Answer answer{};
    QString why;
};

// One exchange with the print service: talk runs over a connection of its own on a thread of
// its own, waited for through sys::run_off_window for the service wait at most, connecting
// included. talk gives nothing when the service did not answer. Past the wait the connection is
// shut down, so the talk ends soon whatever the service sends; what it gives then goes to late
// (a job it made after all is left to be cancelled), never to the caller.
template <class Answer>
Outcome<Answer> exchange(const Server &server, std::function<std::optional<Answer>(Channel &)> talk,
                         std::function<void(Answer &)> late = {})
{
    struct Shared
    {
        std::mutex mutex;
        http_t *http = nullptr;
        bool cut = false;
        std::optional<Outcome<Answer>> outcome;
    };
    const auto shared = std::make_shared<Shared>();
    const int waitMs = service_wait_ms();
    sys::run_off_window(
        [shared, server, waitMs, talk = std::move(talk), late = std::move(late)] {
            cupsSetPasswordCB2(no_password, nullptr);
            cupsSetUser(server.user.constData());
            Outcome<Answer> out;
            http_t *http = httpConnect2(server.host.constData(), server.port, nullptr, AF_UNSPEC,
                                        server.encryption, 1, 0, nullptr);
            if (!http) {
                out.reach = Reach::NoService;
                out.why = last_error();
            } else if (httpReconnect2(http, waitMs, nullptr) != 0) {
                // Refused at once, there is no service; a connection not made in time is a
                // service that does not answer.
                out.reach = httpError(http) == ETIMEDOUT ? Reach::Silent : Reach::NoService;
                out.why = QStringLiteral("no connection - ")
                          + QString::fromLocal8Bit(std::strerror(httpError(http)));
            } else {
                bool given = false;
                {
                    const std::lock_guard<std::mutex> lock(shared->mutex);
                    given = shared->cut;
                    if (!given)
                        shared->http = http;
                }
                Channel channel{http};
                httpSetTimeout(http, waitMs / 1000.0, stop_waiting, &channel.silent);
                std::optional<Answer> answer;
                if (!given)
                    answer = talk(channel);
                if (answer) {
                    out.reach = Reach::Answered;
                    out.answer = std::move(*answer);
                } else {
                    const QString error = last_error();
                    out.why = channel.silent || error.isEmpty() ? QStringLiteral("no answer")
                                                                : QStringLiteral("no answer - ") + error;
                }
            }
            bool cut = false;
            {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->http = nullptr;
                cut = shared->cut;
                if (!cut)
                    shared->outcome = std::move(out);
            }
            if (cut && late && out.reach == Reach::Answered)
                late(out.answer);
            if (http)
                httpClose(http);
        },
        waitMs,
        [shared] {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->cut = true;
            if (shared->http)
                ::shutdown(httpGetFd(shared->http), SHUT_RDWR);
        });
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->cut = true;
    if (shared->outcome)
        return std::move(*shared->outcome);
    return {Reach::Silent, {}, QStringLiteral("no answer within %1 ms").arg(waitMs)};
}

QByteArray printer_uri(const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    return uri;
}

using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

ipp_t *request_on(ipp_op_t op, const QByteArray &queue, const QByteArray &user)
{
    ipp_t *request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer_uri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.constData());
    return request;
}

// ---- The default printer ------------------------------------------------------------------

std::optional<QPageSize> paper_named(const QByteArray &name)
{
    pwg_media_t *m = pwgMediaForPWG(name.constData());
    if (!m)
        m = pwgMediaForLegacy(name.constData());
    if (!m)
        m = pwgMediaForPPD(name.constData());
    if (!m || m->width <= 0 || m->length <= 0)
        return std::nullopt;
    // Hundredths of a millimetre.
    const QPageSize paper(QSizeF(m->width / 100.0, m->length / 100.0), QPageSize::Millimeter, QString(),
                          QPageSize::FuzzyMatch);
    if (!paper.isValid())
        return std::nullopt;
    return paper;
}

struct Lookup
{
    std::optional<SystemPrinter> printer;
    // The service refused to tell.
    QString refusal;
};

std::optional<Lookup> look_up_default(Channel &c)
{
    const auto freeDest = [](cups_dest_t *d) { cupsFreeDests(1, d); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(cupsGetNamedDest(c.http, nullptr, nullptr),
                                                                freeDest);
    // libcups tells a silent service as "not found": only an answer counts.
    if (!answered(c))
        return std::nullopt;
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        if (!failed(status) || status == IPP_STATUS_ERROR_NOT_FOUND)
            return Lookup{};
        return Lookup{std::nullopt, last_error()};
    }
    SystemPrinter p;
    p.name = QString::fromUtf8(dest->name);
    p.paper = paper_of_media(cupsGetOption("media", dest->num_options, dest->options))
                  .value_or(QPageSize(QPageSize::Letter));
    for (int i = 0; i < dest->num_options; ++i)
        p.options.emplace_back(dest->options[i].name, dest->options[i].value);
    return Lookup{std::move(p), {}};
}

// ---- Jobs ---------------------------------------------------------------------------------

struct Created
{
    int job = 0;
    QString refusal;
    std::time_t madeFrom = 0;
    std::time_t madeBy = 0;
};

// A name of its own for each job the program makes: a job whose number never came is found by
// it.
QByteArray new_job_uuid()
{
    return QByteArrayLiteral("urn:uuid:") + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

// Create-Job over this connection only: libcups' cupsCreateJob looks the queue up again first,
// and when that goes unanswered, over its own connection with a minute's wait.
std::optional<Created> create_job(Channel &c, const QByteArray &queue, const QByteArray &title,
                                  const QByteArray &user, const QByteArray &uuid, const SystemPrinter &printer)
{
    int numOptions = 0;
    cups_option_t *options = nullptr;
    for (const auto &[name, value] : printer.options)
        numOptions = cupsAddOption(name.constData(), value.constData(), numOptions, &options);
    ipp_t *request = request_on(IPP_OP_CREATE_JOB, queue, user);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_JOB);
    ippAddString(request, IPP_TAG_JOB, IPP_TAG_URI, "job-uuid", nullptr, uuid.constData());
    cupsFreeOptions(numOptions, options);
    const auto asked = std::chrono::steady_clock::now();
    const Response owned(cupsDoRequest(c.http, request, (QByteArrayLiteral("/printers/") + queue).constData()),
                         ippDelete);
    ipp_t *response = owned.get();
    if (!answered(c))
        return std::nullopt;
    ipp_attribute_t *id = response ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!id || failed(cupsLastError()))
        return Created{0, QStringLiteral("Create-Job - ") + last_error(), 0, 0};
    Created made;
    made.job = ippGetInteger(id, 0);
    // The job was made between the request and the answer's date, on the service's clock.
    if (const std::time_t date = answer_date(c.http); date > 0) {
        const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now()
                                                                           - asked);
        made.madeFrom = date - static_cast<std::time_t>(took.count()) - 1;
        made.madeBy = date;
    }
    return made;
}

// What became of the document; the refusal is empty when the service took it whole. Nothing
// when the service's answer to the document's end never came: the job may hold it whole.
std::optional<QString> send_document(Channel &c, const QByteArray &queue, int job, const QByteArray &title,
                                     const QByteArray &pdf)
{
    // A document that broke off is not whole, whether or not the service said so.
    const auto broke = [] { return QStringLiteral("Send-Document - ") + last_error(); };
    if (cupsStartDocument(c.http, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return broke();
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype at = 0; at < pdf.size(); at += kChunk) {
        const qsizetype n = std::min(kChunk, pdf.size() - at);
        if (cupsWriteRequestData(c.http, pdf.constData() + at, static_cast<size_t>(n)) != HTTP_STATUS_CONTINUE)
            return broke();
    }
    const ipp_status_t status = cupsFinishDocument(c.http, queue.constData());
    if (!answered(c))
        return std::nullopt;
    return failed(status) ? broke() : QString();
}

enum class Fate {
    NotThere,   // the service has no such job
    NotOurs,    // a job of that number that is not the one this program made
    Unfinished, // its document never came whole
    Whole,      // holding the whole document, to be printed
    Printed,
    Ended, // cancelled or aborted
};

const char *const kJobAttributes[] = {
    "job-id",           "job-uuid",  "job-name",         "job-originating-user-name",
    "time-at-creation", "job-state", "job-state-reasons"};

// A job as an answer shows it.
struct JobSeen
{
    int id = 0;
    QByteArray uuid;
    QByteArray name;
    QByteArray user;
    std::time_t created = 0;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    bool incoming = false;
};

// The jobs of an answer, one for each group of job attributes.
std::vector<JobSeen> jobs_in(ipp_t *response)
{
    std::vector<JobSeen> jobs;
    bool open = false;
    for (ipp_attribute_t *attr = response ? ippFirstAttribute(response) : nullptr; attr;
         attr = ippNextAttribute(response)) {
        const char *name = ippGetName(attr);
        if (!name || ippGetGroupTag(attr) != IPP_TAG_JOB) {
            open = false;
            continue;
        }
        if (!open)
            jobs.emplace_back();
        open = true;
        JobSeen &seen = jobs.back();
        const QByteArray key = name;
        if (key == "job-id")
            seen.id = ippGetInteger(attr, 0);
        else if (key == "job-uuid")
            seen.uuid = ippGetString(attr, 0, nullptr);
        else if (key == "job-name")
            seen.name = ippGetString(attr, 0, nullptr);
        else if (key == "job-originating-user-name")
            seen.user = ippGetString(attr, 0, nullptr);
        else if (key == "time-at-creation")
            seen.created = ippGetInteger(attr, 0);
        else if (key == "job-state")
            seen.state = static_cast<ipp_jstate_t>(ippGetInteger(attr, 0));
        else if (key == "job-state-reasons")
            for (int i = 0; i < ippGetCount(attr); ++i)
                seen.incoming = seen.incoming || qstrcmp(ippGetString(attr, i, nullptr), "job-incoming") == 0;
    }
    return jobs;
}

// The job is the one the program made: its name, its owner, and its creation within what the
// program saw of it.
bool is_ours(const JobSeen &seen, const MadeJob &job)
{
    if (seen.name != job.name || seen.user != job.user)
        return false;
    if (job.madeFrom > 0 && seen.created < job.madeFrom)
        return false;
    return job.madeBy <= 0 || seen.created <= job.madeBy;
}

// Asks about jobs, their attributes that tell whose they are and how far they got: the
// service's answer (none when it said nothing).
std::optional<Response> ask_about_jobs(Channel &c, ipp_t *request)
{
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  std::size(kJobAttributes), nullptr, kJobAttributes);
    Response response(cupsDoRequest(c.http, request, "/"), ippDelete);
    if (!answered(c))
        return std::nullopt;
    return response;
}

std::optional<Fate> fate_of(Channel &c, const MadeJob &job)
{
    ipp_t *request = request_on(IPP_OP_GET_JOB_ATTRIBUTES, job.queue, job.user);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.id);
    const std::optional<Response> answer = ask_about_jobs(c, request);
    if (!answer)
        return std::nullopt;
    ipp_t *response = answer->get();
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return Fate::NotThere;
    // A service that will not tell about the job does not show it to be this program's.
    if (!response || failed(status))
        return Fate::NotOurs;
    const std::vector<JobSeen> seen = jobs_in(response);
    if (seen.size() != 1 || !is_ours(seen.front(), job))
        return Fate::NotOurs;
    switch (seen.front().state) {
    case IPP_JSTATE_COMPLETED:
        return Fate::Printed;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return Fate::Ended;
    default:
        return seen.front().incoming ? Fate::Unfinished : Fate::Whole;
    }
}

// Cancels the job, never purging it: true once the service answered.
bool cancel(Channel &c, const QByteArray &queue, int job)
{
    cupsCancelJob2(c.http, queue.constData(), job, 0);
    return answered(c);
}

QString job_text(const MadeJob &job)
{
    return QStringLiteral("job %1 on %2").arg(job.id).arg(QString::fromUtf8(job.queue));
}

// What the service said of the job, for the log.
QString said(const MadeJob &job, Fate fate)
{
    switch (fate) {
    case Fate::NotThere:
        return job_text(job) + QStringLiteral(": no longer on the service");
    case Fate::NotOurs:
        return job_text(job) + QStringLiteral(": not the job this program made, left as it is");
    case Fate::Unfinished:
        return job_text(job) + QStringLiteral(": its document never came whole");
    case Fate::Whole:
        return job_text(job) + QStringLiteral(": it holds the whole document");
    case Fate::Printed:
        return job_text(job) + QStringLiteral(": printed");
    case Fate::Ended:
        return job_text(job) + QStringLiteral(": cancelled or aborted already");
    }
    return job_text(job);
}

// Settles a job the program gave up on: what happened to it, for the log; nothing when the
// service did not answer.
std::optional<QString> settle(Channel &c, const MadeJob &job)
{
    if (job.id <= 0) {
        // Its number never came: it is the user's unfinished job that bears its name of its own.
        ipp_t *request = request_on(IPP_OP_GET_JOBS, job.queue, job.user);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
        const std::optional<Response> answer = ask_about_jobs(c, request);
        if (!answer)
            return std::nullopt;
        QStringList cancelled;
        for (const JobSeen &seen : jobs_in(answer->get())) {
            if (seen.id > 0 && seen.uuid == job.uuid && seen.name == job.name && seen.user == job.user) {
                if (!cancel(c, job.queue, seen.id))
                    return std::nullopt;
                cancelled << QString::number(seen.id);
            }
        }
        return cancelled.isEmpty()
                   ? QStringLiteral("No job of %1 was left on %2")
                         .arg(QString::fromUtf8(job.name), QString::fromUtf8(job.queue))
                   : QStringLiteral("Cancelled the unfinished job %1 on %2")
                         .arg(cancelled.join(QStringLiteral(", ")), QString::fromUtf8(job.queue));
    }
    const std::optional<Fate> fate = fate_of(c, job);
    if (!fate)
        return std::nullopt;
    if (*fate != Fate::Unfinished && *fate != Fate::Whole)
        return said(job, *fate);
    if (!cancel(c, job.queue, job.id))
        return std::nullopt;
    return QStringLiteral("Cancelling ") + job_text(job) + QStringLiteral(" - ")
           + (failed(cupsLastError()) ? last_error() : QStringLiteral("cancelled"));
}

// ---- Jobs left to cancel ------------------------------------------------------------------

// The jobs the program gave up on, each cancelled on a thread of its own once its service
// answers: tried every second until none is left. It lives as long as the program.
class Canceller
{
public:
    static Canceller &instance()
    {
        static auto *const c = new Canceller;
        return *c;
    }

    void leave(MadeJob job)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (ending_)
            return;
        jobs_.push_back({++serial_, std::move(job)});
        wake_.notify_all();
        if (running_)
            return;
        running_ = true;
        std::thread([this] { run(); }).detach();
    }

    int count()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(jobs_.size());
    }

private:
    Canceller()
    {
        // The application's end stops the tries: nothing of Qt is used after it.
        qAddPostRoutine([] {
            Canceller &c = instance();
            const std::lock_guard<std::mutex> lock(c.mutex_);
            c.ending_ = true;
            c.wake_.notify_all();
        });
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ending_ && !jobs_.empty()) {
            const std::vector<Entry> tried = jobs_;
            lock.unlock();
            std::vector<quint64> settled;
            QStringList log;
            for (const Entry &e : tried) {
                const Outcome<QString> done = exchange<QString>(
                    Server::of(e.job), [job = e.job](Channel &c) { return settle(c, job); });
                if (done.reach != Reach::Answered)
                    continue;
                settled.push_back(e.serial);
                log << done.answer;
            }
            lock.lock();
            if (ending_)
                break;
            for (const QString &line : log)
                qInfo().noquote() << line;
            std::erase_if(jobs_, [&](const Entry &e) {
                return std::find(settled.begin(), settled.end(), e.serial) != settled.end();
            });
            if (!jobs_.empty())
                wake_.wait_for(lock, std::chrono::seconds(1), [this] { return ending_; });
        }
        running_ = false;
    }

    struct Entry
    {
        quint64 serial = 0;
        MadeJob job;
    };

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> jobs_;
    quint64 serial_ = 0;
    bool running_ = false;
    bool ending_ = false;
};

void leave_to_cancel(MadeJob job)
{
    Canceller::instance().leave(std::move(job));
}

MadeJob made_job(const Server &server, const QByteArray &queue, const QByteArray &name,
                 const QByteArray &uuid, const Created &created)
{
    return {server.host, server.port,      queue,         name, server.user, uuid,
            created.job, created.madeFrom, created.madeBy};
}

[[noreturn]] void refused(const QString &printer, const QString &why)
{
    qWarning().noquote() << "The print service refused the document for" << printer << "-" << why;
    throw_not_ready();
}

} // namespace

int service_wait_ms()
{
    return serviceWaitMs;
}

int set_service_wait_ms(int ms)
{
    return serviceWaitMs.exchange(ms);
}

std::optional<QPageSize> paper_of_media(const QByteArray &media)
{
    if (media.isEmpty())
        return std::nullopt;
    // libcups knows each name in one spelling: "A4" and "Legal" as paper names, "iso-a4" in
    // lower case.
    const QByteArray lower = media.toLower();
    QByteArray capital = lower;
    capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    for (const QByteArray &name : {media, lower, capital, media.toUpper()})
        if (auto paper = paper_named(name))
            return paper;
    return std::nullopt;
}

std::optional<SystemPrinter> default_system_printer()
{
    const Outcome<Lookup> found = exchange<Lookup>(Server::of_this_thread(), look_up_default);
    // No service to ask: the machine has no printer.
    if (found.reach == Reach::NoService)
        return std::nullopt;
    const QString why = found.reach == Reach::Silent ? found.why : found.answer.refusal;
    if (!why.isEmpty()) {
        qWarning().noquote() << "The print service did not tell the default printer -" << why;
        throw_not_ready();
    }
    return found.answer.printer;
}

Delivery::Delivery(SystemPrinter printer, const QString &title, QByteArray pdf)
    : printer_(std::move(printer)), name_(title.toUtf8()), pdf_(std::move(pdf))
{
}

Delivery::~Delivery()
{
    if (unsure_)
        leave_to_cancel(std::move(*unsure_));
}

int Delivery::send()
{
    const QByteArray queue = printer_.name.toUtf8();
    if (unsure_) {
        // The last answer of the earlier send never came: that job may be the print.
        const MadeJob earlier = *unsure_;
        struct Asked
        {
            Fate fate = Fate::NotThere;
            bool cancelled = true;
        };
        const Outcome<Asked> asked = exchange<Asked>(
            Server::of(earlier), [earlier](Channel &c) -> std::optional<Asked> {
                const std::optional<Fate> fate = fate_of(c, earlier);
                if (!fate)
                    return std::nullopt;
                return Asked{*fate, *fate != Fate::Unfinished || cancel(c, earlier.queue, earlier.id)};
            });
        if (asked.reach != Reach::Answered)
            refused(printer_.name,
                    QStringLiteral("asking after ") + job_text(earlier) + QStringLiteral(" - ") + asked.why);
        unsure_.reset();
        if (asked.answer.fate == Fate::Whole || asked.answer.fate == Fate::Printed) {
            qInfo().noquote() << "Printed on" << printer_.name << "as job" << earlier.id
                              << "(its answer came late)";
            return earlier.id;
        }
        qInfo().noquote() << said(earlier, asked.answer.fate) << "- the document is sent again";
        if (!asked.answer.cancelled)
            leave_to_cancel(earlier);
    }

    const Server server = Server::of_this_thread();
    const QByteArray uuid = new_job_uuid();
    // A job made after the wait gave up on it is cancelled as soon as the service answers.
    const Outcome<Created> created = exchange<Created>(
        server,
        [queue, name = name_, user = server.user, uuid, printer = printer_](Channel &c) {
            return create_job(c, queue, name, user, uuid, printer);
        },
        [server, queue, name = name_, uuid](Created &late) {
            if (late.job > 0)
                leave_to_cancel(made_job(server, queue, name, uuid, late));
        });
    if (created.reach == Reach::Silent) {
        // The service may have made the job and lost its answer: it is looked for by its
        // name of its own.
        leave_to_cancel(made_job(server, queue, name_, uuid, {}));
        refused(printer_.name, QStringLiteral("Create-Job - ") + created.why);
    }
    if (created.reach == Reach::NoService)
        refused(printer_.name, QStringLiteral("Create-Job - ") + created.why);
    if (created.answer.job <= 0)
        refused(printer_.name, created.answer.refusal);

    const MadeJob job = made_job(server, queue, name_, uuid, created.answer);
    const Outcome<QString> sent = exchange<QString>(
        server, [queue, id = job.id, name = name_, pdf = pdf_](Channel &c) {
            return send_document(c, queue, id, name, pdf);
        });
    if (sent.reach != Reach::Answered) {
        // The document may have reached the service whole: the next send asks first.
        unsure_ = job;
        refused(printer_.name, job_text(job) + QStringLiteral(" - ") + sent.why);
    }
    if (!sent.answer.isEmpty()) {
        // Nothing of a job taken in part may print.
        leave_to_cancel(job);
        refused(printer_.name, job_text(job) + QStringLiteral(" taken only in part - ") + sent.answer);
    }
    qInfo().noquote() << "Printed on" << printer_.name << "as job" << job.id;
    return job.id;
}

int jobs_left_to_cancel()
{
    return Canceller::instance().count();
}

} // namespace print
