#pragma once
// The thread a song talks to the sound server on: libpulse's main loop (what the server sends,
// and the song's samples converted as the server asks for them) and the jobs the window gives
// it, one after the other. Every song has a thread of its own, for as long as it is open.
//
// libpulse waits on nothing: a sound server that does not answer holds no thread. What may
// hold one is a song whose file is slow to read; it holds that song's thread only, and the
// next song has a thread of its own.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

struct pa_mainloop;
struct pa_mainloop_api;

namespace media {

class SongThread : public std::enable_shared_from_this<SongThread>
{
public:
    // A thread running, until end() is given.
    static std::shared_ptr<SongThread> start();
    ~SongThread();
    SongThread(const SongThread &) = delete;
    SongThread &operator=(const SongThread &) = delete;

    // For libpulse objects made and used on the thread.
    pa_mainloop_api *api() const;
    // Runs job on the thread after those given before; does not wait. From any thread.
    void post(std::function<void()> job);
    // The thread ends once the jobs given before have run. What they hold is let go of on it.
    void end();

private:
    SongThread();
    void run();

    pa_mainloop *loop_;
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
};

// Waits, waitMs at most, for every song's thread to have ended; whether they all have. At
// exit, so that nothing of a song runs on once the libraries it uses are let go of.
bool wait_for_song_threads(int waitMs);

} // namespace media
