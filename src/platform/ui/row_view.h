#pragma once
// A tree view used as a flat table of read-only rows (the drop-down's list, the grid).

#include <QTreeView>

namespace ui {

inline void make_row_view(QTreeView *view)
{
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

} // namespace ui
