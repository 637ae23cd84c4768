/*
 * Out-of-line layout helpers: a window's background colour set through its palette, a coloured and
 * indented label, and the windows' fixed font.
 */
#include "ui/layout.h"

#include <QLabel>

namespace ui {

void fill_background(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    // Without auto-fill the palette colour is not painted behind this widget.
    w->setAutoFillBackground(true);
}

QLabel *make_label(QWidget *parent, const QString &text, const QColor &background,
                   const QColor &colour, Qt::Alignment align)
{
    auto *label = new QLabel(text, parent);
    set_colours(label, background, colour);
    // Vertical centring is always added to the horizontal alignment the caller passes.
    label->setAlignment(align | Qt::AlignVCenter);
    label->setIndent(4); // keep the text off the edge of its colour
    return label;
}

QFont form_font(double points, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Lets Qt substitute a sans serif when the named family is missing.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace ui
