// The site links window, opened for a saved site as the editor's "&Linkages for This
// Site . . ." button opens it, on a copy of the tutorial database: every site has its
// self-link, and Cape May Peninsula (CAPE) encloses Cape May Point (CMPT) and Higbee Beach
// (HIGBE).

#include "sites_fixture.h"

#include "refdata/frmlinkdata.h"
#include "ui/list_box.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace BRELMOND;
using refdata::FRMLINKDATA;

namespace {

// The window shows this hint once per load, on the first Add Link; link_to expects it only while
// ADD_HINT_SHOWN is false.
const QString kAddHint = QStringLiteral(
    "To add a new link, select the name of the site to which the Current Site should be linked "
    "from the blue list box, then press \"OK\" to continue.");
// Shown once per load on the first Delete Link, in the same way as the add hint.
const QString kDeleteHint = QStringLiteral(
    "To delete an existing link, select the site name link to be deleted from the green list box, "
    "then press \"OK\" to continue.");

// Copies every row text of a list box in display order, so a whole list compares with one
// EXPECT_EQ.
QStringList rows(const ui::ListBox *list)
{
    QStringList r;
    for (int i = 0; i < list->ListCount(); ++i)
        r << list->List(i);
    return r;
}

// Adds to SitesTest the steps that drive the links window through its handlers, as clicks would.
class LinkDataTest : public SitesTest
{
protected:
    FRMLINKDATA &open(const QString &site)
    {
        // The window reads the current site from CURRENT_SITE_ID, so it is set before
        // SHOW_SITE_LINKS; the window is a single instance, so opening twice returns the same
        // object.
        CURRENT_SITE_ID = site;
        EXPECT_TRUE(refdata::SHOW_SITE_LINKS());
        FRMLINKDATA *w = FRMLINKDATA::instance();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    static void choose(ui::ListBox *list, const QString &name)
    {
        for (int i = 0; i < list->ListCount(); ++i) {
            // Rows read "name***CODE", so the prefix name plus "***" matches the name exactly:
            // "Cape May" would not pick "Cape May Point State Park***CMPT".
            if (list->List(i).startsWith(name + QStringLiteral("***"))) {
                list->setListIndex(i);
                return;
            }
        }
        // A non-fatal failure: the list index stays as it was and the test goes on.
        ADD_FAILURE() << "no row " << name.toStdString();
    }

    // Add Link, choose, OK (the first add of a window shows its hint).
    void link_to(FRMLINKDATA &w, const QString &name)
    {
        // After the first add the window sets ADD_HINT_SHOWN, so later adds of the same load
        // expect no hint.
        if (!w.ADD_HINT_SHOWN)
            dlg_->expect(kAddHint, QStringLiteral("ADDING A NEW LINK"), ui::vbOK);
        w.CMDADDNEW_Click();
        choose(w.LSTLINK2, name);
        w.CMDOK_Click();
    }
    void unlink_from(FRMLINKDATA &w, const QString &name)
    {
        if (!w.DELETE_HINT_SHOWN)
            dlg_->expect(kDeleteHint, QStringLiteral("DELETING A SITE LINK"), ui::vbOK);
        w.CMDDELETE_Click();
        choose(w.LSTLINK1, name);
        w.CMDOK_Click();
    }

    // The resting state after opening, a finished operation or Esc: OK button, the second list and
    // its label hidden, no process text, and Delete usable only while there is a link to delete.
    static void expect_neutral(const FRMLINKDATA &w)
    {
        EXPECT_EQ(LINK_MODE, QStringLiteral("NEUTRAL"));
        EXPECT_TRUE(w.CMDOK->isHidden());
        EXPECT_TRUE(w.LSTLINK2->isHidden());
        EXPECT_TRUE(w.LBL3->isHidden());
        EXPECT_TRUE(w.LBLPROCESS->text().isEmpty());
        EXPECT_TRUE(w.CMDADDNEW->isEnabled());
        EXPECT_TRUE(w.CMDEXIT->isEnabled());
        EXPECT_EQ(w.CMDDELETE->isEnabled(), w.LSTLINK1->ListCount() > 0);
        EXPECT_EQ(w.MNUDELETE->isEnabled(), w.LSTLINK1->ListCount() > 0);
    }
};

TEST_F(LinkDataTest, ASiteWithOnlyItsSelfLinkShowsNoLinksAndEveryOtherSite)
{
    FRMLINKDATA &w = open(QStringLiteral("HAWK"));

    EXPECT_EQ(w.LBLSITE_CODE2->text(), QStringLiteral("Hawk Mountain Sanctuary"));
    EXPECT_EQ(w.LSTLINK1->ListCount(), 0);
    EXPECT_FALSE(w.CMDDELETE->isEnabled());
    EXPECT_TRUE(w.LBL8->isHidden());
    expect_neutral(w);
    // Every other site, sorted by name; the site itself is not offered.
    EXPECT_EQ(rows(w.LSTLINK2), (QStringList{QStringLiteral("Cape May Peninsula***CAPE"),
                                             QStringLiteral("Cape May Point State Park***CMPT"),
                                             QStringLiteral("Forsythe NWR (Brigantine)***BRIG"),
                                             QStringLiteral("Higbee Beach***HIGBE"),
                                             QStringLiteral("Middle Creek Wildlife Area***MIDCR")}));
    // Opening the window raises no dialog.
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(LinkDataTest, ALinkedSiteListsItsEnclosingSiteButNotItsSelfLink)
{
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    EXPECT_EQ(rows(w.LSTLINK1), QStringList{QStringLiteral("Cape May Peninsula***CAPE")});
    EXPECT_TRUE(w.CMDDELETE->isEnabled());
    // Five rows are all six sites except CMPT itself, including CAPE, to which CMPT is already
    // linked: the add list does not drop linked sites.
    EXPECT_EQ(w.LSTLINK2->ListCount(), 5);
}

TEST_F(LinkDataTest, AddingALinkWritesItAndListsTheSiteAtOnce)
{
    FRMLINKDATA &w = open(QStringLiteral("HAWK"));

    link_to(w, QStringLiteral("Middle Creek Wildlife Area"));
    // A link is stored with the chosen enclosing site in SITE1 and the current site in SITE2.
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'MIDCR' AND SITE2 = 'HAWK'")), 1);
    EXPECT_EQ(rows(w.LSTLINK1), QStringList{QStringLiteral("Middle Creek Wildlife Area***MIDCR")});
    expect_neutral(w);
    EXPECT_EQ(w.LSTLINK2->ListCount(), 5); // the cyan list still holds every other site

    // The second add of the window shows no hint; the green list stays sorted by name.
    link_to(w, QStringLiteral("Cape May Peninsula"));
    EXPECT_EQ(rows(w.LSTLINK1), (QStringList{QStringLiteral("Cape May Peninsula***CAPE"),
                                             QStringLiteral("Middle Creek Wildlife Area***MIDCR")}));
    // Two adds in one load, one hint.
    EXPECT_EQ(dlg_->texts(), QStringList{kAddHint});
}

TEST_F(LinkDataTest, TheSameLinkTwiceIsRefusedAndTheAddStaysPending)
{
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    dlg_->expect(kAddHint, ui::vbOK)
        .expect(QStringLiteral("Duplicate Key in Index.  Link already established."),
                QStringLiteral("DUPLICATE KEY ERROR"), ui::vbOK);
    w.CMDADDNEW_Click();
    choose(w.LSTLINK2, QStringLiteral("Cape May Peninsula"));
    w.CMDOK_Click();

    // Still one row: the duplicate was not written.
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'CAPE' AND SITE2 = 'CMPT'")), 1);
    // The mode stays ADD, so another site can be chosen without pressing Add Link again.
    EXPECT_EQ(LINK_MODE, QStringLiteral("ADD"));
    EXPECT_FALSE(w.CMDOK->isHidden());
    EXPECT_EQ(w.LSTLINK1->ListCount(), 1);

    // Another site can be chosen at once.
    choose(w.LSTLINK2, QStringLiteral("Higbee Beach"));
    w.CMDOK_Click();
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'HIGBE' AND SITE2 = 'CMPT'")), 1);
    expect_neutral(w);
}

TEST_F(LinkDataTest, DeletingALinkRemovesItsRowAndKeepsTheSelfLink)
{
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    unlink_from(w, QStringLiteral("Cape May Peninsula"));

    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'CMPT'")), 1);
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'CMPT' AND SITE2 = 'CMPT'")), 1);
    EXPECT_EQ(w.LSTLINK1->ListCount(), 0);
    expect_neutral(w);
    EXPECT_FALSE(w.CMDDELETE->isEnabled());
}

TEST_F(LinkDataTest, OkWithNothingChosenNamesTheListAndKeepsTheOperation)
{
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    dlg_->expect(kAddHint, ui::vbOK)
        .expect(QStringLiteral("A site must first be selected from the blue list box before you "
                               "can add a link."),
                QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    w.CMDADDNEW_Click();
    w.CMDOK_Click();
    EXPECT_EQ(LINK_MODE, QStringLiteral("ADD"));
    // The missing-choice message uses the critical style, and the add stays pending.
    EXPECT_EQ(dlg_->last().style, ui::vbCritical);

    // Key code 27 is Esc, which cancels the pending add.
    w.Form_KeyPress(27);
    expect_neutral(w);

    dlg_->expect(kDeleteHint, ui::vbOK)
        .expect(QStringLiteral("A site must first be selected from the green list box before you "
                               "can delete a link."),
                QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    w.CMDDELETE_Click();
    // While an operation is pending, Add and Exit are disabled.
    EXPECT_FALSE(w.CMDADDNEW->isEnabled());
    EXPECT_FALSE(w.CMDEXIT->isEnabled());
    // Clears the selection so that OK sees no site chosen.
    w.LSTLINK1->setListIndex(-1);
    w.CMDOK_Click();
    EXPECT_EQ(LINK_MODE, QStringLiteral("DEL"));
    // Two rows, the self-link and the link to CAPE: nothing was deleted.
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'CMPT'")), 2);
}

// From the keyboard: Alt+A or Alt+D hands the focus to the list, which puts its caret on the
// first row; Alt+O straight away must still find nothing chosen and write nothing.
TEST_F(LinkDataTest, TheFocusedListsCaretIsNoChoiceForOk)
{
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    dlg_->expect(kAddHint, ui::vbOK)
        .expect(QStringLiteral("A site must first be selected from the blue list box before you "
                               "can add a link."),
                QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    w.CMDADDNEW_Click();
    ASSERT_TRUE(w.LSTLINK2->hasFocus());
    // Focus puts the caret on a row but leaves the list index at -1, which OK treats as no choice.
    EXPECT_EQ(w.LSTLINK2->ListIndex(), -1);
    w.CMDOK_Click();
    EXPECT_EQ(LINK_MODE, QStringLiteral("ADD"));
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'CMPT'")), 2);
    // Esc pressed in the focused list cancels the add, back to neutral.
    QTest::keyClick(w.LSTLINK2, Qt::Key_Escape);

    dlg_->expect(kDeleteHint, ui::vbOK)
        .expect(QStringLiteral("A site must first be selected from the green list box before you "
                               "can delete a link."),
                QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    w.CMDDELETE_Click();
    ASSERT_TRUE(w.LSTLINK1->hasFocus());
    w.CMDOK_Click();
    EXPECT_EQ(LINK_MODE, QStringLiteral("DEL"));
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'CMPT'")), 2)
        << "the enclosing site's link is still there";

    // An arrow key is a choice: Down picks the first linked site and OK deletes that link.
    QTest::keyClick(w.LSTLINK1, Qt::Key_Down);
    // The arrow key sets the index to the first row, which OK accepts as a choice.
    EXPECT_EQ(w.LSTLINK1->ListIndex(), 0);
    w.CMDOK_Click();
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'CMPT'")), 1);
}

TEST_F(LinkDataTest, EscapeAndDoubleClicksOnTheOtherListWriteNothing)
{
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    w.show();
    // Two answers are queued in order, one for each hint this load shows.
    dlg_->answer(ui::vbOK).answer(ui::vbOK); // the two hints

    // Esc in neutral mode does nothing.
    QTest::keyClick(w.LSTLINK1, Qt::Key_Escape);
    expect_neutral(w);

    w.CMDADDNEW_Click();
    choose(w.LSTLINK2, QStringLiteral("Higbee Beach"));
    // A double-click on the list the add does not use is ignored, and the add stays pending.
    w.LSTLINK1_DblClick(); // the green list is not the add's list
    EXPECT_EQ(LINK_MODE, QStringLiteral("ADD"));
    QTest::keyClick(w.LSTLINK2, Qt::Key_Escape);
    expect_neutral(w);

    w.CMDDELETE_Click();
    choose(w.LSTLINK1, QStringLiteral("Cape May Peninsula"));
    // Likewise, during a delete the blue list's double-click does nothing.
    w.LSTLINK2_DblClick();
    EXPECT_EQ(LINK_MODE, QStringLiteral("DEL"));
    QTest::keyClick(w.LSTLINK1, Qt::Key_Escape);
    expect_neutral(w);

    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'CMPT'")), 2);

    // The double-click on the operation's own list is its OK.
    w.CMDDELETE_Click();
    choose(w.LSTLINK1, QStringLiteral("Cape May Peninsula"));
    // On the operation's own list a double-click acts as OK and deletes the CAPE link.
    w.LSTLINK1_DblClick();
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'CMPT'")), 1);
}

TEST_F(LinkDataTest, LinksKeepTheSiteFilterRule)
{
    // HAWK goes into CAPE, BRIG gets HIGBE as a member; then CMPT leaves CAPE.
    {
        FRMLINKDATA &w = open(QStringLiteral("HAWK"));
        link_to(w, QStringLiteral("Cape May Peninsula"));
    }
    {
        FRMLINKDATA &w = open(QStringLiteral("HIGBE"));
        link_to(w, QStringLiteral("Forsythe NWR (Brigantine)"));
    }
    // CAPE now stands for itself, CMPT and HIGBE from the tutorial links, and HAWK added above.
    EXPECT_EQ(site_filter(QStringLiteral("CAPE")),
              (QSet<QString>{QStringLiteral("CAPE"), QStringLiteral("CMPT"), QStringLiteral("HIGBE"),
                             QStringLiteral("HAWK")}));
    // One link is enough to make BRIG stand for itself and its member, thanks to its self-link.
    EXPECT_EQ(site_filter(QStringLiteral("BRIG")),
              (QSet<QString>{QStringLiteral("BRIG"), QStringLiteral("HIGBE")}));
    EXPECT_EQ(site_filter(QStringLiteral("HAWK")), QSet<QString>{QStringLiteral("HAWK")});

    {
        FRMLINKDATA &w = open(QStringLiteral("HIGBE"));
        // Two links: CAPE from the tutorial and BRIG from the add above.
        EXPECT_EQ(w.LSTLINK1->ListCount(), 2);
        unlink_from(w, QStringLiteral("Forsythe NWR (Brigantine)"));
    }
    EXPECT_EQ(site_filter(QStringLiteral("BRIG")), QSet<QString>{QStringLiteral("BRIG")});
    // Still four: only HIGBE's link to BRIG was removed, and its link to CAPE stays.
    EXPECT_EQ(site_filter(QStringLiteral("CAPE")).size(), 4);
}

TEST_F(LinkDataTest, ExitHandsBackToTheEditorWithOk)
{
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    NEW_SITE_MODE = true;
    // Exit clears NEW_SITE_MODE, hides the window and reports "OK" to the editor, which is shown
    // again.
    w.CMDEXIT_Click();
    EXPECT_FALSE(NEW_SITE_MODE);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(editor()->statuses, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(FRMLINKDATA::instance(), &w); // hidden, still loaded

    // Opened again: both lists are rebuilt, and the hints have been shown once per load.
    FRMLINKDATA &again = open(QStringLiteral("HAWK"));
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(again.LSTLINK1->ListCount(), 0);
    EXPECT_EQ(again.LBLSITE_CODE2->text(), QStringLiteral("Hawk Mountain Sanctuary"));
}

TEST_F(LinkDataTest, AnEngineErrorWhileDeletingIsReportedAndTheLinkStays)
{
    // A trigger written into the file past the engine makes every delete on LINK fail.
    exec_raw(QStringLiteral("CREATE TRIGGER NO_LINK_DELETE BEFORE DELETE ON LINK "
                            "BEGIN SELECT RAISE(ABORT, 'links are kept'); END;"));
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    dlg_->expect(kDeleteHint, ui::vbOK).answer(ui::vbOK);
    w.CMDDELETE_Click();
    choose(w.LSTLINK1, QStringLiteral("Cape May Peninsula"));
    w.CMDOK_Click();

    // A failed delete is reported under ZUD28 with the engine's error number; the link row and the
    // list stay as they were, and the window returns to neutral.
    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD28"));
    EXPECT_TRUE(dlg_->last().text.startsWith(QStringLiteral("ERROR:  3317 "))) << dlg_->last().describe();
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'CAPE' AND SITE2 = 'CMPT'")), 1);
    EXPECT_EQ(rows(w.LSTLINK1), QStringList{QStringLiteral("Cape May Peninsula***CAPE")});
    expect_neutral(w);
}

TEST_F(LinkDataTest, AnEngineErrorWhileAddingIsReportedUnderZud15)
{
    // Here every insert on LINK fails instead.
    exec_raw(QStringLiteral("CREATE TRIGGER NO_LINK_INSERT BEFORE INSERT ON LINK "
                            "BEGIN SELECT RAISE(ABORT, 'no new links'); END;"));
    FRMLINKDATA &w = open(QStringLiteral("HAWK"));
    dlg_->expect(kAddHint, ui::vbOK).answer(ui::vbOK);
    w.CMDADDNEW_Click();
    choose(w.LSTLINK2, QStringLiteral("Higbee Beach"));
    w.CMDOK_Click();

    // A failed add is reported under ZUD15, OK only; nothing is written and the window returns to
    // neutral.
    EXPECT_EQ(dlg_->last().title, QStringLiteral("ZUD15"));
    EXPECT_EQ(dlg_->last().style, ui::vbOKOnly);
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE2 = 'HAWK'")), 1);
    EXPECT_EQ(w.LSTLINK1->ListCount(), 0);
    expect_neutral(w);
}

TEST_F(LinkDataTest, KeysAreTheRowsCodesNotTheirText)
{
    // A name holding the separator does not change which site is linked.
    add_site(QStringLiteral("ODD"), QStringLiteral("Marsh***HAWK"));
    FRMLINKDATA &w = open(QStringLiteral("CMPT"));
    link_to(w, QStringLiteral("Marsh"));
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'ODD' AND SITE2 = 'CMPT'")), 1);
    // One row for HAWK, its self-link only, so the link went to ODD by its code.
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'HAWK'")), 1);

    unlink_from(w, QStringLiteral("Marsh"));
    EXPECT_EQ(count(QStringLiteral("LINK"), QStringLiteral("SITE1 = 'ODD'")), 0);
    EXPECT_EQ(rows(w.LSTLINK1), QStringList{QStringLiteral("Cape May Peninsula***CAPE")});
}

class OneSiteLinkTest : public LinkDataTest
{
protected:
    // Runs on the other shipped database, where, once HOME is added, no other site is offered.
    QString database_name() const override { return QStringLiteral("BRELMOND.DTB"); }
};

TEST_F(OneSiteLinkTest, WithASingleSiteAddLinkIsRefused)
{
    add_site(QStringLiteral("HOME"), QStringLiteral("Back Garden"));
    add_link(QStringLiteral("HOME"), QStringLiteral("HOME"));
    FRMLINKDATA &w = open(QStringLiteral("HOME"));
    // With HOME as the only site, the add list is empty.
    EXPECT_EQ(w.LSTLINK2->ListCount(), 0);

    dlg_->expect(QStringLiteral("You must add additional sites to the database before you can use "
                                "this function."),
                 QStringLiteral("REQUEST CANCELLED"), ui::vbOK);
    w.CMDADDNEW_Click();
    // Add Link is refused with the critical style before any hint, and the window stays neutral.
    EXPECT_EQ(dlg_->last().style, ui::vbCritical);
    expect_neutral(w);
}

} // namespace
