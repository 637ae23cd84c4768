#include "bound_memo_box.h"

#include <QKeyEvent>

namespace ui {

BoundMemoBox::BoundMemoBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { text_was_changed(); });
}

void BoundMemoBox::keyPressEvent(QKeyEvent *event)
{
    const int key = filter_bound_key(event, toPlainText().length(), typedLimit_,
                                     [this](int &KeyAscii) { emit KeyPress(KeyAscii); });
    if (key == PassKeyOn)
        QPlainTextEdit::keyPressEvent(event);
    else if (key > 0)
        insertPlainText(QString(QChar(key)));
}

void BoundMemoBox::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    emit GotFocus();
}

void BoundMemoBox::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit LostFocus();
}

bool BoundMemoBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && window_shortcut_claims(this, static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return false;
    }
    return QPlainTextEdit::event(event);
}

} // namespace ui
