#pragma once
// A one-line text box bound to a field of a data control's row.

#include "ui/bound_control.h"

#include <QClipboard>
#include <QLineEdit>

namespace ui {

class BoundTextBox : public QLineEdit, public BoundControl
{
    Q_OBJECT
public:
    explicit BoundTextBox(QWidget *parent = nullptr);

    // Most characters typing or pasting may put into the box (0 = no limit); a key past it
    // beeps, a paste past it is refused with a beep.
    int TypedLimit() const { return typedLimit_; }
    void setTypedLimit(int limit) { typedLimit_ = limit; }
    // What a paste may hold besides its length (the box's KeyPress rules bind typing only).
    void setPasteRule(PasteRule rule) { pasteRule_ = std::move(rule); }

signals:
    // Raised for each typed character, Enter (13), Ctrl+Enter (10), Backspace (8) and
    // Esc (27) before the box takes it. The handler may replace KeyAscii by another
    // character or by 0 to swallow the key. Enter never reaches the text.
    void KeyPress(int &KeyAscii);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;

    QString boundText() const override { return text(); }
    // A loaded value shows its beginning, however long it is.
    void showBoundText(const QString &text) override
    {
        setText(text);
        setCursorPosition(0);
    }

private:
    bool paste_allowed(const QString &pasted) const;
    void paste_from(QClipboard::Mode mode);

    int typedLimit_ = 0;
    PasteRule pasteRule_;
};

} // namespace ui
