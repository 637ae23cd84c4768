// The user's sightings of the species on display, and synchronisation of its pointer.
#include "refbook_fixture.h"

#include "data/brelmond.h"
#include "ui/bound_memo_box.h"
#include "ui/data_control.h"
#include "ui/grid_list.h"
#include "ui/keys.h"
#include "ui/screen.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <cmath>

using namespace BRELMOND;

namespace {

const QString kRequestCancelled = QStringLiteral("REQUEST CANCELLED");

QString sync_question(const QString &name)
{
    return "The current record in the Reference Book points to " + name
           + " in your Brelmonde Bird Sighting Database.\r\n\r\nDo you wish to change the pointer to a "
             "different species in your Brelmonde Database?";
}

} // namespace

// ---- My sightings --------------------------------------------------------------------------

TEST_F(RefBookTest, MySightingsListsEverySightingOldestFirstWithItsRemarks)
{
    // Osprey (312) in the tutorial: census 9 with Null remarks; two more made to show remarks
    // that are text and remarks that are the empty text, and a count above a thousand.
    exec("TUTORIAL.DTB", "UPDATE SIGHTING SET REMARKS = '' WHERE CENSUS_ID = 18 AND SPECIES_ID = 312; "
                         "UPDATE SIGHTING SET NUMBER = 1250, REMARKS = 'Kettle over the dunes.  ' "
                         "WHERE CENSUS_ID = 20 AND SPECIES_ID = 312");
    const int before = dao::Workspace::Default().OpenDatabaseCount();
    refbook::FRMREFBOOK &b = open_book();
    b.show();
    b.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    show_account("Osprey");
    b.MNUSIGHTING_Click();

    ASSERT_TRUE(b.sighting_list_open());
    ui::GridList &list = *b.LSTREP;
    EXPECT_EQ(list.Caption(), "TORVEL Brelmonde: Detailed Report for Osprey");
    EXPECT_EQ(list.ColumnCount(), 4);
    EXPECT_EQ(list.ColumnHeader(0), "Species");
    EXPECT_EQ(list.ColumnHeader(3), "Location, Remarks, Etc.");
    EXPECT_EQ(list.ColumnColor(1), QColor(0, 255, 0));
    // The list fills 0.95 of the window, its columns 0.983 of the list by their shares.
    EXPECT_NEAR(list.width(), 0.95 * b.width(), 2.0);
    EXPECT_EQ(list.ColumnsWidth(), std::lround(0.983 * list.width()));
    const double shares[] = {0.25, 0.10, 0.10, 0.55};
    int sum = 0;
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(list.ColumnWidth(c), shares[c] * list.ColumnsWidth(), 1.0) << c;
        sum += list.ColumnWidth(c);
    }
    EXPECT_EQ(sum, list.ColumnsWidth());
    EXPECT_EQ(list.ListCount(),
              value_in("TUTORIAL.DTB", "SELECT COUNT(*) FROM SIGHTING WHERE SPECIES_ID = 312").toInt());
    QStringList rows;
    for (int r = 0; r < list.ListCount(); ++r)
        rows << QStringList{list.Cell(r, 0), list.Cell(r, 1), list.Cell(r, 2), list.Cell(r, 3)}.join('|');
    EXPECT_EQ(rows.first(), "Osprey|09/24/2023|2|Cape May County, New Jersey at Cape May Point State Park.");
    EXPECT_TRUE(rows.contains("Osprey|09/14/2024|1|Berks County, Pennsylvania at Hawk Mountain Sanctuary. "));
    EXPECT_TRUE(rows.contains("Osprey|09/22/2024|1,250|Cape May County, New Jersey at Cape May Point State "
                              "Park. Kettle over the dunes."));
    for (int r = 1; r < list.ListCount(); ++r) {
        const QString a = list.Cell(r - 1, 1), c = list.Cell(r, 1);
        EXPECT_LE(a.right(4) + a.left(5), c.right(4) + c.left(5)) << r;
    }
    // The list in place of the account; the book's own database only is open.
    EXPECT_TRUE(b.TXTRECORD[0]->isHidden());
    EXPECT_TRUE(b.CMDMAINMENU[2]->isHidden());
    EXPECT_FALSE(b.MNUUTIL->menuAction()->isEnabled());
    EXPECT_FALSE(b.MNUEXIT->isEnabled());
    EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), before + 2);
    EXPECT_FALSE(SIGHTING_DB);

    // The keyboard is in the list's rows, and Esc there brings the account back.
    ASSERT_EQ(QApplication::focusWidget(), b.LSTREP->view());
    QTest::keyClick(b.LSTREP->view(), Qt::Key_Escape);
    EXPECT_FALSE(b.sighting_list_open());
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_FALSE(b.TXTRECORD[0]->isHidden());
    EXPECT_TRUE(b.MNUUTIL->menuAction()->isEnabled());
    EXPECT_TRUE(b.MNUEXIT->isEnabled());
    EXPECT_FALSE(b.MNUSONG->isEnabled()); // the Osprey has no song: its state came back as it was
    EXPECT_NEAR(ui::pixels_to_twips_y(b.height()), 7300, 15);
    EXPECT_EQ(shown_name(), "Osprey");
}

TEST_F(RefBookTest, MySightingsWithNothingToShowLeavesTheWindowAsItWas)
{
    struct Case
    {
        const char *name;
        const char *text;
    };
    const Case cases[] = {
        // Never recorded in the tutorial.
        {"Ruby-throated Hummingbird", "No records match search criteria."},
        // Points nowhere: no query is built at all.
        {"Pacific Golden-Plover", "This species account is not linked to a species of your Brelmonde "
                                  "database.  Use Synchronize Databases on the FILE menu to link it."},
    };
    const int before = dao::Workspace::Default().OpenDatabaseCount();
    refbook::FRMREFBOOK &b = open_book();
    choose_set(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        show_account(c.name);
        dlg_->expect(c.text, "NO MATCHING RECORDS", ui::vbOK);
        b.MNUSIGHTING_Click();
        EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
        EXPECT_FALSE(b.sighting_list_open());
        EXPECT_EQ(shown_name(), c.name);
        EXPECT_EQ(dao::Workspace::Default().OpenDatabaseCount(), before + 2);
        EXPECT_FALSE(REPORT_RS);
    }
}

// ---- Synchronisation -----------------------------------------------------------------------

TEST_F(RefBookTest, SynchronisationPointsTheAccountAtTheNamedSpecies)
{
    refbook::FRMREFBOOK &b = open_book("BRELMOND.DTB");
    choose_set(0);
    show_account("Pacific Golden-Plover");
    dlg_->expect(sync_question("no species"), "ARE YOU SURE YOU WANT TO CONTINUE?", ui::vbYes)
        .expect_input("Enter the name of the species in the Brelmonde Database that you want this record "
                      "to point to:",
                      "  pacific golden-plover ")
        .expect("Your Reference Book has been successfully updated.", "OPERATION SUCCESSFUL", ui::vbOK);
    b.MNUSYNCHRONIZE_Click();
    EXPECT_EQ(dlg_->shown()[1].defaultText, "no species");
    EXPECT_EQ(value_in("BMREF.MDB", "SELECT SPECIES_ID FROM SPECIES WHERE KEY_ID = 1012").toInt(), 142);
    EXPECT_EQ(shown_name(), "Pacific Golden-Plover");
    EXPECT_EQ(field("SPECIES_ID").toInt(), 142);
    EXPECT_EQ(b.LBLRECORD[5]->text(), "Records for All Species in Database");
    EXPECT_FALSE(SIGHTING_DB);
    EXPECT_FALSE(dao::Workspace::Default().InTransaction());

    // The next run proposes the species now pointed to; an apostrophe in a name is found.
    show_account("Cooper's Hawk");
    dlg_->expect(sync_question("Cooper's Hawk"), ui::vbYes)
        .answer_input("Ross's Goose")
        .expect("Your Reference Book has been successfully updated.", ui::vbOK);
    b.MNUSYNCHRONIZE_Click();
    EXPECT_EQ(value_in("BMREF.MDB", "SELECT SPECIES_ID FROM SPECIES WHERE KEY_ID = 1024").toInt(), 5);
}

TEST_F(RefBookTest, SynchronisationThatChangesNothing)
{
    struct Case
    {
        const char *name;
        int answer;             // to the question
        const char *input;      // nullptr: no input box
        const char *message;    // nullptr: none after the input
        int icon;
    };
    const Case cases[] = {
        {"No", ui::vbNo, nullptr, nullptr, 0},
        {"Cancel", ui::vbYes, "", "Null value specified; request cancelled.", ui::vbInformation},
        {"Blanks", ui::vbYes, "   ", "Null value specified; request cancelled.", ui::vbInformation},
        // The name is shown as typed, its apostrophe single.
        {"Unknown", ui::vbYes, "Dodo's Pigeon",
         "Can not locate species named Dodo's Pigeon in the Brelmonde database.", ui::vbCritical},
    };
    refbook::FRMREFBOOK &b = open_book("BRELMOND.DTB");
    show_account("Osprey");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dlg_->forget();
        dlg_->expect(sync_question("Osprey"), c.answer);
        if (c.input)
            dlg_->answer_input(c.input);
        if (c.message)
            dlg_->expect(c.message, kRequestCancelled, ui::vbOK);
        b.MNUSYNCHRONIZE_Click();
        if (c.message) {
            EXPECT_EQ(dlg_->last().icon(), c.icon);
        }
        EXPECT_EQ(value_in("BMREF.MDB", "SELECT SPECIES_ID FROM SPECIES WHERE KEY_ID = 1022").toInt(), 312);
        EXPECT_FALSE(SIGHTING_DB);
        EXPECT_FALSE(REPORT_RS);
    }
}

TEST_F(RefBookTest, SynchronisationIsRefusedOnTheTutorialDatabase)
{
    const QByteArray book = file_bytes("BMREF.MDB");
    refbook::FRMREFBOOK &b = open_book("TUTORIAL.DTB");
    dlg_->answer(ui::vbOK);
    b.MNUSYNCHRONIZE_Click();
    ASSERT_EQ(dlg_->shown().size(), 1u);
    EXPECT_EQ(dlg_->last().title, kRequestCancelled);
    EXPECT_TRUE(dlg_->last().text.startsWith("The tutorial database is in use."));
    EXPECT_FALSE(SIGHTING_DB);
    b.Unload();
    EXPECT_EQ(file_bytes("BMREF.MDB"), book);
}

TEST_F(RefBookTest, SynchronisationWithNoSpeciesToPointTo)
{
    exec("BRELMOND.DTB", "PRAGMA foreign_keys = OFF; DELETE FROM SPECIES_LIST; DELETE FROM SPECIES");
    refbook::FRMREFBOOK &b = open_book("BRELMOND.DTB");
    dlg_->expect("Your Brelmonde database holds no species, so there is nothing this record could point to.",
                 kRequestCancelled, ui::vbOK);
    b.MNUSYNCHRONIZE_Click();
    EXPECT_FALSE(SIGHTING_DB);
    EXPECT_EQ(value_in("BMREF.MDB", "SELECT SPECIES_ID FROM SPECIES WHERE KEY_ID = 1001").toInt(), 4);
}
