// Waits on something outside the program: bounded, the window alive meanwhile, and the user's
// input given during the wait thrown away rather than acted on afterwards.
#include "sys/outside_wait.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A window that counts what reaches it.
class Counting : public QWidget
{
public:
    Counting()
    {
        auto *print = new QAction(this);
        print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        addAction(print);
        QObject::connect(print, &QAction::triggered, [this] { ++prints; });
    }
    int prints = 0;
    int keys = 0; // of the letter X
    int clicks = 0;
    int closes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys += event->key() == Qt::Key_X; }
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        event->ignore();
    }
};

// The ways a user's input reaches a window: at once, or queued by the window system behind what
// the window is doing.
void give_input(Counting &window)
{
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    QTest::mouseClick(&window, Qt::LeftButton);
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindow *w = window.windowHandle();
    QWindowSystemInterface::handleKeyEvent<Queued>(w, QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier);
    QWindowSystemInterface::handleKeyEvent<Queued>(w, QEvent::KeyRelease, Qt::Key_P, Qt::ControlModifier);
    QWindowSystemInterface::handleKeyEvent<Queued>(w, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QWindowSystemInterface::handleKeyEvent<Queued>(w, QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
    const QPointF at(5, 5);
    QWindowSystemInterface::handleMouseEvent<Queued>(w, at, window.mapToGlobal(at), Qt::LeftButton,
                                                     Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(w, at, window.mapToGlobal(at), Qt::NoButton,
                                                     Qt::LeftButton, QEvent::MouseButtonRelease);
    QWindowSystemInterface::handleCloseEvent<Queued>(w);
}

TEST(OutsideWait, AJobThatEndsInTimeIsWaitedForAndItsErrorReachesTheCaller)
{
    std::atomic<bool> ran = false;
    EXPECT_TRUE(sys::run_off_window([&] { ran = true; }, 2000));
    EXPECT_TRUE(ran);
    EXPECT_THROW(sys::run_off_window([] { throw std::runtime_error("refused"); }, 2000), std::runtime_error);
}

TEST(OutsideWait, AWaitEndsWhenWhatItWaitsForEndsWaitAfterWait)
{
    // Ended on another thread, or on the window's own (by a timer that runs during the wait).
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(sys::run_off_window([] { std::this_thread::sleep_for(50ms); }, 4000));
        EXPECT_LT(clock.elapsed(), 2000);

        sys::Completion done;
        QTimer::singleShot(50, [&] { done.finish(); });
        clock.restart();
        EXPECT_TRUE(done.wait(4000));
        EXPECT_LT(clock.elapsed(), 2000);
    }
}

TEST(OutsideWait, AnEndThatComesAsTheWaitRunsOutDoesNotCutTheNextWaitShort)
{
    // The wait's time runs out while the other side is recording its answer: the wait's loop has
    // ended by the time the answer's wake-up is sent to it.
    sys::Completion late;
    std::thread answer([&] {
        std::this_thread::sleep_for(50ms);
        late.finish([] { std::this_thread::sleep_for(600ms); });
    });
    late.wait(300);
    answer.join();

    // The next wait runs to its bound.
    sys::Completion never;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(never.wait(300));
    EXPECT_GE(clock.elapsed(), 290);
}

TEST(OutsideWait, AJobThatDoesNotEndIsGivenUpOnAtTheBoundWhileTheWindowRunsItsTimers)
{
    // The job outlives the wait: it owns what it shares with the test.
    const auto release = std::make_shared<sys::Completion>();
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    bool gaveUp = false;
    QElapsedTimer clock;
    clock.start();
    const bool finished = sys::run_off_window(
        [release, ended] {
            release->wait(10000);
            *ended = true;
        },
        300, [&] { gaveUp = true; });
    const qint64 waited = clock.elapsed();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(gaveUp);
    EXPECT_GE(waited, 290);
    EXPECT_LT(waited, 2000);
    EXPECT_GE(ticks, 5) << "the window's timers stopped during the wait";
    // Given up on, the job goes on to its end by itself.
    release->finish();
    for (int i = 0; i < 200 && !*ended; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(*ended);
}

TEST(OutsideWait, InputGivenDuringAWaitIsThrownAwayAndInputAfterItIsTaken)
{
    Counting window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    bool busyPointer = false;
    QTimer::singleShot(50, [&] {
        busyPointer = QGuiApplication::overrideCursor()
                      && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        give_input(window);
    });
    EXPECT_TRUE(sys::run_off_window([] { std::this_thread::sleep_for(300ms); }, 2000));
    // Nothing given during the wait reaches the window later.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.prints, 0);
    EXPECT_EQ(window.keys, 0);
    EXPECT_EQ(window.clicks, 0);
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(busyPointer);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Once the wait is over the same input is taken.
    give_input(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.prints, 2);
    EXPECT_EQ(window.keys, 1);
    EXPECT_EQ(window.clicks, 2);
    EXPECT_EQ(window.closes, 1);
}

TEST(OutsideWait, AWaitStartedDuringAnotherLeavesInputThrownAwayUntilTheOuterOneEnds)
{
    Counting window;
    window.show();
    bool innerFinished = false;
    QTimer::singleShot(20, [&] {
        innerFinished = sys::run_off_window([] { std::this_thread::sleep_for(50ms); }, 2000);
        // The outer wait goes on.
        QTest::keyClick(&window, Qt::Key_X);
    });
    EXPECT_TRUE(sys::run_off_window([] { std::this_thread::sleep_for(300ms); }, 2000));
    EXPECT_TRUE(innerFinished);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.keys, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QTest::keyClick(&window, Qt::Key_X);
    EXPECT_EQ(window.keys, 1);
}

TEST(OutsideWait, OffTheWindowsThreadAWaitBlocksForItsBoundAtMost)
{
    sys::Completion never;
    sys::Completion soon;
    bool gaveUp = true;
    bool waited = false;
    std::thread waiter([&] {
        QElapsedTimer clock;
        clock.start();
        gaveUp = !never.wait(100) && clock.elapsed() >= 90;
        waited = soon.wait(5000);
    });
    std::this_thread::sleep_for(200ms);
    soon.finish();
    waiter.join();
    EXPECT_TRUE(gaveUp);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(soon.finished());
    EXPECT_FALSE(never.finished());
}

} // namespace

// An answer is taken once, and only while someone waits for it: what comes after the waiting
// side gave up, or after the first answer, records nothing.
TEST(OutsideWait, AnAnswerAfterTheWaitGaveUpOrAfterTheFirstChangesNothing)
{
    struct Case
    {
        const char *name;
        bool answerFirst;
        bool taken;
    };
    for (const Case c : {Case{"answered in time", true, true}, Case{"answered late", false, false}}) {
        SCOPED_TRACE(c.name);
        sys::Completion done;
        int answer = 0;
        if (c.answerFirst) {
            EXPECT_TRUE(done.finish([&] { answer = 1; }));
        }
        EXPECT_EQ(done.wait(50), c.answerFirst);
        EXPECT_EQ(done.give_up(), c.taken);
        EXPECT_EQ(done.given_up(), !c.taken);
        // Whatever comes now is late.
        EXPECT_FALSE(done.finish([&] { answer = 2; }));
        EXPECT_EQ(answer, c.taken ? 1 : 0);
        EXPECT_EQ(done.finished(), c.taken);
    }

    // A job given up on by run_off_window has its error dropped, not thrown at the next wait.
    const auto release = std::make_shared<sys::Completion>();
    EXPECT_FALSE(sys::run_off_window(
        [release] {
            release->wait(10000);
            throw std::runtime_error("late");
        },
        100));
    release->finish();
    EXPECT_TRUE(sys::run_off_window([] {}, 2000));
}
