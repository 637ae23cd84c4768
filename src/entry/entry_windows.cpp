#include "entry/entry_windows.h"

#include "ui/bound_control.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace entry {

namespace {

// The enabled action of the window whose shortcut is the key pressed, or none.
QAction *window_action_for(const QWidget *window, const QKeyEvent *event)
{
    const QKeySequence pressed(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())));
    QList<QAction *> actions = window->actions();
    actions += window->findChildren<QAction *>();
    for (QAction *action : std::as_const(actions)) {
        if (!action->isEnabled())
            continue;
        for (const QKeySequence &shortcut : action->shortcuts()) {
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return action;
        }
    }
    return nullptr;
}

class WindowShortcutsFirst : public QObject
{
public:
    WindowShortcutsFirst(QComboBox *list, QObject *parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            auto *w = static_cast<QWidget *>(watched);
            if (ui::window_shortcut_claims(w, static_cast<QKeyEvent *>(event))) {
                event->ignore();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress && list_ && watched == list_->view()) {
            // The open list is a window of its own: the command's key closes it and runs.
            if (QAction *action = window_action_for(list_->window(), static_cast<QKeyEvent *>(event))) {
                list_->hidePopup();
                action->trigger();
                return true;
            }
        }
        return false;
    }

private:
    QComboBox *list_;
};

} // namespace

void pass_window_shortcuts(QWidget *listWithEdit)
{
    auto *combo = qobject_cast<QComboBox *>(listWithEdit);
    // The list hands the key to its edit box directly; either may have the focus.
    listWithEdit->installEventFilter(new WindowShortcutsFirst(combo, listWithEdit));
    if (combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(new WindowShortcutsFirst(combo, combo->lineEdit()));
    if (combo)
        combo->view()->installEventFilter(new WindowShortcutsFirst(combo, combo->view()));
}

} // namespace entry
