#include "ui/keys.h"
#include "ui/two_column_combo.h"

#include "qstring_print.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using ui::TwoColumnCombo;

namespace {

// A shown, active window holding the list and one other field to take the focus.
class ComboWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        other = new QLineEdit(&window);
        combo = new TwoColumnCombo(&window);
        layout->addWidget(other);
        layout->addWidget(combo);
        window.resize(300, 120);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus();
    }

    void fill()
    {
        // Deliberately not in name order: the list keeps the order appended.
        for (const char *row : {"Pine Ridge\tPR", "Bayfront Park\tBFP", "Alder Marsh\tAM",
                                "Bay Road *** Pond\t12 7", "Baywood\tBW"})
            combo->AddItem(row);
    }

    void focus_combo()
    {
        combo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents(); // the drop-down on focus is queued
    }

    // Keys go in through the window system, so they land where the keyboard sends them:
    // in the open list while it is down, in the edit otherwise.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(window.windowHandle(), k, mods);
    }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window.windowHandle(), c.toLatin1());
    }

    QWidget window;
    QLineEdit *other = nullptr;
    TwoColumnCombo *combo = nullptr;
};

} // namespace

TEST_F(ComboWindow, KeepsAppendOrderAndReadsKeysBack)
{
    fill();
    ASSERT_EQ(combo->ListCount(), 5);
    EXPECT_EQ(combo->List(0), "Pine Ridge");
    EXPECT_EQ(combo->List(2), "Alder Marsh");
    EXPECT_EQ(combo->List(4), "Baywood");
    EXPECT_EQ(combo->ListIndex(), -1) << "a fill selects no row";
    EXPECT_EQ(combo->ColumnText(1), "");

    combo->setListIndex(3);
    EXPECT_EQ(combo->ColumnText(0), "Bay Road *** Pond");
    EXPECT_EQ(combo->ColumnText(1), "12 7");
    EXPECT_EQ(combo->Text(), "Bay Road *** Pond");

    combo->AddItem("Cedar Hollow"); // one column only
    EXPECT_EQ(combo->List(5, 1), "");
    EXPECT_EQ(combo->ListIndex(), 3) << "appending keeps the selection";

    combo->setListIndex(-1);
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    combo->setListIndex(99);
    EXPECT_EQ(combo->ListIndex(), -1);
}

TEST_F(ComboWindow, SearchSelectsTheRowOrNone)
{
    fill();
    const struct
    {
        const char *text;
        int row;
    } cases[] = {
        {"Alder Marsh", 2},
        {"alder marsh", 2},   // letter case aside
        {"Alder Marsh   ", 2}, // a stored name keeps its trailing blanks
        {"Alder", -1},         // whole names only
        {"", -1},
        {"Nowhere", -1},
    };
    for (const auto &c : cases) {
        combo->setListIndex(0);
        EXPECT_EQ(combo->SearchText(c.text), c.row) << c.text;
        EXPECT_EQ(combo->SearchAndSelect(c.text), c.row) << c.text;
        EXPECT_EQ(combo->ListIndex(), c.row) << c.text;
    }
    EXPECT_EQ(combo->SearchText("BW", TwoColumnCombo::KeyColumn), 4);
}

TEST_F(ComboWindow, ProgramChangesRaiseNoSelectionEvent)
{
    QSignalSpy sel(combo, &TwoColumnCombo::SelChange);
    fill();
    combo->setListIndex(1);
    combo->SearchAndSelect("Baywood");
    combo->setText("Pine Ridge");
    EXPECT_EQ(combo->ListIndex(), 0);
    combo->setText("typed date 1/5/1999");
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->Text(), "typed date 1/5/1999");
    combo->setListIndex(2);
    combo->RemoveItem(2);
    EXPECT_EQ(combo->ListIndex(), -1) << "removing the chosen row leaves no choice";
    combo->setListIndex(3);
    combo->RemoveItem(0);
    EXPECT_EQ(combo->ListIndex(), 2) << "the chosen row moves up with the rows before it";
    EXPECT_EQ(combo->ColumnText(1), "BW");
    combo->Clear();
    EXPECT_EQ(combo->ListCount(), 0);
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(sel.count(), 0);
}

TEST_F(ComboWindow, DropsDownOnFocusUnlessTurnedOff)
{
    fill();
    focus_combo();
    EXPECT_TRUE(combo->isDroppedDown());
    key(Qt::Key_Escape);
    EXPECT_FALSE(combo->isDroppedDown());

    other->setFocus();
    combo->setDropDownOnFocus(false);
    focus_combo();
    EXPECT_FALSE(combo->isDroppedDown());
}

TEST_F(ComboWindow, TypingFindsARowAndEnterChoosesIt)
{
    fill();
    QSignalSpy sel(combo, &TwoColumnCombo::SelChange);
    QString keyAtEnter;
    QList<int> downs;
    QObject::connect(combo, &TwoColumnCombo::KeyDown, combo, [&](int &code, int) {
        downs << code;
        if (code == ui::vbKeyReturn)
            keyAtEnter = combo->ColumnText(1);
    });
    focus_combo();
    ASSERT_TRUE(combo->isDroppedDown());

    type("bay");
    EXPECT_EQ(combo->ListIndex(), 1) << "the first name that begins with the text";
    EXPECT_EQ(combo->Text(), "bay") << "the edit keeps what was typed";
    type(" r");
    EXPECT_EQ(combo->ListIndex(), 3);
    EXPECT_EQ(sel.count(), 0) << "typing alone chooses nothing yet";

    key(Qt::Key_Return);
    EXPECT_EQ(sel.count(), 1);
    EXPECT_EQ(keyAtEnter, "12 7") << "the choice is made before the key event";
    EXPECT_EQ(combo->Text(), "Bay Road *** Pond");
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_EQ(downs.back(), ui::vbKeyReturn);

    key(Qt::Key_Return); // the same row again is no new choice
    EXPECT_EQ(sel.count(), 1);
}

// The list dropped with the mouse on its arrow, after a choice was made and the focus came
// back (a message box, for instance): typing searches afresh. It once went on the end of the
// shown name ("Alder MarshBay") and found nothing.
TEST_F(ComboWindow, TypingAfterTheArrowIsClickedSearchesAfresh)
{
    fill();
    combo->setDropDownOnFocus(false);
    combo->setListIndex(2);
    combo->setFocus(Qt::ActiveWindowFocusReason);
    combo->lineEdit()->setCursorPosition(int(combo->Text().length()));
    ASSERT_EQ(combo->Text(), "Alder Marsh");

    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    ASSERT_TRUE(combo->isDroppedDown());
    type("bayw");
    EXPECT_EQ(combo->ListIndex(), 4);
    EXPECT_EQ(combo->Text(), "bayw");
}

TEST_F(ComboWindow, TypedTextWithNoRowIsNoChoice)
{
    fill();
    focus_combo();
    type("bayx");
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->Text(), "bayx");
    EXPECT_EQ(combo->ColumnText(1), "");
    key(Qt::Key_Backspace);
    EXPECT_EQ(combo->Text(), "bay");
    EXPECT_EQ(combo->ListIndex(), 1);
}

TEST_F(ComboWindow, EscapeReachesTheHandlerThatClearsTheChoice)
{
    fill();
    QObject::connect(combo, &TwoColumnCombo::KeyDown, combo, [&](int &code, int) {
        if (code == ui::vbKeyEscape)
            combo->setListIndex(-1);
    });
    QSignalSpy sel(combo, &TwoColumnCombo::SelChange);
    combo->setListIndex(2);
    focus_combo();
    key(Qt::Key_Escape);
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(sel.count(), 0);
}

TEST_F(ComboWindow, ClickInTheListChoosesTheRow)
{
    fill();
    QSignalSpy sel(combo, &TwoColumnCombo::SelChange);
    focus_combo();
    ASSERT_TRUE(combo->isDroppedDown());
    QTreeView *view = combo->listView();
    const QRect cell = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(sel.count(), 1);
    EXPECT_EQ(combo->ListIndex(), 2);
    EXPECT_EQ(combo->ColumnText(1), "AM");
    EXPECT_FALSE(combo->isDroppedDown());
}

TEST_F(ComboWindow, KeyPressMayReplaceOrDropTheCharacter)
{
    fill();
    combo->setDropDownOnFocus(false);
    QObject::connect(combo, &TwoColumnCombo::KeyPress, combo, [](int &ascii) {
        if (ascii == '-')
            ascii = 0;            // dropped
        else if (ascii >= 'a' && ascii <= 'z')
            ascii = ascii - 'a' + 'A'; // typed in upper case
    });
    focus_combo();
    type("p-i");
    EXPECT_EQ(combo->Text(), "PI");
    EXPECT_EQ(combo->ListIndex(), 0);
}

TEST_F(ComboWindow, KeyDownCarriesShiftStateAndMayDropTheKey)
{
    fill();
    combo->setDropDownOnFocus(false);
    int shift = -1;
    QObject::connect(combo, &TwoColumnCombo::KeyDown, combo, [&](int &code, int s) {
        if (code == ui::vbKeyHome) {
            shift = s;
            code = 0;
        }
    });
    focus_combo();
    type("pine");
    key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(shift, ui::vbShiftMask);
    EXPECT_EQ(combo->Text(), "pine");
    EXPECT_FALSE(combo->findChild<QLineEdit *>()->hasSelectedText()) << "the key was dropped";
}

TEST_F(ComboWindow, TabLeavesTheOpenList)
{
    fill();
    focus_combo();
    ASSERT_TRUE(combo->isDroppedDown());
    key(Qt::Key_Tab);
    EXPECT_FALSE(combo->isDroppedDown());
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(ComboWindow, LongListFillsQuickly)
{
    // A world list holds every species of the database.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10000; ++i)
        combo->AddItem(QStringLiteral("Species %1\t%1").arg(i));
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_EQ(combo->SearchText("species 9999"), 9999);
}

// A click in the edit gives the list the focus, which drops it down; the release of that
// same click must not close it again, or the list only flashes.
TEST_F(ComboWindow, ClickInTheEditLeavesTheListOpen)
{
    fill();
    const QPoint at = combo->lineEdit()->mapTo(&window, combo->lineEdit()->rect().center());
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents(); // the drop-down on focus is queued
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_TRUE(combo->isDroppedDown());

    // A second click in the edit of the open list closes it, as any click outside a list does.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_FALSE(combo->isDroppedDown());
}
