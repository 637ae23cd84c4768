#pragma once
// Small layout helpers for the windows: places in twips, colours, the font.

#include "ui/screen.h"

#include <QFont>
#include <QWidget>

class QLabel;

namespace ui {

inline void place(QWidget *w, int left, int top, int width, int height)
{
    ui::set_geometry_twips(w, left, top, width, height);
}

inline void set_colours(QWidget *w, const QColor &background, const QColor &text)
{
    ui::set_back_color(w, background);
    ui::set_fore_color(w, text);
}

// A window's own background colour, without passing it on to the boxes and buttons inside it.
void fill_background(QWidget *w, const QColor &colour);

// A label with its colours and alignment (vertically centred), as the windows lay them out.
QLabel *make_label(QWidget *parent, const QString &text, const QColor &background,
                   const QColor &colour, Qt::Alignment align);

// The windows' font, "MS Sans Serif" at the given size, or the nearest sans serif.
QFont form_font(double points, bool bold);

// A control's own Visible setting, whether or not its window is on screen.
inline bool visible(const QWidget *w)
{
    return !w->isHidden();
}

} // namespace ui
