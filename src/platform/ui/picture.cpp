/*
 * Paints a scene scaled to the widget's current rectangle: a vertical gradient sky, a sun disc, a
 * hill outline, a water band, a row of reed strokes, then a heron and two flying birds. The bird
 * shapes are built as paths in a unit box on each paint. A scale-and-translate transform maps them
 * into their target rectangles, so every measure is a fraction of the width or height.
 */
#include "ui/picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

// A bird in flight, wings raised, in a unit box (0..1 both ways).
QPainterPath flying_bird()
{
    // The six curves end where the first began, at (0.00, 0.35), so the path fills as one closed
    // shape.
    QPainterPath p;
    p.moveTo(0.00, 0.35);
    p.cubicTo(0.18, 0.05, 0.35, 0.10, 0.48, 0.55);
    p.cubicTo(0.52, 0.45, 0.56, 0.45, 0.60, 0.55);
    p.cubicTo(0.70, 0.10, 0.85, 0.00, 1.00, 0.30);
    p.cubicTo(0.82, 0.22, 0.70, 0.40, 0.62, 0.75);
    p.cubicTo(0.56, 0.85, 0.50, 0.85, 0.45, 0.75);
    p.cubicTo(0.36, 0.40, 0.20, 0.25, 0.00, 0.35);
    return p;
}

// A heron standing in the reeds, in a unit box.
QPainterPath standing_heron()
{
    QPainterPath p;
    p.moveTo(0.55, 0.05);                         // crown
    p.cubicTo(0.62, 0.03, 0.66, 0.08, 0.64, 0.12);
    p.lineTo(0.86, 0.14);                         // bill
    p.lineTo(0.64, 0.16);
    p.cubicTo(0.58, 0.22, 0.50, 0.26, 0.52, 0.36); // neck
    p.cubicTo(0.56, 0.42, 0.62, 0.46, 0.60, 0.56); // breast
    p.cubicTo(0.56, 0.64, 0.40, 0.66, 0.22, 0.62); // belly to tail
    p.lineTo(0.12, 0.60);
    p.cubicTo(0.24, 0.50, 0.36, 0.44, 0.46, 0.40); // back
    p.cubicTo(0.44, 0.30, 0.48, 0.20, 0.56, 0.14);
    p.cubicTo(0.52, 0.12, 0.52, 0.07, 0.55, 0.05);
    return p;
}

} // namespace

void BirdPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const qreal w = r.width(), h = r.height();

    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(40, 70, 140));
    sky.setColorAt(0.55, QColor(250, 190, 120));
    sky.setColorAt(0.7, QColor(250, 220, 170));
    painter.fillRect(r, sky);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 235, 180));
    // Both radii are taken from the height, so the disc stays round when the widget is stretched.
    painter.drawEllipse(QPointF(w * 0.72, h * 0.58), h * 0.12, h * 0.12);

    QPainterPath hills;
    hills.moveTo(0, h * 0.66);
    hills.cubicTo(w * 0.25, h * 0.55, w * 0.45, h * 0.70, w * 0.65, h * 0.62);
    hills.cubicTo(w * 0.80, h * 0.56, w * 0.92, h * 0.64, w, h * 0.62);
    hills.lineTo(w, h);
    hills.lineTo(0, h);
    painter.setBrush(QColor(60, 90, 70));
    painter.drawPath(hills);

    painter.setBrush(QColor(90, 130, 170));
    painter.drawRect(QRectF(0, h * 0.78, w, h * 0.22));

    // Pen width grows with the widget's width but never drops below one pixel; at 600 wide it is
    // 600 / 300 = 2.
    painter.setPen(QPen(QColor(30, 50, 30), qMax<qreal>(1.0, w / 300)));
    for (int i = 0; i < 14; ++i) {
        // Reeds start at 3% of the width and are 2.5% apart, so the 14 of them span 0.03w to
        // 0.355w. (i % 3) - 1 leans each top left, upright or right, and i % 4 varies its top
        // between 0.70h and 0.76h.
        const qreal x = w * (0.03 + i * 0.025);
        painter.drawLine(QPointF(x, h), QPointF(x + w * 0.01 * ((i % 3) - 1), h * (0.70 + (i % 4) * 0.02)));
    }

    // Maps a unit-box path into box: translate then scale puts unit (0,0) on the box's top-left
    // and (1,1) on its bottom-right.
    auto draw_shape = [&](const QPainterPath &unit, const QRectF &box, const QColor &c) {
        QTransform t;
        t.translate(box.left(), box.top());
        t.scale(box.width(), box.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawPath(t.map(unit));
    };
    draw_shape(standing_heron(), QRectF(w * 0.22, h * 0.40, w * 0.22, h * 0.48), QColor(25, 30, 40));
    // The legs are stroked lines drawn after the filled body, running from inside the body at
    // 0.69h down to 0.86h, below the water's top at 0.78h.
    painter.setPen(QPen(QColor(25, 30, 40), qMax<qreal>(1.0, w / 250)));
    painter.drawLine(QPointF(w * 0.31, h * 0.69), QPointF(w * 0.30, h * 0.86));
    painter.drawLine(QPointF(w * 0.33, h * 0.69), QPointF(w * 0.35, h * 0.86));

    draw_shape(flying_bird(), QRectF(w * 0.55, h * 0.14, w * 0.16, h * 0.12), QColor(30, 30, 50));
    draw_shape(flying_bird(), QRectF(w * 0.76, h * 0.26, w * 0.09, h * 0.07), QColor(30, 30, 50));
}

} // namespace ui
