// The window: opening on the common species, the record change, navigation, the refusal of
// every edit, leaving, and a missing book.
#include "refbook_fixture.h"

#include "app/frmmainmenu.h"
#include "data/brelmond.h"
#include "refbook/refbook_forms.h"
#include "ui/bound_memo_box.h"
#include "ui/data_control.h"
#include "ui/form.h"
#include "ui/keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace BRELMOND;

// Opening selects the common set: query item 1 checked, its caption in LBLRECORD[5], and the first
// row by CLO order is shown with its family and alternate name.
TEST_F(RefBookTest, OpensOnTheCommonSpeciesInTaxonomicOrder)
{
    refbook::FRMREFBOOK &b = open_book();
    EXPECT_EQ(b.LBLRECORD[5]->text(), "Records for Common or Widespread Species");
    EXPECT_TRUE(b.MNUQUERY[1]->isChecked());
    EXPECT_EQ(shown_name(), "Snow Goose");
    EXPECT_EQ(b.LBLRECORD[2]->text(), "Anatidae");
    EXPECT_EQ(b.LBLRECORD[3]->text(), "Blue Goose");
    const QStringList names = set_names();
    EXPECT_FALSE(names.contains("Ross's Goose")); // not common
    // Cooper's Hawk (317.5) comes between Northern Harrier and Sharp-shinned Hawk.
    const qsizetype harrier = names.indexOf("Northern Harrier");
    ASSERT_GE(harrier, 0);
    EXPECT_EQ(names.mid(harrier, 3), (QStringList{"Northern Harrier", "Cooper's Hawk", "Sharp-shinned Hawk"}));
    // The reference book path is BMREF.MDB in the test program folder.
    EXPECT_EQ(REF_DB_PATH, folder_.file("BMREF.MDB"));
    // Opening on a present book raises no dialog.
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(RefBookTest, TheRecordChangeEnablesWhatTheAccountHas)
{
    refbook::FRMREFBOOK &b = open_book();
    struct Case
    {
        const char *name;
        bool map, picture, song, secret;
    };
    // Each account's map, picture and song enable both the button (indices 5, 4, 3) and its menu
    // item; MNUSPECINFO[0] follows the secret, with empty text counting as none.
    const Case cases[] = {
        {"Snow Goose", true, true, false, true},
        {"Mute Swan", false, false, false, false},  // its secret is the empty text
        {"Canada Goose", true, true, true, true},
        {"Mallard", true, true, false, false},      // no secret at all
        {"Red-tailed Hawk", true, true, true, false},
    };
    for (const Case &c : cases) {
        show_account(c.name);
        SCOPED_TRACE(c.name);
        // CURRENT_KEY_ID follows the KEY_ID of the row moved to.
        EXPECT_EQ(b.CURRENT_KEY_ID, field("KEY_ID").toInt());
        EXPECT_EQ(b.CMDMAINMENU[5]->isEnabled(), c.map);
        EXPECT_EQ(b.MNUMAP->isEnabled(), c.map);
        EXPECT_EQ(b.CMDMAINMENU[4]->isEnabled(), c.picture);
        EXPECT_EQ(b.MNUIMAGE->isEnabled(), c.picture);
        EXPECT_EQ(b.CMDMAINMENU[3]->isEnabled(), c.song);
        EXPECT_EQ(b.MNUSONG->isEnabled(), c.song);
        EXPECT_EQ(b.MNUSPECINFO[0]->isEnabled(), c.secret);
        EXPECT_TRUE(b.MNUSPECINFO[1]->isEnabled());
        EXPECT_TRUE(b.MNUSPECINFO[2]->isEnabled());
    }
}

TEST_F(RefBookTest, NavigationBouncesAtBothEnds)
{
    refbook::FRMREFBOOK &b = open_book();
    // Two OK answers are queued, one for each boundary message below.
    dlg_->answer(ui::vbOK).answer(ui::vbOK);
    // Traced here: index 0 steps back, 3 goes last, 2 goes first, 1 steps forward. A refused step
    // keeps the current account.
    b.CMDNAVIGATE_Click(0); // Prev on the first account
    EXPECT_TRUE(dlg_->showed("At first record in table.", "FIRST RECORD", ui::vbInformation));
    EXPECT_EQ(shown_name(), "Snow Goose");

    b.CMDNAVIGATE_Click(3);
    const QString last = set_names().last();
    EXPECT_EQ(shown_name(), last);
    b.MNUNEXT_Click(0); // F7 on the last
    EXPECT_TRUE(dlg_->showed("At last record in table.", "LAST RECORD", ui::vbInformation));
    EXPECT_EQ(shown_name(), last);

    b.CMDNAVIGATE_Click(2);
    b.CMDNAVIGATE_Click(1);
    EXPECT_EQ(shown_name(), set_names().at(1));
    // MNUNEXT item 1 steps back: from the second name it returns to Snow Goose.
    b.MNUNEXT_Click(1);
    EXPECT_EQ(shown_name(), "Snow Goose");
}

TEST_F(RefBookTest, NothingTypedIsEverWritten)
{
    refbook::FRMREFBOOK &b = open_book();
    // Shown so that setFocus and the key clicks reach a visible box.
    b.show();
    const QString before =
        value_in("BMREF.MDB", "SELECT DESCRIPTION FROM SPECIES WHERE KEY_ID = 1001").toString();
    b.TXTRECORD[0]->setFocus();
    QTest::keyClicks(b.TXTRECORD[0], "xyz");
    // Backspace and Delete are tried as well, since they remove text without typing a character.
    QTest::keyClick(b.TXTRECORD[0], Qt::Key_Backspace);
    QTest::keyClick(b.TXTRECORD[0], Qt::Key_Delete);
    EXPECT_EQ(b.TXTRECORD[0]->text(), before);
    // Even a change made by code is dropped when the record moves on.
    b.TXTRECORD[0]->setText("changed");
    // Leaving and coming back is when a bound box would write its text; the stored description
    // must still match.
    b.CMDNAVIGATE_Click(1);
    b.CMDNAVIGATE_Click(0);
    EXPECT_EQ(value_in("BMREF.MDB", "SELECT DESCRIPTION FROM SPECIES WHERE KEY_ID = 1001").toString(),
              before);
}

TEST_F(RefBookTest, UnloadClosesTheBookAndEverythingItOpened)
{
    const int before = dao::Workspace::Default().OpenDatabaseCount();
    refbook::FRMREFBOOK &b = open_book();
    // Loading opens two databases: REF_DB and the data control's own.
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), before + 2); // REF_DB and the data control
    b.MNUEXIT_Click();
    EXPECT_FALSE(b.loaded());
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), before);
    // After exit the shared handles are all released.
    EXPECT_FALSE(REF_DB);
    EXPECT_FALSE(MAJOR_AREA_RS);
    EXPECT_FALSE(IMAGE_RS);
}

// The main menu's reference-book button opens the book registered by name, hides the menu
// and comes back to it on exit; without BMREF.MDB the menu stays in front.
class RefBookMenuTest : public RefBookTest
{
protected:
    // Deferred deletions posted by the menu and its forms are run here, before the base fixture
    // tears down.
    ~RefBookMenuTest() override
    {
        menu_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    app::FRMMAINMENU &load_menu()
    {
        // Registration lets the menu create the book, and find_form look it up, by the name
        // FRMREFBOOK.
        refbook::register_forms();
        menu_ = std::make_unique<app::FRMMAINMENU>();
        EXPECT_TRUE(menu_->Load());
        menu_->show();
        return *menu_;
    }
    std::unique_ptr<app::FRMMAINMENU> menu_;
};

TEST_F(RefBookMenuTest, TheMenuButtonOpensTheBookAndExitBringsTheMenuBack)
{
    app::FRMMAINMENU &menu = load_menu();
    menu.CMDMAINMENU_Click(4);
    auto *b = qobject_cast<refbook::FRMREFBOOK *>(ui::find_form(QStringLiteral("FRMREFBOOK")));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(menu.isVisible());

    b->MNUEXIT->trigger(); // F11
    EXPECT_FALSE(b->loaded());
    EXPECT_TRUE(menu.isVisible());
    // Focus goes back to button 4, the one that opened the book.
    EXPECT_EQ(menu.focusWidget(), menu.CMDMAINMENU[4]);
}

TEST_F(RefBookMenuTest, AMissingBookIsReportedAndTheMenuStaysUsable)
{
    ASSERT_TRUE(QFile::remove(folder_.file("BMREF.MDB")));
    app::FRMMAINMENU &menu = load_menu();
    dlg_->expect("The BMREF.MDB file was not found.  Please verify that it is in the correct directory.",
                 "DATABASE NOT FOUND", ui::vbOK);
    menu.CMDMAINMENU_Click(4);
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.CMDMAINMENU[4]->isEnabled());
    // The failed open leaves no database open.
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), 0);
}
