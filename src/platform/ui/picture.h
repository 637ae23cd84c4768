#pragma once
// The picture of the start-up window and of the main menu's basic mode: a bird over a
// marsh at dawn, drawn so that it scales to any size the window gives it.

#include <QWidget>

namespace ui {

class BirdPicture : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ui
