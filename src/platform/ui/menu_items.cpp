/*
 * Builds a window's menu items as QActions owned by that window, and fills a menu from a list of
 * item descriptions in order, where a null target stands for a separator.
 */
#include "ui/menu_items.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace ui {

QAction *make_menu_item(QWidget *window, const QString &caption, const char *name, const QKeySequence &key,
                        std::function<void()> run)
{
    auto *item = new QAction(caption, window);
    item->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        item->setShortcut(key);
        item->setShortcutContext(Qt::WindowShortcut);
        window->addAction(item);
    }
    // With an empty run nothing is connected, so choosing the item does nothing until a caller
    // connects it.
    if (run)
        QObject::connect(item, &QAction::triggered, window, std::move(run));
    return item;
}

void add_menu_items(QWidget *window, QMenu *menu, const std::vector<MenuItem> &items)
{
    for (const MenuItem &m : items) {
        if (!m.into) {
            menu->addSeparator();
            continue;
        }
        *m.into = make_menu_item(window, m.caption, m.name, m.key, m.run);
        menu->addAction(*m.into);
    }
}

} // namespace ui
