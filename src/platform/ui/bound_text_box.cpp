/*
 * Routes the ways text enters a one-line bound box (typed keys, the paste key, the context menu's
 * Paste, a middle-button paste and a drop from elsewhere) through the shared key filter or the
 * paste check, and beeps and refuses what would break the typed limit or the paste rule. Focus
 * changes are raised as GotFocus and LostFocus, and a key that a window shortcut claims is left to
 * the window.
 */
#include "ui/bound_text_box.h"

#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/one_line.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace ui {

BoundTextBox::BoundTextBox(QWidget *parent) : QLineEdit(parent)
{
    keep_to_one_line(this);
    connect(this, &QLineEdit::textChanged, this, [this] { text_was_changed(); });
}

void BoundTextBox::keyPressEvent(QKeyEvent *event)
{
    // The paste key goes through paste_from, so it takes the limit and paste-rule check before
    // QLineEdit pastes.
    if (event->matches(QKeySequence::Paste)) {
        paste_from(QClipboard::Clipboard);
        return;
    }
    // The limit is checked against the current length: with limit 5 and "abcde" shown, typing "f"
    // beeps and is swallowed, while Backspace (8, below 32) still passes.
    const int key = filter_bound_key(event, text().length(), typedLimit_,
                                     [this](int &KeyAscii) { emit KeyPress(KeyAscii); });
    // PassKeyOn leaves the key to QLineEdit, a positive value is the character the KeyPress
    // handler put in place of the key, and 0 drops it.
    if (key == PassKeyOn)
        QLineEdit::keyPressEvent(event);
    else if (key > 0)
        insert(QString(QChar(key)));
}

// The selection counts as replaced: with 8 characters, 3 selected and limit 10, a paste of 4 fits
// (8-3+4=9) and a paste of 5 does not (11).
bool BoundTextBox::paste_allowed(const QString &pasted) const
{
    return paste_fits(int(text().length()), int(selectedText().length()), int(pasted.length()),
                      pasted, typedLimit_, pasteRule_);
}

void BoundTextBox::paste_from(QClipboard::Mode mode)
{
    // A read-only box takes no paste and gives no beep.
    if (isReadOnly())
        return;
    const QString pasted = QApplication::clipboard()->text(mode);
    if (!paste_allowed(pasted)) {
        Beep();
        return;
    }
    // QLineEdit::paste reads the clipboard itself; the selection has no such call, so its text is
    // inserted directly.
    if (mode == QClipboard::Clipboard)
        paste();
    else
        insert(pasted);
}

void BoundTextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's Paste goes through the same check as the paste key. Qt names its standard
    // actions only by their (untranslated here) captions.
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(QLatin1String("&Paste"))) {
            // QLineEdit's own paste is cut off, so only the checked paste runs.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { paste_from(QClipboard::Clipboard); });
        }
    }
    menu->popup(event->globalPos());
}

void BoundTextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // Where the clipboard has no selection, the middle button keeps QLineEdit's own behaviour.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        // With nothing selected, the paste inserts at the cursor and the check subtracts no
        // selected length.
        deselect();
        paste_from(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void BoundTextBox::dropEvent(QDropEvent *event)
{
    // A drag within the box itself is not checked.
    if (event->mimeData()->hasText() && event->source() != this
        && !paste_allowed(event->mimeData()->text())) {
        Beep();
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void BoundTextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit GotFocus();
}

void BoundTextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!is_passing_focus_change(event->reason()))
        emit LostFocus();
}

bool BoundTextBox::event(QEvent *event)
{
    // Ignoring the override lets the window's shortcut fire instead of the box taking the key for
    // editing.
    if (event->type() == QEvent::ShortcutOverride
        && window_shortcut_claims(this, static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

} // namespace ui
