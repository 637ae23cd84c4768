#include "ui/keys.h"
#include "ui/screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ui;

TEST(MousePointer, ArrowUndoesAnyNumberOfHourglasses)
{
    arrow(); // with nothing to undo
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    hourglass();
    hourglass();
    hourglass();
    EXPECT_EQ(mouse_pointer(), vbHourglass);
    arrow();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(mouse_pointer(), vbDefault);
    {
        HourglassScope wait;
        EXPECT_EQ(mouse_pointer(), vbHourglass);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Twips, FollowTheScreenResolution)
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    EXPECT_EQ(twips_to_pixels_x(1440), qRound(dpi));
    EXPECT_DOUBLE_EQ(twips_per_pixel_x(), 1440.0 / dpi);
    for (int px : {0, 1, 15, 640, 1919})
        EXPECT_EQ(twips_to_pixels_x(pixels_to_twips_x(px)), px);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(twips_to_pixels_x(screen_width_twips()), screen.width());
    EXPECT_EQ(twips_to_pixels_y(screen_height_twips()), screen.height());

    QWidget w;
    set_geometry_twips(&w, 1440, 720, 2880, 1440);
    EXPECT_EQ(w.geometry(), twips_to_pixels(1440, 720, 2880, 1440));
}

TEST(Windows, CentreAndFillTheScreen)
{
    QWidget w;
    w.resize(200, 100);
    center_window(&w);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(w.x(), (screen.width() - 200) / 2);
    EXPECT_EQ(w.y(), (screen.height() - 100) / 2);
    fill_screen(&w);
    EXPECT_EQ(w.geometry(), screen);
    minimize_window(&w);
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
}

TEST(Colours, NumbersHoldBlueGreenRed)
{
    EXPECT_EQ(vb_color(0xFFFF00), QColor(0, 255, 255)); // cyan
    EXPECT_EQ(vb_color(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(vb_color(0x0000FF), QColor(255, 0, 0));   // red
    EXPECT_EQ(vb_color(0xC00000), QColor(0, 0, 0xC0));  // dark blue
}

TEST(Keys, CodesTheHandlersTest)
{
    const struct
    {
        Qt::Key key;
        int code;
    } cases[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_F2, 113},
        {Qt::Key_F3, 114},    {Qt::Key_F7, 118},   {Qt::Key_F9, 120},    {Qt::Key_F11, 122},
        {Qt::Key_F12, 123},   {Qt::Key_Delete, 46}, {Qt::Key_Backspace, 8}, {Qt::Key_U, 85},
        {Qt::Key_Home, 36},   {Qt::Key_End, 35},   {Qt::Key_5, 53},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vb_key_code(c.key), c.code) << c.key;
        if (c.key != Qt::Key_Enter) {
            EXPECT_EQ(qt_key(c.code), c.key) << c.code;
        }
    }
    EXPECT_EQ(vb_shift_state(Qt::ShiftModifier | Qt::ControlModifier), vbShiftMask | vbCtrlMask);
    EXPECT_EQ(vb_shift_state(Qt::AltModifier), vbAltMask);

    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "\x01");
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    EXPECT_EQ(vb_key_ascii(&a), 'a');
    EXPECT_EQ(vb_key_ascii(&ctrlA), 0);
    EXPECT_EQ(vb_key_ascii(&f2), 0);
    EXPECT_EQ(vb_key_ascii(&esc), 27);
}
