#pragma once
// Menu items of a window, made in one way.
//
//   MNUPRINT = ui::make_menu_item(this, QStringLiteral("Print This Record"), "MNUPRINT",
//                                 QKeySequence(Qt::CTRL | Qt::Key_P), [this] { MNUPRINT_Click(); });
//   menu->addAction(MNUPRINT);
//
// An item with a shortcut is also added to the window, so its key works while the menu is
// closed; the key belongs to that window only (Qt::WindowShortcut).

#include <QKeySequence>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace ui {

// The item (owned by window) with its caption, object name (the Part's control name) and
// shortcut; run, when given, is what choosing it does.
QAction *make_menu_item(QWidget *window, const QString &caption, const char *name,
                        const QKeySequence &key = {}, std::function<void()> run = {});

// One item of a menu written as data: nullptr in `into` stands for a separator.
struct MenuItem
{
    QAction **into = nullptr; // the window's member that receives the item
    QString caption;
    const char *name = nullptr;
    QKeySequence key;
    std::function<void()> run;
};

// Items made and added to the menu in order.
void add_menu_items(QWidget *window, QMenu *menu, const std::vector<MenuItem> &items);

} // namespace ui
