// The editor's window and its table modes: opening and leaving it, the switch between the
// ten tables (what each shows, its menu, refusals and pending rows), moves and look-ups.

#include "refdata_fixture.h"

#include "read_only_file.h"

#include "app/frmmainmenu.h"
#include "data/brelmond.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>

using refdata::FRMREFDATA;

namespace {

struct ModeCase
{
    const char *word;
    const char *display;
    const char *txt1Caption;
    int txt1Top;
    std::vector<const char *> shown; // boxes and look-up labels shown
    int txt1Limit;
};

const ModeCase kModes[] = {
    {"FAMILY", "Family", "Family Code:", 120, {"TXT1", "TXT2"}, 4},
    {"SPECIES", "Species", "Sequence Number:", 120, {"TXT1", "TXT2", "TXT3", "TXT4", "LBLLOOKUP", "CBOCOMBO"}, 8},
    {"NLIST", "List Name", "List ID Code:", 120, {"TXT1", "TXT2"}, 4},
    {"SLIST", "Species List", "Species ID Code:", 1200, {"TXT1", "LBLLOOKUP", "LBLLOOKUP1", "CBOCOMBO"}, 8},
    {"MAJOR",
     "Major Area",
     "Major Area Name:",
     1200,
     {"TXT1", "LBLLOOKUP", "LBLLOOKUP1", "CBOCOMBO", "CBOCOMBO1"},
     30},
    {"MAJORT", "Major Area Type", "Major Area Type Code:", 120, {"TXT1", "TXT2"}, 3},
    {"MINOR",
     "Minor Area",
     "Minor Area Name:",
     1200,
     {"TXT1", "LBLLOOKUP", "LBLLOOKUP1", "CBOCOMBO", "CBOCOMBO1"},
     30},
    {"MINORT", "Minor Area Type", "Minor Area Type Code:", 120, {"TXT1", "TXT2"}, 3},
    {"SITE", "Site", "Site ID Code:", 120, {"TXT1", "TXT2"}, 5},
    {"COUNTRY", "Country", "Country ID Code:", 840, {"TXT1", "TXT2", "LBLLOOKUP", "CBOCOMBO"}, 3},
};

QList<QAction *> table_items(FRMREFDATA &w)
{
    return {w.MNUFAMILY, w.MNUSPECIES, w.MNULISTNAME, w.MNUCREATELIST, w.MNUMAJOR,
            w.MNUMAJORTYPE, w.MNUMINOR, w.MNUMINORTYPE, w.MNUSITES, w.MNUCOUNTRY};
}

int top_of(const QWidget *w) { return w->geometry().top(); }

// Makes the row on screen changed the way a user would in that table.
void change_row(FRMREFDATA &w)
{
    const QString &t = w.CURRENT_TABLE;
    if (t == "SLIST" || t == "MAJOR" || t == "MINOR")
        w.TXT1->setText(w.TXT1->text() + "9");
    else if (t == "SPECIES")
        w.TXT3->setText(w.TXT3->text() + "x");
    else
        w.TXT2->setText(w.TXT2->text() + "x");
}

} // namespace

TEST_F(RefDataTest, OpensOnSitesAndLeavesThroughExit)
{
    FRMREFDATA &w = open_editor();
    EXPECT_EQ(w.windowTitle(), "TORVEL Brelmonde Reference Form");
    EXPECT_EQ(w.CURRENT_TABLE, "SITE");
    EXPECT_EQ(w.LBLCURRENT[1]->text(), "Site");
    EXPECT_FALSE(w.MNUSITES->isEnabled());
    EXPECT_EQ(w.DTAREF->Caption(), "  Editing Data");
    EXPECT_EQ(w.DTAREF->BackColor(), 255);
    EXPECT_FALSE(w.TXT1->isEnabled()); // a saved site's code cannot be typed over
    EXPECT_FALSE(w.CMDSITE_DETAILS[0]->isHidden());
    EXPECT_EQ(w.TXT1->TypedLimit(), 5);
    EXPECT_EQ(w.TXT2->TypedLimit(), 35);
    // The first site in name order, and the shared recordsets are open.
    EXPECT_EQ(w.TXT2->text(), value("SELECT SITE_NAME FROM SITE ORDER BY SITE_NAME").toString());
    EXPECT_TRUE(BRELMOND::SITE_RS && BRELMOND::SPECIES_RS && BRELMOND::LINK_RS
                && BRELMOND::SITE_LOCATION_RS && BRELMOND::MAJOR_AREA_RS && BRELMOND::MINOR_AREA_RS);

    dlg_->expect("Do you wish to return to the Main Menu?", "EXIT REFERENCE FORM?", ui::vbNo);
    w.CMDEXIT_Click();
    EXPECT_TRUE(w.loaded());

    w.TXT2->setText("Renamed but not saved");
    dlg_->expect("The current record has not yet been saved.  Do you still wish to exit the form?",
                 "ABANDON RECORD?", ui::vbYes);
    w.MNUEXIT_Click();
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(BRELMOND::SIGHTING_DB);
    EXPECT_FALSE(BRELMOND::SITE_RS);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SITE WHERE SITE_NAME = 'Renamed but not saved'"), 0);
}

TEST_F(RefDataTest, EachModeShowsItsTableAndOnlyItsMenuItemIsDisabled)
{
    FRMREFDATA &w = open_editor();
    const QStringList all = {"TXT1",      "TXT2",       "TXT3",     "TXT4",
                             "LBLLOOKUP", "LBLLOOKUP1", "CBOCOMBO", "CBOCOMBO1"};
    for (const ModeCase &m : kModes) {
        SCOPED_TRACE(m.word);
        // Leave SITE for another table first, so every mode is reached by a switch.
        w.open_table(QString::fromLatin1(m.word) == "FAMILY" ? "COUNTRY" : "FAMILY");
        w.CMDFIND->setText("Find Next");
        w.FIND_NEXT_PENDING = true;
        w.open_table(m.word);
        EXPECT_TRUE(dlg_->showed_nothing());
        EXPECT_EQ(w.CURRENT_TABLE, m.word);
        EXPECT_EQ(w.LBLCURRENT[1]->text(), m.display);
        EXPECT_EQ(w.LBLFIELD1->text(), m.txt1Caption);
        EXPECT_EQ(top_of(w.TXT1), ui::twips_to_pixels(0, m.txt1Top, 10, 10).top());
        EXPECT_EQ(w.TXT1->TypedLimit(), m.txt1Limit);
        EXPECT_EQ(w.CMDFIND->text(), "Find");
        EXPECT_FALSE(w.FIND_NEXT_PENDING);
        for (const QString &name : all) {
            auto *control = w.findChild<QWidget *>(name);
            const bool expected = std::find_if(m.shown.begin(), m.shown.end(), [&](const char *s) {
                                      return name == QLatin1String(s);
                                  }) != m.shown.end();
            EXPECT_EQ(!control->isHidden(), expected) << qPrintable(name);
        }
        const QList<QAction *> items = table_items(w);
        for (int k = 0; k < items.size(); ++k)
            EXPECT_EQ(items[k]->isEnabled(), k != int(&m - kModes)) << qPrintable(items[k]->objectName());
        // The first row of the table is on screen, not a new one.
        EXPECT_EQ(w.edit_mode(), dao::dbEditNone);
        // Extra menus only in their own tables.
        EXPECT_EQ(w.MNUUPDATE->menuAction()->isVisible(), QString(m.word) == "SPECIES");
        EXPECT_EQ(w.MNUIMPORT->isVisible(), QString(m.word) == "NLIST");
        EXPECT_EQ(w.MNUSPECLIST->isVisible(), QString(m.word) == "NLIST");
        EXPECT_EQ(w.MNUGOTOSTART->isVisible(), QString(m.word) == "SLIST");
        EXPECT_EQ(w.CMDSITE_DETAILS[0]->isHidden(), QString(m.word) != "SITE");
        // Every caption in the window's own font: none too long for its column and shrunk.
        for (QLabel *caption : {w.LBLFIELD1, w.LBLFIELD2, w.LBLFIELD3, w.LBLFIELD4, w.LBLFIELD5,
                                w.LBLFIELD6, w.LBLCOMBO, w.LBLCOMBO1}) {
            if (caption->isHidden())
                continue;
            EXPECT_EQ(caption->font().pointSizeF(), w.client->font().pointSizeF())
                << qPrintable(caption->text());
        }
    }
    // The lowered first row goes back to the top on the next switch.
    w.open_table("FAMILY");
    EXPECT_EQ(top_of(w.TXT1), ui::twips_to_pixels(0, 120, 10, 10).top());
}

TEST_F(RefDataTest, ListModesShowTheNamesOfParentAndType)
{
    FRMREFDATA &w = open_editor();
    w.open_table("MAJOR");
    EXPECT_EQ(w.LBLLOOKUP->text(), "United States of America");
    EXPECT_EQ(w.LBLLOOKUP1->text(), "State");
    EXPECT_EQ(w.CBOCOMBO->ListIndex(), -1);
    EXPECT_EQ(w.LBLCOMBO->text(), "Select a Country-->");
    EXPECT_EQ(w.LBLCOMBO1->text(), "Select a Major Area Type-->");
    EXPECT_EQ(w.CBOCOMBO1->ListCount(), count_of("SELECT COUNT(*) FROM MAJOR_AREA_TYPE"));

    w.open_table("SLIST");
    EXPECT_EQ(w.LBLFIELD3->text(), "Species Name:");
    EXPECT_EQ(w.LBLLOOKUP->text(), "North American");
    EXPECT_EQ(w.LBLLOOKUP1->text(), value("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = 1").toString());
    // The life list is never offered for members.
    EXPECT_EQ(w.CBOCOMBO->SearchText("My Life List"), -1);
    EXPECT_GE(w.CBOCOMBO->SearchText("North American"), 0);

    w.open_table("MINOR");
    const QString firstMinorMajor =
        value("SELECT MAJ_AREA_NAME FROM MINOR_AREA M JOIN MAJOR_AREA A "
              "ON A.MAJ_AREA_ID = M.MAJ_AREA_ID ORDER BY M.MAJ_AREA_ID, MIN_AREA_NAME")
            .toString();
    EXPECT_EQ(w.LBLLOOKUP->text(), firstMinorMajor);
    // A numeric code enters the list in its plain decimal form.
    EXPECT_EQ(w.CBOCOMBO->List(0, ui::TwoColumnCombo::KeyColumn),
              value("SELECT MAJ_AREA_ID FROM MAJOR_AREA ORDER BY MAJ_AREA_NAME").toString());
}

TEST_F(RefDataTest, SwitchIsRefusedWhileTheRowIsChanged)
{
    insert_row("COUNTRY", {{"COUNTRY_ID", "CAN"}, {"CONTINENT_ID", "NA"}, {"NAME_OF_COUNTRY", "Canada"}});
    FRMREFDATA &w = open_editor();
    for (const ModeCase &m : kModes) {
        for (bool byList : {false, true}) {
            if (byList && !QString(m.word).contains(QRegularExpression("SPECIES|COUNTRY|SLIST|MAJOR$|MINOR$")))
                continue;
            SCOPED_TRACE(std::string(m.word) + (byList ? " list choice" : " typed"));
            w.open_table(m.word);
            w.MNUNEXT_Click(0); // a row that is not the first
            const dao::Bookmark row = w.DTAREF->Recordset().Bookmark();
            if (byList)
                w.CBOCOMBO->setListIndex(0);
            else
                change_row(w);
            dlg_->expect(texts::AccessDenied, "ACCESS DENIED", ui::vbOK);
            w.open_table(QString(m.word) == "FAMILY" ? "SITE" : "FAMILY");
            EXPECT_EQ(w.CURRENT_TABLE, m.word);
            EXPECT_EQ(w.DTAREF->Recordset().Bookmark(), row);
            EXPECT_TRUE(byList ? w.CBOCOMBO->ListIndex() == 0 : true);
            dlg_->forget();
            w.MNUABANDON_Click();
            w.CBOCOMBO->setListIndex(-1);
        }
    }
}

TEST_F(RefDataTest, AnUntouchedNewRowIsDroppedSilentlyOnASwitch)
{
    FRMREFDATA &w = open_editor();
    for (const ModeCase &m : kModes) {
        SCOPED_TRACE(m.word);
        w.open_table(m.word);
        const int rows = w.DTAREF->Recordset().engine().RecordCount();
        start_new_row();
        EXPECT_EQ(w.DTAREF->Caption(), "  Adding Data");
        EXPECT_EQ(w.DTAREF->BackColor(), 0);
        EXPECT_FALSE(w.CMDDELETE->isEnabled());
        w.open_table(QString(m.word) == "FAMILY" ? "COUNTRY" : "FAMILY");
        EXPECT_TRUE(dlg_->showed_nothing());
        EXPECT_EQ(w.edit_mode(), dao::dbEditNone);
        w.open_table(m.word);
        w.DTAREF->Recordset().MoveLast();
        EXPECT_EQ(w.DTAREF->Recordset().engine().RecordCount(), rows);
        // In the site table Add New began the wizard's first step; the switch ended it.
        EXPECT_FALSE(BRELMOND::NEW_SITE_MODE);
    }
}

TEST_F(RefDataTest, AnEmptyTableOpensOnANewRow)
{
    // The shipped database has no sites yet; its countries and areas are taken out here.
    remove_areas("BRELMOND.DTB");
    FRMREFDATA &w = open_editor("BRELMOND.DTB");
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
    EXPECT_EQ(w.DTAREF->Caption(), "  Adding Data");
    EXPECT_TRUE(w.TXT1->isEnabled());
    // An empty site table starts the new-site wizard at once.
    EXPECT_TRUE(BRELMOND::NEW_SITE_MODE);
    EXPECT_FALSE(w.LBL6->isHidden());
    EXPECT_FALSE(w.DTAREF->isEnabled());
    EXPECT_TRUE(w.MNUTABLES->menuAction()->isEnabled()); // no saved site yet

    for (const char *word : {"COUNTRY", "MAJOR", "MINOR"}) {
        SCOPED_TRACE(word);
        w.open_table(word);
        EXPECT_TRUE(dlg_->showed_nothing());
        EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
        EXPECT_FALSE(BRELMOND::NEW_SITE_MODE);
        EXPECT_TRUE(w.LBL6->isHidden());
        EXPECT_TRUE(w.DTAREF->isEnabled());
    }
    // Moving in an empty table says so and does nothing.
    dlg_->expect("There are currently no records in the table.", "TABLE IS EMPTY", ui::vbOK);
    w.MNUNEXT_Click(0);
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);

    // Back to the sites: the wizard starts again on the empty table.
    w.MNUSITES_Click();
    EXPECT_TRUE(BRELMOND::NEW_SITE_MODE);
    EXPECT_FALSE(w.LBL6->isHidden());
}

TEST_F(RefDataTest, ANewDatabaseReachesItsAreaTablesFromTheFirstSite)
{
    // A first site needs a minor area in the wizard's next step, and a new database has none:
    // the TABLES menu must lead out of the first site's step 1.
    FRMREFDATA &w = open_editor("BRELMOND.DTB");
    ASSERT_TRUE(BRELMOND::NEW_SITE_MODE);
    ASSERT_EQ(count_of("SELECT COUNT(*) FROM MINOR_AREA"), 0);
    ASSERT_TRUE(w.MNUTABLES->menuAction()->isEnabled());

    // A typed site is refused like any changed row, and step 1 goes on.
    w.TXT1->setText("HOME");
    dlg_->expect(texts::AccessDenied, "ACCESS DENIED", ui::vbOK);
    w.MNUCOUNTRY->trigger();
    EXPECT_EQ(w.CURRENT_TABLE, "SITE");
    EXPECT_TRUE(BRELMOND::NEW_SITE_MODE);
    EXPECT_EQ(w.TXT1->text(), "HOME");
    EXPECT_TRUE(w.MNUTABLES->menuAction()->isEnabled());
    w.Unload();

    // An untouched site row is dropped silently and the wizard ends with the switch.
    FRMREFDATA &fresh = open_editor("BRELMOND.DTB");
    const size_t shownBefore = dlg_->shown().size();
    fresh.MNUCOUNTRY->trigger();
    EXPECT_EQ(dlg_->shown().size(), shownBefore);
    EXPECT_EQ(fresh.CURRENT_TABLE, "COUNTRY");
    EXPECT_FALSE(BRELMOND::NEW_SITE_MODE);
    EXPECT_TRUE(fresh.LBL6->isHidden());
    EXPECT_TRUE(fresh.DTAREF->isEnabled());
    EXPECT_TRUE(fresh.CMDADDNEW->isEnabled());
    EXPECT_TRUE(fresh.MNUSITES->isEnabled());
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SITE"), 0);

    // Back on the sites, step 1 starts again and still lets the user out.
    fresh.MNUSITES->trigger();
    EXPECT_TRUE(BRELMOND::NEW_SITE_MODE);
    EXPECT_TRUE(fresh.MNUTABLES->menuAction()->isEnabled());
}

TEST_F(RefDataTest, ExitFromTheFirstSiteAsksAndReturnsToTheMainMenu)
{
    app::FRMMAINMENU menu;
    ASSERT_TRUE(menu.Load());
    struct Case
    {
        bool typed;
        int answer;
    };
    for (const Case c : {Case{false, ui::vbNo}, Case{false, ui::vbYes}, Case{true, ui::vbNo},
                         Case{true, ui::vbYes}}) {
        SCOPED_TRACE(testing::Message() << "typed " << c.typed << ", answer " << c.answer);
        menu.hide();
        FRMREFDATA &w = open_editor("BRELMOND.DTB");
        ASSERT_TRUE(BRELMOND::NEW_SITE_MODE);
        if (c.typed) {
            w.TXT1->setText("HOME");
            w.TXT2->setText("Back Garden");
            dlg_->expect("The current record has not yet been saved.  Do you still wish to exit the form?",
                         "ABANDON RECORD?", c.answer);
        } else {
            dlg_->expect("Do you wish to return to the Main Menu?", "EXIT REFERENCE FORM?", c.answer);
        }
        w.CMDEXIT_Click();
        EXPECT_EQ(dlg_->last().style, ui::vbYesNo | ui::vbQuestion);
        if (c.answer == ui::vbNo) {
            // Step 1 goes on with what was typed.
            EXPECT_TRUE(w.loaded());
            EXPECT_TRUE(BRELMOND::NEW_SITE_MODE);
            EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
            EXPECT_EQ(w.TXT1->text(), c.typed ? "HOME" : "");
            EXPECT_TRUE(menu.isHidden());
            w.Unload();
        } else {
            EXPECT_FALSE(w.loaded());
            EXPECT_FALSE(BRELMOND::NEW_SITE_MODE);
            EXPECT_FALSE(menu.isHidden());
        }
        EXPECT_EQ(count_of("SELECT COUNT(*) FROM SITE"), 0);
    }
    menu.Unload();
}

TEST_F(RefDataTest, MovesStopAtBothEnds)
{
    FRMREFDATA &w = open_editor();
    w.open_table("MAJOR"); // two rows
    dlg_->expect("At first record in table.", "FIRST RECORD", ui::vbOK);
    w.MNUNEXT_Click(1);
    const QString first = w.TXT1->text();
    w.MNUNEXT_Click(0);
    const QString last = w.TXT1->text();
    EXPECT_NE(first, last);
    dlg_->expect("At last record in table.", "LAST RECORD", ui::vbOK);
    w.MNUNEXT[0]->trigger();
    EXPECT_EQ(w.TXT1->text(), last);

    // A move from a changed row asks first; No drops the change and moves on.
    w.TXT1->setText("Changed");
    dlg_->expect("Do you wish to save your\r\nchanges to this record?", "SAVE CHANGES?", ui::vbNo);
    w.MNUNEXT_Click(1);
    EXPECT_EQ(w.TXT1->text(), first);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM MAJOR_AREA WHERE MAJ_AREA_NAME = 'Changed'"), 0);
}

TEST_F(RefDataTest, UnexpectedErrorsShowTheirNumberUnderZud19)
{
    FRMREFDATA &w = open_editor();
    dlg_->expect("ERROR:  3075 Syntax error", "ZUD19", ui::vbOK);
    w.REF_DB_ERROR(3075, "Syntax error");
    EXPECT_EQ(dlg_->last().style, ui::vbOKOnly);
    dlg_->expect("Duplicate Key in Index.  Please correct value.", "DUPLICATE KEY ERROR", ui::vbOK);
    w.REF_DB_ERROR(3022);
    // 3021: a fresh new row, in the site table through the wizard.
    dlg_->expect("There are currently no records in the table.", "TABLE IS EMPTY", ui::vbOK);
    w.REF_DB_ERROR(3021);
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
    EXPECT_TRUE(BRELMOND::NEW_SITE_MODE);
}

TEST_F(RefDataTest, LeavingWritesTheLifeListTotalOnTheMainMenu)
{
    app::FRMMAINMENU menu;
    ASSERT_TRUE(menu.Load());
    menu.LBLLIFELIST->setText("Life List Total: 0");
    BRELMOND::LIFE_LIST_SHOWN = true;
    BRELMOND::LIFE_LIST_TOTAL = count_of("SELECT COUNT(*) FROM SPECIES WHERE LIFER = 'Y'");
    FRMREFDATA &w = open_editor();
    show_species(value("SELECT SPECIES_ID FROM SPECIES WHERE LIFER = 'N' ORDER BY CLO").toInt());
    w.MNUTOGGLE_Click();
    dlg_->expect("Do you wish to return to the Main Menu?", "EXIT REFERENCE FORM?", ui::vbYes);
    w.CMDEXIT_Click();
    EXPECT_FALSE(w.loaded());
    const int lifeList = count_of("SELECT COUNT(*) FROM SPECIES WHERE LIFER = 'Y'");
    EXPECT_EQ(menu.LBLLIFELIST->text(), "Life List Total: " + QString::number(lifeList));
    EXPECT_FALSE(menu.isHidden()); // Exit shows the main menu again

    // With the total not on display the label is left alone.
    BRELMOND::LIFE_LIST_SHOWN = false;
    menu.LBLLIFELIST->setText("untouched");
    open_editor().Unload();
    EXPECT_EQ(menu.LBLLIFELIST->text(), "untouched");
    menu.Unload();
}

TEST_F(RefDataTest, ADamagedTableClosesTheEditorUnderZud16)
{
    exec_raw("DROP INDEX FAMILYX");
    FRMREFDATA &w = open_editor();
    dlg_->answer(ui::vbOK);
    w.MNUSPECIES_Click();
    EXPECT_EQ(dlg_->last().title, "ZUD16--Fatal Error--Closing Form");
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR:  3015 ")) << qPrintable(dlg_->last().text);
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(BRELMOND::SIGHTING_DB);
}

TEST_F(RefDataTest, ADatabaseThatWillNotOpenEndsTheProgram)
{
    BRELMOND::DB_PATH = folder_.file("MISSING.DTB");
    refdata::FRMREFDATA w;
    dlg_->answer(ui::vbOK);
    EXPECT_THROW(w.Load(), ProgramEnded);
    EXPECT_EQ(dlg_->last().title, "ZUD3");
}

TEST_F(RefDataTest, SiteDetailsOnlyForASavedUnchangedSite)
{
    FRMREFDATA &w = open_editor();
    w.TXT2->setText("Renamed");
    dlg_->expect(texts::AccessDenied, "ACCESS DENIED", ui::vbOK);
    w.CMDSITE_DETAILS_Click(0);
    w.MNUABANDON_Click();
    // Nothing while a new site is being added, nor from another table.
    start_new_row();
    BRELMOND::CURRENT_SITE_ID = "none";
    w.CMDSITE_DETAILS_Click(1);
    EXPECT_EQ(BRELMOND::CURRENT_SITE_ID, "none");
    w.CMDEXIT_Click(); // out of the wizard's first step
    w.MNUFAMILY_Click();
    w.CMDSITE_DETAILS_Click(0);
    EXPECT_EQ(BRELMOND::CURRENT_SITE_ID, "none");
    // A saved site: its code is handed on.
    w.MNUSITES_Click();
    w.CMDSITE_DETAILS_Click(0);
    EXPECT_EQ(BRELMOND::CURRENT_SITE_ID, w.TXT1->text());
}

// A sighting database the user cannot write: the editor opens for browsing, every table can
// be shown, and each refused write says so while the editor stays.
TEST_F(RefDataTest, AReadOnlyDatabaseOpensForBrowsingAndEachRefusedSaveSaysSo)
{
    ReadOnlyFile readOnly(folder_.file("BRELMOND.DTB"));
    if (!readOnly.ok())
        GTEST_SKIP() << "this system lets the tests write any file";
    // No sites yet: on a writable database this would start the new-site wizard.
    FRMREFDATA &w = open_editor("BRELMOND.DTB");
    ASSERT_TRUE(editor_open());
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_FALSE(BRELMOND::NEW_SITE_MODE);
    EXPECT_EQ(w.edit_mode(), dao::dbEditNone);
    EXPECT_TRUE(w.MNUTABLES->menuAction()->isEnabled());
    // No site to edit or to detail: the bar claims no edit, the detail buttons are off.
    const auto no_row_shown = [&w] {
        return w.DTAREF->Caption().isEmpty() && !w.CMDSITE_DETAILS[0]->isEnabled()
               && !w.CMDSITE_DETAILS[1]->isEnabled();
    };
    EXPECT_TRUE(no_row_shown());

    // The shipped database has no minor areas either, but families.
    for (const auto &[word, caption] : {std::pair{"MINOR", ""}, std::pair{"FAMILY", "  Editing Data"}}) {
        SCOPED_TRACE(word);
        w.open_table(word);
        EXPECT_TRUE(editor_open());
        EXPECT_TRUE(dlg_->showed_nothing());
        EXPECT_EQ(w.edit_mode(), dao::dbEditNone);
        EXPECT_EQ(w.DTAREF->Caption(), caption);
    }
    w.MNUSITES_Click();
    EXPECT_TRUE(no_row_shown()) << "back in the site table";
    w.open_table("FAMILY");
    const QString family = w.TXT2->text();
    ASSERT_FALSE(family.isEmpty());

    const auto refused = [this] {
        return !dlg_->shown().empty() && dlg_->last().text.contains(QStringLiteral("3027"));
    };
    // A changed row: its save is refused, the typed text stays on screen to be abandoned.
    w.TXT2->setText(QStringLiteral("Changed"));
    dlg_->answer(ui::vbOK);
    w.CMDSAVE_Click();
    EXPECT_TRUE(refused()) << (dlg_->shown().empty() ? std::string() : dlg_->last().describe());
    EXPECT_TRUE(editor_open());
    dlg_->forget();
    w.MNUABANDON_Click();
    EXPECT_EQ(w.TXT2->text(), family);

    // Add New is refused the same way.
    dlg_->answer(ui::vbOK);
    w.CMDADDNEW_Click();
    EXPECT_TRUE(refused());
    EXPECT_TRUE(editor_open());
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM FAMILY WHERE FAMILY_NAME = 'Changed'"), 0);
}
