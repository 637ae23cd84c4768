/*
 * Checks the ui screen helpers without depending on a window manager. These cover the stacked
 * hourglass pointer, twip–pixel conversion, fit_window's placement of a framed window in an area,
 * and colour numbers as QColor. The named palette colours are checked as taken by DataControl and
 * by GridList, along with key codes, shift masks and typed characters. fit_window is tested as a
 * pure function, with the frame and area given rather than reported by a window system.
 */
#include "ui/data_control.h"
#include "ui/grid_list.h"
#include "ui/keys.h"
#include "ui/palette.h"
#include "ui/screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ui;

TEST(MousePointer, ArrowUndoesAnyNumberOfHourglasses)
{
    // With no hourglass set, arrow() must leave no override cursor behind.
    arrow(); // with nothing to undo
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Three hourglass() calls stack up, yet one arrow() removes them all: the override cursor is
    // null afterwards and mouse_pointer reports vbDefault.
    hourglass();
    hourglass();
    hourglass();
    EXPECT_EQ(mouse_pointer(), vbHourglass);
    arrow();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(mouse_pointer(), vbDefault);
    {
        // HourglassScope shows the hourglass while it lives and leaves no override cursor once
        // destroyed.
        HourglassScope wait;
        EXPECT_EQ(mouse_pointer(), vbHourglass);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Twips, FollowTheScreenResolution)
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    // 1440 twips make an inch, so at 96 logical dpi 1440 twips are 96 pixels and one pixel is 15
    // twips.
    EXPECT_EQ(twips_to_pixels_x(1440), qRound(dpi));
    EXPECT_DOUBLE_EQ(twips_per_pixel_x(), 1440.0 / dpi);
    // Converting these pixels to twips and back must give the same pixel, with nothing lost to
    // rounding.
    for (int px : {0, 1, 15, 640, 1919})
        EXPECT_EQ(twips_to_pixels_x(pixels_to_twips_x(px)), px);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The screen's size in twips converts back to its full geometry, not to its available area.
    EXPECT_EQ(twips_to_pixels_x(screen_width_twips()), screen.width());
    EXPECT_EQ(twips_to_pixels_y(screen_height_twips()), screen.height());

    QWidget w;
    QWidget control(&w);
    // At 96 dpi this is x 96, y 48, width 192 and height 96 pixels.
    set_geometry_twips(&control, 1440, 720, 2880, 1440);
    EXPECT_EQ(control.geometry(), twips_to_pixels(1440, 720, 2880, 1440));
}

// A window the program places lies, frame and all, within the screen's available area: moved
// in where it would leave it, made smaller only where it is larger than the area.
TEST(Windows, APlacedWindowLiesWithinTheAvailableScreenWithItsFrame)
{
    // Left 1, top 20, right 1, bottom 5 pixels.
    const QMargins frame(1, 20, 1, 5); // a title bar above, thin borders round the rest
    const QRect screen(0, 0, 1600, 1200);
    const struct
    {
        const char *what;
        QRect inside;
        QMargins frame;
        QRect area;
        QRect placed;
    } cases[] = {
        {"fits: left where it was", {300, 200, 800, 600}, frame, screen, {300, 200, 800, 600}},
        {"past the bottom: moved up", {390, 655, 820, 560}, frame, screen, {390, 635, 820, 560}},
        {"the whole screen: inside the frame", screen, frame, screen, {1, 20, 1598, 1175}},
        {"past the right edge: moved left", {1500, 100, 300, 200}, frame, screen, {1299, 100, 300, 200}},
        {"above and left of the screen: moved in", {-50, -10, 300, 200}, frame, screen, {1, 20, 300, 200}},
        {"larger than a small screen", {0, 0, 820, 560}, frame, {0, 0, 640, 480}, {1, 20, 638, 455}},
        {"an area that does not start at 0", {0, 0, 200, 100}, frame, {100, 30, 600, 400}, {101, 50, 200, 100}},
        {"no frame", {0, 0, 1600, 1200}, QMargins(), screen, screen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // "Past the bottom": 655 + 560 + 5 = 1220 is over 1200, so the window moves up 20 to 635.
        // "The whole screen": the inside shrinks to 1600 − 2 = 1598 by 1200 − 25 = 1175 at 1, 20.
        // "Past the right edge": x = 1600 − 1 − 300 = 1299.
        const QRect placed = fit_window(c.inside, c.frame, c.area);
        EXPECT_EQ(placed, c.placed);
        // Whatever the case, the placed inside plus its frame must lie within the area.
        EXPECT_TRUE(c.area.contains(placed.marginsAdded(c.frame)));
    }
}

TEST(Colours, NumbersHoldBlueGreenRed)
{
    // The number's high byte is blue and its low byte red, so 0xC00000 gives blue 0xC0 and nothing
    // else.
    EXPECT_EQ(vb_color(0xFFFF00), QColor(0, 255, 255)); // cyan
    EXPECT_EQ(vb_color(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(vb_color(0x0000FF), QColor(255, 0, 0));   // red
    EXPECT_EQ(vb_color(0xC00000), QColor(0, 0, 0xC0));  // dark blue
}

// A named colour is one colour whichever way a control takes it: as a colour, as the number
// a data control's BackColor holds or as a grid column's number. The values are the pixels
// the windows have always shown.
TEST(Colours, ANamedColourIsTheSameAsAColourAndAsANumber)
{
    namespace pal = ui::palette;
    // Each colour is checked three ways: converted straight to a QColor, given as its bgr number
    // to a DataControl's BackColor, and given as a GridList column's number. All three must give
    // the same pixels.
    const std::pair<pal::Colour, QColor> cases[] = {
        {pal::Black, QColor(0, 0, 0)},
        {pal::White, QColor(255, 255, 255)},
        {pal::Cyan, QColor(0, 255, 255)},
        {pal::Green, QColor(0, 255, 0)},
        {pal::Red, QColor(255, 0, 0)},
        {pal::Blue, QColor(0, 0, 255)},
        {pal::DarkBlue, QColor(0, 0, 0xC0)},
        {pal::WindowGrey, QColor(0x80, 0x80, 0x80)},
        {pal::ButtonGrey, QColor(0xC0, 0xC0, 0xC0)},
        {pal::LightGrey, QColor(0xE0, 0xE0, 0xE0)},
        {pal::DisabledText, QColor(0x60, 0x60, 0x60)},
        {pal::DisabledButtonText, QColor(0x70, 0x70, 0x70)},
    };
    for (const auto &[colour, pixels] : cases) {
        SCOPED_TRACE(pixels.name().toStdString());
        EXPECT_EQ(QColor(colour), pixels);

        DataControl bar;
        // setBackColor takes an int, so the bgr number is cast; the result is read from the Window
        // role of the palette of the label named "caption".
        bar.setBackColor(int(colour.bgr));
        EXPECT_EQ(bar.findChild<QLabel *>(QStringLiteral("caption"))->palette().color(QPalette::Window),
                  pixels);

        GridList grid;
        grid.setup(QStringLiteral("Title"), {{QStringLiteral("Column"), 1.0, colour.bgr}});
        EXPECT_EQ(grid.ColumnColor(0), pixels);
    }
    // The data control's bar: black while adding, red (255) while editing.
    EXPECT_EQ(pal::Black.bgr, 0u);
    EXPECT_EQ(pal::Red.bgr, 255u);
}

TEST(Keys, CodesTheHandlersTest)
{
    const struct
    {
        Qt::Key key;
        // What vb_key_code must return for the key.
        int code;
    } cases[] = {
        {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Escape, 27}, {Qt::Key_F2, 113},
        {Qt::Key_F3, 114},    {Qt::Key_F7, 118},   {Qt::Key_F9, 120},    {Qt::Key_F11, 122},
        {Qt::Key_F12, 123},   {Qt::Key_Delete, 46}, {Qt::Key_Backspace, 8}, {Qt::Key_U, 85},
        {Qt::Key_Home, 36},   {Qt::Key_End, 35},   {Qt::Key_5, 53},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(vb_key_code(c.key), c.code) << c.key;
        // Return and Enter both give 13, so qt_key(13) can map back to only one of them; Enter is
        // not checked backwards.
        if (c.key != Qt::Key_Enter) {
            EXPECT_EQ(qt_key(c.code), c.key) << c.code;
        }
    }
    // Modifiers map to masks ORed together.
    EXPECT_EQ(vb_shift_state(Qt::ShiftModifier | Qt::ControlModifier), vbShiftMask | vbCtrlMask);
    EXPECT_EQ(vb_shift_state(Qt::AltModifier), vbAltMask);

    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "\x01");
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    // vb_key_ascii must give the typed character: 'a' for a plain A, but 0 for Ctrl+A, whose text
    // is the control character 0x01. F2 has no text and also gives 0, while Escape gives 27.
    EXPECT_EQ(vb_key_ascii(&a), 'a');
    EXPECT_EQ(vb_key_ascii(&ctrlA), 0);
    EXPECT_EQ(vb_key_ascii(&f2), 0);
    EXPECT_EQ(vb_key_ascii(&esc), 27);
}
