#include "ui/grid_list.h"
#include "ui/keys.h"

#include "qstring_print.h"

#include <QAbstractItemModel>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using ui::GridList;

TEST(GridList, RowsSplitIntoColumnsInTheOrderAdded)
{
    GridList grid;
    grid.setCaption("SPECIES SEEN IN 1999");
    grid.setColumnCount(3);
    grid.setColumnHeader(0, "Species");
    grid.setColumnHeader(1, "Date");
    grid.setColumnHeader(2, "Remarks");
    grid.setColumnColor(0, QColor(0, 255, 255));
    grid.setColumnWidth(1, 80);

    grid.AddItem("Snowy Owl\t1/5/1999\ton the dune");
    grid.AddItem("American Robin\t3/2/1999"); // fewer cells than columns
    grid.AddItem("Blue Jay\t\t");
    ASSERT_EQ(grid.ListCount(), 3);
    EXPECT_EQ(grid.Cell(0, 0), "Snowy Owl");
    EXPECT_EQ(grid.Cell(0, 2), "on the dune");
    EXPECT_EQ(grid.Cell(1, 0), "American Robin");
    EXPECT_EQ(grid.Cell(1, 2), "");
    EXPECT_EQ(grid.Cell(2, 1), "");
    EXPECT_EQ(grid.Caption(), "SPECIES SEEN IN 1999");
    EXPECT_EQ(grid.ColumnWidth(1), 80);

    const QAbstractItemModel *m = grid.view()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Species");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
              QColor(0, 255, 255));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
    EXPECT_FALSE(m->data(m->index(1, 1), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->data(m->index(0, 2), Qt::ToolTipRole).toString(), "on the dune")
        << "a cell too long for its column can still be read whole";

    grid.Clear();
    EXPECT_EQ(grid.ListCount(), 0);
    EXPECT_EQ(grid.ColumnCount(), 3) << "clearing rows keeps the columns";
}

TEST(GridList, EscapeReachesTheWindow)
{
    GridList grid;
    grid.setColumnCount(1);
    grid.AddItem("row");
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QList<int> typed;
    QObject::connect(&grid, &GridList::KeyPress, &grid, [&](int &ascii) { typed << ascii; });
    grid.view()->setFocus();
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    QTest::keyClick(grid.view(), Qt::Key_Down); // no character: not a key press
    EXPECT_EQ(typed, QList<int>({ui::vbKeyEscape}));
}
