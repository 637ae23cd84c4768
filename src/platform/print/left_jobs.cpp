#include "print/left_jobs.h"

#include "print/jobs.h"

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

// Settles a job the program gave up on: what happened to it, for the log; nothing when the
// service did not answer.
std::optional<QString> settle(Channel &c, const MadeJob &job)
{
    if (job.id <= 0) {
        // Its number never came: it is the user's unfinished job that bears its name of its own.
        const std::optional<std::vector<int>> ids = unfinished_jobs_like(c, job);
        if (!ids)
            return std::nullopt;
        QStringList cancelled;
        for (int id : *ids) {
            if (!cancel(c, job.queue, id))
                return std::nullopt;
            cancelled << QString::number(id);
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
    if (*fate != Fate::Unfinished && *fate != Fate::Whole && *fate != Fate::Short)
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
