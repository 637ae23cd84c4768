#include "ui/screen.h"

#include "ui/palette.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <cmath>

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
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

int mouse_pointer()
{
    const QCursor *c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor ? vbHourglass : vbDefault;
}

namespace {

double dpi_x()
{
    const QScreen *s = QGuiApplication::primaryScreen();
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
    const QRect screen = screen_rect();
    window->move(screen.x() + (screen.width() - window->width()) / 2,
                 screen.y() + (screen.height() - window->height()) / 2);
}

void fill_screen(QWidget *window)
{
    window->setGeometry(screen_rect());
}

void do_events()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QColor vb_color(unsigned int bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

void set_back_color(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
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
