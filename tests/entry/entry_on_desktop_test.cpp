// Observation entry on a desktop: the windows under a window manager, driven by keys as the
// user types them, so they reach whatever the window system gives them to. The species-entry
// modes, set before the observation window opens or switched in it, take a species and a
// typed number; the windows that hide themselves for a while come back with the keyboard.

#include "entry_fixture.h"
#include "private_window_system.h"

#include "data/brelmond.h"
#include "entry/frmcensusdata.h"
#include "entry/frmpicklist.h"
#include "entry/frmsightingdata.h"
#include "ui/bound_text_box.h"
#include "ui/list_box.h"
#include "ui/two_column_combo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>

using namespace BRELMOND;
using entry::FRMCENSUSDATA;
using entry::FRMSIGHTINGDATA;

namespace {

// What the window system says: the window active for the widgets, with a control that has
// the keyboard (and so a caret or focus frame).
::testing::AssertionResult has_keyboard(QWidget *window, QWidget *control)
{
    if (!QTest::qWaitFor([&] { return window->isActiveWindow(); }, 5000))
        return ::testing::AssertionFailure() << "the window is not active";
    if (!QTest::qWaitFor([&] { return control->hasFocus(); }, 2000))
        return ::testing::AssertionFailure()
               << "the keyboard is on "
               << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                               : "nothing")
               << ", not on " << qPrintable(control->objectName());
    return ::testing::AssertionSuccess();
}

} // namespace

class EntryOnDesktopTest : public EntryTest
{
public:
    EntryOnDesktopTest()
    {
        EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QApplication::setKeyboardInputInterval(1000); // a name typed at a steady pace is one search
    }
    ~EntryOnDesktopTest() override { QApplication::setKeyboardInputInterval(typeAhead_); }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        EXPECT_TRUE(user_key(k, modifiers)) << "no window takes keys";
    }
    void type_text(const QString &text) { EXPECT_TRUE(user_types(text)) << "no window takes keys"; }
    // A click on a button, through the window system.
    void click(QWidget *button)
    {
        QWidget *window = button->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(window, button->rect().center()));
        QTest::qWait(20);
    }
    // EDIT > Edit User Settings ... > the mode, through the menu bar's keys.
    void choose_mode(int index)
    {
        key(Qt::Key_E, Qt::AltModifier);
        key(Qt::Key_Return); // the submenu
        for (int i = 0; i < index; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
    }
    // The census window on its first census, then F4.
    FRMSIGHTINGDATA *open_observations()
    {
        if (!open_census())
            return nullptr;
        key(Qt::Key_F4);
        FRMSIGHTINGDATA *s = sightings_window();
        if (s) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return s->isActiveWindow(); }, 5000));
        }
        return s;
    }

    const int typeAhead_ = QApplication::keyboardInputInterval();
};

struct EntryModeCase
{
    const char *name;
    const char *modeAtOpen; // SPECIES_ENTRY_MODE as the window opens
    int switchTo;           // MNUSPECID index chosen in the window; -1 none
    const char *species;    // what the user types to choose Canada Goose (9)

    friend void PrintTo(const EntryModeCase &c, std::ostream *os) { *os << c.name; }
};

class EntryModeTest : public EntryOnDesktopTest, public ::testing::WithParamInterface<EntryModeCase>
{
};

// The birder's way: a census with a saved sighting on display, the mode chosen (or not), F2,
// the species chosen by typing, Enter, a digit, F3.
TEST_P(EntryModeTest, AChosenSpeciesAndATypedDigitGiveThatSighting)
{
    const EntryModeCase &c = GetParam();
    SPECIES_ENTRY_MODE = QString::fromLatin1(c.modeAtOpen);
    const int census = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    add_sighting(census, 1, 1, 4);
    FRMSIGHTINGDATA *s = open_observations();
    ASSERT_NE(s, nullptr);

    if (c.switchTo >= 0) {
        choose_mode(c.switchTo);
        ASSERT_TRUE(s->MNUSPECID[size_t(c.switchTo)]->isChecked());
        // On a saved row the caret comes back to the number in the name modes, to the code
        // in code mode.
        QWidget *entry = c.switchTo == 0 ? static_cast<QWidget *>(s->TXTSPECIES_ID) : s->TXTNUMBER;
        EXPECT_TRUE(has_keyboard(s, entry));
    }

    key(Qt::Key_F2);
    type_text(QString::fromLatin1(c.species));
    key(Qt::Key_Return);
    EXPECT_TRUE(has_keyboard(s, s->TXTNUMBER));
    EXPECT_EQ(s->TXTNUMBER->selectedText(), QStringLiteral("1"));
    type_text(QStringLiteral("2"));
    key(Qt::Key_F3);

    EXPECT_EQ(sightings(census), (QStringList{"1,4,1", "9,2,1"}));
    EXPECT_TRUE(dlg_->showed_nothing());
}

INSTANTIATE_TEST_SUITE_P(Modes, EntryModeTest,
                         ::testing::Values(EntryModeCase{"CodeSetBeforeOpening", "C", -1, "9"},
                                           EntryModeCase{"CommonNameSetBeforeOpening", "S", -1, "Canada"},
                                           EntryModeCase{"LatinNameSetBeforeOpening", "L", -1, "Branta c"},
                                           EntryModeCase{"CodeSwitchedInTheWindow", "S", 0, "9"},
                                           EntryModeCase{"CommonNameSwitchedInTheWindow", "C", 1, "Canada"},
                                           EntryModeCase{"LatinNameSwitchedInTheWindow", "C", 2, "Branta c"}),
                         [](const ::testing::TestParamInfo<EntryModeCase> &info) {
                             return std::string(info.param.name);
                         });

// Every way into the number box selects its text, so the number typed replaces the one shown.
struct NumberEntryCase
{
    const char *name;
    const char *mode;
    std::function<void(EntryOnDesktopTest &)> way; // from the census's first saved row
    const char *selected;                          // the number selected in the box

    friend void PrintTo(const NumberEntryCase &c, std::ostream *os) { *os << c.name; }
};

class NumberEntryTest : public EntryOnDesktopTest, public ::testing::WithParamInterface<NumberEntryCase>
{
};

TEST_P(NumberEntryTest, TheNumberTypedReplacesTheOneShown)
{
    const NumberEntryCase &c = GetParam();
    SPECIES_ENTRY_MODE = QString::fromLatin1(c.mode);
    const int census = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    add_sighting(census, 1, 1, 4);
    add_sighting(census, 5, 1, 6);
    FRMSIGHTINGDATA *s = open_observations();
    ASSERT_NE(s, nullptr);

    c.way(*this);

    ASSERT_TRUE(has_keyboard(s, s->TXTNUMBER));
    EXPECT_EQ(s->TXTNUMBER->selectedText(), QString::fromLatin1(c.selected));
    type_text(QStringLiteral("7"));
    EXPECT_EQ(s->TXTNUMBER->text(), QStringLiteral("7"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NumberEntryTest,
    ::testing::Values(NumberEntryCase{"OpeningOnASavedRow", "C", [](EntryOnDesktopTest &) {}, "4"},
                      NumberEntryCase{"EnterFromTheCodeBox", "C",
                                      [](EntryOnDesktopTest &t) {
                                          t.key(Qt::Key_F2);
                                          t.type_text(QStringLiteral("9"));
                                          t.key(Qt::Key_Return);
                                      },
                                      "1"},
                      NumberEntryCase{"TabFromTheCodeBox", "C",
                                      [](EntryOnDesktopTest &t) {
                                          t.key(Qt::Key_F2);
                                          t.type_text(QStringLiteral("9"));
                                          t.key(Qt::Key_Tab);
                                      },
                                      "1"},
                      NumberEntryCase{"EnterFromTheNameList", "S",
                                      [](EntryOnDesktopTest &t) {
                                          t.key(Qt::Key_F2);
                                          t.type_text(QStringLiteral("Canada"));
                                          t.key(Qt::Key_Return);
                                      },
                                      "1"},
                      // The caret stays in the box through these: no focus arrives to select it.
                      NumberEntryCase{"SavingTheRowInANameMode", "S",
                                      [](EntryOnDesktopTest &t) {
                                          t.type_text(QStringLiteral("3"));
                                          t.key(Qt::Key_F3);
                                      },
                                      "3"},
                      NumberEntryCase{"MovingToTheNextRowInANameMode", "L",
                                      [](EntryOnDesktopTest &t) { t.key(Qt::Key_F7); }, "6"},
                      NumberEntryCase{"MovingToTheNextRowInCodeMode", "C",
                                      [](EntryOnDesktopTest &t) { t.key(Qt::Key_F7); }, "6"}),
    [](const ::testing::TestParamInfo<NumberEntryCase> &info) { return std::string(info.param.name); });

// The census window hides behind the species pick list: Exit brings it back with the keyboard
// where it was, OK hands the keyboard to the observation window.
TEST_F(EntryOnDesktopTest, ThePickListHandsTheKeyboardOn)
{
    DATA_ENTRY_MODE = QStringLiteral("L");
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    type_new_census(QStringLiteral("Higbee Beach"), QStringLiteral("5/20/2023"));
    key(Qt::Key_F2);
    ASSERT_NE(pick_list(), nullptr);
    EXPECT_TRUE(has_keyboard(pick_list(), pick_list()->LSTSPECNAME));
    EXPECT_TRUE(w->isHidden());

    click(pick_list()->CMDEXIT);
    EXPECT_TRUE(w->isVisible());
    ASSERT_NE(w->focusWidget(), nullptr);
    EXPECT_TRUE(has_keyboard(w, w->focusWidget()));

    key(Qt::Key_F2); // another new census
    type_new_census(QStringLiteral("Higbee Beach"), QStringLiteral("5/21/2023"));
    key(Qt::Key_F2);
    ASSERT_NE(pick_list(), nullptr);
    EXPECT_TRUE(has_keyboard(pick_list(), pick_list()->LSTSPECNAME));
    click(pick_list()->CMDOK);
    FRMSIGHTINGDATA *s = sightings_window();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(has_keyboard(s, s->TXTNUMBER));
    EXPECT_TRUE(dlg_->showed_nothing());
}
