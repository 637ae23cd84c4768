#pragma once
// A multi-line text box bound to a field of a data control's row (remarks, the long
// fields of a documentation record). Keys behave as in BoundTextBox.

#include "bound_control.h"

#include <QPlainTextEdit>

namespace ui {

class BoundMemoBox : public QPlainTextEdit, public BoundControl
{
    Q_OBJECT
public:
    explicit BoundMemoBox(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString &text) { setPlainText(text); }

    int TypedLimit() const { return typedLimit_; }
    void setTypedLimit(int limit) { typedLimit_ = limit; }

signals:
    void KeyPress(int &KeyAscii);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;

    QString boundText() const override { return toPlainText(); }
    void showBoundText(const QString &text) override { setPlainText(text); }

private:
    int typedLimit_ = 0;
};

} // namespace ui
