#include "ui/bound_control.h"

#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/keys.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <cmath>

namespace ui {

BoundControl::~BoundControl()
{
    if (source_)
        source_->unbind(this);
}

void BoundControl::setDataSource(DataControl *dc)
{
    if (source_ == dc)
        return;
    if (source_)
        source_->unbind(this);
    source_ = dc;
    if (source_)
        source_->bind(this);
}

void BoundControl::load_value(const QVariant &value)
{
    loading_ = true;
    showBoundText(text_of(value));
    loading_ = false;
    changed_ = false;
}

QString BoundControl::text_of(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // 15 significant digits drop the binary noise of a stored 123.1.
        return std::isfinite(v) ? QString::number(v, 'g', 15) : value.toString();
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QVariant BoundControl::value_of(const QString &text)
{
    if (text.isEmpty())
        return QVariant(); // Null: an empty box leaves an index field empty, as the engine sees it
    return text;
}

int filter_bound_key(const QKeyEvent *event, int currentLength, int limit,
                     const std::function<void(int &KeyAscii)> &raiseKeyPress)
{
    // Ctrl+Enter is a line feed; other keys as the windows' KeyPress handlers see them.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const int typed = (enter && (event->modifiers() & Qt::ControlModifier)) ? 10 : vb_key_ascii(event);
    if (typed == 0) {
        // A character with Alt that no menu or button took types nothing: it is refused as
        // the desktop refuses it, and never slips past the box's own key rule.
        if (is_alt_character(event)) {
            Beep();
            return 0;
        }
        return PassKeyOn; // arrows, Delete, Ctrl+C: no KeyPress
    }
    int KeyAscii = typed;
    raiseKeyPress(KeyAscii);
    if (KeyAscii == 0 || KeyAscii == 13 || KeyAscii == 10)
        return 0;
    if (KeyAscii >= 32 && limit > 0 && currentLength >= limit) {
        Beep();
        return 0;
    }
    return KeyAscii == typed ? PassKeyOn : KeyAscii;
}

bool paste_fits(int currentLength, int selectedLength, int pastedLength, const QString &pasted,
                int limit, const PasteRule &rule)
{
    if (limit > 0 && currentLength - selectedLength + pastedLength > limit)
        return false;
    return !rule || rule(pasted);
}

bool window_shortcut_claims(const QWidget *box, const QKeyEvent *event)
{
    const QKeySequence pressed(QKeyCombination(
        event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    const QWidget *window = box->window();
    QList<QAction *> actions = window->actions();
    actions += window->findChildren<QAction *>();
    for (const QAction *action : std::as_const(actions)) {
        if (!action->isEnabled())
            continue;
        for (const QKeySequence &shortcut : action->shortcuts()) {
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return true;
        }
    }
    return false;
}

} // namespace ui
