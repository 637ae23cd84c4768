#include "print/left_jobs.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace print {

namespace service {

namespace {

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

} // namespace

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

bool cancel(Channel &c, const QByteArray &queue, int job)
{
    cupsCancelJob2(c.http, queue.constData(), job, 0);
    return answered(c);
}

QString job_text(const MadeJob &job)
{
    return QStringLiteral("job %1 on %2").arg(job.id).arg(QString::fromUtf8(job.queue));
}

QString said(const MadeJob &job, Fate fate)
{
    const char *what = "";
    switch (fate) {
    case Fate::NotThere:
        what = ": no longer on the service";
        break;
    case Fate::NotOurs:
        what = ": not the job this program made, left as it is";
        break;
    case Fate::Unfinished:
        what = ": its document never came whole";
        break;
    case Fate::Whole:
        what = ": it holds the whole document";
        break;
    case Fate::Printed:
        what = ": printed";
        break;
    case Fate::Ended:
        what = ": cancelled or aborted already";
        break;
    }
    return job_text(job) + QLatin1String(what);
}

namespace {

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

} // namespace

void leave_to_cancel(MadeJob job)
{
    Canceller::instance().leave(std::move(job));
}

} // namespace service

int jobs_left_to_cancel()
{
    return service::Canceller::instance().count();
}

} // namespace print
