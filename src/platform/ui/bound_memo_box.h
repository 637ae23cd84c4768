#pragma once
// A multi-line text box bound to a field of a data control's row (remarks, the long
// fields of a documentation record). Keys behave as in BoundTextBox. What the user brings in
// keeps its line breaks, and every other control character becomes a blank (one_line.h).
//
// A line break is stored as carriage return + line feed, the form the printers split
// paragraphs at: text(), setText() and the field value use that form, and every length
// (the typed limit, a paste, StoredLength()) counts a line break as two characters, so a
// text that fits the box also fits its field.

#include "ui/bound_control.h"

#include <QPlainTextEdit>

namespace ui {

class BoundMemoBox : public QPlainTextEdit, public BoundControl
{
    Q_OBJECT
public:
    explicit BoundMemoBox(QWidget *parent = nullptr);

    // The text with CR LF line breaks. Setting the text it already holds changes nothing
    // (and sets no changed mark).
    QString text() const;
    void setText(const QString &text);
    // The text's length as stored.
    int StoredLength() const;

    int TypedLimit() const { return typedLimit_; }
    void setTypedLimit(int limit) { typedLimit_ = limit; }
    void setPasteRule(PasteRule rule) { pasteRule_ = std::move(rule); }

    // CR LF (or a lone CR) <-> the line feed the editor holds.
    static QString shown_form(const QString &stored);
    static QString stored_form(const QString &shown);
    static int stored_length(const QString &shown);

signals:
    // A key as the window's KeyDown handlers see it (before KeyPress); setting KeyCode to 0
    // drops the key.
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    bool event(QEvent *event) override;

    QString boundText() const override { return text(); }
    void showBoundText(const QString &text) override { setPlainText(shown_form(text)); }

private:
    int typedLimit_ = 0;
    PasteRule pasteRule_;
};

} // namespace ui
