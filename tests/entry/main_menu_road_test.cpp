// The road of one request from the main menu: its add/edit button opens the census window
// registered by name, a day of birds goes in through the pick list, and the census window's
// exit brings the main menu back with the life-list total it raised.

#include "entry_fixture.h"

#include "app/frmmainmenu.h"
#include "data/brelmond.h"
#include "entry/entry_forms.h"
#include "entry/frmcensusdata.h"
#include "entry/frmpicklist.h"
#include "entry/frmsightingdata.h"
#include "ui/bound_text_box.h"
#include "ui/list_box.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using namespace BRELMOND;

class MainMenuRoadTest : public EntryTest
{
protected:
    ~MainMenuRoadTest() override
    {
        menu_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    app::FRMMAINMENU &load_menu()
    {
        entry::register_forms();
        menu_ = std::make_unique<app::FRMMAINMENU>();
        EXPECT_TRUE(menu_->Load());
        return *menu_;
    }
    std::unique_ptr<app::FRMMAINMENU> menu_;
};

TEST_F(MainMenuRoadTest, TheAddEditButtonOpensTheCensusWindowAndItsExitBringsTheMenuBack)
{
    app::FRMMAINMENU &menu = load_menu();
    menu.MNULL_Click(); // the life-list total on display
    close_quietly(REPORT_RS);
    close_quietly(SIGHTING_DB);
    const int before = LIFE_LIST_TOTAL;
    DEFAULT_LIST_ID = QStringLiteral("TST"); // the menu's load read the stored default list
    set_field(QStringLiteral("SPECIES"), QStringLiteral("SPECIES_ID = 7"), QStringLiteral("LIFER"),
              QStringLiteral("N"));

    menu.CMDMAINMENU_Click(0);

    entry::FRMCENSUSDATA *census = entry::FRMCENSUSDATA::instance();
    ASSERT_NE(census, nullptr);
    EXPECT_TRUE(census->isVisible());
    EXPECT_FALSE(menu.isVisible());

    type_new_census(QStringLiteral("Higbee Beach"), QStringLiteral("5/20/2023"));
    census->CMDADDNEW_Click();
    entry::FRMPICKLIST *pickList = entry::FRMPICKLIST::instance();
    ASSERT_NE(pickList, nullptr);
    pickList->CHKPROMPT->setChecked(false);
    pickList->LSTSPECNAME->setSelected(3, true); // Brant
    dlg_->expect(QStringLiteral("This may be the first record in the database for Brant.  Would you "
                                "like your LIFELIST updated?"),
                 QStringLiteral("A LIFER!"), ui::vbYes);
    pickList->CMDOK_Click();
    ASSERT_NE(entry::FRMSIGHTINGDATA::instance(), nullptr);
    entry::FRMSIGHTINGDATA::instance()->CMDEXIT_Click();

    census->CMDEXIT_Click();

    EXPECT_EQ(entry::FRMCENSUSDATA::instance(), nullptr);
    EXPECT_EQ(entry::FRMSIGHTINGDATA::instance(), nullptr);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(LIFE_LIST_TOTAL, before + 1);
    EXPECT_EQ(menu.LBLLIFELIST->text(), QStringLiteral("Life List Total: %1").arg(before + 1));
    EXPECT_EQ(count(QStringLiteral("SIGHTING"), QStringLiteral("SPECIES_ID = 7")), 1);
    EXPECT_EQ(SIGHTING_DB, nullptr);
}

TEST_F(MainMenuRoadTest, ACensusWindowThatRefusesToLoadLeavesTheMenuInFront)
{
    app::FRMMAINMENU &menu = load_menu();
    // A database without site locations.
    delete_rows(QStringLiteral("SITE_LOCATION"), QStringLiteral("1 = 1"));
    dlg_->answer(ui::vbOK);

    menu.CMDMAINMENU_Click(0);

    EXPECT_EQ(dlg_->shown().back().title, QStringLiteral("MISSING KEY VALUE"));
    EXPECT_EQ(entry::FRMCENSUSDATA::instance(), nullptr);
    EXPECT_TRUE(menu.isVisible());
}
