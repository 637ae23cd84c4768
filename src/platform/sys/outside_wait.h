#pragma once
// Waiting from the window's thread on something outside the program: a print service, a sound
// server. Every such wait is bounded. Meanwhile the window repaints and runs its timers, the
// pointer says the program is busy, and what the user types or clicks is thrown away, never
// acted on once the wait is over: a print key pressed again during a slow print prints nothing
// more, a click on a greyed button is not replayed when the button comes back.
// Off the window's thread a wait simply blocks, for the bound at most.

#include <condition_variable>
#include <functional>
#include <mutex>

class QEvent;
class QEventLoop;

namespace sys {

// Whether the caller runs on the window's thread, where a wait keeps the window alive.
bool on_window_thread();

// The end of something done on another thread, which a waiting side watches for. Once the
// waiting side gives up on it, it is told for good: an answer that comes later changes nothing.
class Completion
{
public:
    Completion() = default;
    Completion(const Completion &) = delete;
    Completion &operator=(const Completion &) = delete;

    // Marks it done and wakes the side waiting for it, unless it is done already or the waiting
    // side gave up on it; true when this was its end. tell, where given, records the answer: it
    // runs only then, and the waiting side sees what it recorded once it knows the end. From
    // any thread.
    bool finish(const std::function<void()> &tell = {});
    bool finished() const;
    // Waits until it is done, waitMs at most, as described above. True when it is done.
    bool wait(int waitMs);
    // The waiting side goes on without it: a finish from now on is not its end. True when it
    // was done first, and what it recorded stands.
    bool give_up();
    bool given_up() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool givenUp_ = false;
    QEventLoop *waiting_ = nullptr; // the window's loop while it waits
    QEvent *quit_ = nullptr;        // what ends that loop, until posted to it
};

// Runs job on a thread of its own and waits for it, waitMs at most (Completion::wait). An
// exception the job throws is thrown here when it finished in time.
// When the wait gives up, giveUp (if given) runs here to make the job end soon (it may shut the
// job's connection down, say), and the job runs on to its end unwatched, its exception dropped:
// it must own what it uses, since its caller has gone on. True when the job finished in time.
bool run_off_window(std::function<void()> job, int waitMs, const std::function<void()> &giveUp = {});
// The same with a bound that the job may move on: the wait goes on while msLeft, asked again
// whenever the time it gave is over, gives time left (a send that keeps going out, say).
bool run_off_window(std::function<void()> job, const std::function<int()> &msLeft,
                    const std::function<void()> &giveUp = {});

} // namespace sys
