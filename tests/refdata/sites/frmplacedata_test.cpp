// The site minor-areas window outside the wizard, opened for a saved site as the editor's
// "&Places Where This Site is Found . . ." button opens it, on a copy of the tutorial
// database (sites with their areas; BRIG lies in two minor areas, HAWK in one).

#include "sites_fixture.h"

#include "refdata/frmplacedata.h"
#include "ui/bound_label.h"
#include "ui/data_control.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace BRELMOND;
using refdata::FRMPLACEDATA;

namespace {

// Texts the fake dialog matches word for word, so a changed message in the window fails these
// tests.
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete this record?");
const QString kInUse = QStringLiteral(
    "Unable to delete record as one or more related records exist in CENSUS and SIGHTING tables.");
const QString kMissingArea =
    QStringLiteral("A MINOR AREA must be specified before this record can be saved.");

class PlaceDataTest : public SitesTest
{
protected:
    // Sets the global current site before showing, since SHOW_SITE_AREAS reads the site from
    // CURRENT_SITE_ID rather than from an argument; the window is then fetched through its loaded
    // single instance.
    FRMPLACEDATA &open(const QString &site)
    {
        CURRENT_SITE_ID = site;
        EXPECT_TRUE(refdata::SHOW_SITE_AREAS());
        FRMPLACEDATA *w = FRMPLACEDATA::instance();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // The user picks a major area, then one of its minor areas.
    static void pick(FRMPLACEDATA &w, const QString &major, const QString &minor)
    {
        // SearchText gives the list row of a name, or a negative value when absent; the ASSERT
        // then returns from pick early with the missing name in the message.
        const int row = w.CBOMAJOR->SearchText(major);
        ASSERT_GE(row, 0) << major.toStdString();
        w.CBOMAJOR->setListIndex(row);
        // The selection-change handler is called directly after setting the index, so the minor
        // list is refilled as after a user's pick; the tests that pass an empty minor rely on that
        // refill alone.
        w.CBOMAJOR_SelChange();
        // An empty minor leaves the minor list unselected, for tests that check what it offers or
        // that saving without a minor is refused.
        if (!minor.isEmpty()) {
            const int m = w.CBOMINOR->SearchText(minor);
            ASSERT_GE(m, 0) << minor.toStdString();
            w.CBOMINOR->setListIndex(m);
        }
    }

    // Each entry reads "name|key", for example "New Jersey|1", so one comparison checks the order,
    // the shown names and the stored ids together.
    static QStringList names(const ui::TwoColumnCombo *list)
    {
        QStringList rows;
        for (int i = 0; i < list->ListCount(); ++i)
            rows << list->List(i) + QLatin1Char('|') + list->List(i, ui::TwoColumnCombo::KeyColumn);
        return rows;
    }

    // Moves to the row of the given minor area.
    static void go_to(FRMPLACEDATA &w, int minorArea)
    {
        // Scans the form's own recordset from the first row, so the row deleted or shown
        // afterwards is the one the window is positioned on.
        ui::DcRecordset &rs = w.DTAPLACE->Recordset();
        rs.MoveFirst();
        while (!rs.Eof() && rs.Field(QStringLiteral("MINOR_AREA_ID")).toInt() != minorArea)
            rs.MoveNext();
        // A failed ASSERT returns from go_to, which does not stop the calling test; the test then
        // goes on from whatever row the scan ended at.
        ASSERT_FALSE(rs.Eof()) << "no row for minor area " << minorArea;
    }
};

TEST_F(PlaceDataTest, SiteWithoutRowsOpensAddingWithItsCodeAndNoDelete)
{
    // The trailing spaces in the stored name are there to check that the label shows it trimmed,
    // "New Site".
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site   "));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));

    EXPECT_TRUE(w.adding());
    EXPECT_EQ(w.LBLSITE_CODE->Caption(), QStringLiteral("NEWS"));
    EXPECT_EQ(w.LBLSITE_NAME->text(), QStringLiteral("New Site"));
    // A site with no SITE_LOCATION rows opens straight into adding, so the caption, colour and
    // disabled Delete below all come from the adding state.
    EXPECT_EQ(w.DTAPLACE->Caption(), QStringLiteral("  Adding Site Location Data"));
    EXPECT_EQ(w.DTAPLACE->BackColor(), 0);
    EXPECT_FALSE(w.CMDDELETE->isEnabled());
    EXPECT_FALSE(w.MNUDELETE->isEnabled());
    EXPECT_TRUE(w.MNUREFRESH->isEnabled());
    EXPECT_FALSE(w.CBOMAJOR->isHidden());
    EXPECT_FALSE(w.CBOMINOR->isHidden());
    EXPECT_TRUE(w.LBLMAJ_AREA_NAME->isHidden());
    EXPECT_TRUE(w.LBL7->isHidden());
    EXPECT_EQ(w.CMDEXIT->text(), QStringLiteral("&Exit"));
    // Major areas in their index order, name and code; no row chosen.
    EXPECT_EQ(names(w.CBOMAJOR), (QStringList{QStringLiteral("New Jersey|1"),
                                              QStringLiteral("Pennsylvania|2")}));
    // Index -1 means no major area is chosen yet, so nothing can be saved until the user picks
    // one.
    EXPECT_EQ(w.CBOMAJOR->ListIndex(), -1);
    // Opening an empty site must not raise any message box.
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(PlaceDataTest, SavedSiteShowsItsFirstRowByName)
{
    FRMPLACEDATA &w = open(QStringLiteral("BRIG"));

    // BRIG has two saved areas, so the window opens on a saved row and shows names in labels
    // instead of the combo lists.
    EXPECT_FALSE(w.adding());
    EXPECT_EQ(w.LBLSITE_NAME->text(), QStringLiteral("Forsythe NWR (Brigantine)"));
    EXPECT_EQ(w.LBLMIN_AREA_NAME->text(), QStringLiteral("Atlantic"));
    EXPECT_EQ(w.LBLMAJ_AREA_NAME->text(), QStringLiteral("New Jersey"));
    EXPECT_TRUE(w.CBOMAJOR->isHidden());
    EXPECT_FALSE(w.LBLMIN_AREA_NAME->isHidden());
    EXPECT_EQ(w.DTAPLACE->Caption(), QStringLiteral("  Editing Site Location Data"));
    EXPECT_EQ(w.DTAPLACE->BackColor(), 255);
    EXPECT_TRUE(w.CMDDELETE->isEnabled());
    EXPECT_FALSE(w.MNUREFRESH->isEnabled());

    // Next shows the second area; past the last one it stays and says so.
    dlg_->expect(QStringLiteral("At last record for this Site."), QStringLiteral("LAST RECORD"), ui::vbOK);
    // The first Next moves from Atlantic to the second of BRIG's two rows.
    w.MNUNEXT_Click(0);
    EXPECT_EQ(w.LBLMIN_AREA_NAME->text(), QStringLiteral("Edwin B. Forsythe"));
    // The second Next finds no further row; the queued expectation answers the "LAST RECORD" box,
    // and the label keeps the last area.
    w.MNUNEXT_Click(0);
    EXPECT_EQ(w.LBLMIN_AREA_NAME->text(), QStringLiteral("Edwin B. Forsythe"));
}

TEST_F(PlaceDataTest, ChoosingAMajorAreaOffersItsMinorAreasByName)
{
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));

    pick(w, QStringLiteral("New Jersey"), {});
    // Minor areas are listed by name, not id: Atlantic has key 2 but comes before Cape May with
    // key 1.
    EXPECT_EQ(names(w.CBOMINOR), (QStringList{QStringLiteral("Atlantic|2"), QStringLiteral("Cape May|1"),
                                              QStringLiteral("Edwin B. Forsythe|3")}));
    pick(w, QStringLiteral("Pennsylvania"), {});
    EXPECT_EQ(names(w.CBOMINOR), (QStringList{QStringLiteral("Berks|6"), QStringLiteral("Lancaster|4"),
                                              QStringLiteral("Lebanon|5")}));
    // Changing the major area leaves no minor area chosen, so a minor from the previous major
    // cannot be saved by mistake.
    EXPECT_EQ(w.CBOMINOR->ListIndex(), -1);
}

// By keyboard: the major area's name typed in full and Tab, without Enter.
TEST_F(PlaceDataTest, TabFromATypedMajorAreaOffersItsMinorAreas)
{
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));
    // The window must really be shown and active for key clicks sent to its window handle to reach
    // the focused combo.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.CBOMAJOR->setFocus(Qt::TabFocusReason);
    QApplication::processEvents(); // the list drops on focus, queued
    for (const QChar c : QStringLiteral("pennsylvania"))
        QTest::keyClick(w.windowHandle(), c.toLatin1());
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);

    // Waits because the minor list opens through queued events after Tab, not during the key click
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.CBOMINOR->isDroppedDown(); }))
        << "the minor list has the focus and opens";
    EXPECT_EQ(names(w.CBOMINOR), (QStringList{QStringLiteral("Berks|6"), QStringLiteral("Lancaster|4"),
                                              QStringLiteral("Lebanon|5")}));

    // A minor area of the typed major area is saved like one offered after a click.
    QTest::keyClick(w.windowHandle(), Qt::Key_Escape); // close the dropped list
    // Lancaster is chosen by index because the dropped list was closed with Escape above.
    w.CBOMINOR->setListIndex(w.CBOMINOR->SearchText(QStringLiteral("Lancaster")));
    w.CMDSAVE_Click();
    // Lancaster's key is 4, so the saved row proves the minor area came from the typed
    // Pennsylvania.
    EXPECT_EQ(
        count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS' AND MINOR_AREA_ID = 4")), 1);
}

TEST_F(PlaceDataTest, AnEightDigitMajorAreaIdOffersItsOwnMinorAreas)
{
    // Two major areas whose ids a single-precision number cannot tell apart.
    exec_raw(QStringLiteral(
        "INSERT INTO MAJOR_AREA VALUES (87654320, 'USA', 'ST', 'Lower State');"
        "INSERT INTO MAJOR_AREA VALUES (87654321, 'USA', 'ST', 'Upper State');"
        "INSERT INTO MINOR_AREA VALUES (87654400, 'Lower County', 87654320, 'CTY');"
        "INSERT INTO MINOR_AREA VALUES (87654401, 'Upper County', 87654321, 'CTY');"));
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));
    // If the two ids were confused, the minor list for Upper State would not hold exactly its own
    // county.
    pick(w, QStringLiteral("Upper State"), QStringLiteral("Upper County"));
    EXPECT_EQ(names(w.CBOMINOR), QStringList{QStringLiteral("Upper County|87654401")});
    pick(w, QStringLiteral("Lower State"), {});
    EXPECT_EQ(names(w.CBOMINOR), QStringList{QStringLiteral("Lower County|87654400")});
}

// A site left by a wizard interrupted in step 2: the row, no area, no self-link. Its first
// area, given here, brings the self-link the site-based reports need; later areas and
// sites that have one already write nothing more and say nothing.
TEST_F(PlaceDataTest, ASiteGainingAnAreaGetsItsMissingSelfLink)
{
    // Counts LINK rows where the site is linked to itself, for example SITE1 = 'HALF' AND SITE2 =
    // 'HALF'.
    const auto self_links = [this](const char *site) {
        return count(QStringLiteral("LINK"), QStringLiteral("SITE1 = '%1' AND SITE2 = '%1'").arg(site));
    };
    add_site(QStringLiteral("HALF"), QStringLiteral("Half Made"));
    FRMPLACEDATA &w = open(QStringLiteral("HALF"));
    pick(w, QStringLiteral("New Jersey"), QStringLiteral("Cape May"));
    w.CMDSAVE_Click();
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'HALF'")), 1);
    EXPECT_EQ(self_links("HALF"), 1);
    // With only its self-link, HALF's report filter is the site alone.
    EXPECT_EQ(site_filter(QStringLiteral("HALF")), QSet<QString>{QStringLiteral("HALF")});

    w.CMDADDNEW_Click();
    pick(w, QStringLiteral("New Jersey"), QStringLiteral("Atlantic"));
    w.CMDADDNEW_Click(); // F2 saves the chosen area and starts the next row
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'HALF'")), 2);
    // The second area saved through F2 writes no second self-link.
    EXPECT_EQ(self_links("HALF"), 1);
    EXPECT_TRUE(dlg_->showed_nothing());
    w.CMDEXIT_Click();

    // An area that came without a Save (written past the window) is completed on Exit.
    add_site(QStringLiteral("RAW"), QStringLiteral("Raw Site"));
    // The location is written through a table recordset, so the window never saved it itself.
    add_location(QStringLiteral("RAW"), 1);
    // Opening and exiting without touching anything is enough to add the self-link for RAW.
    open(QStringLiteral("RAW")).CMDEXIT_Click();
    EXPECT_EQ(self_links("RAW"), 1);
    EXPECT_TRUE(dlg_->showed_nothing());

    // A finished site is left as it was.
    const int links = count(QStringLiteral("LINK"));
    open(QStringLiteral("HAWK")).CMDEXIT_Click();
    EXPECT_EQ(count(QStringLiteral("LINK")), links);
}

TEST_F(PlaceDataTest, SaveWritesTheChosenAreaAndShowsItByName)
{
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));
    pick(w, QStringLiteral("Pennsylvania"), QStringLiteral("Lebanon"));

    w.CMDSAVE_Click();

    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(
        count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS' AND MINOR_AREA_ID = 5")), 1);
    // After a save the window leaves adding and shows the saved row through its name labels.
    EXPECT_FALSE(w.adding());
    EXPECT_EQ(w.LBLMIN_AREA_NAME->text(), QStringLiteral("Lebanon"));
    EXPECT_EQ(w.LBLMAJ_AREA_NAME->text(), QStringLiteral("Pennsylvania"));
    EXPECT_TRUE(w.CMDDELETE->isEnabled());
    // This window was opened outside the wizard, so the exit button keeps its plain caption.
    EXPECT_EQ(w.CMDEXIT->text(), QStringLiteral("&Exit")); // no wizard here
}

TEST_F(PlaceDataTest, AddNewSavesTheChosenAreaAndStartsTheNextRow)
{
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));

    // F2 on an untouched new row only puts the caret back.
    w.CMDADDNEW_Click();
    EXPECT_TRUE(w.adding());
    // Nothing was chosen, so F2 writes no row.
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 0);

    pick(w, QStringLiteral("New Jersey"), QStringLiteral("Cape May"));
    w.CMDADDNEW_Click();
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 1);
    EXPECT_TRUE(w.adding());
    EXPECT_EQ(w.LBLSITE_CODE->Caption(), QStringLiteral("NEWS"));
    // The next row starts with no major area chosen, while the site code is carried over.
    EXPECT_EQ(w.CBOMAJOR->ListIndex(), -1);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(PlaceDataTest, CommandKeysWorkWhileAListIsOpen)
{
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));
    w.show();
    pick(w, QStringLiteral("New Jersey"), QStringLiteral("Atlantic"));
    // Enter in the minor list puts the focus back on the major list, which opens.
    w.CBOMAJOR->DropDown();
    ASSERT_TRUE(w.CBOMAJOR->isDroppedDown());

    // F3 is sent to the dropped major list's view, not the window, to show the command key still
    // reaches the form while a list has focus.
    QTest::keyClick(w.CBOMAJOR->listView(), Qt::Key_F3);

    // The save closes the open list, and the row holds Atlantic, key 2.
    EXPECT_FALSE(w.CBOMAJOR->isDroppedDown());
    EXPECT_EQ(
        count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS' AND MINOR_AREA_ID = 2")), 1);
    EXPECT_FALSE(w.adding());
}

TEST_F(PlaceDataTest, SaveWithoutAMinorAreaIsRefusedAndKeepsTheNewRow)
{
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));
    pick(w, QStringLiteral("New Jersey"), {});

    // The answer is queued before the click because the box is shown during CMDSAVE_Click.
    dlg_->expect(kMissingArea, QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    w.CMDSAVE_Click();

    // The refusal is shown with the critical icon, checked separately from the queued answer.
    EXPECT_TRUE(dlg_->showed(kMissingArea, QStringLiteral("MISSING KEY VALUE"), ui::vbCritical));
    // SAVE_OK is the global the window leaves false when a save fails.
    EXPECT_FALSE(SAVE_OK);
    EXPECT_TRUE(w.adding());
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 0);
}

TEST_F(PlaceDataTest, AnAreaTheSiteHasAlreadyIsADuplicateKey)
{
    // BRIG already has Atlantic, so adding it again collides in the site-location key.
    FRMPLACEDATA &w = open(QStringLiteral("BRIG"));
    w.CMDADDNEW_Click();
    ASSERT_TRUE(w.adding());
    pick(w, QStringLiteral("New Jersey"), QStringLiteral("Atlantic"));

    dlg_->expect(QStringLiteral("Duplicate Key in Index.  Please correct value(s)."),
                 QStringLiteral("DUPLICATE KEY ERROR"), ui::vbOK);
    w.CMDSAVE_Click();

    // Both of BRIG's rows stay and no third one is written.
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'BRIG'")), 2);
    // The failed duplicate save clears ADD_PENDING.
    EXPECT_FALSE(ADD_PENDING);
}

TEST_F(PlaceDataTest, AMajorAreaWithoutMinorAreasLeavesNothingToSave)
{
    // Delaware gets an id from the table and no minor areas at all.
    add_major_area(QStringLiteral("Delaware"));
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));
    pick(w, QStringLiteral("New Jersey"), {}); // the minor list holds New Jersey's areas

    dlg_->expect(QStringLiteral("No minor areas exist for this major area."), QStringLiteral("SEARCH FAILED"),
                 ui::vbOK);
    // Switching from New Jersey must clear its minor areas, not leave them selectable under
    // Delaware.
    pick(w, QStringLiteral("Delaware"), {});
    EXPECT_TRUE(dlg_->showed(QStringLiteral("No minor areas exist for this major area."),
                             QStringLiteral("SEARCH FAILED"), ui::vbExclamation));
    // The minor list is empty, not still holding New Jersey's three areas.
    EXPECT_EQ(w.CBOMINOR->ListCount(), 0);

    // With no minor area possible, Save gives the same missing-area refusal as an unchosen minor.
    dlg_->expect(kMissingArea, ui::vbOK);
    w.CMDSAVE_Click();
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 0);

    // A minor area of another major area can then be chosen and saved.
    pick(w, QStringLiteral("Pennsylvania"), QStringLiteral("Berks"));
    w.CMDSAVE_Click();
    // Berks has key 6 in Pennsylvania.
    EXPECT_EQ(
        count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS' AND MINOR_AREA_ID = 6")), 1);
}

// Delete: which rows may go. Sightings of this site in the area keep it; sightings of other
// sites in the same area do not.
struct DeleteCase
{
    // Also used as the generated test name by the instantiation below.
    const char *name;
    const char *site;
    int extraArea; // a location added before the window opens (0: none)
    int area;      // the row deleted
    // Whether the delete is expected to go through (Yes to the question) or be refused as in use.
    bool allowed;
};

class PlaceDeleteTest : public PlaceDataTest, public ::testing::WithParamInterface<DeleteCase>
{
};

TEST_P(PlaceDeleteTest, DeleteFollowsThisSitesSightings)
{
    const DeleteCase &c = GetParam();
    const QString site = QString::fromLatin1(c.site);
    // Zero skips the extra location, so the site keeps only its tutorial rows.
    if (c.extraArea)
        add_location(site, c.extraArea);
    // Taken before the window opens, so the check below counts exactly one row removed or none.
    const int before = count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = '") + site + "'");
    FRMPLACEDATA &w = open(site);
    go_to(w, c.area);

    // Each case queues only the box it expects; a different box would not match the queued text.
    if (c.allowed)
        dlg_->expect(kDeleteQuestion, QStringLiteral("Delete Record?"), ui::vbYes);
    else
        dlg_->expect(kInUse, QStringLiteral("DELETE REQUEST CANCELLED"), ui::vbOK);
    w.CMDDELETE_Click();

    const QString row = QStringLiteral("SITE_ID = '%1' AND MINOR_AREA_ID = %2").arg(site).arg(c.area);
    // The chosen row is gone when allowed and still there, exactly once, when refused.
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), row), c.allowed ? 0 : 1);
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = '") + site + "'"),
              c.allowed ? before - 1 : before);
    if (!c.allowed) {
        // The in-use refusal is shown with the critical icon.
        EXPECT_EQ(dlg_->last().style, ui::vbCritical);
    }
}

// HAWK's area 6 has HAWK's own sightings; area 1 added to HAWK is not used by HAWK's sightings;
// MIDCR's extra area 3 is used by none; BRIG's area 3 is used.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlaceDeleteTest,
    ::testing::Values(DeleteCase{"OwnSightingsKeepTheArea", "HAWK", 0, 6, false},
                      DeleteCase{"OtherSitesSightingsDoNot", "HAWK", 1, 1, true},
                      DeleteCase{"UnusedAreaGoes", "MIDCR", 3, 3, true},
                      DeleteCase{"OneOfTwoUsedAreasStays", "BRIG", 0, 3, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlaceDataTest, DeletingTheLastUnusedRowLeavesANewRowForTheSite)
{
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    add_location(QStringLiteral("NEWS"), 2);
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));
    ASSERT_FALSE(w.adding());

    // No keeps it.
    dlg_->expect(kDeleteQuestion, ui::vbNo);
    w.CMDDELETE_Click();
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 1);
    // The question is a Yes/No box with the critical icon and No as the default button.
    EXPECT_EQ(dlg_->last().style, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);

    dlg_->expect(kDeleteQuestion, ui::vbYes);
    w.CMDDELETE_Click();
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 0);
    // With its last row gone the window turns to adding for the same site, with Delete disabled
    // again.
    EXPECT_TRUE(w.adding());
    EXPECT_EQ(w.LBLSITE_CODE->Caption(), QStringLiteral("NEWS"));
    EXPECT_FALSE(w.CMDDELETE->isEnabled());

    // And while adding Delete is refused.
    dlg_->expect(QStringLiteral("Delete operation only available for saved records."),
                 QStringLiteral("DELETE ERROR"), ui::vbOK);
    w.CMDDELETE_Click();
}

TEST_F(PlaceDataTest, AnEngineErrorDuringTheDeleteIsReportedAndTheRowStays)
{
    // The trigger aborts every delete on SITE_LOCATION, so the engine fails after the user has
    // answered Yes.
    exec_raw(QStringLiteral("CREATE TRIGGER NO_LOCATION_DELETE BEFORE DELETE ON SITE_LOCATION "
                            "BEGIN SELECT RAISE(ABORT, 'locations are kept'); END;"));
    add_location(QStringLiteral("MIDCR"), 3); // nothing uses it
    FRMPLACEDATA &w = open(QStringLiteral("MIDCR"));
    go_to(w, 3);

    // The first queued answer is Yes to the question; the chained answer closes the error box that
    // follows.
    dlg_->expect(kDeleteQuestion, ui::vbYes).answer(ui::vbOK);
    w.CMDDELETE_Click();

    const ShownBox &error = dlg_->last();
    EXPECT_EQ(error.title, QStringLiteral("ZUD8"));
    EXPECT_EQ(error.style, ui::vbOKOnly);
    // describe() prints the whole box when the text does not match.
    EXPECT_TRUE(error.text.startsWith(QStringLiteral("ERROR:  3317 "))) << error.describe();
    // MIDCR's two tutorial rows plus the one added above remain, so the aborted delete removed
    // nothing.
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'MIDCR'")), 3);
    // The window goes on working.
    w.DTAPLACE->Recordset().MoveFirst();
    EXPECT_EQ(w.LBLMIN_AREA_NAME->text(), QStringLiteral("Edwin B. Forsythe"));
}

TEST_F(PlaceDataTest, ExitLeavesForTheEditorUnlessAChosenAreaIsUnsaved)
{
    add_site(QStringLiteral("NEWS"), QStringLiteral("New Site"));
    FRMPLACEDATA &w = open(QStringLiteral("NEWS"));
    // The editor's show count is taken first, so returning to it is checked as one more show.
    const int shows = editor()->shows;

    pick(w, QStringLiteral("New Jersey"), QStringLiteral("Cape May"));
    dlg_->expect(QStringLiteral("Warning: this record has been changed.  Changes must be saved or "
                                "abandoned before accessing other tables."),
                 QStringLiteral("ACCESS DENIED"), ui::vbOK);
    // Exit is refused while the chosen area is unsaved, and the window stays visible.
    w.CMDEXIT_Click();
    EXPECT_TRUE(w.isVisible());

    // Abandoned: the window closes without a question and without writing.
    w.MNUABANDON_Click();
    EXPECT_TRUE(w.adding());
    EXPECT_EQ(w.CBOMINOR->ListIndex(), -1);
    w.CMDEXIT_Click();
    EXPECT_FALSE(w.isVisible());
    // Exit shows the editor again, counted by FakeEditor's showEvent.
    EXPECT_EQ(editor()->shows, shows + 1);
    EXPECT_TRUE(editor()->statuses.isEmpty()); // no RETURNER from this window
    // Nothing was written, since the chosen area was abandoned.
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'NEWS'")), 0);
}

TEST_F(PlaceDataTest, AbandonOnANewRowReturnsToTheSavedRow)
{
    FRMPLACEDATA &w = open(QStringLiteral("MIDCR"));
    w.CMDADDNEW_Click();
    ASSERT_TRUE(w.adding());
    pick(w, QStringLiteral("New Jersey"), QStringLiteral("Atlantic"));

    // Abandon on a new row of a site with saved rows goes back to a saved row instead of staying
    // in adding.
    w.MNUABANDON_Click();

    EXPECT_FALSE(w.adding());
    // Lancaster is the row MIDCR shows when opened.
    EXPECT_EQ(w.LBLMIN_AREA_NAME->text(), QStringLiteral("Lancaster"));
    EXPECT_TRUE(w.CBOMAJOR->isHidden());
    EXPECT_TRUE(w.CMDDELETE->isEnabled());
    // MIDCR keeps its two rows; the abandoned Atlantic was never written.
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'MIDCR'")), 2);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(PlaceDataTest, TypingOnASavedRowOnlyBeeps)
{
    FRMPLACEDATA &w = open(QStringLiteral("BRIG"));
    w.show();
    QTest::keyClicks(&w, QStringLiteral("ab"));
    // Each typed key beeps once on a saved row, so two keys give two beeps and change nothing.
    EXPECT_EQ(dlg_->beeps(), 2);
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'BRIG'")), 2);
}

TEST_F(PlaceDataTest, ASiteCodeWithAQuoteIsQuotedNotPasted)
{
    // The quote in the code and name checks that the window's queries quote the site code.
    add_site(QStringLiteral("O'B"), QStringLiteral("O'Brien's Marsh"));
    add_location(QStringLiteral("O'B"), 1);
    FRMPLACEDATA &w = open(QStringLiteral("O'B"));
    EXPECT_FALSE(w.adding());
    EXPECT_EQ(w.LBLSITE_NAME->text(), QStringLiteral("O'Brien's Marsh"));
    EXPECT_EQ(w.LBLMIN_AREA_NAME->text(), QStringLiteral("Cape May"));
    // Its delete check quotes the code too.
    dlg_->expect(kDeleteQuestion, ui::vbYes);
    w.CMDDELETE_Click();
    // The quote is doubled inside the SQL literal, so this counts the rows of the site O'B.
    EXPECT_EQ(count(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_ID = 'O''B'")), 0);
}

TEST_F(PlaceDataTest, ReopeningForASavedSiteAfterTheWizardShowsExitAgain)
{
    FRMPLACEDATA &w = open(QStringLiteral("BRIG"));
    // The wizard-style caption is set by hand before exiting, so the next open must put back
    // "&Exit".
    w.CMDEXIT->setText(QStringLiteral("Step 3"));
    w.CMDEXIT_Click();
    FRMPLACEDATA &again = open(QStringLiteral("HAWK"));
    EXPECT_EQ(&again, &w); // kept loaded between uses
    EXPECT_EQ(again.CMDEXIT->text(), QStringLiteral("&Exit"));
    EXPECT_EQ(again.MNUEXIT->text(), QStringLiteral("&Exit"));
    // The reused window loads HAWK's single area, Berks, not BRIG's rows.
    EXPECT_EQ(again.LBLMIN_AREA_NAME->text(), QStringLiteral("Berks"));
}

} // namespace
