/*
 * Exercises ListBox: sorted insertion that carries each row's data with it, sorting turned on
 * after rows exist, and mouse selection in extended and click-toggle modes. Also tested: ListIndex
 * and SelCount in single selection, focus taken by Tab, newspaper-style columns, and the DblClick
 * and KeyPress signals. Tests that click or measure rows use the ShownList fixture, which shows
 * the list first so that rows have on-screen rectangles; the rest use a hidden list.
 */
#include "ui/keys.h"
#include "ui/list_box.h"

#include "qstring_print.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using ui::ListBox;

namespace {

// Reads every row's text through List(i), in display order, so that whole lists can be compared at
// once.
QStringList rows_of(const ListBox &list)
{
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i);
    return out;
}

// Clicks the centre of the row's rectangle on the viewport, where the rows are drawn and mouse
// events are taken; mods lets a test Ctrl+click.
void click_row(ListBox &list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QRect r = list.visualItemRect(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, mods, r.center());
}

class ShownList : public ::testing::Test
{
protected:
    // Runs before each ShownList test; the ASSERT ends the test if the list is never exposed,
    // since rows only have usable rectangles once it is laid out on screen.
    void SetUp() override
    {
        list.resize(300, 200);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    ListBox list;
};

} // namespace

TEST(ListBox, SortedRowsGoToTheirPlaceWithTheirData)
{
    ListBox list;
    list.setSorted(true);
    // AddItem returns the row's sorted place, not the end: "alder marsh" goes to 0 since case is
    // ignored, "Bay Road" to 1, "Bay" to 1 ahead of it, and "Zebra Pond" to 4 after the four rows.
    EXPECT_EQ(list.AddItem("Pine Ridge***PR", "PR"), 0);
    EXPECT_EQ(list.AddItem("alder marsh***AM", "AM"), 0) << "letter case aside";
    EXPECT_EQ(list.AddItem("Bay Road***BR", "BR"), 1);
    EXPECT_EQ(list.AddItem("Bay***B", "B"), 1) << "a name sorts before a longer name it begins";
    // Added without data, so ItemData(4) below is an invalid QVariant rather than an empty string.
    EXPECT_EQ(list.AddItem("Zebra Pond***ZP"), 4);
    EXPECT_EQ(rows_of(list), QStringList({"alder marsh***AM", "Bay***B", "Bay Road***BR",
                                          "Pine Ridge***PR", "Zebra Pond***ZP"}));
    // "PR" has followed its row from index 0 to 3 as three rows were inserted before it.
    EXPECT_EQ(list.ItemData(3).toString(), "PR");
    EXPECT_FALSE(list.ItemData(4).isValid());

    // Removing "Bay***B" at row 1 moves the later rows and their data up by one.
    list.RemoveItem(1);
    EXPECT_EQ(list.List(1), "Bay Road***BR");
    EXPECT_EQ(list.ItemData(1).toString(), "BR");
    list.RemoveItem(17); // no such row: nothing happens
    EXPECT_EQ(list.ListCount(), 4);
    // An index out of range reads as an empty string.
    EXPECT_EQ(list.List(17), "");
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
}

TEST(ListBox, UnsortedKeepsOrderUntilSortedIsTurnedOn)
{
    ListBox list;
    // Each row's data is its name in upper case, so the check after sorting shows that the data
    // moved with the rows.
    for (const char *name : {"c", "A", "b"})
        list.AddItem(name, QString(name).toUpper());
    EXPECT_EQ(rows_of(list), QStringList({"c", "A", "b"}));
    // Turning sorting on reorders the rows already there, with case ignored.
    list.setSorted(true);
    EXPECT_EQ(rows_of(list), QStringList({"A", "b", "c"}));
    EXPECT_EQ(list.ItemData(2).toString(), "C");
}

TEST_F(ShownList, ClickTogglesOneRowAndLeavesTheOthers)
{
    for (int i = 0; i < 6; ++i)
        list.AddItem(QStringLiteral("Species %1***%1").arg(i));
    list.setMultiSelect(ListBox::MultiSelectExtended);
    // With click toggling, a plain click flips one row's mark and leaves the rest; without it, as
    // in the next test, a plain click replaces the selection.
    list.setClickToggles(true);

    click_row(list, 1);
    click_row(list, 3);
    click_row(list, 4);
    click_row(list, 3); // a second click unmarks
    // Rows 1, 3 and 4 were marked and then 3 unmarked, which leaves 1 and 4.
    EXPECT_TRUE(list.Selected(1));
    EXPECT_FALSE(list.Selected(3));
    EXPECT_TRUE(list.Selected(4));
    EXPECT_EQ(list.SelCount(), 2);
    EXPECT_EQ(list.ListIndex(), 3) << "the current row is the one clicked last";

    // The program unmarks rows one by one after using them.
    for (int i = 0; i < list.ListCount(); ++i) {
        // Making a row current before unmarking it must not mark it again, so SelCount ends at
        // zero.
        list.setListIndex(i);
        list.setSelected(i, false);
    }
    EXPECT_EQ(list.SelCount(), 0);
}

TEST_F(ShownList, PlainClickInExtendedSelectionChoosesOneRow)
{
    for (int i = 0; i < 4; ++i)
        list.AddItem(QStringLiteral("Row %1").arg(i));
    list.setMultiSelect(ListBox::MultiSelectExtended);
    click_row(list, 0);
    click_row(list, 2);
    // In plain extended mode, clicking row 2 unselects row 0; the Ctrl+click then adds row 3,
    // giving two.
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(2));
    click_row(list, 3, Qt::ControlModifier);
    EXPECT_EQ(list.SelCount(), 2);
}

TEST_F(ShownList, SingleSelectionListIndex)
{
    for (int i = 0; i < 4; ++i)
        list.AddItem(QStringLiteral("Row %1").arg(i));
    // A fresh list has no current row.
    EXPECT_EQ(list.ListIndex(), -1);
    // In single selection, setting ListIndex also selects the row, and -1 clears both.
    list.setListIndex(2);
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(list.SelCount(), 1);
    list.setListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.SelCount(), 0);
}

// Tabbing into a single-choice list chooses nothing; the first arrow key chooses the first
// row.
TEST_F(ShownList, TakingTheFocusChoosesNoRowInASingleChoice)
{
    for (int i = 0; i < 4; ++i)
        list.AddItem(QStringLiteral("Row %1").arg(i));
    // Focus can only be taken in an active window; clearing and then setting it with
    // TabFocusReason makes it arrive as if by Tab.
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.clearFocus();
    list.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list.hasFocus());
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.SelCount(), 0);

    // With no current row, the first Down goes to row 0, not row 1.
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 0) << "the arrow key chooses the row under the caret";
    EXPECT_TRUE(list.Selected(0));
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ListIndex(), 1);

    // A Ctrl+click on the chosen row unselects it, and ListIndex falls back to -1.
    click_row(list, 1, Qt::ControlModifier);
    EXPECT_FALSE(list.Selected(1));
    EXPECT_EQ(list.ListIndex(), -1) << "a row unselected by Ctrl+click is no longer the choice";
}

TEST_F(ShownList, NewspaperColumnsRunDownThenAcross)
{
    // With three columns, rows fill one column from top to bottom before the next column starts.
    list.setColumns(3);
    for (int i = 0; i < 60; ++i)
        list.AddItem(QStringLiteral("Name %1").arg(i));
    // Lets the view lay out the 60 new rows before their rectangles are read.
    QApplication::processEvents();
    const QRect first = list.visualItemRect(list.item(0));
    const QRect second = list.visualItemRect(list.item(1));
    EXPECT_EQ(first.x(), second.x());
    EXPECT_GT(second.y(), first.y());
    // Find where the second column starts: one third of the width across.
    int next = -1;
    // Looks for the first row to the right of row 0; it must lie past row 1 and start at the top.
    for (int i = 1; i < list.ListCount() && next < 0; ++i) {
        if (list.visualItemRect(list.item(i)).x() > first.x())
            next = i;
    }
    ASSERT_GT(next, 1);
    EXPECT_EQ(list.visualItemRect(list.item(next)).y(), first.y());
    // Each column is a third of the viewport's width, within one pixel of the integer division.
    EXPECT_NEAR(list.visualItemRect(list.item(next)).x() - first.x(),
                list.viewport()->width() / 3, 1);
}

TEST_F(ShownList, DoubleClickAndKeysReachTheWindow)
{
    list.AddItem("only row");
    QSignalSpy dbl(&list, &ListBox::DblClick);
    QList<int> typed;
    // The code is recorded before the handler sets it to 0 for 'x', so typed still holds 'x'.
    QObject::connect(&list, &ListBox::KeyPress, &list, [&](int &ascii) {
        typed << ascii;
        if (ascii == 'x')
            ascii = 0;
    });
    const QRect r = list.visualItemRect(list.item(0));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(dbl.count(), 1);
    // y = 150 lies below the only row in the 200-pixel list, so the double click hits no row.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), 150));
    EXPECT_EQ(dbl.count(), 1) << "below the last row is no row";

    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Escape);
    QTest::keyClick(&list, 'x');
    // Escape arrives as vbKeyEscape and 'x' as its character code.
    EXPECT_EQ(typed, QList<int>({ui::vbKeyEscape, 'x'}));
}
