#include "bound_text_box.h"

#include <QKeyEvent>

namespace ui {

BoundTextBox::BoundTextBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { text_was_changed(); });
}

void BoundTextBox::keyPressEvent(QKeyEvent *event)
{
    const int key = filter_bound_key(event, text().length(), typedLimit_,
                                     [this](int &KeyAscii) { emit KeyPress(KeyAscii); });
    if (key == PassKeyOn)
        QLineEdit::keyPressEvent(event);
    else if (key > 0)
        insert(QString(QChar(key)));
}

void BoundTextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit GotFocus();
}

void BoundTextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit LostFocus();
}

bool BoundTextBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && window_shortcut_claims(this, static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

} // namespace ui
