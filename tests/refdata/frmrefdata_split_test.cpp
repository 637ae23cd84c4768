// Species split and merge: the guards and prompts, each sighting of the old species offered
// once and re-pointed on Yes, a duplicate noted while the run goes on, the count and the
// merge advice.

#include "refdata_fixture.h"

#include "data/brelmond.h"
#include "refdata/species_split.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"

#include <QAction>
#include <QKeySequence>
#include <utility>

using refdata::FRMREFDATA;

namespace {

// Both the split and the merge show this warning first; begin() answers it Yes, with a title that
// depends on which of the two is run.
const QString kWarning = QStringLiteral(
    "WARNING: USE OF THIS FUNCTION MAY MAKE SIGNIFICANT CHANGES TO THE DATABASE!  DO YOU WISH TO CONTINUE?");
// The split's input prompt, which is the second dialog shown (shown()[1]), right after the
// warning.
const QString kSplitPrompt = QStringLiteral("Enter the Species ID code for the new species:");

// The censuses of the tutorial the sightings below are put on, in the order they are added.
struct Visit
{
    // A census ID from the tutorial data; date and site are the exact texts that question() puts
    // into each per-sighting prompt.
    int census;
    const char *date;
    const char *site;
};
// The per-sighting questions are queued in this order, so the tests expect the run to offer the
// sightings in census order 1, 2, 3.
const Visit kVisits[] = {
    {1, "01/14/2023", "Forsythe NWR (Brigantine)"},
    {2, "03/04/2023", "Middle Creek Wildlife Area"},
    {3, "05/13/2023", "Higbee Beach"},
};

} // namespace

// Fixture that picks species codes with no sightings of their own, so every sighting count checked
// comes only from rows the tests add.
class SplitTest : public RefDataTest
{
protected:
    SplitTest()
    {
        // Species without sightings of their own in the tutorial: a low, a middle, a high code.
        const auto free_species = [this](const char *order) {
            // The ORDER BY direction is appended and value() is taken as the first row, so ASC
            // gives the lowest free code and DESC the highest.
            return value(QStringLiteral("SELECT SPECIES_ID FROM SPECIES WHERE SPECIES_ID NOT IN "
                                        "(SELECT SPECIES_ID FROM SIGHTING) ORDER BY SPECIES_ID ")
                         + order)
                .toInt();
        };
        low_ = free_species("ASC");
        high_ = free_species("DESC");
        // Starts at 300 and steps up until a species has no sightings, so add_sightings() leaves
        // old_ with exactly three.
        old_ = 300;
        while (count_of(QStringLiteral("SELECT COUNT(*) FROM SIGHTING WHERE SPECIES_ID = %1").arg(old_)) > 0)
            ++old_;
        oldName_ = name(old_);
    }

    QString name(int species)
    {
        return value(QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = %1").arg(species)).toString();
    }
    // The old species seen on the three visits, 3, 5 and 7 birds.
    void add_sightings()
    {
        // NUMBER takes the values 3, 5 and 7, so the second visit's row holds 5, which the
        // duplicate message and keys[1].number check.
        int number = 3;
        for (const Visit &v : kVisits) {
            // Every row is in minor area 1; the duplicate test puts the new species into that same
            // area to force a collision.
            insert_row("SIGHTING", {{"CENSUS_ID", v.census}, {"SPECIES_ID", old_}, {"MINOR_AREA_ID", 1},
                                 {"NUMBER", number}});
            number += 2;
        }
    }
    // A census of 0 counts across all censuses; any other value adds a CENSUS_ID filter, e.g.
    // sightings(old_, 2) counts only the second visit.
    int sightings(int species, int census = 0)
    {
        return count_of(QStringLiteral("SELECT COUNT(*) FROM SIGHTING WHERE SPECIES_ID = %1").arg(species)
                     + (census ? QStringLiteral(" AND CENSUS_ID = %1").arg(census) : QString()));
    }
    // Argument order follows the prompt: old name, visit date, site, then the new species' name.
    QString question(const Visit &v, int newSpecies)
    {
        return QStringLiteral("A record exists for %1, seen on %2 at %3.  Should this record be changed to "
                              "reflect an occurrence of %4?")
            .arg(oldName_, v.date, v.site, name(newSpecies));
    }
    // Opens the editor on the old species and queues the answers up to the sightings.
    FRMREFDATA &begin(int newSpecies, int index = 0)
    {
        // Queues, in order: the warning answered Yes, the typed code, and the confirmation
        // answered Yes. An index of 0 means split and 1 means merge. The menu is not triggered
        // here, so the caller still queues the per-sighting answers.
        FRMREFDATA &w = open_editor();
        show_species(old_);
        dlg_->expect(kWarning, index ? "SPECIES MERGE FUNCTION" : "SPECIES SPLIT FUNCTION", ui::vbYes);
        dlg_->answer_input(QString::number(newSpecies));
        dlg_->expect(QStringLiteral("You have specified that %1 has been %2: %3.  Is this correct?")
                         .arg(oldName_, index ? "merged with" : "split to include", name(newSpecies)),
                     "CONFIRM SETTINGS", ui::vbYes);
        return w;
    }

    int low_ = 0;
    int high_ = 0;
    int old_ = 0;
    QString oldName_;
};

// Yes, No, Yes gives two re-pointed rows, and the second visit's row stays with the old species.
TEST_F(SplitTest, YesNoYesRepointsTwoSightings)
{
    add_sightings();
    FRMREFDATA &w = begin(high_);
    dlg_->expect(question(kVisits[0], high_), "UPDATE THIS RECORD?", ui::vbYes);
    dlg_->expect(question(kVisits[1], high_), "UPDATE THIS RECORD?", ui::vbNo);
    dlg_->expect(question(kVisits[2], high_), "UPDATE THIS RECORD?", ui::vbYes);
    dlg_->expect("2 records updated in SIGHTING table.", "FUNCTION COMPLETED", ui::vbOK);
    w.MNUSPLIT[0]->trigger();

    EXPECT_TRUE(dlg_->shown()[1].title == "SPECIES SPLIT FUNCTION");
    EXPECT_EQ(dlg_->shown()[1].text, kSplitPrompt);
    EXPECT_EQ(sightings(high_), 2);
    EXPECT_EQ(sightings(old_), 1);
    EXPECT_EQ(sightings(old_, kVisits[1].census), 1);
    // The species rows are not touched and the screen stays on the old species.
    EXPECT_EQ(field("SPECIES_ID").toInt(), old_);
    EXPECT_EQ(count_of(QStringLiteral("SELECT COUNT(*) FROM SPECIES WHERE SPECIES_ID = %1").arg(old_)), 1);
    // After the run the sighting and census recordsets are closed and no transaction is left open.
    EXPECT_FALSE(BRELMOND::SIGHTING_RS);
    EXPECT_FALSE(BRELMOND::CENSUS_RS);
    EXPECT_FALSE(BRELMOND::DB_WORKSPACE->InTransaction());
}

// The new code sorts after the old one or before it: either way each sighting is offered once.
TEST_F(SplitTest, EverySightingIsOfferedOnceWhicheverWayTheCodeMoves)
{
    // Each round calls add_sightings() again; the previous round moved old_'s rows away, so old_
    // starts every round with three.
    for (int target : {high_, low_}) {
        SCOPED_TRACE(target);
        add_sightings();
        FRMREFDATA &w = begin(target);
        for (const Visit &v : kVisits)
            dlg_->expect(question(v, target), "UPDATE THIS RECORD?", ui::vbYes);
        dlg_->expect("3 records updated in SIGHTING table.", "FUNCTION COMPLETED", ui::vbOK);
        w.MNUSPLIT_Click(0);
        EXPECT_EQ(sightings(target), 3);
        EXPECT_EQ(sightings(old_), 0);
        // Unloading and forgetting the dialog queue keeps the next round's expected prompts
        // separate from this one's.
        w.Unload();
        dlg_->forget();
    }
}

// Census 2 already holds the new species in minor area 1, so moving old_'s census-2 row collides.
// That row is reported with its NUMBER (5) and date, and the run carries on. The new species ends
// with 1 + 2 = 3 rows.
TEST_F(SplitTest, ADuplicateIsNotedAndTheRunGoesOn)
{
    add_sightings();
    // The second census already holds the new species in the same minor area.
    insert_row("SIGHTING", {{"CENSUS_ID", kVisits[1].census},
                            {"SPECIES_ID", high_},
                            {"MINOR_AREA_ID", 1},
                            {"NUMBER", 9}});
    FRMREFDATA &w = begin(high_);
    // The overload without a title checks only the text and the answer.
    dlg_->expect(question(kVisits[0], high_), ui::vbYes);
    dlg_->expect(question(kVisits[1], high_), ui::vbYes);
    dlg_->expect("Error updating record for 5 individuals seen on: 03/04/2023.", "PLEASE NOTE ERROR!",
                 ui::vbOK);
    dlg_->expect(question(kVisits[2], high_), ui::vbYes);
    dlg_->expect("2 records updated in SIGHTING table.", ui::vbOK);
    w.MNUSPLIT_Click(0);
    EXPECT_TRUE(dlg_->showed("Error updating record for 5 individuals seen on: 03/04/2023.",
                             "PLEASE NOTE ERROR!", ui::vbExclamation));
    EXPECT_EQ(sightings(old_), 1);
    EXPECT_EQ(sightings(old_, kVisits[1].census), 1);
    EXPECT_EQ(sightings(high_), 3);
    EXPECT_FALSE(BRELMOND::DB_WORKSPACE->InTransaction());
}

// A merge (index 1) answered No, Yes, No moves one row and then advises deleting the old species,
// whose SPECIES row is left in place.
TEST_F(SplitTest, MergeAdvisesDeletingTheOldSpecies)
{
    add_sightings();
    FRMREFDATA &w = begin(high_, 1);
    dlg_->expect(question(kVisits[0], high_), ui::vbNo);
    dlg_->expect(question(kVisits[1], high_), ui::vbYes);
    dlg_->expect(question(kVisits[2], high_), ui::vbNo);
    dlg_->expect("1 records updated in SIGHTING table.", "FUNCTION COMPLETED", ui::vbOK);
    dlg_->expect("The record for " + oldName_ + " should be deleted from the SPECIES table.",
                 "SPECIES MERGE FUNCTION", ui::vbOK);
    w.MNUSPLIT[1]->trigger();
    EXPECT_EQ(dlg_->shown()[1].text,
              "Enter the Species ID code for the species that " + oldName_ + " was merged with:");
    EXPECT_EQ(sightings(high_), 1);
    EXPECT_EQ(count_of(QStringLiteral("SELECT COUNT(*) FROM SPECIES WHERE SPECIES_ID = %1").arg(old_)), 1);
}

// With no sightings the run reports that nothing needs updating; a merge still gives its deletion
// advice.
TEST_F(SplitTest, ASpeciesWithoutSightingsNeedsNoUpdate)
{
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        FRMREFDATA &w = begin(high_, index);
        dlg_->expect("No records require updating in the SIGHTING table.", "FUNCTION COMPLETED", ui::vbOK);
        if (index == 1)
            dlg_->expect("The record for " + oldName_ + " should be deleted from the SPECIES table.", ui::vbOK);
        w.MNUSPLIT_Click(index);
        EXPECT_FALSE(BRELMOND::SIGHTING_RS);
        w.Unload();
        dlg_->forget();
    }
}

TEST_F(SplitTest, RefusalsWriteNothing)
{
    add_sightings();
    FRMREFDATA &w = open_editor();
    // Shift+F12 starts a split and Ctrl+F12 a merge.
    EXPECT_EQ(w.MNUSPLIT[0]->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F12));
    EXPECT_EQ(w.MNUSPLIT[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));
    const QString modified = "This record has been modified. Changes must be saved or abandoned before you "
                             "can use this function.";

    // Changes on screen, or a new species being added.
    show_species(old_);
    // An edited row and an unsaved new row are both refused before the warning appears.
    w.TXT3->setText("Renamed");
    dlg_->expect(modified, "REQUEST CANCELLED", ui::vbOK);
    w.MNUSPLIT_Click(0);
    w.MNUABANDON_Click();
    start_new_row();
    dlg_->expect(modified, "REQUEST CANCELLED", ui::vbOK);
    w.MNUSPLIT_Click(1);
    w.MNUABANDON_Click();
    show_species(old_);

    // The warning answered No.
    dlg_->expect(kWarning, "SPECIES SPLIT FUNCTION", ui::vbNo);
    w.MNUSPLIT_Click(0);
    // The warning's default button is the second one, No.
    EXPECT_TRUE(dlg_->last().second_button_default());

    // An empty answer and a non-numeric answer both count as a cancel. The old species' own code
    // is refused as critical. A code with no species row is refused as invalid.
    const struct
    {
        QString answer;
        const char *message;
        int icon;
    } codes[] = {
        {"", "Request Cancelled or Zero Value Specified.", ui::vbInformation},
        {"birds", "Request Cancelled or Zero Value Specified.", ui::vbInformation},
        {QString::number(old_), "Value entered already exists for the current species.", ui::vbCritical},
        {"99999", "Invalid Species ID code specified.  No matching records found.", ui::vbInformation},
    };
    for (const auto &c : codes) {
        dlg_->expect(kWarning, ui::vbYes);
        dlg_->answer_input(c.answer);
        dlg_->expect(c.message, "REQUEST CANCELLED", ui::vbOK);
        w.MNUSPLIT_Click(0);
        EXPECT_EQ(dlg_->last().icon(), c.icon) << c.message;
    }

    // The settings not confirmed.
    dlg_->expect(kWarning, ui::vbYes);
    dlg_->answer_input(QString::number(high_));
    dlg_->expect("You have specified that " + oldName_ + " has been split to include: " + name(high_)
                     + ".  Is this correct?",
                 "CONFIRM SETTINGS", ui::vbNo);
    dlg_->expect("SPECIES SPLIT FUNCTION CANCELLED", "PRESS \"OK\" TO CONTINUE", ui::vbOK);
    w.MNUSPLIT_Click(0);

    // No refusal or cancel above moved any sighting.
    EXPECT_EQ(sightings(old_), 3);
    EXPECT_EQ(sightings(high_), 0);
    EXPECT_FALSE(BRELMOND::SIGHTING_RS);
}

// Without the window: the keys are read in full before any row changes.
TEST_F(SplitTest, TheSightingKeysAreReadBeforeAnyChange)
{
    add_sightings();
    auto db = dao::Workspace::Default().OpenDatabase(dbPath_);
    auto rs = db->OpenRecordset("SIGHTING", dao::RecordsetType::Table);
    rs->SetIndex("SIGHTINGX2");
    const std::vector<refdata::SightingKey> keys = refdata::sightings_of_species(*rs, old_);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[1].number, 5);
    rs->SetIndex("SIGHTINGX");
    for (const refdata::SightingKey &key : keys)
        refdata::repoint_sighting(*rs, key, low_);
    rs->Close();
    db->Close();
    EXPECT_EQ(sightings(low_), 3);
    // Dates are written as MM/DD/YYYY with leading zeros.
    EXPECT_TRUE(refdata::visit_date_text(QDate(2023, 3, 4)) == "03/04/2023");
}

TEST_F(SplitTest, AnotherErrorEndsTheRunUnderZud18)
{
    add_sightings();
    // With SIGHTINGX gone the run meets an error other than a duplicate, and it stops under ZUD18.
    exec_raw("DROP INDEX SIGHTINGX");
    FRMREFDATA &w = begin(high_);
    dlg_->answer(ui::vbOK);
    w.MNUSPLIT_Click(0);
    EXPECT_EQ(dlg_->last().title, "OPERATION NOT COMPLETED!--ZUD18");
    EXPECT_TRUE(dlg_->last().text.startsWith("ERROR:  ")) << qPrintable(dlg_->last().text);
    // The window is left adding a blank species row; nothing was re-pointed.
    EXPECT_EQ(w.edit_mode(), dao::dbEditAdd);
    EXPECT_EQ(w.TXT3->text(), "");
    EXPECT_EQ(sightings(old_), 3);
    EXPECT_FALSE(BRELMOND::SIGHTING_RS);
    EXPECT_FALSE(BRELMOND::DB_WORKSPACE->InTransaction());
}

// Codes of eight digits that a single-precision number cannot tell apart: the split goes to
// the code typed.
TEST_F(SplitTest, AnEightDigitNewCodeIsTakenExactly)
{
    // The two codes differ by only 2, which a single-precision float cannot tell apart at this
    // size. Both rows get the same CLO, family and Latin name.
    for (const auto &[code, name] : {std::pair{87654321, "Old Eight"}, std::pair{87654323, "New Eight"}})
        insert_row("SPECIES", {{"SPECIES_ID", code}, {"CLO", 9000}, {"SPEC_NAME", name},
                            {"LATINNAME", "Avis octo"}, {"FAMILY_ID", "ANAT"}});
    // old_ and oldName_ are overridden after the constructor, so add_sightings() and question()
    // use the eight-digit species.
    old_ = 87654321;
    oldName_ = name(old_);
    add_sightings();
    FRMREFDATA &w = begin(87654323);
    for (const Visit &v : kVisits)
        dlg_->expect(question(v, 87654323), "UPDATE THIS RECORD?", ui::vbYes);
    dlg_->expect("3 records updated in SIGHTING table.", "FUNCTION COMPLETED", ui::vbOK);
    w.MNUSPLIT[0]->trigger();
    EXPECT_EQ(sightings(87654323), 3);
    EXPECT_EQ(sightings(old_), 0);
}
