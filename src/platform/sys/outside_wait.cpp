#include "sys/outside_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>

namespace sys {

bool on_window_thread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

namespace {

// Input from the user: keys, the mouse, touch, pen, input methods, drops, and a window closed
// from its title bar.
bool is_input(const QEvent &event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Eats what the user gives: only spontaneous events, so the program's own pass. A key's
// shortcut is looked for before the key is delivered, and acted on by an event of the
// program's own: the key is taken as the window's own key so that no shortcut is looked for, and
// a shortcut is never acted on.
class InputEater : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut)
            return true;
        if (!event->spontaneous() || !is_input(*event))
            return false;
        event->accept();
        return true;
    }
};

// While one wait or more is under way on the window's thread, the user's input is eaten and the
// pointer is busy.
class InputThrownAway
{
public:
    InputThrownAway()
    {
        if (depth++ > 0)
            return;
        eater = new InputEater;
        QCoreApplication::instance()->installEventFilter(eater);
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~InputThrownAway()
    {
        if (--depth > 0)
            return;
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        delete eater;
        eater = nullptr;
    }
    InputThrownAway(const InputThrownAway &) = delete;
    InputThrownAway &operator=(const InputThrownAway &) = delete;

private:
    static inline int depth = 0;
    static inline InputEater *eater = nullptr;
};

} // namespace

bool Completion::finish(const std::function<void()> &tell)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (finished_ || givenUp_)
        return false;
    if (tell)
        tell();
    finished_ = true;
    if (quit_) {
        QCoreApplication::postEvent(waiting_, quit_);
        quit_ = nullptr;
    }
    done_.notify_all();
    return true;
}

bool Completion::finished() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

bool Completion::give_up()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_)
        givenUp_ = true;
    return finished_;
}

bool Completion::given_up() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return givenUp_;
}

bool Completion::wait(int waitMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (finished_)
        return true;
    if (!on_window_thread())
        return done_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return finished_; });

    const InputThrownAway busy;
    {
        QEventLoop loop;
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        // The finishing side wakes the loop with a quit event made here and only handed over:
        // the event filters read every event, and one made on another thread would reach them
        // through Qt's event queue, whose order the thread checker cannot see.
        waiting_ = &loop;
        quit_ = new QEvent(QEvent::Quit);
        lock.unlock();
        loop.exec();
        lock.lock();
        delete quit_; // still here when not posted
        quit_ = nullptr;
        waiting_ = nullptr;
        lock.unlock();
        // Posted as the loop ended on its time, it is dropped with the loop, never delivered to
        // a later wait's.
        QCoreApplication::removePostedEvents(&loop, QEvent::Quit);
    }
    // What the window system delivered in the wait's last moments is thrown away too.
    QCoreApplication::processEvents();
    return finished();
}

bool run_off_window(std::function<void()> job, int waitMs, const std::function<void()> &giveUp)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    return run_off_window(
        std::move(job),
        [end] {
            return static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        },
        giveUp);
}

bool run_off_window(std::function<void()> job, const std::function<int()> &msLeft,
                    const std::function<void()> &giveUp)
{
    struct Shared
    {
        Completion done;
        std::exception_ptr failure;
    };
    const auto shared = std::make_shared<Shared>();
    std::thread([shared, job = std::move(job)] {
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        shared->done.finish([&] { shared->failure = failure; });
    }).detach();
    for (int left = msLeft(); !shared->done.wait(std::max(left, 0));) {
        left = msLeft();
        if (left <= 0 && !shared->done.give_up()) {
            if (giveUp)
                giveUp();
            return false;
        }
    }
    if (shared->failure)
        std::rethrow_exception(shared->failure);
    return true;
}

} // namespace sys
