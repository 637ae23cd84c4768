#pragma once
// A label bound to a field of a data control's row. Its caption shows the field; a caption
// set by code (the site code of a new row, a code taken from a drop-down list) marks it
// changed and is written into the field by the next update.

#include "ui/bound_control.h"

#include <QLabel>

namespace ui {

class BoundLabel : public QLabel, public BoundControl
{
    Q_OBJECT
public:
    explicit BoundLabel(QWidget *parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString &caption);
    // Hides QLabel::setText so that code setting the caption marks the change.
    void setText(const QString &caption) { setCaption(caption); }

protected:
    QString boundText() const override { return text(); }
    void showBoundText(const QString &text) override { QLabel::setText(text); }
};

} // namespace ui
