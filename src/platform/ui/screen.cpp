/*
 * Gives the windows their screen services over Qt: a wait pointer kept as at most one cursor
 * override, twip conversions from the primary screen's logical DPI, window placement, the event
 * pump and BGR colour numbers. Placement runs through place_window, which fits the window and its
 * estimated frame into the available area. A window placed before it is exposed gets a
 * RefitOnceShown helper that fits it again once its real frame is known.
 */
#include "ui/screen.h"

#include "ui/palette.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ui {

void set_mouse_pointer(int pointer)
{
    if (pointer == vbHourglass) {
        // One override at most, so one arrow always undoes any number of hourglasses.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    // Any other value pops every override, so the pointer returns to each widget's own cursor.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int mouse_pointer()
{
    const QCursor *c = QApplication::overrideCursor();
    // Only a wait-cursor override reads as the hourglass; anything else reads as the default.
    return c && c->shape() == Qt::WaitCursor ? vbHourglass : vbDefault;
}

namespace {

double dpi_x()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Falls back to 96 dots per inch when there is no primary screen or it reports none, so the
    // conversions never divide by zero.
    return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}

double dpi_y()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

QRect screen_rect()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

double twips_per_pixel_x() { return kTwipsPerInch / dpi_x(); }
double twips_per_pixel_y() { return kTwipsPerInch / dpi_y(); }
// At 96 dpi a pixel is 1440 / 96 = 15 twips, so 1440 twips become 96 pixels; each result is
// rounded to the nearest whole pixel.
int twips_to_pixels_x(double twips) { return static_cast<int>(std::lround(twips / twips_per_pixel_x())); }
int twips_to_pixels_y(double twips) { return static_cast<int>(std::lround(twips / twips_per_pixel_y())); }
int pixels_to_twips_x(int pixels) { return static_cast<int>(std::lround(pixels * twips_per_pixel_x())); }
int pixels_to_twips_y(int pixels) { return static_cast<int>(std::lround(pixels * twips_per_pixel_y())); }

QRect twips_to_pixels(double left, double top, double width, double height)
{
    return QRect(twips_to_pixels_x(left), twips_to_pixels_y(top), twips_to_pixels_x(width),
                 twips_to_pixels_y(height));
}

void set_geometry_twips(QWidget *w, double left, double top, double width, double height)
{
    // Top-level windows go through place_window so they stay on screen; child widgets are placed
    // in their parent as given.
    if (w->isWindow())
        place_window(w, twips_to_pixels(left, top, width, height));
    else
        w->setGeometry(twips_to_pixels(left, top, width, height));
}

void resize_twips(QWidget *w, double width, double height)
{
    w->resize(twips_to_pixels_x(width), twips_to_pixels_y(height));
}

int screen_width_twips() { return pixels_to_twips_x(screen_rect().width()); }
int screen_height_twips() { return pixels_to_twips_y(screen_rect().height()); }

void minimize_window(QWidget *window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
}

void center_window(QWidget *window)
{
    // The window with its frame is centred, so the frame counts on both sides.
    const QMargins frame = window_frame(window);
    const QRect screen = available_screen();
    const QSize outside = window->size().grownBy(frame);
    // For a 400x300 inside with 8-pixel borders and a 30-pixel title on a 1920x1040 area: the
    // outside is 416x338, the corner is (752, 351), and the inside goes to (760, 381).
    const QPoint corner(screen.x() + (screen.width() - outside.width()) / 2,
                        screen.y() + (screen.height() - outside.height()) / 2);
    place_window(window, QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

void fill_screen(QWidget *window)
{
    place_window(window, screen_rect());
}

QRect available_screen()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : screen_rect();
}

int title_bar_width(const QWidget *window, const QString &title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QStyle *style = window->style();
    const int bar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    // An icon on the left, minimise, maximise and close on the right: each about a bar square.
    const int wanted = QFontMetrics(font).horizontalAdvance(title) + 4 * bar + 2 * border;
    const QMargins frame = window_frame(window);
    // Capped so the window plus its side frames still fits the available width.
    return std::min(wanted, available_screen().width() - frame.left() - frame.right());
}

QMargins window_frame(const QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return {};
    // A frame is read only from a window that is visible and exposed, the same test place_window
    // uses to decide whether the frame is known.
    const auto shown_frame = [](const QWidget *w) -> std::optional<QMargins> {
        if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
            return w->windowHandle()->frameMargins();
        return std::nullopt;
    };
    if (const auto own = shown_frame(window))
        return *own;
    // Every framed window of the program gets the same frame from the window manager.
    for (const QWidget *other : QApplication::topLevelWidgets()) {
        if (other == window || (other->windowFlags() & Qt::FramelessWindowHint)
            || other->windowType() == Qt::Popup || other->windowType() == Qt::ToolTip)
            continue;
        if (const auto seen = shown_frame(other))
            return *seen;
    }
    // Nothing on screen yet: a title bar above and a thin border round the rest.
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return {border, title, border, border};
}

QRect fit_window(const QRect &inside, const QMargins &frame, const QRect &screen)
{
    // Shrunk first where the window is larger than the screen, then moved in.
    QRect outside = inside.marginsAdded(frame);
    // A 1200x900 outside on a 1024x768 area at (0, 0) shrinks to 1024x768, and if it was at (100,
    // 50) it moves to (0, 0).
    outside.setWidth(std::min(outside.width(), screen.width()));
    outside.setHeight(std::min(outside.height(), screen.height()));
    // right() + 1 is the first column past the area because QRect's right is inclusive; the upper
    // bound never falls below the lower one because the size was capped first.
    outside.moveLeft(std::clamp(outside.left(), screen.left(), screen.right() + 1 - outside.width()));
    outside.moveTop(std::clamp(outside.top(), screen.top(), screen.bottom() + 1 - outside.height()));
    return outside.marginsRemoved(frame);
}

namespace {

// Object name that marks a window already carrying a refit helper.
const QString kRefitName = QStringLiteral("refit_once_shown");

// A window placed before it was on screen was placed with a frame the window manager had not
// given yet. Once it shows, its own frame is known and the window is moved in again if that
// frame is larger than the one assumed.
class RefitOnceShown : public QObject
{
public:
    explicit RefitOnceShown(QWidget *window) : QObject(window), window_(window)
    {
        setObjectName(kRefitName);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // On Show the native window exists, so the filter is put on it as well to catch its
        // Expose.
        if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle())
            window_->windowHandle()->installEventFilter(this);
        else if (watched == window_->windowHandle() && event->type() == QEvent::Expose
                 && window_->windowHandle()->isExposed()) {
            // Both filters come off before the window is moved, so the helper acts only once.
            window_->windowHandle()->removeEventFilter(this);
            window_->removeEventFilter(this);
            const QRect inside = window_->geometry();
            const QRect fitted = fit_window(inside, window_->windowHandle()->frameMargins(),
                                            available_screen());
            if (fitted != inside)
                window_->setGeometry(fitted);
            // deleteLater rather than delete, because this object is still inside its own
            // eventFilter call.
            deleteLater();
        }
        return false;
    }

private:
    QWidget *window_;
};

} // namespace

void place_window(QWidget *window, const QRect &inside)
{
    window->setGeometry(fit_window(inside, window_frame(window), available_screen()));
    const bool frameKnown = window->isVisible() && window->windowHandle()
                            && window->windowHandle()->isExposed();
    // One helper per window: placing the same unexposed window again leaves the waiting helper,
    // which fits whatever geometry the window has when it is exposed.
    if (!frameKnown && !window->findChild<QObject *>(kRefitName, Qt::FindDirectChildrenOnly))
        new RefitOnceShown(window);
}

void do_events()
{
    // Events already posted are sent first, and then pending events of all kinds are processed
    // once.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QColor vb_color(unsigned int bgr)
{
    // 0xFFFF00 gives red 0, green 255, blue 255, because the low byte is red.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

void set_back_color(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    // Base and Button are set as well as Window, so the colour reaches the text areas and button
    // faces as well as the background.
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Button, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void set_fore_color(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    // The colour is the enabled look: a disabled button inside still shows it is disabled.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, palette::DisabledButtonText);
    w->setPalette(p);
}

} // namespace ui
