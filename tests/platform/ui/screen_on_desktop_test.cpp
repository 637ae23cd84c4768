// Window placement under a window manager, checked against what the window system reports:
// where the window manager has put the window with its frame, and the screen's available
// area. The offscreen platform has no frame to report.

#include "private_window_system.h"
#include "ui/screen.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

using namespace ui;

void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

QRect reported_area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window with its frame where the window system has it once the window manager is done
// with it: on screen, and the same for a moment. Empty when it never shows.
QRect reported_frame(QWidget &w)
{
    if (!QTest::qWaitForWindowExposed(&w, 5000))
        return {};
    QRect last = w.frameGeometry();
    QElapsedTimer still;
    still.start();
    for (const QDeadlineTimer deadline(5000); still.elapsed() < 300 && !deadline.hasExpired();) {
        QTest::qWait(20);
        if (w.frameGeometry() != last) {
            last = w.frameGeometry();
            still.restart();
        }
    }
    return last;
}

// The outside of a window of that size (frame and all) centred on the area.
QRect centred(const QSize &outside, const QRect &area)
{
    return {QPoint(area.x() + (area.width() - outside.width()) / 2,
                   area.y() + (area.height() - outside.height()) / 2),
            outside};
}

::testing::AssertionResult within(const QRect &frame, const QRect &area)
{
    if (!frame.isEmpty() && area.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window with its frame at " << ::testing::PrintToString(frame)
                                         << " is not within " << ::testing::PrintToString(area);
}

} // namespace

TEST(Windows, CentreAndFillTheScreenFrameAndAll)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect area = reported_area();

    // A window on screen, away from the centre, is centred with the frame it has.
    QWidget w;
    w.setGeometry(40, 60, 200, 100);
    w.show();
    const QRect before = reported_frame(w);
    ASSERT_NE(before, centred(before.size(), area)) << "the window manager centred it already";
    center_window(&w);
    const QRect frame = reported_frame(w);
    EXPECT_EQ(w.size(), QSize(200, 100));
    EXPECT_EQ(frame.size(), before.size());
    EXPECT_EQ(frame, centred(frame.size(), area));

    // One centred before it shows gets the same frame as the window on screen, and shows
    // centred with it.
    QWidget other;
    other.resize(300, 150);
    center_window(&other);
    other.show();
    const QRect otherFrame = reported_frame(other);
    EXPECT_EQ(other.size(), QSize(300, 150));
    EXPECT_EQ(otherFrame.size(), QSize(300, 150) + (frame.size() - w.size()));
    EXPECT_EQ(otherFrame, centred(otherFrame.size(), area));

    fill_screen(&w);
    EXPECT_EQ(reported_frame(w), area);
    minimize_window(&w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.windowHandle()->isExposed(); }, 5000)) << "not minimised";
}

// Whichever way a window is placed, and whether it shows yet or not, the window system has
// it within the available area, frame and all.
TEST(Windows, EveryWayOfPlacingAWindowKeepsItOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QRect area = reported_area();
    const struct
    {
        const char *what;
        std::function<void(QWidget &)> place;
    } ways[] = {
        {"wider than the screen, centred",
         [&](QWidget &w) {
             w.resize(area.width() + 100, 200);
             center_window(&w);
         }},
        {"by twips, past the bottom",
         [&](QWidget &w) { set_geometry_twips(&w, 0, pixels_to_twips_y(area.height() - 50), 1440, 1440); }},
        {"covering the screen", [](QWidget &w) { fill_screen(&w); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        {
            SCOPED_TRACE("placed before it shows");
            QWidget w;
            way.place(w);
            w.show();
            EXPECT_TRUE(within(reported_frame(w), area));
        }
        {
            SCOPED_TRACE("placed on screen");
            QWidget w;
            w.setGeometry(100, 100, 300, 200);
            w.show();
            ASSERT_TRUE(within(reported_frame(w), area));
            way.place(w);
            EXPECT_TRUE(within(reported_frame(w), area));
        }
    }

    // A control inside a window is placed where it is told, off the screen or not.
    QWidget w;
    QWidget child(&w);
    set_geometry_twips(&child, 0, pixels_to_twips_y(area.height() + 50), 1440, 1440);
    EXPECT_EQ(child.geometry(), twips_to_pixels(0, pixels_to_twips_y(area.height() + 50), 1440, 1440));
}
