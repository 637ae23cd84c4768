#include "print/print_service.h"

#include "print/printer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QtDebug>

#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <thread>

namespace print {

namespace {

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

// A connection of its own to the print service: libcups' shared one waits a minute for each
// answer, and a blocked send not at all. A wait the service lets pass without a word ends the
// exchange.
class Connection
{
public:
    Connection()
        : http_(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kServiceWaitMs,
                             nullptr))
    {
        if (http_)
            httpSetTimeout(http_, kServiceWaitMs / 1000.0, stop_waiting, &silent_);
    }
    ~Connection()
    {
        if (http_)
            httpClose(http_);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    explicit operator bool() const { return http_ != nullptr; }
    http_t *get() const { return http_; }
    // The service let a wait pass without a word (libcups tells it as "not found").
    bool silent() const { return silent_; }

private:
    static int stop_waiting(http_t *, void *silent)
    {
        *static_cast<bool *>(silent) = true;
        return 0;
    }

    http_t *http_;
    bool silent_ = false;
};

// Runs one exchange with the print service on a thread of its own, the window repainting
// meanwhile (but taking no input, so nothing starts another print). libcups keeps its server,
// password callback and last error per thread: each exchange sets up its own.
template <class Exchange>
auto off_the_window(Exchange &&exchange) -> decltype(exchange())
{
    using Result = decltype(exchange());
    Result result{};
    std::exception_ptr failure;
    QEventLoop wait;
    std::thread worker([&] {
        cupsSetPasswordCB2(no_password, nullptr);
        try {
            result = exchange();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
    });
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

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

QString why_failed(const Connection &service)
{
    return service.silent() ? QStringLiteral("no answer within %1 s").arg(kServiceWaitMs / 1000)
                            : QString::fromUtf8(cupsLastErrorString());
}

struct Lookup
{
    bool answered = true;
    std::optional<SystemPrinter> printer;
    QString why;
};

Lookup look_up_default()
{
    const Connection service;
    // No service to ask: the machine has no printer.
    if (!service)
        return {};
    const auto freeDest = [](cups_dest_t *d) { cupsFreeDests(1, d); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
        cupsGetNamedDest(service.get(), nullptr, nullptr), freeDest);
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        if (!service.silent() && (!failed(status) || status == IPP_STATUS_ERROR_NOT_FOUND))
            return {};
        return {false, std::nullopt, why_failed(service)};
    }
    SystemPrinter p;
    p.name = QString::fromUtf8(dest->name);
    p.paper = paper_of_media(cupsGetOption("media", dest->num_options, dest->options))
                  .value_or(QPageSize(QPageSize::Letter));
    for (int i = 0; i < dest->num_options; ++i)
        p.options.emplace_back(dest->options[i].name, dest->options[i].value);
    return {true, std::move(p), {}};
}

// Jobs a service that stopped answering holds in part: each is cancelled once the service
// answers again, before anything new is sent.
struct LeftBehind
{
    QByteArray queue;
    int job = 0;
};

std::mutex leftMutex;
std::vector<LeftBehind> left;

void leave_behind(const QByteArray &queue, int job)
{
    const std::lock_guard<std::mutex> lock(leftMutex);
    left.push_back({queue, job});
}

// Cancels the job and logs the service's answer; true when the job is gone or was never
// there.
bool cancel(http_t *http, const QByteArray &queue, int job)
{
    const ipp_status_t answer = cupsCancelJob2(http, queue.constData(), job, 1);
    qWarning().noquote() << "Cancelling job" << job << "on" << QString::fromUtf8(queue) << "-"
                         << (failed(answer) ? QString::fromUtf8(cupsLastErrorString())
                                            : QStringLiteral("cancelled"));
    return !failed(answer) || answer == IPP_STATUS_ERROR_NOT_FOUND || answer == IPP_STATUS_ERROR_NOT_POSSIBLE;
}

void clear_left_behind(const Connection &service)
{
    const std::lock_guard<std::mutex> lock(leftMutex);
    // A connection the service left unanswered carries nothing more.
    std::erase_if(left, [&](const LeftBehind &l) {
        return !service.silent() && cancel(service.get(), l.queue, l.job);
    });
}

// Create-Job over this connection only: libcups' cupsCreateJob looks the queue up again first,
// and when that goes unanswered, over its own connection with a minute's wait.
int create_job(http_t *http, const QByteArray &queue, const QByteArray &title, int numOptions,
               cups_option_t *options)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, numOptions, options, IPP_TAG_JOB);
    const QByteArray resource = QByteArrayLiteral("/printers/") + queue;
    ipp_t *response = cupsDoRequest(http, request, resource.constData());
    ipp_attribute_t *id = response ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = id && !failed(cupsLastError()) ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    return job;
}

struct Sent
{
    int job = 0;
    QString why;
};

Sent send_job(const QByteArray &queue, const QByteArray &title, const SystemPrinter &printer,
              const QByteArray &pdf)
{
    const Connection service;
    if (!service)
        return {0, QStringLiteral("no connection to the print service")};
    clear_left_behind(service);
    if (service.silent())
        return {0, why_failed(service)};

    int numOptions = 0;
    cups_option_t *options = nullptr;
    for (const auto &[name, value] : printer.options)
        numOptions = cupsAddOption(name.constData(), value.constData(), numOptions, &options);
    const int job = create_job(service.get(), queue, title, numOptions, options);
    cupsFreeOptions(numOptions, options);
    if (job <= 0)
        return {0, QStringLiteral("Create-Job - ") + why_failed(service)};
    // Nothing of a job taken in part may print. The connection that failed is in no state to
    // carry the cancel.
    const auto give_back = [&] {
        const QString why = QStringLiteral("job %1 taken only in part - ").arg(job) + why_failed(service);
        // A service that stopped answering is asked once it answers again.
        if (service.silent()) {
            leave_behind(queue, job);
            return Sent{0, why};
        }
        const Connection again;
        if (!again || !cancel(again.get(), queue, job))
            leave_behind(queue, job);
        return Sent{0, why};
    };
    if (cupsStartDocument(service.get(), queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return give_back();
    constexpr qsizetype kChunk = 64 * 1024;
    for (qsizetype at = 0; at < pdf.size(); at += kChunk) {
        const qsizetype n = std::min(kChunk, pdf.size() - at);
        if (cupsWriteRequestData(service.get(), pdf.constData() + at, static_cast<size_t>(n))
            != HTTP_STATUS_CONTINUE)
            return give_back();
    }
    if (failed(cupsFinishDocument(service.get(), queue.constData())))
        return give_back();
    return {job, {}};
}

} // namespace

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
    Lookup found = off_the_window(look_up_default);
    if (!found.answered) {
        qWarning().noquote() << "The print service did not tell the default printer -" << found.why;
        throw_not_ready();
    }
    return std::move(found.printer);
}

int submit_pdf(const SystemPrinter &printer, const QString &title, const QByteArray &pdf)
{
    // The exchange reads copies of its own: the window's events run while it waits, and one
    // of them may drop the caller's document.
    const SystemPrinter target = printer;
    const QByteArray document = pdf;
    const QByteArray queue = target.name.toUtf8();
    const QByteArray name = title.toUtf8();
    const Sent sent = off_the_window([&] { return send_job(queue, name, target, document); });
    if (sent.job <= 0) {
        qWarning().noquote() << "The print service refused the document for" << target.name << "-" << sent.why;
        throw_not_ready();
    }
    qInfo().noquote() << "Printed on" << target.name << "as job" << sent.job;
    return sent.job;
}

} // namespace print
