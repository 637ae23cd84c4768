#include "ui/bound_memo_box.h"

#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/one_line.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace ui {

BoundMemoBox::BoundMemoBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { text_was_changed(); });
}

QString BoundMemoBox::shown_form(const QString &stored)
{
    QString shown = stored;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString BoundMemoBox::stored_form(const QString &shown)
{
    QString stored = shown;
    stored.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return stored;
}

int BoundMemoBox::stored_length(const QString &shown)
{
    return int(shown.length() + shown.count(QLatin1Char('\n')));
}

QString BoundMemoBox::text() const { return stored_form(toPlainText()); }

void BoundMemoBox::setText(const QString &text)
{
    const QString shown = shown_form(text);
    if (shown != toPlainText())
        setPlainText(shown);
}

int BoundMemoBox::StoredLength() const { return stored_length(toPlainText()); }

void BoundMemoBox::keyPressEvent(QKeyEvent *event)
{
    int keyCode = vb_key_code(event);
    if (keyCode != 0) {
        emit KeyDown(keyCode, vb_shift_state(event->modifiers()));
        if (keyCode == 0)
            return;
    }
    const int key = filter_bound_key(event, StoredLength(), typedLimit_,
                                     [this](int &KeyAscii) { emit KeyPress(KeyAscii); });
    if (key == PassKeyOn)
        QPlainTextEdit::keyPressEvent(event);
    else if (key > 0)
        insertPlainText(QString(QChar(key)));
}

bool BoundMemoBox::canInsertFromMimeData(const QMimeData *source) const
{
    // Plain text only: a pasted picture or formatting has no place in a text field.
    return source->hasText();
}

void BoundMemoBox::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    // Line breaks stay; a tab, a bell or an escape would reach the field and from there break
    // the columns of a report line. Unicode's line and paragraph separators become line
    // breaks in the box, stored as CR LF: they count as such against the limit.
    QString text = shown_form(source->text());
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    const QString pasted = blank_control_characters(text, LineBreaks::Keep);
    // A selection spanning lines holds U+2029 where the stored text has a line break.
    QString selected = textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (!paste_fits(StoredLength(), stored_length(selected), stored_length(pasted), pasted,
                    typedLimit_, pasteRule_)) {
        Beep();
        return;
    }
    insertPlainText(pasted);
}

void BoundMemoBox::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    emit GotFocus();
}

void BoundMemoBox::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!is_passing_focus_change(event->reason()))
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
