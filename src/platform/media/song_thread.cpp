#include "media/song_thread.h"

#include <pulse/mainloop.h>

#include <chrono>
#include <pthread.h>
#include <thread>

namespace media {

namespace {

// The songs' threads still running.
struct Running
{
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

Running &running()
{
    // Never deleted: a thread a song's file holds may end after the program's last destructor.
    static Running *const r = new Running;
    return *r;
}

} // namespace

std::shared_ptr<SongThread> SongThread::start()
{
    std::shared_ptr<SongThread> t(new SongThread);
    {
        const std::lock_guard<std::mutex> lock(running().mutex);
        ++running().count;
    }
    // The thread holds the object until it ends, and is counted until then.
    std::thread([t]() mutable {
        pthread_setname_np(pthread_self(), "sound");
        t->run();
        t.reset();
        const std::lock_guard<std::mutex> lock(running().mutex);
        --running().count;
        running().ended.notify_all();
    }).detach();
    return t;
}

SongThread::SongThread() : loop_(pa_mainloop_new()) { }

SongThread::~SongThread()
{
    pa_mainloop_free(loop_);
}

pa_mainloop_api *SongThread::api() const
{
    return pa_mainloop_get_api(loop_);
}

void SongThread::post(std::function<void()> job)
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    pa_mainloop_wakeup(loop_);
}

void SongThread::end()
{
    post([this] { ending_ = true; });
}

void SongThread::run()
{
    for (;;) {
        // Preparing clears the wake-ups given so far: jobs given before it are looked for after
        // it, and the poll does not wait when there are some.
        if (pa_mainloop_prepare(loop_, -1) >= 0) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (!jobs_.empty())
                    pa_mainloop_wakeup(loop_);
            }
            if (pa_mainloop_poll(loop_) >= 0)
                pa_mainloop_dispatch(loop_);
        }
        std::deque<std::function<void()>> jobs;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            jobs.swap(jobs_);
        }
        for (const std::function<void()> &job : jobs)
            job();
        jobs.clear();
        if (ending_)
            return;
    }
}

bool wait_for_song_threads(int waitMs)
{
    std::unique_lock<std::mutex> lock(running().mutex);
    return running().ended.wait_for(lock, std::chrono::milliseconds(waitMs),
                                    [] { return running().count == 0; });
}

} // namespace media
