#pragma once
// The screen services the windows use: the mouse pointer, twips, screen size, window
// placement, the pending-event pump and the platform's BGR colour numbers.

#include <QColor>
#include <QMargins>
#include <QRect>

class QString;
class QWidget;

namespace ui {

// Mouse pointer values as the windows set them.
enum MousePointer : int { vbDefault = 0, vbArrow = 1, vbHourglass = 11 };

// Sets the pointer for the whole application. Safe to call in any order and any number
// of times: the arrow always removes the hourglass, however often it was set.
void set_mouse_pointer(int pointer);
int mouse_pointer();
inline void hourglass() { set_mouse_pointer(vbHourglass); }
inline void arrow() { set_mouse_pointer(vbDefault); }

// Shows the hourglass for a scope and the arrow again on every way out.
class HourglassScope
{
public:
    HourglassScope() { hourglass(); }
    ~HourglassScope() { arrow(); }
    HourglassScope(const HourglassScope &) = delete;
    HourglassScope &operator=(const HourglassScope &) = delete;
};

// Twips: 1440 to the inch, on the primary screen's logical resolution.
constexpr int kTwipsPerInch = 1440;
double twips_per_pixel_x();
double twips_per_pixel_y();
int twips_to_pixels_x(double twips);
int twips_to_pixels_y(double twips);
int pixels_to_twips_x(int pixels);
int pixels_to_twips_y(int pixels);
QRect twips_to_pixels(double left, double top, double width, double height);
// Places a widget by twips in its parent (or on the screen for a window, through
// place_window).
void set_geometry_twips(QWidget *w, double left, double top, double width, double height);
void resize_twips(QWidget *w, double width, double height);

// The whole primary screen, in twips.
int screen_width_twips();
int screen_height_twips();

// Window helpers. Every place the program puts a window goes through place_window.
void minimize_window(QWidget *window);
void center_window(QWidget *window); // on the primary screen
void fill_screen(QWidget *window);   // left and top 0, the screen's width and height

// Puts a top-level window's inside (as setGeometry takes it) at the rectangle given, moved
// and if need be made smaller so that the window with its frame lies within the screen's
// available area.
void place_window(QWidget *window, const QRect &inside);
// Where place_window puts the inside of a window with that frame on that screen area.
QRect fit_window(const QRect &inside, const QMargins &frame, const QRect &screen);
// The frame a window manager puts around the window: its own once it is on screen, else that
// of another window of the program on screen, else what the style's title bar needs.
QMargins window_frame(const QWidget *window);
// The width a window needs for a window manager to show its title whole: the title in the
// title bar's font (bold, as window managers draw it) with room for the window's icon, its
// buttons and the bar's margins; never wider than the screen's available area.
int title_bar_width(const QWidget *window, const QString &title);
// The available area of the screen a window is placed on (the primary screen).
QRect available_screen();

// Processes pending window events (paints, layouts) before going on.
void do_events();

// The platform's colour numbers hold blue, green, red from high to low byte
// (&HFFFF00 is cyan, &HFF is red).
QColor vb_color(unsigned int bgr);
void set_back_color(QWidget *w, const QColor &color);
// The text colour of a control and of what it holds, as they show while enabled; the
// caption of a disabled button is greyed whatever the colour.
void set_fore_color(QWidget *w, const QColor &color);

} // namespace ui
