/*
 * Checks GridList through its own calls and through the model behind view(). setup() sets the
 * caption and each column's header, fraction and colour, and sizes the columns as shares of
 * ColumnsWidth(). AddItem and AddItems split tab-separated rows into cells, and Clear drops the
 * rows but keeps the columns. Widths are checked after resizes that come before and after the list
 * is shown, and a second setup() must replace the first column set. The KeyPress signal must carry
 * Escape from the rows' view.
 */
#include "ui/grid_list.h"
#include "ui/keys.h"

#include "qstring_print.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <cmath>
#include <gtest/gtest.h>

using ui::GridColumn;
using ui::GridList;

namespace {

// Expected pixels for the column numbers used below: setup() takes 0xFFFF00 and ColumnColor gives
// back cyan, because the number holds blue in its high byte and red in its low one.
const QColor kCyan(0, 255, 255);
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);

// Adds ColumnWidth over all ColumnCount columns, so that per-column rounding can be compared with
// ColumnsWidth.
int width_sum(const GridList &grid)
{
    int sum = 0;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        sum += grid.ColumnWidth(c);
    return sum;
}

// Every column's width is its share of the columns' total, to the pixel, and together
// they fill 0.983 of the list's width.
void expect_shares(const GridList &grid, const std::vector<GridColumn> &columns)
{
    // For a 97-pixel list the total is lround(0.983 * 97) = lround(95.351) = 95; for 333 pixels it
    // is lround(327.339) = 327.
    const int total = grid.ColumnsWidth();
    EXPECT_EQ(total, std::lround(0.983 * grid.width()));
    // The fractions are summed rather than assumed to be 1, because the set of three 0.33 columns
    // adds up to only 0.99.
    double shares = 0;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        shares += columns[c].fraction;
        // A column may be one pixel off its exact share, since widths are whole pixels: 0.3 of a
        // 95-pixel total is 28.5, so 28 and 29 both pass.
        EXPECT_NEAR(grid.ColumnWidth(c), columns[c].fraction * total, 1.0)
            << "column " << c << " of a list " << grid.width() << " pixels wide";
    }
    // The rounding errors of the columns together must stay within one pixel.
    EXPECT_NEAR(width_sum(grid), shares * total, 1.0) << "a list " << grid.width() << " pixels wide";
}

} // namespace

TEST(GridList, SetUpGivesTheTitleAndEachColumnItsHeaderShareAndColour)
{
    // The column sets the reports and the reference book use, on lists of several widths
    // (odd ones, so the shares do not come out in whole pixels).
    const std::vector<std::vector<GridColumn>> sets = {
        {{"Calendar Year", 0.5, 0xFFFF00}, {"Number of Records", 0.5, 0x00FF00}},
        {{"Name of Species", 0.3, 0xFFFF00}, {"Number Seen", 0.1, 0x00FF00}, {"Location, Remarks, Etc.", 0.6, 0xFFFFFF}},
        {{"Year", 0.33, 0xFFFF00}, {"Early Date", 0.33, 0x00FF00}, {"Late Date", 0.33, 0xFFFFFF}},
        {{"Species", 0.25, 0xFFFF00}, {"Date", 0.10, 0x00FF00}, {"Number Seen", 0.10, 0xFFFFFF},
         {"Location, Remarks, Etc.", 0.55, 0xFFFF00}},
    };
    for (const int width : {97, 333, 641, 1217}) {
        for (const auto &columns : sets) {
            // Each pair of width and column set gets a fresh list, resized before setup(), so
            // setup() sizes the columns against a width it already knows.
            GridList grid;
            grid.resize(width, 300);
            grid.setup("TORVEL Brelmonde: Census Data for: 05/11/2024", columns);
            EXPECT_EQ(grid.Caption(), "TORVEL Brelmonde: Census Data for: 05/11/2024");
            ASSERT_EQ(grid.ColumnCount(), static_cast<int>(columns.size()));
            for (int c = 0; c < grid.ColumnCount(); ++c) {
                EXPECT_EQ(grid.ColumnHeader(c), columns[c].header);
                // The fraction is compared exactly, so setup() must keep the given fraction rather
                // than one worked back from pixels.
                EXPECT_EQ(grid.ColumnFraction(c), columns[c].fraction);
            }
            expect_shares(grid, columns);
        }
    }

    // These shares add to exactly 1.0, so here there is no pixel of slack: lround(0.983 * 400) =
    // 393, and the widths must add to 393 although 0.25 of it is 98.25 and 0.5 is 196.5.
    GridList grid;
    grid.resize(400, 200);
    grid.setup("T", {{"Species", 0.25, 0xFFFF00}, {"Date", 0.25, 0x00FF00}, {"Number Seen", 0.5, 0xFFFFFF}});
    EXPECT_EQ(width_sum(grid), grid.ColumnsWidth()) << "shares adding up to 1 fill the columns' width exactly";
    EXPECT_EQ(grid.ColumnColor(0), kCyan);
    EXPECT_EQ(grid.ColumnColor(1), kGreen);
    EXPECT_EQ(grid.ColumnColor(2), kWhite);
    // One row gives the model a row 0 for index(0, c); the cells' background role carries their
    // column's colour, and the horizontal header carries both the text and the colour.
    grid.AddItem("Osprey\t09/24/2023\t2");
    const QAbstractItemModel *m = grid.view()->model();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(m->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), kCyan);
    EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), kGreen);
    EXPECT_EQ(m->data(m->index(0, 2), Qt::BackgroundRole).value<QColor>(), kWhite);
}

TEST(GridList, ColumnsKeepTheirSharesWhenTheListIsPlacedOrResizedAfterTheSetUp)
{
    const std::vector<GridColumn> columns = {
        {"Date", 0.10, 0xFFFF00}, {"Site Name", 0.30, 0x00FF00}, {"Weather", 0.30, 0xFFFFFF}, {"Observers", 0.30, 0xFFFF00}};
    GridList grid; // set up before it is placed: no width yet
    // setup() runs while the list is hidden and at its default size, so the shares must be applied
    // again from the stored fractions once the list is resized and shown.
    grid.setup("Census", columns);
    grid.resize(777, 400);
    grid.show(); // a hidden list catches up when it is shown
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    expect_shares(grid, columns);
    // 64 is the narrowest case: lround(0.983 * 64) = 63, so the 0.10 column's share is 6.3 pixels
    // and 6 or 7 passes.
    for (const int width : {512, 1003, 64}) {
        grid.resize(width, 400);
        expect_shares(grid, columns);
    }
}

TEST(GridList, ANewSetUpReplacesTheColumnsOfTheLastReport)
{
    GridList grid;
    grid.resize(600, 300);
    grid.setup("Census visits", {{"Date", 0.10, 0xFFFF00}, {"Site Name", 0.30, 0x00FF00},
                                 {"Weather", 0.30, 0xFFFFFF}, {"Observers", 0.30, 0xFFFF00}});
    grid.AddItem("05/11/2024\tCape May\tFair\tA. Smith");
    // Clear drops the first report's row before the second setup().
    grid.Clear();

    const std::vector<GridColumn> years = {{"Calendar Year", 0.5, 0xFFFF00}, {"Number of Days", 0.5, 0x00FF00}};
    grid.setup("Days birded", years);
    EXPECT_EQ(grid.Caption(), "Days birded");
    ASSERT_EQ(grid.ColumnCount(), 2);
    EXPECT_EQ(grid.ColumnHeader(1), "Number of Days");
    EXPECT_EQ(grid.ColumnColor(1), kGreen);
    // Asking for a header past ColumnCount must give an empty string, not a header left from the
    // four-column set.
    EXPECT_EQ(grid.ColumnHeader(2), "") << "no header of the last report is left over";
    expect_shares(grid, years);
    grid.AddItem("2024\t12");
    EXPECT_EQ(grid.ListCount(), 1);
    // Cell 1 is the text after the tab, in the second of the new two columns.
    EXPECT_EQ(grid.Cell(0, 1), "12");
}

TEST(GridList, RowsSplitIntoColumnsInTheOrderAdded)
{
    GridList grid;
    // This list is never resized or shown; only the rows' contents are checked.
    grid.setup("SPECIES SEEN IN 1999", {{"Species", 0.4, 0xFFFF00}, {"Date", 0.2, 0x00FF00}, {"Remarks", 0.4, 0xFFFFFF}});

    grid.AddItem("Snowy Owl\t1/5/1999\ton the dune");
    // Rows added together follow the rows before them, in their order.
    grid.AddItems({"American Robin\t3/2/1999", // fewer cells than columns
                   "Blue Jay\t\t"});
    // An empty list of rows adds nothing: the count of four comes from one row, two rows and the
    // tab-only row.
    grid.AddItems({});
    grid.AddItem("\t\t"); // an empty row stays a row
    ASSERT_EQ(grid.ListCount(), 4);
    EXPECT_EQ(grid.Cell(0, 0), "Snowy Owl");
    EXPECT_EQ(grid.Cell(0, 2), "on the dune");
    EXPECT_EQ(grid.Cell(1, 0), "American Robin");
    // A row with fewer cells than columns leaves the missing cells empty, and "Blue Jay\t\t"
    // splits into three cells, the last two empty.
    EXPECT_EQ(grid.Cell(1, 2), "");
    EXPECT_EQ(grid.Cell(2, 1), "");
    EXPECT_EQ(grid.Cell(3, 0), "");

    const QAbstractItemModel *m = grid.view()->model();
    // The tool-tip role carries the cell's whole text.
    EXPECT_EQ(m->data(m->index(0, 2), Qt::ToolTipRole).toString(), "on the dune")
        << "a cell too long for its column can still be read whole";

    grid.Clear();
    EXPECT_EQ(grid.ListCount(), 0);
    EXPECT_EQ(grid.ColumnCount(), 3) << "clearing rows keeps the columns";
    EXPECT_EQ(grid.Caption(), "SPECIES SEEN IN 1999");
}

TEST(GridList, EscapeReachesTheWindow)
{
    GridList grid;
    // One column with fraction 1.0 takes the whole ColumnsWidth.
    grid.setup("T", {{"Species", 1.0, 0xFFFF00}});
    grid.AddItem("row");
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QList<int> typed;
    // KeyPress passes the key's code as an int reference; this handler only records it and leaves
    // it unchanged.
    QObject::connect(&grid, &GridList::KeyPress, &grid, [&](int &ascii) { typed << ascii; });
    grid.setFocus();
    // Focus set on the GridList must be passed on to its view, which is why the key clicks below
    // go to view().
    EXPECT_EQ(QApplication::focusWidget(), grid.view()) << "the keyboard goes to the rows";
    QTest::keyClick(grid.view(), Qt::Key_Escape);
    QTest::keyClick(grid.view(), Qt::Key_Down); // no character: not a key press
    // Only Escape is recorded: Down has no character and raises no KeyPress.
    EXPECT_EQ(typed, QList<int>({ui::vbKeyEscape}));
}
