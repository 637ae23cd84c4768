#include "print/print_service.h"

#include "print/jobs.h"
#include "print/left_jobs.h"
#include "print/printer.h"
#include "print/service_exchange.h"
#include "print/service_wait.h"

#include <QUuid>
#include <QtDebug>

#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <memory>

namespace print {

using namespace service;

namespace {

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
    const Response owned(cupsDoRequest(c.http, request, (QByteArrayLiteral("/printers/") + queue).constData()),
                         ippDelete);
    ipp_t *response = owned.get();
    if (!answered(c))
        return std::nullopt;
    ipp_attribute_t *id = response ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
    if (!id || failed(cupsLastError()))
        return Created{0, QStringLiteral("Create-Job - ") + last_error()};
    return Created{ippGetInteger(id, 0), {}};
}

// What became of the document; the refusal is empty when the service took it whole. Nothing
// when the service's answer to the document's end never came: the job may hold it whole, or get
// it whole still when wroteWhole is set.
std::optional<QString> send_document(Channel &c, const MadeJob &job, const QByteArray &pdf,
                                     std::atomic<bool> &wroteWhole)
{
    // A document that broke off is not whole, whether or not the service said so. A link that
    // stopped taking it is no refusal: what it took may still be on its way.
    const auto broke = [&c]() -> std::optional<QString> {
        if (c.silent)
            return std::nullopt;
        return QStringLiteral("Send-Document - ") + last_error();
    };
    // The document goes with its length, which the program knows: the service reads it to its
    // last byte however long the link pauses on the way. Sent in chunks, it would end where a
    // pause outlasted one of the service's reads, and the service would print what came so far.
    const Response request(request_on(IPP_OP_SEND_DOCUMENT, job.queue, job.user), ippDelete);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job.id);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 job.name.constData());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_PDF);
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
    const QByteArray resource = QByteArrayLiteral("/printers/") + job.queue;
    if (cupsSendRequest(c.http, request.get(), resource.constData(), ippLength(request.get()) + pdf.size())
        != HTTP_STATUS_CONTINUE)
        return broke();
    // Small pieces, each sent on its own: the link's headway is seen piece by piece (a local
    // socket counts what is left to take by whole pieces), so a link that takes even a few
    // hundred bytes a second keeps the send going.
    constexpr qsizetype kPiece = 1024;
    for (qsizetype at = 0; at < pdf.size(); at += kPiece) {
        const qsizetype n = std::min(kPiece, pdf.size() - at);
        if (cupsWriteRequestData(c.http, pdf.constData() + at, static_cast<size_t>(n)) != HTTP_STATUS_CONTINUE
            || httpFlushWrite(c.http) < 0)
            return broke();
        c.moved_on();
    }
    // Its last byte is written: the answer is read after it.
    if (httpError(c.http) != 0)
        return broke();
    wroteWhole = true;
    c.wrote_all();
    c.moved_on();
    const Response answer(cupsGetResponse(c.http, resource.constData()), ippDelete);
    if (!answered(c))
        return std::nullopt;
    if (failed(cupsLastError()))
        return broke();
    // A service may end a document short of what was sent and still say it took it: the job
    // shows what it holds.
    c.moved_on();
    const std::optional<Fate> fate = fate_of(c, job);
    if (!fate)
        return std::nullopt;
    if (*fate == Fate::Short)
        return QStringLiteral("Send-Document - ") + said(job, *fate);
    return QString();
}

MadeJob made_job(const Server &server, const QByteArray &queue, const QByteArray &name,
                 const QByteArray &uuid, const Created &created, qsizetype bytes)
{
    return {server.host, server.port, queue, name, server.user, uuid, created.job, bytes};
}

[[noreturn]] void refused(const QString &printer, const QString &why)
{
    qWarning().noquote() << "The print service refused the document for" << printer << "-" << why;
    throw_not_ready();
}

// The answer to a document whose every byte left the program, once it is over the wait: a
// go-between may be carrying the document on at the link's pace. The service is asked after
// the job over a connection of its own, and while it says the job is still receiving the
// document, the answer is on its way, for as long as the document needs over the slowest link;
// once the job has it all, the answer is given one wait more to come back.
AnswerOnItsWay answer_while_receiving(const MadeJob &job, qsizetype bytes)
{
    using Clock = std::chrono::steady_clock;
    // Only the waiting side asks.
    struct Seen
    {
        std::optional<Clock::time_point> until;
        bool receiving = false;
    };
    const auto seen = std::make_shared<Seen>();
    return [job, bytes, seen] {
        if (!seen->until)
            seen->until = Clock::now() + std::chrono::milliseconds(ms_at_slowest_link(bytes));
        const Outcome<Fate> asked = exchange<Fate>(Server::of(job),
                                                   [job](Channel &c) { return fate_of(c, job); });
        const bool wasReceiving = seen->receiving;
        seen->receiving = asked.reach == Reach::Answered && asked.answer == Fate::Unfinished;
        if (seen->receiving)
            return Clock::now() < *seen->until;
        return wasReceiving && asked.reach == Reach::Answered
               && (asked.answer == Fate::Whole || asked.answer == Fate::Printed);
    };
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

DefaultPrinter default_system_printer()
{
    const Outcome<Lookup> found = exchange<Lookup>(Server::of_this_thread(), look_up_default);
    // No service to ask: the machine has no printer.
    if (found.reach == Reach::NoService)
        return {std::nullopt, true};
    const QString why = found.reach == Reach::Silent ? found.why : found.answer.refusal;
    if (!why.isEmpty()) {
        qWarning().noquote() << "The print service did not tell the default printer -" << why;
        throw_not_ready();
    }
    return {found.answer.printer, false};
}

Delivery::Delivery(SystemPrinter printer, const QString &title, QByteArray pdf)
    : printer_(std::move(printer)), name_(title.toUtf8()), pdf_(std::move(pdf))
{
}

Delivery::~Delivery()
{
    if (unsure_)
        leave_to_cancel(std::move(unsure_->job));
}

bool Delivery::earlier_send_printed(const Unsure &earlier)
{
    const MadeJob &job = earlier.job;
    // No second upload while the first still moves: what it wrote goes on to the service
    // first, for as long as it keeps going.
    const bool allGone = earlier.socket && wait_until_taken(earlier.socket);
    // Every byte of the document left the program: a job still receiving it may yet get it
    // whole, from a go-between that carries it on. It is waited for as the answer would have
    // been, and never cancelled.
    const bool wholeLeft = *earlier.wroteWhole && allGone;
    const int forMs = wholeLeft ? ms_at_slowest_link(pdf_.size()) : 0;
    struct Asked
    {
        Fate fate = Fate::NotThere;
        bool cancelled = false;
    };
    const Outcome<Asked> asked = exchange<Asked>(
        Server::of(job), [job, wholeLeft, forMs](Channel &c) -> std::optional<Asked> {
            const std::optional<Fate> fate = fate_once_received(c, job, forMs);
            if (!fate)
                return std::nullopt;
            // A job that cannot get the whole document, or ended it short, is cancelled before
            // it is sent anew.
            if ((*fate == Fate::Unfinished && !wholeLeft) || *fate == Fate::Short)
                return Asked{*fate, cancel(c, job.queue, job.id)};
            return Asked{*fate, false};
        });
    if (asked.reach != Reach::Answered)
        refused(printer_.name,
                QStringLiteral("asking after ") + job_text(job) + QStringLiteral(" - ") + asked.why);
    const Fate fate = asked.answer.fate;
    if (fate == Fate::Whole || fate == Fate::Printed) {
        qInfo().noquote() << "Printed on" << printer_.name << "as job" << job.id << "(its answer came late)";
        return true;
    }
    if (fate == Fate::Unfinished && wholeLeft)
        refused(printer_.name,
                job_text(job) + QStringLiteral(" is still receiving the document, left as it is"));
    qInfo().noquote() << said(job, fate) << "- the document is sent again";
    if ((fate == Fate::Unfinished || fate == Fate::Short) && !asked.answer.cancelled)
        leave_to_cancel(job);
    return false;
}

int Delivery::send()
{
    const QByteArray queue = printer_.name.toUtf8();
    if (unsure_) {
        // The last answer of the earlier send never came: that job may be the print.
        const int earlier = unsure_->job.id;
        const bool printed = earlier_send_printed(*unsure_);
        unsure_.reset();
        if (printed)
            return earlier;
    }

    const Server server = Server::of_this_thread();
    const QByteArray uuid = new_job_uuid();
    // A job made after the wait gave up on it is cancelled as soon as the service answers.
    const Outcome<Created> created = exchange<Created>(
        server,
        [queue, name = name_, user = server.user, uuid, printer = printer_](Channel &c) {
            return create_job(c, queue, name, user, uuid, printer);
        },
        [server, queue, name = name_, uuid, bytes = pdf_.size()](Created &late) {
            if (late.job > 0)
                leave_to_cancel(made_job(server, queue, name, uuid, late, bytes));
        });
    if (created.reach == Reach::Silent) {
        // The service may have made the job and lost its answer: it is looked for by its
        // name of its own.
        leave_to_cancel(made_job(server, queue, name_, uuid, {}, pdf_.size()));
        refused(printer_.name, QStringLiteral("Create-Job - ") + created.why);
    }
    if (created.reach == Reach::NoService)
        refused(printer_.name, QStringLiteral("Create-Job - ") + created.why);
    if (created.answer.job <= 0)
        refused(printer_.name, created.answer.refusal);

    const MadeJob job = made_job(server, queue, name_, uuid, created.answer, pdf_.size());
    const auto wroteWhole = std::make_shared<std::atomic<bool>>(false);
    const Outcome<QString> sent = exchange<QString>(
        server, [job, pdf = pdf_, wroteWhole](Channel &c) { return send_document(c, job, pdf, *wroteWhole); },
        {}, {kGoAheadMs, answer_while_receiving(job, pdf_.size())});
    if (sent.reach != Reach::Answered) {
        // The document may reach the service whole still: the next send asks first.
        unsure_ = Unsure{job, wroteWhole, sent.socket};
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

} // namespace print
