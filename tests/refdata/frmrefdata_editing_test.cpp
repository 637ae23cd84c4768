// Record editing and search in the editor: required fields, Add New and Save, Abandon,
// Delete with its protected rows, Find and Find Next, and the life-list toggle.

#include "refdata_fixture.h"

#include "qstring_print.h"

#include "data/brelmond.h"
#include "refdata/ref_tables.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <functional>

using refdata::FRMREFDATA;

namespace {

// One required field of a table: fills it, or leaves it empty (blanks for a text box, no
// choice for a list).
using Field = std::function<void(FRMREFDATA &, bool filled)>;

Field text(ui::BoundTextBox *FRMREFDATA::*box, const char *value)
{
    return [box, value](FRMREFDATA &w, bool filled) { (w.*box)->setText(filled ? value : "   "); };
}

Field choice(ui::TwoColumnCombo *FRMREFDATA::*list, const char *name)
{
    return [list, name](FRMREFDATA &w, bool filled) {
        (w.*list)->setListIndex(filled ? (w.*list)->SearchText(name) : -1);
    };
}

struct RequiredCase
{
    const char *word;
    const char *table;
    std::vector<Field> fields;
};

} // namespace

TEST_F(RefDataTest, EachTableRefusesARowWithARequiredFieldEmpty)
{
    insert_row("LIST_NAME", {{"LIST_ID", "TS"}, {"LIST_NAME", "Test List"}});
    FRMREFDATA &w = open_editor();
    using F = FRMREFDATA;
    const RequiredCase cases[] = {
        {"FAMILY", "FAMILY", {text(&F::TXT1, "ZZZ"), text(&F::TXT2, "Testidae")}},
        {"MINORT", "MINOR_AREA_TYPE", {text(&F::TXT1, "ZZ"), text(&F::TXT2, "Test Minor")}},
        {"MAJORT", "MAJOR_AREA_TYPE", {text(&F::TXT1, "ZZ"), text(&F::TXT2, "Test Major")}},
        {"NLIST", "LIST_NAME", {text(&F::TXT1, "ZZ"), text(&F::TXT2, "Another List")}},
        {"SITE", "SITE", {text(&F::TXT1, "ZZZ"), text(&F::TXT2, "Test Marsh")}},
        {"SPECIES",
         "SPECIES",
         {text(&F::TXT1, "999.5"), text(&F::TXT2, "N"), text(&F::TXT3, "Test Bird"),
          text(&F::TXT4, "Testus avis"), choice(&F::CBOCOMBO, "Anatidae")}},
        {"COUNTRY",
         "COUNTRY",
         {text(&F::TXT1, "ZZZ"), text(&F::TXT2, "Testland"), choice(&F::CBOCOMBO, "Europe")}},
        {"SLIST", "SPECIES_LIST", {text(&F::TXT1, "5"), choice(&F::CBOCOMBO, "Test List")}},
        {"MAJOR",
         "MAJOR_AREA",
         {text(&F::TXT1, "Test State"), choice(&F::CBOCOMBO, "United States of America"),
          choice(&F::CBOCOMBO1, "State")}},
        {"MINOR",
         "MINOR_AREA",
         {text(&F::TXT1, "Test County"), choice(&F::CBOCOMBO, "New Jersey"), choice(&F::CBOCOMBO1, "County")}},
    };
    for (const RequiredCase &c : cases) {
        w.open_table(c.word);
        const int rows = count_of(QStringLiteral("SELECT COUNT(*) FROM ") + c.table);
        for (size_t missing = 0; missing <= c.fields.size(); ++missing) {
            const bool complete = missing == c.fields.size();
            SCOPED_TRACE(std::string(c.word)
                         + (complete ? " complete" : " without field " + std::to_string(missing)));
            start_new_row();
            for (size_t i = 0; i < c.fields.size(); ++i)
                c.fields[i](w, i != missing);
            if (!complete)
                dlg_->expect(texts::MissingKeys, "MISSING KEY VALUE(S)", ui::vbOK);
            w.CMDSAVE_Click();
            EXPECT_EQ(w.edit_mode(), complete ? dao::dbEditNone : dao::dbEditAdd);
            EXPECT_EQ(count_of(QStringLiteral("SELECT COUNT(*) FROM ") + c.table), rows + (complete ? 1 : 0));
            if (!complete) {
                EXPECT_TRUE(dlg_->showed(texts::MissingKeys, "MISSING KEY VALUE(S)", ui::vbCritical));
                if (BRELMOND::NEW_SITE_MODE)
                    w.CMDEXIT_Click(); // the wizard's first step is left through Exit
                else
                    w.MNUABANDON_Click();
            }
            dlg_->forget();
        }
        // The saved row is on screen with its trimmed values.
        EXPECT_EQ(w.DTAREF->Caption(), "  Editing Data");
    }
    EXPECT_EQ(value("SELECT FAMILY_ID FROM SPECIES WHERE SPEC_NAME = 'Test Bird'").toString(), "ANAT");
    EXPECT_EQ(value("SELECT COUNTRY_ID FROM MAJOR_AREA WHERE MAJ_AREA_NAME = 'Test State'").toString(),
              "USA");
    EXPECT_EQ(value("SELECT MIN_TYPE FROM MINOR_AREA WHERE MIN_AREA_NAME = 'Test County'").toString(), "CTY");
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SPECIES_LIST WHERE LIST_ID = 'TS' AND SPECIES_ID = 5"), 1);
    EXPECT_FALSE(BRELMOND::NEW_SITE_MODE);
}

TEST_F(RefDataTest, SaveTrimsAndAddNewGoesOnToTheNextRow)
{
    FRMREFDATA &w = open_editor();
    w.MNUFAMILY_Click();

    // Nothing changed: nothing written, no move.
    const QString shown = w.TXT2->text();
    dlg_->expect("This record has not been changed.\r\nNo action was taken.", "NO CHANGES TO COMMIT", ui::vbOK);
    w.CMDSAVE_Click();
    EXPECT_EQ(w.TXT2->text(), shown);
    EXPECT_EQ(w.edit_mode(), dao::dbEditNone);

    // F2 on an untouched new row only puts the caret back.
    start_new_row();
    dlg_->forget();
    w.CMDADDNEW_Click();
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
    EXPECT_TRUE(dlg_->showed_nothing());
    // F2 on a new row with data saves it and starts the next one.
    w.TXT1->setText("QQ");
    w.TXT2->setText("  Spaced Family  ");
    w.MNUADDNEW->trigger();
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
    EXPECT_EQ(w.TXT1->text(), "");
    EXPECT_EQ(value("SELECT FAMILY_NAME FROM FAMILY WHERE FAMILY_ID = 'QQ'").toString(), "Spaced Family");

    // F2 on a saved row with changes asks first.
    w.MNUABANDON_Click();
    w.TXT2->setText("Changed Name");
    dlg_->expect("Do you wish to save your\r\nchanges to this record?", "SAVE CHANGES?", ui::vbYes);
    w.CMDADDNEW_Click();
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM FAMILY WHERE FAMILY_NAME = 'Changed Name'"), 1);

    // A duplicate code is the database's refusal, under its own message.
    w.TXT1->setText("QQ");
    w.TXT2->setText("Twin");
    dlg_->expect("Duplicate Key in Index.  Please correct value.", "DUPLICATE KEY ERROR", ui::vbOK);
    w.CMDSAVE_Click();
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);

    // Abandon while browsing puts the stored values back.
    w.MNUABANDON_Click();
    const QString stored = w.TXT2->text();
    w.TXT2->setText("Typed over");
    w.MNUABANDON->trigger();
    EXPECT_EQ(w.TXT2->text(), stored);
}

TEST_F(RefDataTest, DeleteProtectsTheReservedListsAndRowsInUse)
{
    insert_row("LIST_NAME", {{"LIST_ID", "ZZ"}, {"LIST_NAME", "Zz Last List"}});
    FRMREFDATA &w = open_editor();
    w.MNULISTNAME_Click();

    const QString tail = "  This record is needed for proper functioning of the database.";
    const struct
    {
        const char *name;
        const char *message;
    } reserved[] = {{"My Life List", "Unable to Delete Life List record."},
                    {"North American", "Unable to Delete North American List record."}};
    for (const auto &r : reserved) {
        dlg_->answer_input(r.name);
        w.CMDFIND_Click();
        dlg_->expect(QString(r.message) + tail, "REQUEST CANCELLED", ui::vbOK);
        w.CMDDELETE_Click();
        EXPECT_TRUE(dlg_->showed(QString(r.message) + tail, "REQUEST CANCELLED", ui::vbCritical));
    }
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM LIST_NAME WHERE LIST_ID IN ('LF', 'NA')"), 2);

    // No, the default answer, deletes nothing; Yes deletes the last row and opens a new one.
    dlg_->answer_input("Zz Last List");
    w.CMDFIND_Click();
    dlg_->expect("Are you sure you want to delete this record?", "Delete Record?", ui::vbNo);
    w.CMDDELETE_Click();
    EXPECT_TRUE(dlg_->last().second_button_default());
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM LIST_NAME WHERE LIST_ID = 'ZZ'"), 1);
    dlg_->expect("Are you sure you want to delete this record?", "Delete Record?", ui::vbYes);
    w.MNUDELETE->trigger();
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM LIST_NAME WHERE LIST_ID = 'ZZ'"), 0);
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);

    // A new row cannot be deleted.
    dlg_->expect("Delete operation only available for saved records.", "DELETE ERROR", ui::vbOK);
    w.CMDDELETE_Click();

    // A family still used by species: the database refuses, the row stays.
    w.MNUFAMILY_Click();
    const QString family = w.TXT1->text();
    dlg_->expect("Are you sure you want to delete this record?", "Delete Record?", ui::vbYes);
    dlg_->answer(ui::vbOK);
    w.CMDDELETE_Click();
    EXPECT_EQ(dlg_->last().title, "DELETE REQUEST CANCELLED");
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR:  ")) << qPrintable(dlg_->last().text);
    EXPECT_TRUE(dlg_->last().text.contains("- ")) << qPrintable(dlg_->last().text);
    EXPECT_EQ(w.TXT1->text(), family);
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM FAMILY WHERE FAMILY_ID = '" + family + "'"), 1);
}

TEST_F(RefDataTest, DeletingTheLastSiteStartsTheWizard)
{
    insert_row("SITE", {{"SITE_ID", "ZZZ"}, {"SITE_NAME", "Zzz Last Site"}});
    FRMREFDATA &w = open_editor();
    w.DTAREF->Recordset().MoveLast();
    const QString site = field("SITE_ID").toString();
    // A site without censuses goes with its locations and links.
    ASSERT_EQ(count_of("SELECT COUNT(*) FROM CENSUS WHERE SITE_ID = '" + site + "'"), 0) << qPrintable(site);
    dlg_->expect("Are you sure you want to delete this record?", "Delete Record?", ui::vbYes);
    w.CMDDELETE_Click();
    EXPECT_EQ(count_of("SELECT COUNT(*) FROM SITE WHERE SITE_ID = '" + site + "'"), 0);
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
    EXPECT_TRUE(BRELMOND::NEW_SITE_MODE);
    EXPECT_FALSE(w.LBL6->isHidden());
    // Exit in the wizard's first step gives up the new site, not the window.
    dlg_->forget();
    w.CMDEXIT_Click();
    EXPECT_TRUE(w.loaded());
    EXPECT_FALSE(BRELMOND::NEW_SITE_MODE);
    EXPECT_EQ(w.edit_mode(), dao::dbEditNone);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(RefDataTest, FindSearchesByNameAndTheQuoteHelperKeepsApostrophes)
{
    FRMREFDATA &w = open_editor();
    const struct
    {
        const char *word;
        const char *answer;
        const char *field;
        const char *expected;
    } cases[] = {
        {"SPECIES", "Ross's Goose", "SPEC_NAME", "Ross's Goose"},
        {"SPECIES", "  ross's goose ", "SPEC_NAME", "Ross's Goose"},
        {"SITE", "Higbee Beach", "SITE_ID", "HIGBE"},
        {"FAMILY", "Anatidae", "FAMILY_ID", "ANAT"},
        {"COUNTRY", "United States of America", "COUNTRY_ID", "USA"},
        {"MINORT", "Parish", "MIN_TYPE", "PAR"},
        {"NLIST", "My Life List", "LIST_ID", "LF"},
        {"SLIST", "12", "SPECIES_ID", "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.answer);
        w.open_table(c.word);
        dlg_->expect_input(refdata::find_prompt(c.word), c.answer);
        w.CMDFIND_Click();
        EXPECT_TRUE(dlg_->texts().isEmpty());
        EXPECT_EQ(field(c.field).toString(), c.expected);
        EXPECT_EQ(dlg_->shown().back().title, "FIND A RECORD");
        dlg_->forget();
    }

    // No match: the row stays.
    w.MNUSPECIES_Click();
    const QString before = w.TXT3->text();
    dlg_->answer_input("O'Nowhere Warbler");
    dlg_->expect(texts::NoMatch, "SEARCH FAILED", ui::vbOK);
    w.MNUFIND->trigger();
    EXPECT_EQ(w.TXT3->text(), before);

    // Cancel and answers that name nothing.
    dlg_->answer_input("");
    dlg_->expect("Null value specified; request cancelled.", "FIND CANCELLED", ui::vbOK);
    w.CMDFIND_Click();
    w.MNUCREATELIST_Click();
    for (const char *answer : {"abc", "0", ""}) {
        dlg_->answer_input(answer);
        dlg_->expect("Invalid code or request cancelled.", "FIND CANCELLED", ui::vbOK);
        w.CMDFIND_Click();
    }
}

TEST_F(RefDataTest, FindNextStepsThroughAreasOfOneName)
{
    insert_row("COUNTRY", {{"COUNTRY_ID", "GEO"}, {"CONTINENT_ID", "AS"}, {"NAME_OF_COUNTRY", "Georgia"}});
    insert_row("MAJOR_AREA", {{"COUNTRY_ID", "USA"}, {"MAJ_TYPE", "ST"}, {"MAJ_AREA_NAME", "Georgia"}});
    insert_row("MAJOR_AREA", {{"COUNTRY_ID", "GEO"}, {"MAJ_TYPE", "REG"}, {"MAJ_AREA_NAME", "Georgia"}});
    FRMREFDATA &w = open_editor();
    w.MNUMAJOR_Click();

    dlg_->answer_input("Georgia");
    w.CMDFIND_Click();
    EXPECT_EQ(field("COUNTRY_ID").toString(), "GEO"); // rows are in country order
    EXPECT_EQ(w.LBLLOOKUP->text(), "Georgia");
    EXPECT_EQ(w.CMDFIND->text(), "Find Next");
    w.CMDFIND_Click();
    EXPECT_EQ(field("COUNTRY_ID").toString(), "USA");
    EXPECT_EQ(w.LBLLOOKUP->text(), "United States of America");
    dlg_->expect(texts::NoMatch, "SEARCH FAILED", ui::vbOK);
    w.CMDFIND_Click();
    EXPECT_EQ(field("COUNTRY_ID").toString(), "USA");
    EXPECT_EQ(field("MAJ_AREA_NAME").toString(), "Georgia");
    EXPECT_EQ(w.CMDFIND->text(), "Find");
    EXPECT_FALSE(w.FIND_NEXT_PENDING);

    // The menu always asks for a new name.
    dlg_->answer_input("Georgia");
    w.CMDFIND_Click();
    ASSERT_TRUE(w.FIND_NEXT_PENDING);
    dlg_->expect_input(refdata::find_prompt("MAJOR"), "New Jersey");
    w.MNUFIND_Click();
    EXPECT_EQ(field("MAJ_AREA_NAME").toString(), "New Jersey");
}

TEST_F(RefDataTest, FindInAnEmptyTableSaysSo)
{
    FRMREFDATA &w = open_editor("BRELMOND.DTB");
    w.open_table("MINOR");
    ASSERT_EQ(w.edit_mode(), dao::dbEditAdd);
    dlg_->answer_input("Cape May");
    dlg_->expect("There are currently no records in the table.", "TABLE  IS EMPTY", ui::vbOK);
    w.CMDFIND_Click();
}

TEST_F(RefDataTest, LifeListToggleMovesTheTotalWithWhatWasSaved)
{
    BRELMOND::LIFE_LIST_SHOWN = true;
    BRELMOND::LIFE_LIST_TOTAL = count_of("SELECT COUNT(*) FROM SPECIES WHERE LIFER = 'Y'");
    const int start = BRELMOND::LIFE_LIST_TOTAL;
    const int onList = value("SELECT SPECIES_ID FROM SPECIES WHERE LIFER = 'Y' ORDER BY CLO").toInt();
    FRMREFDATA &w = open_editor();
    show_species(onList);

    w.MNUTOGGLE->trigger(); // F8
    EXPECT_EQ(w.TXT2->text(), "N");
    EXPECT_EQ(value(QString("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = %1").arg(onList)).toString(), "N");
    EXPECT_EQ(BRELMOND::LIFE_LIST_TOTAL, start - 1);
    w.MNUTOGGLE_Click();
    EXPECT_EQ(value(QString("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = %1").arg(onList)).toString(), "Y");
    EXPECT_EQ(BRELMOND::LIFE_LIST_TOTAL, start);
    EXPECT_TRUE(dlg_->showed_nothing());

    // A toggle whose save is refused moves nothing.
    start_new_row();
    w.TXT3->setText("Half-entered Bird");
    dlg_->expect(texts::MissingKeys, "MISSING KEY VALUE(S)", ui::vbOK);
    w.MNUTOGGLE_Click();
    EXPECT_EQ(w.TXT2->text(), "Y");
    EXPECT_EQ(BRELMOND::LIFE_LIST_TOTAL, start);
    w.MNUABANDON_Click();

    // Typing the letter and saving leaves the total alone; so does a toggle while the total
    // is not on display.
    show_species(onList);
    w.TXT2->setText("N");
    w.CMDSAVE_Click();
    EXPECT_EQ(BRELMOND::LIFE_LIST_TOTAL, start);
    BRELMOND::LIFE_LIST_SHOWN = false;
    w.MNUTOGGLE_Click();
    EXPECT_EQ(value(QString("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = %1").arg(onList)).toString(), "Y");
    EXPECT_EQ(BRELMOND::LIFE_LIST_TOTAL, start);

    // The toggle belongs to the species table only.
    w.MNUFAMILY_Click();
    EXPECT_FALSE(w.MNUTOGGLE->isVisible());
}

// A saved row stays on display: its green names follow the codes just saved, not the ones
// it was shown with.
TEST_F(RefDataTest, ASavedRowShowsTheNamesOfWhatWasSaved)
{
    struct Case
    {
        const char *word;
        const char *parent; // chosen in the first list
        const char *type;   // chosen in the type list; nullptr: the table has none
        const char *stored; // the codes of the saved row
        const char *keyField;
        const char *codeSql; // reads them back for the row shown
    };
    const Case cases[] = {
        {"COUNTRY", "Europe", nullptr, "EU", "COUNTRY_ID",
         "SELECT CONTINENT_ID FROM COUNTRY WHERE COUNTRY_ID = '%1'"},
        {"MAJOR", "Canada", "Region", "CAN,REG", "MAJ_AREA_ID",
         "SELECT COUNTRY_ID & ',' & MAJ_TYPE FROM MAJOR_AREA WHERE MAJ_AREA_ID = %1"},
    };
    insert_row("COUNTRY", {{"COUNTRY_ID", "CAN"}, {"CONTINENT_ID", "NA"}, {"NAME_OF_COUNTRY", "Canada"}});
    FRMREFDATA &w = open_editor();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        w.open_table(c.word);
        const QString key = field(c.keyField).toString();
        ASSERT_NE(w.LBLLOOKUP->text(), QString::fromLatin1(c.parent));
        w.CBOCOMBO->SearchAndSelect(c.parent);
        if (c.type)
            w.CBOCOMBO1->SearchAndSelect(c.type);

        w.MNUSAVE->trigger();

        EXPECT_EQ(w.edit_mode(), dao::dbEditNone);
        EXPECT_EQ(value(QString::fromLatin1(c.codeSql).arg(key)).toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(w.LBLLOOKUP->text(), QString::fromLatin1(c.parent));
        EXPECT_EQ(w.CBOCOMBO->ListIndex(), -1); // saved: the next table opens without a question
        if (c.type) {
            EXPECT_EQ(w.LBLLOOKUP1->text(), QString::fromLatin1(c.type));
        }
    }
    EXPECT_TRUE(dlg_->showed_nothing());
}
