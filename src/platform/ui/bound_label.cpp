#include "ui/bound_label.h"

namespace ui {

BoundLabel::BoundLabel(QWidget *parent) : QLabel(parent) {}

void BoundLabel::setCaption(const QString &caption)
{
    if (caption == text())
        return;
    QLabel::setText(caption);
    text_was_changed();
}

} // namespace ui
