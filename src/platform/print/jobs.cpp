#include "print/jobs.h"

#include <QtGlobal>

#include <chrono>
#include <thread>

namespace print::service {

namespace {

const char *const kJobAttributes[] = {"job-id", "job-uuid", "job-state", "job-state-reasons", "job-k-octets"};

// A job as an answer shows it.
struct JobSeen
{
    int id = 0;
    QByteArray uuid;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    bool incoming = false;
    // What it holds, in kilobytes rounded up; -1 when the service does not say.
    int kOctets = -1;
};

// The size a job's job-k-octets tells: a count only as an integer of 0 or more. Read in any other
// syntax (no value, unknown, a range, text, octets) it would be 0, a whole job taken for one
// holding nothing, so it is a service that does not say.
int told_k_octets(ipp_attribute_t *attr)
{
    if (ippGetValueTag(attr) != IPP_TAG_INTEGER || ippGetCount(attr) < 1)
        return -1;
    const int kOctets = ippGetInteger(attr, 0);
    return kOctets >= 0 ? kOctets : -1;
}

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
        else if (key == "job-state")
            seen.state = static_cast<ipp_jstate_t>(ippGetInteger(attr, 0));
        else if (key == "job-k-octets")
            seen.kOctets = told_k_octets(attr);
        else if (key == "job-state-reasons")
            for (int i = 0; i < ippGetCount(attr); ++i)
                seen.incoming = seen.incoming || qstrcmp(ippGetString(attr, i, nullptr), "job-incoming") == 0;
    }
    return jobs;
}

// The job is the one the program made: its name of its own, which the program gave it.
bool is_ours(const JobSeen &seen, const MadeJob &job)
{
    return !job.uuid.isEmpty() && seen.uuid == job.uuid;
}

// The job's document came to an end short of the one the program sent, as far as the service
// tells what it holds.
bool holds_short(const JobSeen &seen, const MadeJob &job)
{
    return holds_less_than(seen.kOctets, job.bytes);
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

bool holds_less_than(int kOctets, qsizetype bytes)
{
    return kOctets >= 0 && bytes > 0 && kOctets < (bytes + 1023) / 1024;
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
    const JobSeen &ours = seen.front();
    switch (ours.state) {
    case IPP_JSTATE_COMPLETED:
        return holds_short(ours, job) ? Fate::Short : Fate::Printed;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED:
        return Fate::Ended;
    default:
        if (ours.incoming)
            return Fate::Unfinished;
        return holds_short(ours, job) ? Fate::Short : Fate::Whole;
    }
}

std::optional<Fate> fate_once_received(Channel &c, const MadeJob &job, int forMs)
{
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(forMs);
    std::optional<Fate> fate = fate_of(c, job);
    while (fate == Fate::Unfinished && Clock::now() < until) {
        c.moved_on();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        fate = fate_of(c, job);
    }
    return fate;
}

std::optional<std::vector<int>> unfinished_jobs_like(Channel &c, const MadeJob &job)
{
    ipp_t *request = request_on(IPP_OP_GET_JOBS, job.queue, job.user);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    const std::optional<Response> answer = ask_about_jobs(c, request);
    if (!answer)
        return std::nullopt;
    std::vector<int> ids;
    for (const JobSeen &seen : jobs_in(answer->get()))
        if (seen.id > 0 && is_ours(seen, job))
            ids.push_back(seen.id);
    return ids;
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
    case Fate::Short:
        what = ": it holds only part of the document";
        break;
    }
    return job_text(job) + QLatin1String(what);
}

} // namespace print::service
