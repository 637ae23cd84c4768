// The settings panel over the main menu: opening, page checks, saves, Find, key rules, lock.
#include "app_fixture.h"

#include "ui/picture.h"
#include "data/brelmond.h"
#include "ui/bound_label.h"
#include "ui/tab_strip.h"
#include "case_name.h"
#include "typed_over.h"
#include "unwritable_store.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

namespace {

using app::FRMMAINMENU;

class SettingsPanelTest : public AppTest
{
protected:
    FRMMAINMENU &open_panel()
    {
        FRMMAINMENU &m = load_menu();
        QApplication::setActiveWindow(&m);
        m.MNUUSR->trigger();
        EXPECT_TRUE(m.settings_open());
        return m;
    }
    static bool ok_enabled(FRMMAINMENU &m)
    {
        EXPECT_EQ(m.CMDTAB[0]->isEnabled(), m.CMDTAB[1]->isEnabled());
        return m.CMDTAB[0]->isEnabled();
    }
    void store_identity(const QString &name, const QString &address, const QString &phone,
                        const QString &email)
    {
        store("DOCUMENT", "NAME", name);
        store("DOCUMENT", "ADDRESS", address);
        store("DOCUMENT", "PHONE", phone);
        store("DOCUMENT", "EMAIL", email);
    }
};

TEST_F(SettingsPanelTest, OpensOnTheStoredListWithNothingChanged)
{
    store("USER", "LIST", "NA");
    store("USER", "CDDRIVE", "e");
    store_identity("Ann Lee", "1 Marsh Road", "555-0100", "ann@example.org");
    FRMMAINMENU &m = open_panel();
    EXPECT_EQ(m.TABSETTINGS->SelectedItem(), 1);
    EXPECT_EQ(m.LBLLIST_ID->text(), "NA");
    EXPECT_EQ(m.LBLLIST_NAME->text(), "North American");
    EXPECT_EQ(m.TXTDOC[0]->text(), "Ann Lee");
    EXPECT_EQ(m.TXTDOC[3]->text(), "ann@example.org");
    EXPECT_TRUE(m.OPTENTRY[1]->isChecked());
    EXPECT_EQ(m.TXTCD->text(), "E");
    EXPECT_FALSE(ok_enabled(m));
    EXPECT_FALSE(BRELMOND::LOADING);
    // The panel covers the introduction and the picture, and locks the menu.
    EXPECT_TRUE(m.Label1->isHidden());
    EXPECT_TRUE(m.Image1->isHidden());
    for (QPushButton *b : m.CMDMAINMENU)
        EXPECT_FALSE(b->isEnabled());
    for (QMenu *menu : {m.MNUUTIL, m.MNUEDIT, m.MNUHELP})
        EXPECT_FALSE(menu->menuAction()->isEnabled());
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(SettingsPanelTest, StaleDefaultListIsReplacedAtOnceEvenOnCancel)
{
    store("USER", "LIST", "ZZ");
    FRMMAINMENU &m = open_panel();
    // The first list in name order is "My Life List".
    EXPECT_EQ(m.LBLLIST_ID->text(), "LF");
    EXPECT_EQ(stored("USER", "LIST"), "LF");
    EXPECT_EQ(BRELMOND::DEFAULT_LIST_ID, "LF");
    m.CMDTAB[2]->click();
    EXPECT_FALSE(m.settings_open());
    EXPECT_EQ(stored("USER", "LIST"), "LF");
}

TEST_F(SettingsPanelTest, BlankAddressKeepsTheDocumentationPage)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(2);
    ASSERT_EQ(m.TABSETTINGS->SelectedItem(), 2);
    m.TXTDOC[0]->setText("  Ann Lee ");
    m.TXTDOC[1]->setText("   ");
    dlg_->expect("Values must be specified for Name and Address", "MISSING KEY VALUE", ui::vbOK);
    m.TABSETTINGS->setSelectedItem(3);
    EXPECT_EQ(dlg_->last().style, ui::vbCritical | ui::vbOKOnly);
    EXPECT_EQ(m.TABSETTINGS->SelectedItem(), 2);
    EXPECT_EQ(m.TXTDOC[0]->text(), "Ann Lee");
    // OK refuses in the same way and saves nothing.
    dlg_->expect("Values must be specified for Name and Address", "MISSING KEY VALUE", ui::vbOK);
    m.CMDTAB[0]->setEnabled(true);
    m.CMDTAB[0]->click();
    EXPECT_TRUE(m.settings_open());
    EXPECT_EQ(stored("DOCUMENT", "NAME"), "<missing>");
}

TEST_F(SettingsPanelTest, BlankPhoneAndEmailBecomeNoneWithoutMarkingAChange)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(2);
    m.TXTDOC[0]->setText("Ann Lee");
    m.TXTDOC[1]->setText("1 Marsh Road");
    m.TXTDOC[3]->setText("  ");
    m.TABSETTINGS->setSelectedItem(1);
    EXPECT_EQ(m.TABSETTINGS->SelectedItem(), 1);
    EXPECT_EQ(m.TXTDOC[2]->text(), "NONE");
    EXPECT_EQ(m.TXTDOC[3]->text(), "NONE");
    EXPECT_FALSE(ok_enabled(m));
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(SettingsPanelTest, FindMovesToTheListWithoutSavingIt)
{
    FRMMAINMENU &m = open_panel();
    dlg_->expect_input("Please enter the alpha-numeric code of the Species List you want to locate:", " lf ");
    m.CMDTAB[3]->click();
    EXPECT_EQ(m.LBLLIST_ID->text(), "LF");
    EXPECT_EQ(m.LBLLIST_NAME->text(), "My Life List");
    EXPECT_TRUE(ok_enabled(m));
    EXPECT_EQ(stored("USER", "LIST"), "NA");

    dlg_->answer_input("na");
    m.CMDTAB[3]->click();
    EXPECT_EQ(m.LBLLIST_ID->text(), "NA");
    EXPECT_EQ(dlg_->last().title, "FIND A RECORD");

    dlg_->answer_input("QQ").expect("No matching records found.", "SEARCH FAILED", ui::vbOK);
    m.CMDTAB[3]->click();
    EXPECT_EQ(m.LBLLIST_ID->text(), "NA");

    dlg_->answer_input("").expect("Null value specified; request cancelled.", "FIND CANCELLED", ui::vbOK);
    m.CMDTAB[3]->click();
    EXPECT_EQ(m.LBLLIST_ID->text(), "NA");

    m.CMDTAB[0]->click();
    EXPECT_EQ(stored("USER", "LIST"), "NA");
    EXPECT_FALSE(m.settings_open());
}

TEST_F(SettingsPanelTest, SavesFromOtherPagesTakeTheBoxesAsTheyStand)
{
    store_identity("Ann Lee", "1 Marsh Road", "", "");
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(3);
    m.OPTENTRY[0]->click();
    EXPECT_TRUE(ok_enabled(m));
    m.CMDTAB[0]->click();
    EXPECT_FALSE(m.settings_open());
    EXPECT_EQ(stored("USER", "DATAENTRY"), "C");
    EXPECT_EQ(BRELMOND::DATA_ENTRY_MODE, "C");
    EXPECT_EQ(stored("DOCUMENT", "NAME"), "Ann Lee");
    EXPECT_EQ(stored("DOCUMENT", "PHONE"), "");
    EXPECT_EQ(stored("USER", "CDDRIVE"), "D");
}

// A blank name or address, or a blank drive, never reaches the store from a page that does
// not check them: those groups keep what was stored.
TEST_F(SettingsPanelTest, BlankNameOrDriveIsNeverSaved)
{
    {
        // First use: the identity was never given; OK on the first page.
        FRMMAINMENU &m = open_panel();
        m.OPTENTRY[0]->click();
        m.CMDTAB[0]->click();
        EXPECT_EQ(stored("DOCUMENT", "NAME"), "<missing>");
        EXPECT_EQ(stored("DOCUMENT", "PHONE"), "<missing>");
        EXPECT_EQ(stored("USER", "DATAENTRY"), "C");
    }
    store_identity("Ann Lee", "1 Marsh Road", "NONE", "NONE");
    struct Case
    {
        int tab;
        const char *name;
        const char *address;
        const char *drive;
    };
    for (const Case &c : {Case{1, "", "1 Marsh Road", ""}, Case{3, "Ann Lee", " ", " "},
                          Case{4, "", "", "F"}, Case{2, "Bo", "2 Marsh Road", ""}}) {
        FRMMAINMENU &m = open_panel();
        m.TABSETTINGS->setSelectedItem(c.tab);
        m.TXTDOC[0]->setText(c.name);
        m.TXTDOC[1]->setText(c.address);
        m.TXTCD->setText(c.drive);
        m.SETTINGS_CHANGED();
        m.CMDTAB[1]->click();
        const bool identityValid = !QString(c.name).trimmed().isEmpty() && !QString(c.address).trimmed().isEmpty();
        EXPECT_EQ(stored("DOCUMENT", "NAME"), identityValid ? c.name : "Ann Lee") << c.tab;
        EXPECT_EQ(stored("USER", "CDDRIVE"), QString(c.drive).trimmed().isEmpty() ? "D" : c.drive) << c.tab;
        EXPECT_EQ(BRELMOND::CD_DRIVE, stored("USER", "CDDRIVE")) << c.tab;
        store_identity("Ann Lee", "1 Marsh Road", "NONE", "NONE");
        store("USER", "CDDRIVE", "D");
        BRELMOND::CD_DRIVE = "D";
    }
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(SettingsPanelTest, BlankDrivePageIsRefused)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(4);
    m.TXTCD->setText("");
    dlg_->expect("Value for CD Drive Letter can not be blank or longer than 1 character.",
                 "MISSING KEY VALUE", ui::vbOK);
    m.TABSETTINGS->setSelectedItem(1);
    EXPECT_EQ(m.TABSETTINGS->SelectedItem(), 4);
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
}

TEST_F(SettingsPanelTest, ApplyKeepsThePanelOpenAndCancelKeepsWhatItSaved)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(3);
    m.OPTENTRY[0]->click();
    m.CMDTAB[1]->click();
    EXPECT_TRUE(m.settings_open());
    EXPECT_FALSE(ok_enabled(m));
    EXPECT_EQ(stored("USER", "DATAENTRY"), "C");
    m.OPTENTRY[1]->click();
    EXPECT_TRUE(ok_enabled(m));
    m.CMDTAB[2]->click();
    EXPECT_EQ(stored("USER", "DATAENTRY"), "C");
    EXPECT_FALSE(ok_enabled(m));
}

TEST_F(SettingsPanelTest, ClosingUnlocksTheMenuAndRestoresTheIntroduction)
{
    for (const char *show : {"Y", "N", "X"}) {
        store("INTRO", "SHOW", show);
        FRMMAINMENU &m = open_panel();
        m.CMDTAB[2]->click();
        const bool label = QLatin1String(show) == QLatin1String("Y");
        EXPECT_EQ(!m.Label1->isHidden(), label) << show;
        EXPECT_EQ(!m.Image1->isHidden(), !label) << show;
        EXPECT_TRUE(m.TABSETTINGS->isHidden());
        for (QWidget *page : m.PIC1)
            EXPECT_TRUE(page->isHidden());
        for (QPushButton *b : m.CMDMAINMENU)
            EXPECT_TRUE(b->isEnabled());
        for (QMenu *menu : {m.MNUUTIL, m.MNUEDIT, m.MNUHELP})
            EXPECT_TRUE(menu->menuAction()->isEnabled());
        EXPECT_EQ(m.focusWidget(), m.CMDMAINMENU[4]);
        EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), 0);
    }
}

TEST_F(SettingsPanelTest, DriveBoxTakesOneLetter)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(4);
    QTest::keyClick(m.TXTCD, Qt::Key_Return);
    EXPECT_FALSE(ok_enabled(m));
    QTest::keyClick(m.TXTCD, Qt::Key_5);
    EXPECT_EQ(dlg_->beeps(), 1);
    EXPECT_EQ(m.TXTCD->text(), "D");
    EXPECT_TRUE(ok_enabled(m));
    QTest::keyClick(m.TXTCD, Qt::Key_G);
    EXPECT_EQ(m.TXTCD->text(), "G");
    QTest::keyClick(m.TXTCD, Qt::Key_Backspace);
    EXPECT_EQ(m.TXTCD->text(), "");
    QTest::keyClick(m.TXTCD, Qt::Key_E, Qt::ShiftModifier);
    EXPECT_EQ(m.TXTCD->text(), "E");
    m.CMDTAB[0]->click();
    EXPECT_EQ(stored("USER", "CDDRIVE"), "E");
}

TEST_F(SettingsPanelTest, IdentityBoxesKeyRules)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(2);
    EXPECT_EQ(QApplication::focusWidget(), m.TXTDOC[0]);

    // Enter moves name, address, phone, e-mail and back to name.
    for (int i = 0; i < 4; ++i) {
        m.TXTDOC[i]->setFocus();
        QTest::keyClick(m.TXTDOC[i], Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), m.TXTDOC[(i + 1) % 4]) << i;
    }
    EXPECT_FALSE(ok_enabled(m));

    // A full name refuses every further character, even with all its text selected.
    m.TXTDOC[0]->setText(QString(50, QLatin1Char('a')));
    m.TXTDOC[0]->setFocus();
    m.TXTDOC[0]->selectAll();
    QTest::keyClick(m.TXTDOC[0], Qt::Key_B);
    EXPECT_EQ(m.TXTDOC[0]->text(), QString(50, QLatin1Char('a')));
    EXPECT_EQ(dlg_->beeps(), 1);
    EXPECT_TRUE(ok_enabled(m));
    QTest::keyClick(m.TXTDOC[0], Qt::Key_Backspace);
    EXPECT_EQ(m.TXTDOC[0]->text(), "");

    // The phone box takes any character; Delete alone marks a change.
    m.CMDTAB[1]->setEnabled(false);
    m.CMDTAB[0]->setEnabled(false);
    m.TXTDOC[2]->setFocus();
    QTest::keyClick(m.TXTDOC[2], Qt::Key_Delete);
    EXPECT_TRUE(ok_enabled(m));
    QTest::keyClicks(m.TXTDOC[2], "(555) x-1");
    EXPECT_EQ(m.TXTDOC[2]->text(), "(555) x-1");
}

// Each identity box counts its whole text against its limit, selected or not: full, it takes
// no character over a selection (gaining the focus selects the whole text) until Backspace
// makes room; a character short, a character replaces the selection.
TEST_F(SettingsPanelTest, AFullIdentityBoxRefusesACharacterTypedOverASelection)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(2);
    const QString name(50, QLatin1Char('a'));
    const QString address(255, QLatin1Char('s'));
    const QString phone(15, QLatin1Char('5'));
    const QString email(60, QLatin1Char('e'));
    const TypedOver cases[] = {
        {m.TXTDOC[0], name, Selected::Last, "bc", name, 2},
        {m.TXTDOC[0], name, Selected::Last, "\bbc", name.chopped(1) + "b", 1},
        {m.TXTDOC[0], name, Selected::None, "b", name, 1},
        {m.TXTDOC[1], address, Selected::All, "4 M", address, 3},
        {m.TXTDOC[1], address.chopped(1), Selected::All, "4 Marsh Lane", "4 Marsh Lane", 0},
        {m.TXTDOC[2], phone, Selected::First, "(1", phone, 2},
        {m.TXTDOC[2], phone.chopped(1), Selected::First, "(1", "(1" + phone.mid(2), 0},
        {m.TXTDOC[3], email.chopped(1), Selected::None, "xy", email.chopped(1) + "x", 1},
        {m.TXTDOC[3], email, Selected::All, "r", email, 1},
    };
    for (const TypedOver &c : cases)
        expect_typed_over(c, *dlg_);
}

// The darkest grey a widget is drawn with: a black caption reaches black, a greyed one does
// not (nor does the button's frame).
int darkest_grey(QWidget *w)
{
    const QImage image = w->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// OK and Apply are drawn as disabled until a change, while Cancel is drawn as enabled.
TEST_F(SettingsPanelTest, DisabledButtonsLookDisabled)
{
    FRMMAINMENU &m = open_panel();
    constexpr int kBlackCaption = 40;
    ASSERT_FALSE(ok_enabled(m));
    EXPECT_LT(darkest_grey(m.CMDTAB[2]), kBlackCaption);
    EXPECT_GT(darkest_grey(m.CMDTAB[0]), kBlackCaption) << "OK";
    EXPECT_GT(darkest_grey(m.CMDTAB[1]), kBlackCaption) << "Apply";
    m.TABSETTINGS->setSelectedItem(2);
    QTest::keyClick(m.TXTDOC[0], Qt::Key_B);
    ASSERT_TRUE(ok_enabled(m));
    EXPECT_LT(darkest_grey(m.CMDTAB[0]), kBlackCaption) << "OK";
    EXPECT_LT(darkest_grey(m.CMDTAB[1]), kBlackCaption) << "Apply";
}

// A paste into an identity box keeps to one line: control characters become blanks.
TEST_F(SettingsPanelTest, PastedControlCharactersBecomeBlanks)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(2);
    QApplication::clipboard()->setText(QStringLiteral("12 Fen Lane\r\nMarsh\aton"));
    m.TXTDOC[1]->selectAll();
    QTest::keyClick(m.TXTDOC[1], Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m.TXTDOC[1]->text(), "12 Fen Lane  Marsh ton");
}

// While the panel is open its list holds the sighting database open, so the
// re-sequencing chord is refused; other chords do nothing, and the locked menus' keys too.
TEST_F(SettingsPanelTest, KeysWhileThePanelIsOpen)
{
    FRMMAINMENU &m = open_panel();
    m.TABSETTINGS->setSelectedItem(2);
    QWidget *box = QApplication::focusWidget();
    ASSERT_EQ(box, m.TXTDOC[0]);
    QTest::keyClick(box, Qt::Key_Y, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Y, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(box, Qt::Key_F11);
    EXPECT_TRUE(dlg_->showed_nothing());
    dlg_->expect("Can't perform operation -- database still open.", "RE-SEQUENCE FUNCTION UNAVAILABLE",
                 ui::vbOK);
    QTest::keyClick(box, Qt::Key_Y, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_TRUE(m.settings_open());
}

// Without its database the panel has nothing to show: it says why and closes again, and the
// stored default list is not replaced.
TEST_F(SettingsPanelTest, PanelWithoutItsDatabaseClosesAndSavesNothing)
{
    store("USER", "LIST", "NA");
    FRMMAINMENU &m = load_menu();
    BRELMOND::DB_PATH = folder_.file("NOSUCH.DTB");
    dlg_->answer(ui::vbOK);
    m.MNUUSR->trigger();
    EXPECT_EQ(dlg_->last().title, "REQUEST CANCELLED");
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR: "));
    EXPECT_FALSE(m.settings_open());
    EXPECT_TRUE(m.CMDMAINMENU[4]->isEnabled());
    EXPECT_EQ(stored("USER", "LIST"), "NA");
    EXPECT_FALSE(BRELMOND::LOADING);
}

// The store cannot be written: OK and Apply say so with the file error and the panel stays
// open with what was typed, which reaches neither the store nor the mirrors; once the fault
// is gone, the same button saves it.
// One case a kind of store: a kind that cannot be made here skips alone, with its reason.
class RefusedStore : public SettingsPanelTest, public ::testing::WithParamInterface<UnwritableStore::Kind>
{
};

TEST_P(RefusedStore, ASaveTheStoreRefusesIsToldAndThePanelKeepsTheTypedValues)
{
    const UnwritableStore::Kind &k = GetParam();
    store_identity("Ann Lee", "1 Marsh Road", "NONE", "NONE");
    const QString folder = settings_.path();
    for (const int button : {0, 1}) { // OK, then Apply
        SCOPED_TRACE(button == 0 ? "OK" : "Apply");
        FRMMAINMENU &m = open_panel();
        m.OPTENTRY[0]->click();
        m.TABSETTINGS->setSelectedItem(2);
        m.TXTDOC[0]->selectAll();
        QTest::keyClicks(m.TXTDOC[0], "Bo Park");
        m.TABSETTINGS->setSelectedItem(4);
        QTest::keyClick(m.TXTCD, Qt::Key_F);
        {
            const UnwritableStore fault(k.fault, folder);
            if (!fault.ok())
                GTEST_SKIP() << fault.why();
            dlg_->answer(ui::vbOK);
            m.CMDTAB[button]->click();
            ASSERT_EQ(dlg_->shown().size(), 1u);
            const auto &box = dlg_->last();
            EXPECT_EQ(box.title, "SETTINGS NOT SAVED");
            EXPECT_EQ(box.icon(), ui::vbCritical);
            EXPECT_TRUE(box.text.endsWith(QString::fromLatin1(k.error))) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains("TORBRM.ini")) << box.text.toStdString();

            EXPECT_TRUE(m.settings_open());
            EXPECT_EQ(m.TABSETTINGS->SelectedItem(), 4);
            EXPECT_EQ(m.TXTDOC[0]->text(), "Bo Park");
            EXPECT_TRUE(m.OPTENTRY[0]->isChecked());
            EXPECT_EQ(m.TXTCD->text(), "F");
            EXPECT_TRUE(ok_enabled(m));
            EXPECT_EQ(BRELMOND::DATA_ENTRY_MODE, "L");
            EXPECT_EQ(BRELMOND::CD_DRIVE, "D");
        }
        EXPECT_EQ(stored("DOCUMENT", "NAME"), "Ann Lee");
        EXPECT_EQ(stored("USER", "DATAENTRY"), "L");
        EXPECT_EQ(stored("USER", "CDDRIVE"), "D");

        m.CMDTAB[button]->click();
        EXPECT_EQ(dlg_->shown().size(), 1u);
        EXPECT_EQ(m.settings_open(), button == 1);
        EXPECT_EQ(stored("DOCUMENT", "NAME"), "Bo Park");
        EXPECT_EQ(stored("USER", "DATAENTRY"), "C");
        EXPECT_EQ(stored("USER", "CDDRIVE"), "F");
        EXPECT_EQ(BRELMOND::CD_DRIVE, "F");

        // Back as it was for the next way.
        if (m.settings_open())
            m.CMDTAB[2]->click();
        store_identity("Ann Lee", "1 Marsh Road", "NONE", "NONE");
        store("USER", "DATAENTRY", "L");
        store("USER", "CDDRIVE", "D");
        BRELMOND::DATA_ENTRY_MODE = "L";
        BRELMOND::CD_DRIVE = "D";
        dlg_->forget();
    }
}

// A store that cannot be read or written at start: the program starts with the defaults and
// says nothing, as a user without a settings file would see it.
TEST_P(RefusedStore, AStoreThatCannotBeWrittenStillStartsWithItsValuesOrTheDefaults)
{
    const UnwritableStore::Kind &k = GetParam();
    if (k.fault == UnwritableStore::FullDisk)
        return; // a full disk still reads the file as it is: a start as any other
    store("USER", "CDDRIVE", "E");
    const UnwritableStore fault(k.fault, settings_.path());
    if (!fault.ok())
        GTEST_SKIP() << fault.why();
    reset_program_state();
    BRELMOND::CD_DRIVE.clear();
    load_menu();
    // Only a read-only folder or file can still be read.
    EXPECT_EQ(BRELMOND::CD_DRIVE, k.readable ? "E" : "D");
    EXPECT_EQ(BRELMOND::DEFAULT_LIST_ID, "NA");
    EXPECT_TRUE(dlg_->showed_nothing());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedStore, ::testing::ValuesIn(UnwritableStore::kKinds),
                         [](const auto &info) { return case_name(info.param.what); });

} // namespace
