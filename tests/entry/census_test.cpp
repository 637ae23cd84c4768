// The census window: its load, the date rules, Save and Add New, Repeat, Find, Delete, F4
// and Exit, driven by keys and handlers over the fixture.

#include "entry_fixture.h"

#include "data/brelmond.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"
#include "typed_over.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace BRELMOND;
using entry::FRMCENSUSDATA;

namespace {

// The tests compare these strings with what the window shows, so any change to the window's
// wording must be made here too.
const QString kMissingTables = QStringLiteral(
    "One or more records must be entered in the SPECIES, SITE, and SITE LOCATION tables before "
    "Census data can be added to the database.");
// Shown when Save rejects a date that is not in strict M/D/YYYY form.
const QString kInvalidDate = QStringLiteral("Invalid DATE value, please reenter date in M/D/YYYY format.");
// Asked when leaving a window with an unsaved row. Answering No keeps the window open.
const QString kAbandon = QStringLiteral(
    "The current record has not yet been saved.  Do you still wish to exit the form?");
// Shown when F4 or the form button is used on a new or changed row.
const QString kAccessDenied = QStringLiteral(
    "The current record has been changed.  Changes should be saved before accessing other forms.");

} // namespace

// Adds nothing to EntryTest. Every helper used below, and dlg_, comes from it, and each test
// starts on the database it builds.
class CensusTest : public EntryTest
{
};

// ---- Load -----------------------------------------------------------------------------------------

TEST_F(CensusTest, RefusesToOpenWithoutSiteLocationsAndClosesWhatItOpened)
{
    // Emptying SITE_LOCATION alone is enough to trip the missing-tables check, although SPECIES
    // and SITE still hold rows.
    delete_rows(QStringLiteral("SITE_LOCATION"), QStringLiteral("1 = 1"));
    dlg_->expect(kMissingTables, QStringLiteral("MISSING KEY VALUE"), ui::vbOK);

    // open_census gives nullptr when Show fails, after flushing deferred deletes, so the instance
    // check below sees the refused window already gone.
    EXPECT_EQ(open_census(), nullptr);

    EXPECT_TRUE(dlg_->showed(kMissingTables, QStringLiteral("MISSING KEY VALUE"), ui::vbCritical));
    EXPECT_EQ(FRMCENSUSDATA::instance(), nullptr);
    // A refused load must also release the database and the site recordset it opened; these
    // globals are null again.
    EXPECT_EQ(SIGHTING_DB, nullptr);
    EXPECT_EQ(SITE_RS, nullptr);
}

TEST_F(CensusTest, AnEmptyCensusTableOpensAddingWithTheSitesListed)
{
    // No add_census call, so CENSUS is empty. The window starts adding, with Delete, the form
    // button and the sighting menu disabled.
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(w->edit_mode(), dao::dbEditAdd);
    EXPECT_EQ(w->DTACENSUS->Caption(), QStringLiteral("  Adding Census Data"));
    // BackColor is 0 while adding and 255 on a saved row, as the next test checks.
    EXPECT_EQ(w->DTACENSUS->BackColor(), 0);
    EXPECT_EQ(w->LBL_ADD_HELP->text(),
              QStringLiteral("Enter census data, then press \"Add New\" or F2 to access the Pick List "
                             "or Observation Form."));
    EXPECT_FALSE(w->CMDDELETE->isEnabled());
    EXPECT_FALSE(w->CMDFORM->isEnabled());
    EXPECT_FALSE(w->MNUSIGHTING->isEnabled());
    // Sites in name order, the code as the key.
    ASSERT_EQ(w->CBOSITE_NAME->ListCount(), 5);
    // All five fixture sites are listed, including the two with no locations. Sorted by name, Bare
    // Meadow comes first and Brigantine is at index 1, with its code TWO in the key column.
    // Nothing is preselected, so ListIndex is -1.
    EXPECT_EQ(w->CBOSITE_NAME->List(0), QStringLiteral("Bare Meadow"));
    EXPECT_EQ(w->CBOSITE_NAME->List(1, ui::TwoColumnCombo::KeyColumn), QStringLiteral("TWO"));
    EXPECT_EQ(w->CBOSITE_NAME->ListIndex(), -1);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(CensusTest, ASavedCensusOpensOnTheFirstInDateOrderWithItsSiteName)
{
    // The later date is added first, so the window must order by DATE rather than by insertion.
    // 5/13 comes before 6/1, so Sam's sunny census is shown.
    add_census(QStringLiteral("TWO"), QStringLiteral("2023-06-01"), QStringLiteral("Rain"));
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-05-13"), QStringLiteral("Sunny"), QStringLiteral("Sam"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);

    EXPECT_EQ(w->edit_mode(), dao::dbEditNone);
    // Shown without leading zeros. LBLLOOKUP holds the name looked up from SITE_ID ONE.
    EXPECT_EQ(w->TXTDATE->text(), QStringLiteral("5/13/2023"));
    EXPECT_EQ(w->TXTWEATHER->text(), QStringLiteral("Sunny"));
    EXPECT_EQ(w->LBLLOOKUP->text(), QStringLiteral("Higbee Beach"));
    EXPECT_EQ(w->DTACENSUS->Caption(), QStringLiteral("  Editing Census Data"));
    EXPECT_EQ(w->DTACENSUS->BackColor(), 255);
    EXPECT_TRUE(w->CMDFORM->isEnabled());
    // Loading a row must not mark the date box as changed.
    EXPECT_FALSE(w->TXTDATE->DataChanged());
}

// ---- Typing and saving ---------------------------------------------------------------------------

TEST_F(CensusTest, DatesAreTakenOnlyAsMonthDayFourDigitYear)
{
    // One typed date and whether F3 should save it.
    struct Case
    {
        const char *typed;
        bool taken;
    };
    // Leading zeros in the month or day, a two-digit year and the impossible 2/30 are all refused.
    // Only 3/4/2001 passes, so CENSUS ends with exactly one row.
    const Case cases[] = {{"3/04/2001", false}, {"03/4/2001", false}, {"3/4/01", false},
                          {"2/30/2001", false}, {"3/4/2001", true}};
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Add New is clicked only when the window is not already adding, whatever state the
        // previous case left it in.
        if (!w->adding())
            w->CMDADDNEW_Click(); // a saved census before: start the next one
        type_new_census(QStringLiteral("Higbee Beach"), QString::fromLatin1(c.typed));
        if (!c.taken)
            dlg_->expect(kInvalidDate, QStringLiteral("INVALID DATE FORMAT"), ui::vbOK);
        press(w, Qt::Key_F3);
        EXPECT_EQ(count(QStringLiteral("CENSUS")), c.taken ? 1 : 0);
        if (!c.taken) {
            // A refused save keeps the typed text for correction. The row is then abandoned so the
            // next case starts from nothing.
            EXPECT_TRUE(w->adding()); // the row stays as typed
            EXPECT_EQ(w->TXTDATE->text(), QString::fromLatin1(c.typed));
            w->MNUABANDON_Click();
        }
    }
    // The single stored date is 4 March, which shows the box reads month first.
    EXPECT_EQ(value(QStringLiteral("SELECT DATE FROM CENSUS")).toDate(), QDate(2001, 3, 4));
}

TEST_F(CensusTest, DateBoxTakesDigitsAndSlashesUpToTenCharacters)
{
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // The letter is dropped with a beep, while the digits and the slash are kept.
    type(w->TXTDATE, QStringLiteral("1a2/"));
    EXPECT_EQ(w->TXTDATE->text(), QStringLiteral("12/"));
    EXPECT_EQ(dlg_->beeps(), 1);
    // "12/" plus seven more characters reaches the ten-character limit at "12/31/1999". The final
    // 9 is refused, which gives the second beep.
    QTest::keyClicks(w->TXTDATE, QStringLiteral("31/19999"));
    EXPECT_EQ(w->TXTDATE->text(), QStringLiteral("12/31/1999"));
    EXPECT_EQ(dlg_->beeps(), 2);
    // Backspace still works at the limit.
    QTest::keyClick(w->TXTDATE, Qt::Key_Backspace);
    EXPECT_EQ(w->TXTDATE->text(), QStringLiteral("12/31/199"));
    // Weather and observers stop at 50 characters.
    type(w->TXTWEATHER, QString(51, QLatin1Char('w')));
    EXPECT_EQ(w->TXTWEATHER->text().size(), 50);
}

// A saved census's date is full: selected whole, it takes no digit until Backspace clears it,
// and the date then typed is saved. The boxes count their whole text, selected or not; a
// character short, a character replaces the selection.
TEST_F(CensusTest, AFullBoxRefusesACharacterTypedOverASelection)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-12-25"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->TXTDATE->text(), QStringLiteral("12/25/2023"));
    w->TXTDATE->setFocus();
    w->TXTDATE->selectAll();
    // With the whole text selected, the box still counts all ten characters rather than what would
    // remain after replacing the selection. The 5 is therefore refused, with one beep.
    QTest::keyClick(w->TXTDATE, Qt::Key_5);
    EXPECT_EQ(w->TXTDATE->text(), QStringLiteral("12/25/2023"));
    EXPECT_EQ(dlg_->beeps(), 1);
    // Backspace removes the selection and empties the box. The nine characters of 5/10/2024 then
    // fit without a beep, and F3 saves the new date.
    QTest::keyClick(w->TXTDATE, Qt::Key_Backspace);
    QTest::keyClicks(w->TXTDATE, QStringLiteral("5/10/2024"));
    EXPECT_EQ(dlg_->beeps(), 1);
    press(w, Qt::Key_F3);
    EXPECT_EQ(value(QStringLiteral("SELECT DATE FROM CENSUS")).toDate(), QDate(2024, 5, 10));

    const QString weather(50, QLatin1Char('w'));
    // In the first row the last character is selected in a full date: 4 is refused because the box
    // is full and x because it is not a digit, so two beeps. In the second, backspace deletes the
    // selection and 4 fits. In the third, a nine-character date takes 4 and refuses 5. In the
    // fourth, the first character is selected in nine characters: 1 replaces it and 2 makes ten.
    const TypedOver cases[] = {
        {w->TXTDATE, "12/25/2023", Selected::Last, "4x", "12/25/2023", 2},
        {w->TXTDATE, "12/25/2023", Selected::Last, "\b4", "12/25/2024", 0},
        {w->TXTDATE, "1/25/2023", Selected::None, "45", "1/25/20234", 1},
        {w->TXTDATE, "1/25/2023", Selected::First, "12", "12/25/2023", 0},
        {w->TXTWEATHER, weather, Selected::All, "Rain", weather, 4},
        {w->TXTOBSERVERS, weather, Selected::First, "a", weather, 1},
        {w->TXTOBSERVERS, weather.chopped(1), Selected::First, "abc", "ab" + weather.chopped(2), 1},
    };
    // The full 50-character weather refuses all four letters of Rain. In the 49-character
    // observers, a replaces the selection, b reaches 50 and c is refused, leaving "ab" plus 48
    // w's.
    for (const TypedOver &c : cases)
        expect_typed_over(c, *dlg_);
    // Drops the leftover edits so no unsaved row remains when the test ends.
    w->MNUABANDON_Click();
}

TEST_F(CensusTest, MissingSiteOrDateIsRefusedBeforeTheDate)
{
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // With a date but no site, F2 refuses and names Site Name first.
    type(w->TXTDATE, QStringLiteral("5/1/2023"));
    dlg_->expect(QStringLiteral("A value must be specified for Site Name!"),
                 QStringLiteral("UNABLE TO SAVE RECORD"), ui::vbOK);
    press(w, Qt::Key_F2);
    // With the site chosen and the date cleared, the second refusal names Date of Census. Nothing
    // is written, RECORD_CHANGED stays set, and focus goes to the date box.
    w->CBOSITE_NAME->SearchAndSelect(QStringLiteral("Higbee Beach"));
    w->TXTDATE->clear();
    dlg_->expect(QStringLiteral("A value must be specified for Date of Census!"),
                 QStringLiteral("UNABLE TO SAVE RECORD"), ui::vbOK);
    press(w, Qt::Key_F2);
    EXPECT_EQ(count(QStringLiteral("CENSUS")), 0);
    EXPECT_TRUE(RECORD_CHANGED);
    EXPECT_EQ(QApplication::focusWidget(), w->TXTDATE);
}

TEST_F(CensusTest, F3SavesANewCensusWithoutTheHandOffAndShowsItEditing)
{
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    type_new_census(QStringLiteral("Brigantine"), QStringLiteral("5/1/2023"), QStringLiteral("Windy"));
    type(w->TXTOBSERVERS, QStringLiteral("Lee"));

    // F3 saves without the hand-off that F2 makes. No pick list opens, and the window stays
    // visible on the saved row in edit mode.
    press(w, Qt::Key_F3);

    EXPECT_TRUE(dlg_->showed_nothing());
    // Choosing Brigantine by name stores its code, TWO.
    EXPECT_EQ(count(QStringLiteral("CENSUS"), QStringLiteral("SITE_ID = 'TWO' AND WEATHER = 'Windy' "
                                                               "AND OBSERVERS = 'Lee'")),
              1);
    EXPECT_EQ(w->edit_mode(), dao::dbEditNone);
    EXPECT_EQ(w->DTACENSUS->Caption(), QStringLiteral("  Editing Census Data"));
    EXPECT_EQ(w->LBLLOOKUP->text(), QStringLiteral("Brigantine"));
    EXPECT_EQ(pick_list(), nullptr);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(CensusTest, ASiteChosenInTheListCountsAsAChangeEvenWhenItIsTheRowsOwn)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-05-13"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // Selecting the row's own site still marks the record changed. F11 therefore asks about
    // abandoning, and the No answer keeps the window.
    w->CBOSITE_NAME->SearchAndSelect(QStringLiteral("Higbee Beach"));
    dlg_->expect(kAbandon, QStringLiteral("ABANDON RECORD?"), ui::vbNo);

    press(w, Qt::Key_F11);

    EXPECT_TRUE(dlg_->showed(kAbandon, QStringLiteral("ABANDON RECORD?"), ui::vbQuestion | ui::vbYesNo));
    EXPECT_NE(FRMCENSUSDATA::instance(), nullptr);
    // Its own site is no change to write.
    dlg_->expect(QStringLiteral("This record has not been changed.\r\nNo action was taken."),
                 QStringLiteral("NO CHANGES TO COMMIT"), ui::vbOK);
    // F3 then finds no value that differs and reports that there is nothing to commit.
    press(w, Qt::Key_F3);
}

TEST_F(CensusTest, ChoosingAnotherSiteWritesItsCode)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-05-13"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // After the save, the label shows the new site and the combo's selection is cleared.
    w->CBOSITE_NAME->SearchAndSelect(QStringLiteral("Zebra Swamp"));
    press(w, Qt::Key_F3);
    EXPECT_EQ(value(QStringLiteral("SELECT SITE_ID FROM CENSUS")).toString(), QStringLiteral("ZZZ"));
    EXPECT_EQ(w->LBLLOOKUP->text(), QStringLiteral("Zebra Swamp"));
    EXPECT_EQ(w->CBOSITE_NAME->ListIndex(), -1);
}

// ---- Repeat ---------------------------------------------------------------------------------------

TEST_F(CensusTest, CtrlZStartsANewCensusWithTheSameDateWeatherAndObservers)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-05-13"), QStringLiteral("Sunny"), QStringLiteral("Sam"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    dlg_->expect(QStringLiteral("You are now editing a NEW, UNSAVED record."),
                 QStringLiteral("OPERATION SUCCESSFUL"), ui::vbOK);

    // Ctrl+Z copies the date, weather and observers of the shown census into a new unsaved row,
    // leaves the site empty, and confirms with a message.
    press(w, Qt::Key_Z, Qt::ControlModifier);

    EXPECT_TRUE(w->adding());
    EXPECT_EQ(w->TXTDATE->text(), QStringLiteral("5/13/2023"));
    EXPECT_EQ(w->TXTWEATHER->text(), QStringLiteral("Sunny"));
    EXPECT_EQ(w->TXTOBSERVERS->text(), QStringLiteral("Sam"));
    EXPECT_TRUE(w->TXTSITE_ID->text().isEmpty());
    EXPECT_EQ(w->CBOSITE_NAME->ListIndex(), -1);

    // On the new row it is refused.
    const QString refused = QStringLiteral("This record has been modified.  Changes must be saved or "
                                           "abandoned before you can use this function.");
    dlg_->expect(refused, QStringLiteral("REQUEST CANCELLED"), ui::vbOK);
    // On the new, already modified row, a second Ctrl+Z is refused with a critical box.
    press(w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(dlg_->showed(refused, QStringLiteral("REQUEST CANCELLED"), ui::vbCritical));

    // Choosing the site and saving gives the second census.
    w->CBOSITE_NAME->SearchAndSelect(QStringLiteral("Brigantine"));
    // Only the site was missing. Saving gives a second census with the same weather and observers.
    press(w, Qt::Key_F3);
    EXPECT_EQ(count(QStringLiteral("CENSUS"), QStringLiteral("WEATHER = 'Sunny' AND OBSERVERS = 'Sam'")), 2);
}

// ---- Find -----------------------------------------------------------------------------------------

TEST_F(CensusTest, FindGoesToTheFirstCensusOfADateOrSaysWhy)
{
    // Two censuses share 5/13/2023, with Early added before Late. The window opens on the 4/1
    // census, First.
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"), QStringLiteral("First"));
    add_census(QStringLiteral("TWO"), QStringLiteral("2023-05-13"), QStringLiteral("Early"));
    add_census(QStringLiteral("THREE"), QStringLiteral("2023-05-13"), QStringLiteral("Late"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);

    // The answer typed into the input box, the message expected (or none), its icon, and the
    // weather shown afterwards.
    struct Case
    {
        const char *answer;
        const char *message;
        const char *title;
        int icon;
        const char *weatherAfter;
    };
    // An empty answer cancels. 2/30 and leading zeros are invalid, just as on save. A date with no
    // census fails, and each failure leaves First shown. The padded 5/13/2023 succeeds, so spaces
    // around the date are trimmed.
    const Case cases[] = {
        {"", "Null value specified; request cancelled.", "FIND CANCELLED", ui::vbInformation, "First"},
        {"2/30/2001", "Invalid DATE string specified. Press \"FIND\" to repeat task.",
         "INVALID DATE FORMAT", ui::vbExclamation, "First"},
        {"05/13/2023", "Invalid DATE string specified. Press \"FIND\" to repeat task.",
         "INVALID DATE FORMAT", ui::vbExclamation, "First"},
        {"7/4/1999", "No matching records found.", "SEARCH FAILED", ui::vbInformation, "First"},
        {" 5/13/2023 ", nullptr, nullptr, 0, "Early"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        dlg_->forget();
        dlg_->expect_input(QStringLiteral("Enter the date for the record you want to find, in M/D/YYYY format:"),
                           QString::fromLatin1(c.answer));
        if (c.message)
            dlg_->expect(QString::fromLatin1(c.message), QString::fromLatin1(c.title), ui::vbOK);
        press(w, Qt::Key_F, Qt::ControlModifier);
        if (c.message) {
            EXPECT_TRUE(dlg_->showed(QString::fromLatin1(c.message), QString::fromLatin1(c.title), c.icon));
        }
        EXPECT_EQ(w->TXTWEATHER->text(), QString::fromLatin1(c.weatherAfter));
    }
    // The second census of the day is the next one.
    press(w, Qt::Key_F7);
    // F7 moves to the next record, which is the other census of the same day.
    EXPECT_EQ(w->TXTWEATHER->text(), QStringLiteral("Late"));
}

TEST_F(CensusTest, FindOnAnEmptyTableSaysSo)
{
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // Even with an answer ready, Find reports the empty table and the window stays adding.
    dlg_->answer_input(QStringLiteral("5/13/2023"));
    dlg_->expect(QStringLiteral("There are currently no records in the table."),
                 QStringLiteral("TABLE IS EMPTY"), ui::vbOK);
    press(w, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w->adding());
}

// ---- Delete ---------------------------------------------------------------------------------------

TEST_F(CensusTest, DeleteAsksTwiceAndTakesTheSightingsWithTheCensus)
{
    // The first census gets two sightings and the second gets one. The arguments are census,
    // species, minor area and number.
    const int first = add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"), QStringLiteral("First"));
    add_sighting(first, 1, 1, 2);
    add_sighting(first, 3, 1, 4);
    const int second = add_census(QStringLiteral("TWO"), QStringLiteral("2023-05-13"), QStringLiteral("Second"));
    add_sighting(second, 5, 2, 1);
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    const QString verify = QStringLiteral("Records for this census may exist in the Sighting table!  Do "
                                          "you wish to delete all records for this census from the database?");
    const QString confirm = QStringLiteral("ALL RECORDS FOR THIS CENSUS WILL BE DELETED!  ARE YOU SURE YOU "
                                           "WANT TO CONTINUE?");

    // No at either question keeps everything.
    dlg_->expect(verify, QStringLiteral("VERIFY DELETION"), ui::vbNo);
    // No to the first question stops the deletion. Yes followed by No at the second also stops it,
    // so all three sightings remain.
    press(w, Qt::Key_F9);
    dlg_->expect(verify, QStringLiteral("VERIFY DELETION"), ui::vbYes);
    dlg_->expect(confirm, QStringLiteral("CONFIRM DELETION!"), ui::vbNo);
    press(w, Qt::Key_F9);
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 3);
    // Every deletion prompt so far was critical and had its second button as the default.
    for (const ShownBox &box : dlg_->shown()) {
        EXPECT_EQ(box.icon(), ui::vbCritical);
        EXPECT_TRUE(box.second_button_default());
    }

    dlg_->expect(verify, QStringLiteral("VERIFY DELETION"), ui::vbYes);
    dlg_->expect(confirm, QStringLiteral("CONFIRM DELETION!"), ui::vbYes);
    // Two Yes answers remove the census together with its two sightings and leave no transaction
    // open. The window moves to the next census in date order.
    press(w, Qt::Key_F9);

    EXPECT_EQ(count(QStringLiteral("CENSUS"), QStringLiteral("CENSUS_ID = %1").arg(first)), 0);
    EXPECT_EQ(count(QStringLiteral("SIGHTING"), QStringLiteral("CENSUS_ID = %1").arg(first)), 0);
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 1);
    EXPECT_FALSE(DB_WORKSPACE->InTransaction());
    EXPECT_EQ(w->TXTWEATHER->text(), QStringLiteral("Second"));

    // Deleting the last census in date order leaves the window adding.
    dlg_->answer(ui::vbYes).answer(ui::vbYes);
    // Deleting the only remaining census empties both tables and returns the window to adding.
    press(w, Qt::Key_F9);
    EXPECT_EQ(count(QStringLiteral("CENSUS")), 0);
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 0);
    EXPECT_TRUE(w->adding());
    EXPECT_EQ(w->DTACENSUS->Caption(), QStringLiteral("  Adding Census Data"));
}

// The newest census deleted, then a new one typed: it takes a number of its own, never the
// deleted census's, so nothing that named the old number comes to mean the new visit.
TEST_F(CensusTest, ANewCensusNeverTakesTheNumberOfADeletedOne)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    const int newest = add_census(QStringLiteral("TWO"), QStringLiteral("2023-05-13"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // The newest census is also the last one in date order.
    w->DTACENSUS->Recordset().MoveLast();
    ASSERT_EQ(w->DTACENSUS->Recordset().Field(QStringLiteral("CENSUS_ID")).toInt(), newest);
    dlg_->answer(ui::vbYes).answer(ui::vbYes);
    press(w, Qt::Key_F9);
    ASSERT_EQ(count(QStringLiteral("CENSUS"), QStringLiteral("CENSUS_ID = %1").arg(newest)), 0);

    w->CMDADDNEW_Click();
    type_new_census(QStringLiteral("Brigantine"), QStringLiteral("6/1/2023"), QStringLiteral("Calm"));
    press(w, Qt::Key_F3);
    // add_census returned MAX(CENSUS_ID), so newest + 1 shows that numbering carried on past the
    // deleted id instead of reusing it.
    EXPECT_EQ(value(QStringLiteral("SELECT CENSUS_ID FROM CENSUS WHERE WEATHER = 'Calm'")).toInt(), newest + 1);
}

TEST_F(CensusTest, DeleteIsOnlyForSavedUnchangedCensuses)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // A typed character and an explicit Edit() put the row into an editing state. Delete is then
    // refused with a critical box and the census is kept.
    w->TXTWEATHER->setFocus();
    QTest::keyClicks(w->TXTWEATHER, QStringLiteral("x"));
    w->DTACENSUS->Recordset().Edit(); // a row being edited
    const QString onlySaved = QStringLiteral("Delete operation only available for saved records.");
    dlg_->expect(onlySaved, QStringLiteral("DELETE ERROR"), ui::vbOK);
    w->CMDDELETE_Click();
    EXPECT_TRUE(dlg_->showed(onlySaved, QStringLiteral("DELETE ERROR"), ui::vbCritical));
    EXPECT_EQ(count(QStringLiteral("CENSUS")), 1);
}

// ---- F4 and Exit ----------------------------------------------------------------------------------

TEST_F(CensusTest, F4IsRefusedOnANewOrChangedCensus)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // Typing Fog changes a saved row. The form button refuses, opens no observation window, and
    // returns focus to the date box.
    type(w->TXTWEATHER, QStringLiteral("Fog"));
    dlg_->expect(kAccessDenied, QStringLiteral("ACCESS DENIED"), ui::vbOK);
    w->CMDFORM_Click();
    EXPECT_TRUE(dlg_->showed(kAccessDenied, QStringLiteral("ACCESS DENIED"), ui::vbCritical));
    EXPECT_EQ(sightings_window(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w->TXTDATE);
}

TEST_F(CensusTest, F4OpensTheObservationWindowOnTheCensusAndHidesItself)
{
    const int c = add_census(QStringLiteral("TWO"), QStringLiteral("2023-04-01"));
    add_sighting(c, 9, 2, 4);
    add_sighting(c, 1, 3, 2);
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);

    press(w, Qt::Key_F4);

    ASSERT_NE(sightings_window(), nullptr);
    EXPECT_TRUE(sightings_window()->isVisible());
    EXPECT_FALSE(w->isVisible());
    // F4 hands the census over through the CURRENT_* globals: its id, its site code and name, and
    // its date.
    EXPECT_EQ(CURRENT_CENSUS_ID, c);
    EXPECT_EQ(CURRENT_SITE_ID, QStringLiteral("TWO"));
    EXPECT_EQ(CURRENT_SITE_NAME, QStringLiteral("Brigantine"));
    EXPECT_EQ(CURRENT_CENSUS_DATE, QDate(2023, 4, 1));
    // The first sighting in CLO order, and the first row of a binding asks nothing.
    EXPECT_EQ(sightings_window()->TXTSPECIES_ID->text(), QStringLiteral("1"));
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(CensusTest, ExitUnloadsTheObservationWindowAndClosesTheDatabase)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    press(w, Qt::Key_F4);
    ASSERT_NE(sightings_window(), nullptr);
    // Exiting the observation window brings the hidden census window back.
    sightings_window()->CMDEXIT_Click();
    EXPECT_TRUE(w->isVisible());

    // With no row changed, Exit unloads everything without a prompt and releases the window's
    // database and recordsets.
    w->CMDEXIT_Click();

    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(FRMCENSUSDATA::instance(), nullptr);
    EXPECT_EQ(sightings_window(), nullptr);
    EXPECT_EQ(SIGHTING_DB, nullptr);
    EXPECT_EQ(SPECIES_RS, nullptr);
    EXPECT_EQ(DB_WORKSPACE->OpenDatabaseCount(), 1); // the test's own connection
}

TEST_F(CensusTest, AnUnexpectedEngineErrorIsShownUnderZud20AndTheWindowStays)
{
    add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
    FRMCENSUSDATA *w = open_census();
    ASSERT_NE(w, nullptr);
    // CENSUS_ERROR builds "ERROR:  " (two spaces), the number, a space and the text, titled ZUD20
    // with an OK-only box. The window stays open.
    dlg_->expect(QStringLiteral("ERROR:  3200 Cannot delete"), QStringLiteral("ZUD20"), ui::vbOK);
    w->CENSUS_ERROR(3200, QStringLiteral("Cannot delete"));
    EXPECT_TRUE(dlg_->showed(QStringLiteral("ERROR:  3200 Cannot delete"), QStringLiteral("ZUD20"), ui::vbOKOnly));
    EXPECT_TRUE(w->isVisible());
}
