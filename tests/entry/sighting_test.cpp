// The observation window: binding, entering sightings by code with the area lists, the
// validation, the life-list question, Find, Repeat Remarks, moves, Delete, Exit and F4.

#include "entry_fixture.h"

#include "ui/form.h"
#include "data/brelmond.h"
#include "data/window_links.h"
#include "data/window_names.h"
#include "entry/frmcensusdata.h"
#include "entry/frmpicklist.h"
#include "entry/frmsightingdata.h"
#include "typed_over.h"
#include "ui/bound_label.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace BRELMOND;
using entry::FRMCENSUSDATA;
using entry::FRMSIGHTINGDATA;

namespace {

// The window's refusal text when species code, minor area or number is missing; the F2 test shows
// that a number of zero draws it too. Tests compare the exact wording, so a change to the window's
// text must be made here as well.
const QString kMissing = QStringLiteral("Values for Species Code, Minor Area ID, and NUMBER SEEN must be "
                                        "specified before this record can be saved.");
// Shown under "UNABLE TO SAVE RECORD" when the chosen minor area is not one of the census site's
// areas, as with Cape May on site TWO.
const QString kNotSiteArea = QStringLiteral(
    "Note: A record for this Minor Area has not been entered in the SITE_LOCATION table for this Site.");
// Shown under "ACCESS DENIED" when F4 is pressed on a new row or on a saved row with unsaved
// changes.
const QString kAccessDenied = QStringLiteral(
    "The current record has been changed.  Changes should be saved before accessing other forms.");
// Shown under "NO MATCHING RECORDS" by Find and by F7 when the census has no saved sightings.
const QString kNoRecords = QStringLiteral("There are currently no records for this Census.");

// A documentation window stand-in that records what the observation window asked of it.
class FakeDocumentation : public ui::Form, public windows::DocumentationLink
{
    Q_OBJECT
public:
    // Counts Form_Load calls across instances. It is static because the form is built by the
    // registered factory and the test never holds it, so tests reset it before use.
    static inline int loads = 0;
    // Starts at -1, meaning nothing was read; FORMLOAD2 overwrites it with the observation
    // window's current species.
    static inline int species = -1;
    // Reads the species from the observation window's instance at load time; with no instance,
    // species keeps its previous value.
    void FORMLOAD2() override
    {
        if (FRMSIGHTINGDATA *s = FRMSIGHTINGDATA::instance())
            species = s->current_species_id();
    }

protected:
    // Counts each load; the F4 test expects exactly one.
    bool Form_Load() override
    {
        ++loads;
        return true;
    }
};

} // namespace

// Helpers open the observation window on a chosen census through the census window, type a row,
// and build the sample censuses and area choices the tests share.
class SightingTest : public EntryTest
{
protected:
    // The census window on the census, then F4.
    FRMSIGHTINGDATA *open_on(int censusId)
    {
        FRMCENSUSDATA *w = open_census();
        if (!w)
            return nullptr;
        // Walks forward from the current census record with MoveNext only, so the census must lie
        // at or after that record.
        while (w->DTACENSUS->Recordset().Field(QStringLiteral("CENSUS_ID")).toInt() != censusId)
            w->DTACENSUS->Recordset().MoveNext();
        // F4 on the census window opens the observation window bound to the current census.
        press(w, Qt::Key_F4);
        FRMSIGHTINGDATA *s = sightings_window();
        if (s) {
            // The window is activated and awaited so that later key presses reach it; the check is
            // an EXPECT, so the window is still returned when activation is slow.
            s->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        }
        // Null when no window opened; every caller asserts on it before going on.
        return s;
    }
    // Types a species code, a number and remarks into a new row.
    void enter(FRMSIGHTINGDATA *s, const QString &species, const QString &number, const QString &remarks = {})
    {
        type(s->TXTSPECIES_ID, species);
        // A new row shows "1" in the number box. Selecting it first makes typing "14" give "14"
        // and not "114".
        s->TXTNUMBER->setFocus();
        s->TXTNUMBER->selectAll();
        QTest::keyClicks(s->TXTNUMBER, number);
        // An empty remarks argument leaves the remarks box untouched, so its own default stays.
        if (!remarks.isEmpty())
            type(s->TXTNOTES, remarks);
    }
    // A census at site ONE with species 1, 5 and 9 (numbers 1, 2, 3) in Cape May.
    int census_of_three_sightings()
    {
        // Site ONE lies in a single minor area, so its rows preselect Cape May.
        const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
        // The arguments are census, species, minor area and number. sightings() reads them back as
        // "species,number,minor area", so add_sighting(c, 9, 2, 4) appears as "9,4,2".
        add_sighting(c, 1, 1, 1);
        add_sighting(c, 5, 1, 2);
        add_sighting(c, 9, 1, 3);
        return c;
    }
    // The census with a sighting (species 9, four birds) in Atlantic, then F2: the new row
    // offers New Jersey / Atlantic.
    FRMSIGHTINGDATA *new_row_after_atlantic(int censusId)
    {
        // Minor area 2 is Atlantic. This saved row is the last one, whose areas the next new row
        // offers.
        add_sighting(censusId, 9, 2, 4);
        FRMSIGHTINGDATA *s = open_on(censusId);
        if (!s)
            return nullptr;
        // On a saved, unchanged row, F2 opens a new row, which takes over that row's major and
        // minor areas.
        press(s, Qt::Key_F2);
        EXPECT_EQ(s->CBOMINOR->Text(), QStringLiteral("Atlantic"));
        return s;
    }
    // Selecting a major area and then a minor area by name, as a user would.
    void choose_areas(FRMSIGHTINGDATA *s, const QString &major, const QString &minor)
    {
        s->CBOMAJOR->SearchAndSelect(major);
        // SelChange is raised by hand so that the window refills the minor list for the chosen
        // major area before the minor name is searched. For Delaware this is what brings up the
        // no-minor-areas message.
        emit s->CBOMAJOR->SelChange();
        s->CBOMINOR->SearchAndSelect(minor);
    }
};

// ---- Binding --------------------------------------------------------------------------------------

TEST_F(SightingTest, ACensusWithoutSightingsOpensAddingWithNumberOne)
{
    // Site TWO lies in two minor areas, so no area can be preselected for it.
    const int c = add_census(QStringLiteral("TWO"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);

    EXPECT_TRUE(s->adding());
    EXPECT_EQ(s->DTASIGHTING->Caption(), QStringLiteral("  Adding Observation Data"));
    // A back colour of 0 goes with the adding caption.
    EXPECT_EQ(s->DTASIGHTING->BackColor(), 0);
    EXPECT_EQ(s->TXTNUMBER->text(), QStringLiteral("1"));
    EXPECT_EQ(s->LBLCENSUS_ID->Caption(), QString::number(c));
    EXPECT_FALSE(s->CMDDELETE->isEnabled());
    // On a new row, the minor area code box and its label are hidden and the area lists are shown.
    // A saved row shown after F3 reverses this.
    EXPECT_TRUE(s->TXTMINOR_AREA_ID->isHidden());
    EXPECT_TRUE(s->LBL_MINOR_AREA_EDIT->isHidden());
    EXPECT_FALSE(s->CBOMAJOR->isHidden());
    EXPECT_TRUE(s->LBLMAJ_AREA_NAME->isHidden());
    // A site in two minor areas: nothing is preselected.
    EXPECT_EQ(s->CBOMAJOR->ListIndex(), -1);
    EXPECT_EQ(s->CBOMINOR->ListCount(), 0);
    // The date label is the census date as MM/DD/YYYY, then "--" and the site name.
    EXPECT_EQ(s->LBLDATE->text(), QStringLiteral("04/01/2023--Brigantine"));
    // Code mode: the code box, with the caret.
    EXPECT_EQ(s->LBLSPECIES_CODE->text(), QStringLiteral("Species ID Code:"));
    EXPECT_TRUE(s->CBOCOMBO->isHidden());
    // MNUSPECID[0] checked means entry by species code, with the name combo hidden.
    EXPECT_TRUE(s->MNUSPECID[0]->isChecked());
    EXPECT_FALSE(s->MNUINVOKE->isEnabled());
    // The major areas in MAJ_AREA_ID order.
    ASSERT_EQ(s->CBOMAJOR->ListCount(), 3);
    EXPECT_EQ(s->CBOMAJOR->List(1), QStringLiteral("Delaware"));
}

TEST_F(SightingTest, F2OnAnUntouchedNewRowAndANumberOfZeroAreRefused)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // Because Cape May is preselected here, the refusals below come from the species and the
    // number alone.
    ASSERT_EQ(s->CBOMINOR->Text(), QStringLiteral("Cape May")); // preselected

    dlg_->expect(kMissing, QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    press(s, Qt::Key_F2);
    EXPECT_TRUE(dlg_->showed(kMissing, QStringLiteral("MISSING KEY VALUE"), ui::vbCritical));

    // Species 1 with number 0 is refused with the same missing-value message. Nothing is saved,
    // and the typed code stays for correction.
    enter(s, QStringLiteral("1"), QStringLiteral("0"));
    dlg_->expect(kMissing, QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    press(s, Qt::Key_F2);
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 0);
    EXPECT_TRUE(s->adding());
    EXPECT_EQ(s->TXTSPECIES_ID->text(), QStringLiteral("1"));
}

TEST_F(SightingTest, CodeAndNumberBoxesTakeAtMostEightDigits)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    for (ui::BoundTextBox *box : {s->TXTSPECIES_ID, s->TXTNUMBER}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        box->selectAll();
        // Beeps are measured from a snapshot taken for each box, because the beep count is not
        // cleared between the two boxes.
        dlg_->forget();
        const int before = dlg_->beeps();
        // The "." and the "x" each beep and are dropped, so "12.5x" leaves "125" and two more
        // beeps.
        QTest::keyClicks(box, QStringLiteral("12.5x"));
        EXPECT_EQ(box->text(), QStringLiteral("125")); // a fraction cannot even be typed
        EXPECT_EQ(dlg_->beeps(), before + 2);
        box->clear();
        // Eight digits fill the box. Typing over the full selection is refused too, because the
        // limit counts the whole text: one more beep.
        QTest::keyClicks(box, QStringLiteral("12345678"));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("9")); // all eight selected: still refused
        EXPECT_EQ(box->text(), QStringLiteral("12345678"));
        EXPECT_EQ(dlg_->beeps(), before + 3);
    }
}

// The digit boxes and the remarks count their whole text, selected or not: full, they take no
// character over a selection until Backspace makes room; a character short, a character
// replaces the selection.
TEST_F(SightingTest, AFullDigitOrRemarksBoxRefusesACharacterTypedOverASelection)
{
    const int census = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(census);
    ASSERT_NE(s, nullptr);
    // Remarks hold at most 160 characters, so 160 n's is a full box.
    const QString remarks(160, QLatin1Char('n'));
    // In the last case, 159 characters with the last one selected and "abc" typed: "a" replaces
    // the selection (159), "b" brings the text to 160, and "c" is refused, giving chopped(2) +
    // "ab". In the second case, Backspace deletes the selected last 9 and makes room for the
    // second "1".
    const TypedOver cases[] = {
        {s->TXTNUMBER, "99999999", Selected::First, "1x", "99999999", 2},
        {s->TXTNUMBER, "99999999", Selected::Last, "1\b1", "99999991", 1},
        {s->TXTNUMBER, "1234567", Selected::None, "89", "12345678", 1},
        {s->TXTNUMBER, "1234567", Selected::All, "12", "12", 0},
        {s->TXTSPECIES_ID, "12345678", Selected::None, "9", "12345678", 1},
        {s->TXTSPECIES_ID, "12345678", Selected::Last, "90", "12345678", 2},
        {s->TXTNOTES, remarks, Selected::All, "Fly", remarks, 3},
        {s->TXTNOTES, remarks, Selected::None, "x", remarks, 1},
        {s->TXTNOTES, remarks, Selected::First, "\bab", "a" + remarks.mid(1), 1},
        {s->TXTNOTES, remarks.chopped(1), Selected::Last, "abc", remarks.chopped(2) + "ab", 1},
    };
    for (const TypedOver &c : cases)
        expect_typed_over(c, *dlg_);
}

// A letter typed with a modifier is still not a digit: Alt+Q once showed "4q", and the row
// then failed to save with a misleading message.
TEST_F(SightingTest, LettersWithAModifierAreRefusedInTheDigitBoxes)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // Each key is tried on both digit boxes with several modifiers, including Shift alone.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_Q, Qt::AltModifier},
        {Qt::Key_A, Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_Period, Qt::AltModifier},
        {Qt::Key_Q, Qt::MetaModifier},
        {Qt::Key_Q, Qt::ShiftModifier},
    };
    for (ui::BoundTextBox *box : {s->TXTSPECIES_ID, s->TXTNUMBER}) {
        box->setFocus();
        box->clear();
        // A digit is typed first, so each refusal can be checked against the unchanged text "4".
        QTest::keyClick(box, Qt::Key_4);
        for (const auto &k : keys) {
            SCOPED_TRACE(box->objectName().toStdString() + " key " + std::to_string(k.key) + " modifiers "
                         + std::to_string(k.modifiers.toInt()));
            const int before = dlg_->beeps();
            QTest::keyClick(box, k.key, k.modifiers);
            EXPECT_EQ(box->text(), QStringLiteral("4"));
            // Each refused key costs exactly one beep, whatever its modifiers.
            EXPECT_EQ(dlg_->beeps(), before + 1);
        }
        // Digits still go in.
        QTest::keyClick(box, Qt::Key_2);
        EXPECT_EQ(box->text(), QStringLiteral("42"));
        box->clear(); // no species to look up on the way out
    }
}

TEST_F(SightingTest, SightingsAreSavedAndTheNextRowOffersTheSameAreas)
{
    // On site TWO nothing is preselected, so the areas are chosen by hand.
    const int c = add_census(QStringLiteral("TWO"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // The remarks are typed with surrounding blanks; they are stored trimmed.
    enter(s, QStringLiteral("9"), QStringLiteral("14"), QStringLiteral("  flock overhead  "));
    EXPECT_EQ(s->LBLCOMMON_NAME->text(), QStringLiteral("Canada Goose -- Branta canadensis"));
    choose_areas(s, QStringLiteral("New Jersey"), QStringLiteral("Ocean"));

    press(s, Qt::Key_F2);

    EXPECT_TRUE(dlg_->showed_nothing());
    // "9,14,3": species 9, fourteen birds, minor area 3 (Ocean).
    EXPECT_EQ(sightings(c), (QStringList{"9,14,3"}));
    EXPECT_EQ(value(QStringLiteral("SELECT REMARKS FROM SIGHTING")).toString(),
              QStringLiteral("flock overhead"));
    // A fresh new row with the same areas chosen.
    EXPECT_TRUE(s->adding());
    EXPECT_EQ(s->TXTSPECIES_ID->text(), QString());
    EXPECT_EQ(s->TXTNUMBER->text(), QStringLiteral("1"));
    EXPECT_EQ(s->TXTNOTES->text(), QString());
    EXPECT_EQ(s->CBOMAJOR->Text(), QStringLiteral("New Jersey"));
    EXPECT_EQ(s->CBOMINOR->Text(), QStringLiteral("Ocean"));
    // After F2 the caret returns to the code box, ready for the next species.
    EXPECT_EQ(QApplication::focusWidget(), s->TXTSPECIES_ID);

    // The next one needs no area input.
    enter(s, QStringLiteral("1"), QStringLiteral("3"));
    // F3 saves and stays on the saved row, where F2 moves on to a new row.
    press(s, Qt::Key_F3);
    // Rows come back with species 1 before species 9, even though 9 was saved first.
    EXPECT_EQ(sightings(c), (QStringList{"1,3,3", "9,14,3"}));
    // F3 leaves the saved row on display with its names.
    EXPECT_FALSE(s->adding());
    EXPECT_EQ(s->DTASIGHTING->Caption(), QStringLiteral("  Editing Observation Data"));
    EXPECT_EQ(s->LBLMAJ_AREA_NAME->text(), QStringLiteral("New Jersey"));
    EXPECT_EQ(s->LBLMIN_AREA_NAME->text(), QStringLiteral("Ocean"));
    // A saved row shows the minor area code box, filled with the area's ID.
    EXPECT_FALSE(s->TXTMINOR_AREA_ID->isHidden());
    EXPECT_EQ(s->TXTMINOR_AREA_ID->text(), QStringLiteral("3"));
}

TEST_F(SightingTest, ChoosingTheOfferedMajorAreaAgainKeepsTheMinorArea)
{
    const int c = add_census(QStringLiteral("THREE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = new_row_after_atlantic(c);
    ASSERT_NE(s, nullptr);

    // Emitting activated at the current index acts like Enter on the offered major area.
    // Re-choosing the same area keeps the minor choice.
    emit s->CBOMAJOR->activated(s->CBOMAJOR->ListIndex()); // Enter on the offered row
    EXPECT_EQ(s->CBOMINOR->Text(), QStringLiteral("Atlantic"));

    // Choosing a different major area clears the minor selection and refills the list with that
    // area's minor areas, here only Berks.
    s->CBOMAJOR->setListIndex(2);
    emit s->CBOMAJOR->activated(2); // Pennsylvania
    EXPECT_EQ(s->CBOMINOR->ListIndex(), -1);
    EXPECT_EQ(s->CBOMINOR->ListCount(), 1);
    EXPECT_EQ(s->CBOMINOR->List(0), QStringLiteral("Berks"));
}

// Enter carries the caret into area lists that already show the last areas: what is typed
// there searches afresh instead of being added to the shown name.
TEST_F(SightingTest, TypingInAnOfferedAreaListSearchesAfresh)
{
    const int c = add_census(QStringLiteral("THREE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = new_row_after_atlantic(c);
    ASSERT_NE(s, nullptr);
    // The remarks are left empty, so Enter from them moves to the area lists.
    enter(s, QStringLiteral("1"), QStringLiteral("2"));
    s->TXTNOTES->setFocus();
    press(s, Qt::Key_Return);
    ASSERT_TRUE(s->CBOMAJOR->hasFocus());
    press(s, Qt::Key_Return);
    ASSERT_TRUE(s->CBOMINOR->hasFocus());
    // The minor list drops down through a queued call, so the test waits for it before typing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->CBOMINOR->isDroppedDown(); })); // dropped, queued
    // "Cap" replaces the shown "Atlantic" and selects Cape May's entry. Enter then commits it, so
    // the saved row reads "1,2,1" (minor area 1).
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Cap"));
    EXPECT_EQ(s->CBOMINOR->Text(), QStringLiteral("Cap"));
    EXPECT_EQ(s->CBOMINOR->ListIndex(), s->CBOMINOR->SearchText(QStringLiteral("Cape May")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // in the open list
    press(s, Qt::Key_F3);
    EXPECT_EQ(sightings(c), (QStringList{"1,2,1", "9,4,2"}));
}

TEST_F(SightingTest, AMinorAreaOutsideTheCensusSiteIsRefused)
{
    const int c = add_census(QStringLiteral("TWO"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    enter(s, QStringLiteral("9"), QStringLiteral("2"));
    // Cape May is offered under New Jersey, but the site does not lie in it.
    choose_areas(s, QStringLiteral("New Jersey"), QStringLiteral("Cape May"));
    dlg_->expect(kNotSiteArea, QStringLiteral("UNABLE TO SAVE RECORD"), ui::vbOK);
    press(s, Qt::Key_F3);
    EXPECT_TRUE(dlg_->showed(kNotSiteArea, QStringLiteral("UNABLE TO SAVE RECORD"), ui::vbCritical));
    // The refused row is not written and the window stays on the new row with the typed values.
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 0);
    EXPECT_TRUE(s->adding());

    // A major area without minor areas says so and leaves the minor list empty.
    const QString none = QStringLiteral("No Minor Areas exist for this Major Area.");
    dlg_->expect(none, QStringLiteral("SEARCH FAILED"), ui::vbOK);
    // An empty minor name selects nothing once the Delaware search has failed.
    choose_areas(s, QStringLiteral("Delaware"), QString());
    EXPECT_TRUE(dlg_->showed(none, QStringLiteral("SEARCH FAILED"), ui::vbExclamation));
    EXPECT_EQ(s->CBOMINOR->ListCount(), 0);
    // With the minor list empty, saving gives the missing-value message.
    dlg_->expect(kMissing, QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    press(s, Qt::Key_F3);
}

TEST_F(SightingTest, ASavedRowsMinorAreaCodeIsCheckedAgainstTheSite)
{
    const int c = add_census(QStringLiteral("TWO"), QStringLiteral("2023-04-01"));
    add_sighting(c, 9, 2, 4);
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // The saved row shows Atlantic (minor area 2) before any code is typed.
    EXPECT_EQ(s->LBLMIN_AREA_NAME->text(), QStringLiteral("Atlantic"));
    struct Case
    {
        const char *code;
        const char *minorName;
        bool saved;
    };
    // Each case gives the code typed, the minor name expected after leaving the box, and whether
    // F3 saves. "77" names no area, "3x" is not read as 3, and "1" (Cape May) is outside site TWO.
    // Only "3" (Ocean) is stored.
    const Case cases[] = {{"77", "", false}, {"3x", "", false}, {"1", "Cape May", false}, {"3", "Ocean", true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.code);
        // Clearing the recorded dialogs lets back() refer to this case's refusal.
        dlg_->forget();
        s->TXTMINOR_AREA_ID->setFocus();
        s->TXTMINOR_AREA_ID->selectAll();
        QTest::keyClicks(s->TXTMINOR_AREA_ID, QString::fromLatin1(k.code));
        s->TXTNUMBER->setFocus(); // leaving the box shows the names
        EXPECT_EQ(s->LBLMIN_AREA_NAME->text(), QString::fromLatin1(k.minorName));
        // Only refused codes need an answer queued, for their message.
        if (!k.saved)
            dlg_->answer(ui::vbOK);
        press(s, Qt::Key_F3);
        if (!k.saved) {
            EXPECT_EQ(dlg_->shown().back().title, QStringLiteral("UNABLE TO SAVE RECORD"));
        }
    }
    // The one saved row now holds minor area 3; every refused code left the table unchanged.
    EXPECT_EQ(sightings(c), (QStringList{"9,4,3"}));
}

TEST_F(SightingTest, FirstSightingQuestionStoresLiferAtOnceAndRaisesTheShownTotal)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    // Species 3 is Emperor Goose, whose LIFER value is not "Y".
    add_sighting(c, 3, 1, 1); // Emperor Goose, not on the life list
    // The window reads and raises these shared globals; the test sets them before binding.
    LIFE_LIST_SHOWN = true;
    LIFE_LIST_TOTAL = 3;
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // Showing the first row on open asks nothing, even for a species that is not on the life list.
    EXPECT_TRUE(dlg_->showed_nothing()); // the binding's first row asks nothing

    const QString lifer = QStringLiteral("This may be the first record in the database for Brant.  "
                                         "Would you like your LIFELIST updated?");
    press(s, Qt::Key_F2); // a new row
    dlg_->expect(lifer, QStringLiteral("A LIFER!"), ui::vbYes);
    // The question comes when the code box is left, not when the code is typed; it beeps once.
    type(s->TXTSPECIES_ID, QStringLiteral("7"));
    s->TXTNUMBER->setFocus(); // leaving the code box looks the species up
    EXPECT_TRUE(dlg_->showed(lifer, QStringLiteral("A LIFER!"), ui::vbQuestion | ui::vbYesNo));
    EXPECT_EQ(dlg_->beeps(), 1);
    // Yes stores LIFER "Y" at once, before the row is saved, and the shown total goes from 3 to 4.
    EXPECT_EQ(value(QStringLiteral("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = 7")).toString(),
              QStringLiteral("Y"));
    EXPECT_EQ(LIFE_LIST_TOTAL, 4);

    // Abandoning the row keeps the life-list change; back on the saved row of a species not
    // on the life list, the question comes again, and No leaves it "N".
    const QString emperor = QStringLiteral("This may be the first record in the database for Emperor "
                                           "Goose.  Would you like your LIFELIST updated?");
    dlg_->expect(emperor, QStringLiteral("A LIFER!"), ui::vbNo);
    // Abandoning returns to the saved Emperor Goose row. Its becoming current asks the question
    // again, answered No here.
    s->MNUABANDON_Click();
    EXPECT_EQ(count(QStringLiteral("SIGHTING"), QStringLiteral("SPECIES_ID = 7")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = 7")).toString(),
              QStringLiteral("Y"));
    EXPECT_EQ(s->TXTSPECIES_ID->text(), QStringLiteral("3"));

    // Each time the row becomes current.
    dlg_->expect(emperor, QStringLiteral("A LIFER!"), ui::vbNo);
    dlg_->expect(QStringLiteral("At first record for this Census."), QStringLiteral("FIRST RECORD"), ui::vbOK);
    // Shift+F7 on the first row reports that it is first and makes the row current again, which
    // asks again. No leaves LIFER "N" and the total at 4.
    press(s, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_EQ(value(QStringLiteral("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = 3")).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(LIFE_LIST_TOTAL, 4);
}

TEST_F(SightingTest, ALiferCodeTypedJustBeforeSaveIsAskedAboutOnceAndTheFirstSaveSavesIt)
{
    const int c = add_census(QStringLiteral("TWO"), QStringLiteral("2023-04-01"));
    add_sighting(c, 9, 2, 4);
    LIFE_LIST_SHOWN = true;
    LIFE_LIST_TOTAL = 3;
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    QMenu *records = nullptr;
    // The RECORDS menu is found as the menu that holds the Save action.
    for (QMenu *m : s->findChildren<QMenu *>())
        if (m->actions().contains(s->MNUSAVE))
            records = m;
    ASSERT_NE(records, nullptr);

    enum class Way { Button, F3, Menu, TabThenF3 };
    struct Case
    {
        const char *what;
        bool newRow;
        Way way;
        int species; // none of them on the life list yet
        int answer;
    };
    const Case cases[] = {
        {"the Save button on a saved row", false, Way::Button, 3, ui::vbYes},
        {"F3 on a saved row", false, Way::F3, 7, ui::vbNo},
        {"the RECORDS menu on a saved row", false, Way::Menu, 11, ui::vbYes},
        {"Tab, then F3", false, Way::TabThenF3, 13, ui::vbNo},
        {"the RECORDS menu on a new row", true, Way::Menu, 15, ui::vbYes},
    };
    // Tracks the expected life-list total: it starts at 3 and rises with each Yes. The three Yes
    // answers end it at 6.
    int total = 3;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        if (k.newRow)
            press(s, Qt::Key_F2);
        dlg_->forget();
        // SPEC_NAME is trimmed because the question and the name label show the name without
        // padding.
        const QString name =
            value(QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = %1").arg(k.species))
                .toString()
                .trimmed();
        dlg_->expect(QStringLiteral("This may be the first record in the database for %1.  "
                                    "Would you like your LIFELIST updated?")
                         .arg(name),
                     QStringLiteral("A LIFER!"), k.answer);
        // The code is typed over the current one. On a saved row this changes that row's species,
        // so the four saved-row cases rewrite one row, and the new-row case adds a second: two
        // rows at the end.
        s->TXTSPECIES_ID->setFocus();
        s->TXTSPECIES_ID->selectAll();
        QTest::keyClicks(s->TXTSPECIES_ID, QString::number(k.species));
        switch (k.way) {
        case Way::Button: QTest::mouseClick(s->CMDSAVE, Qt::LeftButton); break;
        case Way::F3: press(s, Qt::Key_F3); break;
        case Way::Menu:
            // Opening the menu is no move out of the box: nothing is asked yet.
            records->popup(s->mapToGlobal(QPoint(10, 10)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(records));
            EXPECT_TRUE(dlg_->showed_nothing());
            records->close();
            s->MNUSAVE->trigger();
            break;
        case Way::TabThenF3:
            // A Tab move out of the box asks at once. The F3 that follows must not ask a second
            // time.
            s->TXTNUMBER->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(dlg_->shown().size(), 1u);
            press(s, Qt::Key_F3);
            break;
        }
        // Whichever way the save came, exactly one question is shown, and the row is saved on that
        // first attempt.
        ASSERT_EQ(dlg_->shown().size(), 1u) << "one question, then the row is saved";
        EXPECT_EQ(dlg_->shown()[0].title, QStringLiteral("A LIFER!"));
        EXPECT_EQ(count(QStringLiteral("SIGHTING"),
                        QStringLiteral("CENSUS_ID = %1 AND SPECIES_ID = %2").arg(c).arg(k.species)),
                  1);
        EXPECT_FALSE(s->adding());
        EXPECT_TRUE(s->LBLCOMMON_NAME->text().startsWith(name + QStringLiteral(" -- ")));
        const QString lifer =
            QStringLiteral("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = %1").arg(k.species);
        EXPECT_EQ(value(lifer).toString(),
                  k.answer == ui::vbYes ? QStringLiteral("Y") : QStringLiteral("N"));
        if (k.answer == ui::vbYes)
            ++total;
        EXPECT_EQ(LIFE_LIST_TOTAL, total);
    }
    EXPECT_EQ(count(QStringLiteral("SIGHTING"), QStringLiteral("CENSUS_ID = %1").arg(c)), 2);
}

TEST_F(SightingTest, AnUnknownSpeciesCodeShowsNoNameAndAsksNothing)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // Species code 99999 matches no SPECIES row, so the name label stays empty and no life-list
    // question comes.
    type(s->TXTSPECIES_ID, QStringLiteral("99999"));
    s->TXTNUMBER->setFocus();
    EXPECT_EQ(s->LBLCOMMON_NAME->text(), QString());
    EXPECT_TRUE(dlg_->showed_nothing());
    // The database refuses the row: the error routine says so and the window stays.
    dlg_->answer(ui::vbOK);
    press(s, Qt::Key_F3);
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 0);
    ASSERT_EQ(dlg_->shown().size(), 1u);
    // The database refuses the row and its error routine shows one message. Nothing is written,
    // and the window stays open on the new row.
    EXPECT_EQ(dlg_->shown()[0].title, QStringLiteral("DATABASE INTEGRITY ERROR"));
    EXPECT_TRUE(s->adding());
    EXPECT_TRUE(s->isVisible());
}

// ---- Find, moves, delete --------------------------------------------------------------------------

TEST_F(SightingTest, FindBySpeciesName)
{
    // The window opens on species 1, then 5, then 9, in species order.
    const int c = census_of_three_sightings();
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    const QString prompt = QStringLiteral(
        "Please enter the name of the Species whose record you want to find:");
    struct Case
    {
        const char *answer;
        const char *message;
        const char *title;
        const char *speciesAfter;
    };
    // Each case gives the typed name, the expected message and title (none on success), and the
    // species shown afterwards. Every failure leaves the current row, so species 1 stays until
    // Ross's Goose is found.
    const Case cases[] = {
        {"", "Null value specified; request cancelled.", "FIND CANCELLED", "1"},
        {"Dodo", "No matching records found.", "SEARCH FAILED", "1"},
        {"Brant", "No matching records found.", "SEARCH FAILED", "1"}, // not seen on this census
        {"  ross's goose ", nullptr, nullptr, "5"},                      // apostrophe, any case
        {"Canada Goose", nullptr, nullptr, "9"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.answer);
        dlg_->forget();
        // The prompt's answer is queued before Ctrl+F, which asks for it.
        dlg_->expect_input(prompt, QString::fromLatin1(k.answer));
        if (k.message)
            dlg_->expect(QString::fromLatin1(k.message), QString::fromLatin1(k.title), ui::vbOK);
        press(s, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(s->TXTSPECIES_ID->text(), QString::fromLatin1(k.speciesAfter));
    }
}

TEST_F(SightingTest, FindAndMovesOnACensusWithoutSavedRowsSaySo)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // Find still prompts for a name on an empty census before reporting that there are no records.
    dlg_->answer_input(QStringLiteral("Brant"));
    dlg_->expect(kNoRecords, QStringLiteral("NO MATCHING RECORDS"), ui::vbOK);
    press(s, Qt::Key_F, Qt::ControlModifier);
    dlg_->expect(kNoRecords, QStringLiteral("NO MATCHING RECORDS"), ui::vbOK);
    // F7 with no saved rows gives the same message and leaves the window on its new row.
    press(s, Qt::Key_F7);
    EXPECT_TRUE(s->adding());
}

TEST_F(SightingTest, MovesStopAtEitherEndOfTheCensus)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    add_sighting(c, 1, 1, 1);
    add_sighting(c, 9, 1, 3);
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    dlg_->expect(QStringLiteral("At first record for this Census."), QStringLiteral("FIRST RECORD"), ui::vbOK);
    // The window opens on species 1, so Shift+F7 can only report the first record.
    press(s, Qt::Key_F7, Qt::ShiftModifier);
    press(s, Qt::Key_F7);
    EXPECT_EQ(s->TXTSPECIES_ID->text(), QStringLiteral("9"));
    dlg_->expect(QStringLiteral("At last record for this Census."), QStringLiteral("LAST RECORD"), ui::vbOK);
    // On species 9 a further F7 reports the end and keeps species 9 shown.
    press(s, Qt::Key_F7);
    EXPECT_EQ(s->TXTSPECIES_ID->text(), QStringLiteral("9"));
}

TEST_F(SightingTest, DeletingTheLastRowLeavesANewRow)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    add_sighting(c, 1, 1, 1);
    add_sighting(c, 9, 1, 3);
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    const QString sure = QStringLiteral("Are you sure you want to delete this record?");
    dlg_->expect(sure, QStringLiteral("Delete Record?"), ui::vbYes);
    // Deleting the first of two rows shows the remaining one, species 9.
    press(s, Qt::Key_F9);
    EXPECT_EQ(sightings(c), (QStringList{"9,3,1"}));
    EXPECT_EQ(s->TXTSPECIES_ID->text(), QStringLiteral("9"));
    dlg_->expect(sure, QStringLiteral("Delete Record?"), ui::vbYes);
    press(s, Qt::Key_F9);
    // Deleting the only row leaves a new row for the same census, with number 1.
    EXPECT_TRUE(sightings(c).isEmpty());
    EXPECT_TRUE(s->adding());
    EXPECT_EQ(s->TXTNUMBER->text(), QStringLiteral("1"));
    EXPECT_EQ(s->LBLCENSUS_ID->Caption(), QString::number(c));
    // Delete on the new row.
    dlg_->expect(QStringLiteral("Delete operation only available for saved records."),
                 QStringLiteral("DELETE ERROR"), ui::vbOK);
    s->CMDDELETE_Click();
}

// The last row in species order, reached by a move or by Find, while other rows remain.
TEST_F(SightingTest, DeletingTheLastRowInOrderLeavesANewRowWhileOthersRemain)
{
    const int c = census_of_three_sightings();
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    const QString sure = QStringLiteral("Are you sure you want to delete this record?");
    // Two F7 presses pass species 5 and reach 9, the last row in species order.
    press(s, Qt::Key_F7);
    press(s, Qt::Key_F7);
    ASSERT_EQ(s->TXTSPECIES_ID->text(), QStringLiteral("9"));
    dlg_->expect(sure, QStringLiteral("Delete Record?"), ui::vbYes);
    press(s, Qt::Key_F9);
    EXPECT_EQ(sightings(c), (QStringList{"1,1,1", "5,2,1"}));
    EXPECT_TRUE(s->adding());
    EXPECT_EQ(s->TXTNUMBER->text(), QStringLiteral("1"));

    // Abandoning the new row returns to a saved row, so Find can be used.
    s->MNUABANDON_Click();
    dlg_->expect_input(QStringLiteral("Please enter the name of the Species whose record you want to find:"),
                       QStringLiteral("Ross's Goose"));
    press(s, Qt::Key_F, Qt::ControlModifier);
    // With species 9 gone, species 5 is now last. Deleting it again leaves a new row although
    // species 1 remains.
    ASSERT_EQ(s->TXTSPECIES_ID->text(), QStringLiteral("5"));
    dlg_->expect(sure, QStringLiteral("Delete Record?"), ui::vbYes);
    press(s, Qt::Key_F9);
    EXPECT_EQ(sightings(c), (QStringList{"1,1,1"}));
    EXPECT_TRUE(s->adding());
}

// Remarks pasted from another program keep their line breaks; a tab, a bell or an escape
// becomes a blank, so none reaches the field and from there a report line.
TEST_F(SightingTest, PastedRemarksKeepTheirLineBreaksAndBlankOtherControlCharacters)
{
    const int c = add_census(QStringLiteral("TWO"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    enter(s, QStringLiteral("9"), QStringLiteral("14"), QStringLiteral("Pair"));
    s->TXTNOTES->moveCursor(QTextCursor::End);
    // Worked through, the tab becomes one blank after "Pair". The bell and the escape become two
    // blanks before " twice", the delete becomes one blank before " flew", and the lone "\n"
    // becomes "\r\n".
    QApplication::clipboard()->setText(QStringLiteral("\tcalling\a\x1b twice\r\nthen\x7f flew\nnorth"));
    QTest::keyClick(s->TXTNOTES, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s->TXTNOTES->text(), QStringLiteral("Pair calling   twice\r\nthen  flew\r\nnorth"));
    choose_areas(s, QStringLiteral("New Jersey"), QStringLiteral("Ocean"));
    press(s, Qt::Key_F2);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(value(QStringLiteral("SELECT REMARKS FROM SIGHTING")).toString(),
              QStringLiteral("Pair calling   twice\r\nthen  flew\r\nnorth"));
}

// ---- Repeat Remarks -------------------------------------------------------------------------------

TEST_F(SightingTest, CtrlRCarriesTheRemarksIntoEveryNewRow)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // Ctrl+R with empty remarks is refused and the label keeps "Remarks:".
    const QString needText = QStringLiteral("One or more characters must be entered into the REMARKS "
                                            "field before you can use this function.");
    dlg_->expect(needText, QStringLiteral("REQUEST CANCELLED"), ui::vbOK);
    press(s, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(s->LBLNOTES->text(), QStringLiteral("Remarks:"));

    enter(s, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral(" heard only "));
    press(s, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(s->LBLNOTES->text(), QStringLiteral("Repeat Remarks:"));
    // The remarks are stored for repeating trimmed: " heard only " becomes "heard only".
    EXPECT_EQ(REPEAT_REMARKS_TEXT, QStringLiteral("heard only"));
    dlg_->forget();
    press(s, Qt::Key_F2);
    // F2 saves the row and fills the new row's remarks with the repeated text.
    EXPECT_EQ(s->TXTNOTES->text(), QStringLiteral("heard only"));
    // The repeated remarks of the new row are no change of the user's.
    EXPECT_TRUE(dlg_->showed_nothing());
    // Exit asks nothing because the only content of the new row is the repeated remarks.
    s->CMDEXIT_Click();
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_TRUE(s->isHidden());

    // Back in: the binding switches the mode off.
    census().CMDFORM_Click();
    EXPECT_EQ(s->LBLNOTES->text(), QStringLiteral("Remarks:"));
    EXPECT_FALSE(REPEAT_REMARKS);
    // The first row was saved with the trimmed remarks.
    EXPECT_EQ(value(QStringLiteral("SELECT REMARKS FROM SIGHTING")).toString(), QStringLiteral("heard only"));
}

TEST_F(SightingTest, CtrlRTogglesOff)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    add_sighting(c, 1, 1, 1, QStringLiteral("at dawn"));
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // On a saved row, Ctrl+R takes that row's remarks ("at dawn") as the text to repeat.
    press(s, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(REPEAT_REMARKS);
    press(s, Qt::Key_F2);
    EXPECT_EQ(s->TXTNOTES->text(), QStringLiteral("at dawn"));
    // A second Ctrl+R turns the mode off, restores the label and empties the stored text.
    press(s, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(REPEAT_REMARKS);
    EXPECT_EQ(s->LBLNOTES->text(), QStringLiteral("Remarks:"));
    EXPECT_TRUE(REPEAT_REMARKS_TEXT.isEmpty());
}

// ---- Exit and F4 ----------------------------------------------------------------------------------

TEST_F(SightingTest, ExitHidesTheWindowAndAsksOnlyWhenTheRowChanged)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    add_sighting(c, 1, 1, 1);
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    // Changing the number makes the row changed, so leaving must ask.
    type(s->TXTNUMBER, QStringLiteral("5"));
    const QString abandon = QStringLiteral(
        "The current record has not yet been saved.  Do you still wish to exit the form?");
    dlg_->expect(abandon, QStringLiteral("ABANDON RECORD?"), ui::vbNo);
    // F11 asks whether to leave; No keeps the window open.
    press(s, Qt::Key_F11);
    EXPECT_TRUE(s->isVisible());

    dlg_->expect(abandon, QStringLiteral("ABANDON RECORD?"), ui::vbYes);
    // The form button asks the same question. Yes hides the window but keeps it loaded, and the
    // changed number is not saved.
    s->CMDFORM_Click();
    EXPECT_TRUE(s->isHidden());
    EXPECT_EQ(sightings_window(), s); // still loaded
    EXPECT_TRUE(census().isVisible());
    EXPECT_EQ(sightings(c), (QStringList{"1,1,1"}));
}

TEST_F(SightingTest, F4IsRefusedOnANewOrChangedRowAndOpensNothingWithoutTheDocumentationWindow)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    add_sighting(c, 5, 1, 1);
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);

    // F4 is refused on a changed row. Abandon then restores the saved row.
    type(s->TXTNUMBER, QStringLiteral("3"));
    dlg_->expect(kAccessDenied, QStringLiteral("ACCESS DENIED"), ui::vbOK);
    press(s, Qt::Key_F4);
    s->MNUABANDON_Click();

    // F4 is refused on a new row as well.
    press(s, Qt::Key_F2);
    dlg_->expect(kAccessDenied, QStringLiteral("ACCESS DENIED"), ui::vbOK);
    press(s, Qt::Key_F4);
    s->MNUABANDON_Click();

    // A saved, unchanged row, and a documentation window that opens nothing.
    ui::register_form(windows::kDocumentation, [] { return nullptr; });
    press(s, Qt::Key_F4);
    EXPECT_TRUE(s->isVisible());
    EXPECT_TRUE(dlg_->showed(kAccessDenied, QStringLiteral("ACCESS DENIED"), ui::vbCritical));
    // Two dialogs in all: only the two refusals, and nothing for the missing documentation window.
    EXPECT_EQ(dlg_->shown().size(), 2u);
}

TEST_F(SightingTest, F4HandsASavedRowToTheDocumentationWindow)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    add_sighting(c, 5, 1, 1);
    FRMSIGHTINGDATA *s = open_on(c);
    ASSERT_NE(s, nullptr);
    FakeDocumentation::loads = 0;
    FakeDocumentation::species = -1;
    ui::register_form(windows::kDocumentation, [] { return new FakeDocumentation; });

    press(s, Qt::Key_F4);

    EXPECT_EQ(FakeDocumentation::loads, 1);
    // FORMLOAD2 read species 5, the current row's species, and the observation window hid itself.
    EXPECT_EQ(FakeDocumentation::species, 5);
    EXPECT_TRUE(s->isHidden());
    if (ui::Form *doc = ui::find_form(windows::kDocumentation))
        doc->Unload();
    ui::register_form(windows::kDocumentation, [] { return nullptr; });
}

// ---- Faults mended --------------------------------------------------------------------------------

TEST_F(SightingTest, TheSingleAreaPreselectionIsWorkedOutForEachCensusSite)
{
    // One at a time on a single-area site first: that hand-off sets the flag for its site.
    DATA_ENTRY_MODE = QStringLiteral("C");
    // Site TWO lies in two minor areas; this census is opened after a single-area site has been
    // handled.
    const int other = add_census(QStringLiteral("TWO"), QStringLiteral("2023-06-01"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    w->CMDADDNEW_Click();
    // With DATA_ENTRY_MODE at "C", saving the new census with F2 hands straight over to the
    // observation window. Higbee Beach's single area is preselected.
    type_new_census(QStringLiteral("Higbee Beach"), QStringLiteral("5/1/2023"));
    press(w, Qt::Key_F2);
    ASSERT_NE(sightings_window(), nullptr);
    EXPECT_EQ(sightings_window()->CBOMINOR->Text(), QStringLiteral("Cape May"));
    sightings_window()->CMDEXIT_Click();

    // Then F4 on a census of a site in two minor areas: nothing left over is preselected.
    w->DTACENSUS->Recordset().MoveFirst();
    // The walk starts from MoveFirst, because the census window sits on the new census.
    while (w->DTACENSUS->Recordset().Field(QStringLiteral("CENSUS_ID")).toInt() != other)
        w->DTACENSUS->Recordset().MoveNext();
    w->CMDFORM_Click();
    FRMSIGHTINGDATA *s = sightings_window();
    ASSERT_NE(s, nullptr);
    // The flag is worked out again for site TWO, so nothing is left preselected from Higbee Beach.
    EXPECT_FALSE(SINGLE_MINOR_AREA);
    EXPECT_EQ(s->CBOMAJOR->ListIndex(), -1);
    EXPECT_EQ(s->CBOMINOR->ListCount(), 0);
}

TEST_F(SightingTest, AfterAPickListOnAnotherSiteTheSingleAreaIsStillFound)
{
    // The pick list of a three-area site leaves the shared recordset past that site's rows.
    const int single = add_census(QStringLiteral("ONE"), QStringLiteral("2023-06-01"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    w->CMDADDNEW_Click();
    // A three-area site: F2 brings up the pick list, not the observation window.
    type_new_census(QStringLiteral("Tri-County Ramble"), QStringLiteral("5/1/2023"));
    press(w, Qt::Key_F2);
    ASSERT_NE(pick_list(), nullptr);
    pick_list()->CMDEXIT_Click();
    // Deferred deletes are run so that the closed pick list is destroyed before the next census is
    // opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    w->DTACENSUS->Recordset().MoveFirst();
    while (w->DTACENSUS->Recordset().Field(QStringLiteral("CENSUS_ID")).toInt() != single)
        w->DTACENSUS->Recordset().MoveNext();
    w->CMDFORM_Click();
    FRMSIGHTINGDATA *s = sightings_window();
    ASSERT_NE(s, nullptr);
    // After the pick list, site ONE is still found to have a single area, and New Jersey / Cape
    // May are preselected.
    EXPECT_TRUE(SINGLE_MINOR_AREA);
    EXPECT_EQ(s->CBOMAJOR->Text(), QStringLiteral("New Jersey"));
    EXPECT_EQ(s->CBOMINOR->Text(), QStringLiteral("Cape May"));
}

#include "sighting_test.moc"
