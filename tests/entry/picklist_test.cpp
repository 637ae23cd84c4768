// The hand-off after a new census and the species pick list: which window follows, the
// life-list question, the number prompt, the rows written, the minor-area passes, and the
// pick list's own error routine.

#include "entry_fixture.h"

#include "data/brelmond.h"
#include "entry/frmcensusdata.h"
#include "entry/frmpicklist.h"
#include "entry/frmsightingdata.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/list_box.h"
#include "ui/two_column_combo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

using namespace BRELMOND;
using entry::FRMCENSUSDATA;
using entry::FRMPICKLIST;

namespace {

const QString kNumberPrompt = QStringLiteral("How many individuals were seen for %1?");
const QString kLifer = QStringLiteral(
    "This may be the first record in the database for %1.  Would you like your LIFELIST updated?");
const QString kInvalidNumber = QStringLiteral("A non-zero number between 1 and 99,999,999 is required.");

} // namespace

class PickListTest : public EntryTest
{
protected:
    static constexpr int kTypeAhead = 75; // ms between keys that still extend one name

    PickListTest() { QApplication::setKeyboardInputInterval(kTypeAhead); }
    ~PickListTest() override { QApplication::setKeyboardInputInterval(typeAhead_); }

    // A new census at the site, saved with F2: the hand-off runs.
    FRMCENSUSDATA *new_census_with_f2(const QString &siteName)
    {
        FRMCENSUSDATA *w = open_census();
        if (!w)
            return nullptr;
        if (!w->adding())
            w->CMDADDNEW_Click(); // a census on display: start a new one
        type_new_census(siteName, QStringLiteral("5/20/2023"));
        press(w, Qt::Key_F2);
        return w;
    }
    int new_census_id() { return value(QStringLiteral("SELECT MAX(CENSUS_ID) FROM CENSUS")).toInt(); }

    // Marks a row of the species list as the user does: a click on it.
    void click_species(const QString &name)
    {
        ui::ListBox *list = pick_list()->LSTSPECNAME;
        for (int row = 0; row < list->ListCount(); ++row) {
            if (list->List(row).startsWith(name + QStringLiteral("***"))) {
                QListWidgetItem *item = list->item(row);
                list->scrollToItem(item);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    // The pick list of a new census, the number prompt off, its species list focused for
    // typing; nullptr when the hand-off did not open it.
    ui::ListBox *species_list_for_typing()
    {
        if (!new_census_with_f2(QStringLiteral("Higbee Beach")) || !pick_list())
            return nullptr;
        pick_list()->CHKPROMPT->setChecked(false);
        pick_list()->LSTSPECNAME->setFocus();
        return pick_list()->LSTSPECNAME;
    }
    QStringList marked_rows()
    {
        QStringList rows;
        for (int row = 0; row < pick_list()->LSTSPECNAME->ListCount(); ++row)
            if (pick_list()->LSTSPECNAME->Selected(row))
                rows << pick_list()->LSTSPECNAME->List(row);
        return rows;
    }
    // A pause as a person makes between names: longer than the list's type-ahead, which the
    // fixture shortens so that the tests need not wait as long as a person.
    static void pause() { QTest::qWait(kTypeAhead + 10); }

    QStringList species_rows()
    {
        QStringList rows;
        for (int row = 0; row < pick_list()->LSTSPECNAME->ListCount(); ++row)
            rows << pick_list()->LSTSPECNAME->List(row);
        return rows;
    }

private:
    const int typeAhead_ = QApplication::keyboardInputInterval();
};

// ---- The main road --------------------------------------------------------------------------------

TEST_F(PickListTest, ThreeMarkedSpeciesOneFirstSightingOneSkippedGiveTwoRowsInCloOrder)
{
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "total on display" : "total not on display");
        set_field(QStringLiteral("SPECIES"), QStringLiteral("SPECIES_ID = 3"), QStringLiteral("LIFER"),
                  QStringLiteral("N"));
        LIFE_LIST_SHOWN = shown;
        LIFE_LIST_TOTAL = 3;
        FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
        ASSERT_NE(w, nullptr);
        ASSERT_NE(pick_list(), nullptr);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(pick_list()->isVisible());
        EXPECT_EQ(pick_list()->LBLDATE->text(), QStringLiteral("05/20/2023--Higbee Beach"));
        EXPECT_TRUE(pick_list()->CBOMINOR_AREA->isHidden()); // the site lies in one minor area
        EXPECT_EQ(species_rows(), (QStringList{"Black-bellied Whistling-Duck***1", "Emperor Goose***3",
                                               "Ross's Goose***5", "Brant***7", "Canada Goose***9"}));
        EXPECT_TRUE(pick_list()->CHKPROMPT->isChecked());

        // Marked out of list order: the questions still come in list order.
        click_species(QStringLiteral("Ross's Goose"));
        click_species(QStringLiteral("Emperor Goose"));
        click_species(QStringLiteral("Black-bellied Whistling-Duck"));
        dlg_->expect_input(kNumberPrompt.arg(QStringLiteral("Black-bellied Whistling-Duck")),
                           QStringLiteral("2"));
        dlg_->expect(kLifer.arg(QStringLiteral("Emperor Goose")), QStringLiteral("A LIFER!"), ui::vbYes);
        dlg_->expect_input(kNumberPrompt.arg(QStringLiteral("Emperor Goose")), QStringLiteral("12 birds"));
        dlg_->expect_input(kNumberPrompt.arg(QStringLiteral("Ross's Goose")), QString());
        dlg_->expect(QStringLiteral("Record for Ross's Goose not added."),
                     QStringLiteral("PRESS \"OK\" TO ACKNOWLEDGE MESSAGE."), ui::vbOK);

        pick_list()->CMDOK_Click();

        const int c = new_census_id();
        EXPECT_EQ(sightings(c), (QStringList{"1,2,1", "3,12,1"}));
        EXPECT_EQ(value(QStringLiteral("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = 3")).toString(),
                  QStringLiteral("Y"));
        EXPECT_EQ(LIFE_LIST_TOTAL, shown ? 4 : 3);
        EXPECT_EQ(dlg_->beeps(), 1);
        EXPECT_EQ(dlg_->shown()[0].defaultText, QStringLiteral("1"));
        EXPECT_EQ(dlg_->shown()[0].title, QStringLiteral("ENTER NUMBER SEEN"));

        // The observation window shows the new rows in CLO order; the pick list is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(pick_list(), nullptr);
        ASSERT_NE(sightings_window(), nullptr);
        EXPECT_TRUE(sightings_window()->isVisible());
        EXPECT_EQ(sightings_window()->TXTSPECIES_ID->text(), QStringLiteral("1"));
        EXPECT_EQ(sightings_window()->TXTNUMBER->text(), QStringLiteral("2"));
        EXPECT_EQ(sightings_window()->DTASIGHTING->Caption(), QStringLiteral("  Editing Observation Data"));

        sightings_window()->Unload();
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dlg_->forget();
    }
}

TEST_F(PickListTest, NumberAnswersOutsideOneToNinetyNineMillionOrFractionsAreAskedAgain)
{
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    click_species(QStringLiteral("Brant"));
    const QString prompt = kNumberPrompt.arg(QStringLiteral("Brant"));
    dlg_->expect(kLifer.arg(QStringLiteral("Brant")), QStringLiteral("A LIFER!"), ui::vbNo);
    for (const char *refused : {"0", "2.5", "100000000", "none", "-4"}) {
        dlg_->expect_input(prompt, QString::fromLatin1(refused));
        dlg_->expect(kInvalidNumber, QStringLiteral("INVALID NUMBER"), ui::vbOK);
    }
    dlg_->expect_input(prompt, QStringLiteral("99999999"));

    pick_list()->CMDOK_Click();

    EXPECT_EQ(sightings(new_census_id()), (QStringList{"7,99999999,1"}));
    EXPECT_EQ(value(QStringLiteral("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = 7")).toString(),
              QStringLiteral("N"));
    EXPECT_TRUE(dlg_->showed(kInvalidNumber, QStringLiteral("INVALID NUMBER"), ui::vbInformation));
}

TEST_F(PickListTest, WithoutTheNumberPromptEveryRowGetsOne)
{
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    pick_list()->CHKPROMPT->setChecked(false);
    EXPECT_FALSE(PROMPT_FOR_NUMBER);
    click_species(QStringLiteral("Canada Goose"));
    click_species(QStringLiteral("Ross's Goose"));
    click_species(QStringLiteral("Brant"));
    click_species(QStringLiteral("Brant")); // a second click unmarks it

    pick_list()->CMDOK_Click();

    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(sightings(new_census_id()), (QStringList{"5,1,1", "9,1,1"}));
}

// Typing a name moves to it and marks nothing; Space marks and unmarks. Typing once marked
// every row the list jumped to on the way.
TEST_F(PickListTest, TypingMovesToASpeciesAndOnlySpaceMarksIt)
{
    ui::ListBox *list = species_list_for_typing();
    ASSERT_NE(list, nullptr);
    // A pause between words, so each word starts a search of its own.
    const auto type_word = [list](const QString &word) {
        pause();
        QTest::keyClicks(list, word);
    };
    // Space after a pause, as a blank typed straight after a name belongs to the name.
    const auto space = [list] {
        pause();
        QTest::keyClick(list, Qt::Key_Space);
    };

    type_word(QStringLiteral("Brant"));
    EXPECT_EQ(list->List(list->ListIndex()), QStringLiteral("Brant***7"));
    EXPECT_TRUE(marked_rows().isEmpty()); // "B" passed Black-bellied Whistling-Duck on the way
    space();
    type_word(QStringLiteral("Emperor"));
    EXPECT_EQ(list->List(list->ListIndex()), QStringLiteral("Emperor Goose***3"));
    type_word(QStringLiteral("Canada"));
    space();
    EXPECT_EQ(marked_rows(), (QStringList{"Brant***7", "Canada Goose***9"}));
    // Space again unmarks.
    type_word(QStringLiteral("Brant"));
    space();
    EXPECT_EQ(marked_rows(), QStringList{"Canada Goose***9"});
    type_word(QStringLiteral("Brant"));
    space();

    dlg_->expect(kLifer.arg(QStringLiteral("Brant")), QStringLiteral("A LIFER!"), ui::vbNo);
    pick_list()->CMDOK_Click();
    EXPECT_EQ(sightings(new_census_id()), (QStringList{"7,1,1", "9,1,1"}));
}

// A name with blanks typed whole: the blanks belong to the name while it is being typed,
// so no row the list passes on the way is marked; after a pause Space marks the row found.
TEST_F(PickListTest, ANameWithBlanksIsTypedWholeAndSpaceAfterAPauseMarksIt)
{
    // American Wigeon comes first of the names that begin "American".
    for (int species : {20, 22})
        add_row(QStringLiteral("SPECIES_LIST"), {{QStringLiteral("LIST_ID"), QStringLiteral("TST")},
                                                 {QStringLiteral("SPECIES_ID"), species}});
    ui::ListBox *list = species_list_for_typing();
    ASSERT_NE(list, nullptr);

    // "American" stops on American Wigeon, and the name typed on goes past it.
    QTest::keyClicks(list, QStringLiteral("American"));
    EXPECT_EQ(list->List(list->ListIndex()), QStringLiteral("American Wigeon***20"));
    QTest::keyClicks(list, QStringLiteral(" Black Duck"));
    EXPECT_EQ(list->List(list->ListIndex()), QStringLiteral("American Black Duck***22"));
    EXPECT_TRUE(marked_rows().isEmpty());
    pause();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(marked_rows(), QStringList{"American Black Duck***22"});

    // A second name after a pause; Space straight after typing it is still part of it.
    pause();
    QTest::keyClicks(list, QStringLiteral("Canada"));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(marked_rows(), QStringList{"American Black Duck***22"});
    pause();
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(marked_rows(), (QStringList{"Canada Goose***9", "American Black Duck***22"}));
    // Two Spaces in a row with no name typed mark and unmark.
    pause();
    QTest::keyClick(list, Qt::Key_Space);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(marked_rows(), (QStringList{"Canada Goose***9", "American Black Duck***22"}));

    dlg_->expect(kLifer.arg(QStringLiteral("American Black Duck")), QStringLiteral("A LIFER!"), ui::vbNo);
    pick_list()->CMDOK_Click();
    EXPECT_EQ(sightings(new_census_id()), (QStringList{"9,1,1", "22,1,1"}));
}

TEST_F(PickListTest, OkWithNothingMarkedOpensTheObservationWindowAdding)
{
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    pick_list()->CMDOK_Click();
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 0);
    ASSERT_NE(sightings_window(), nullptr);
    EXPECT_TRUE(sightings_window()->adding());
    // The site's only minor area is chosen already.
    EXPECT_EQ(sightings_window()->CBOMAJOR->Text(), QStringLiteral("New Jersey"));
    EXPECT_EQ(sightings_window()->CBOMINOR->Text(), QStringLiteral("Cape May"));
}

TEST_F(PickListTest, ExitLeavesTheSavedCensusWithoutSightings)
{
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    click_species(QStringLiteral("Brant"));
    pick_list()->CMDEXIT_Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(sightings_window(), nullptr);
    EXPECT_EQ(count(QStringLiteral("CENSUS")), 1);
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 0);
    EXPECT_EQ(w->edit_mode(), dao::dbEditNone);
}

// ---- Sites in several minor areas ----------------------------------------------------------------

TEST_F(PickListTest, EachMinorAreaOfTheSiteIsOnePass)
{
    set_field(QStringLiteral("SPECIES"), QStringLiteral("SPECIES_ID = 7"), QStringLiteral("LIFER"),
              QStringLiteral("Y"));
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Tri-County Ramble"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    FRMPICKLIST *p = pick_list();
    p->CHKPROMPT->setChecked(false);
    ASSERT_FALSE(p->CBOMINOR_AREA->isHidden());
    EXPECT_FALSE(p->LBLMINOR_AREA->isHidden());
    ASSERT_EQ(p->CBOMINOR_AREA->ListCount(), 3);
    EXPECT_EQ(p->CBOMINOR_AREA->List(0), QStringLiteral("Cape May County, New Jersey"));
    EXPECT_EQ(p->CBOMINOR_AREA->List(2), QStringLiteral("Berks County, Pennsylvania"));

    // OK before an area is chosen.
    const QString chooseArea = QStringLiteral("A Minor Area must first be selected.");
    dlg_->expect(chooseArea, QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    p->CMDOK_Click();
    EXPECT_EQ(count(QStringLiteral("SIGHTING")), 0);

    const QString more = QStringLiteral("Would you like to add sightings for a different Minor Area "
                                        "location at this Site?");
    // Pass 1: Atlantic.
    p->CBOMINOR_AREA->SearchAndSelect(QStringLiteral("Atlantic County, New Jersey"));
    click_species(QStringLiteral("Brant"));
    dlg_->expect(more, QStringLiteral("ADD MORE RECORDS?"), ui::vbYes);
    p->CMDOK_Click();
    EXPECT_EQ(p->CBOMINOR_AREA->ListCount(), 2);
    EXPECT_EQ(p->CBOMINOR_AREA->ListIndex(), -1);
    EXPECT_EQ(p->LSTSPECNAME->SelCount(), 0);
    // Pass 2: Berks.
    p->CBOMINOR_AREA->SearchAndSelect(QStringLiteral("Berks County, Pennsylvania"));
    click_species(QStringLiteral("Brant"));
    click_species(QStringLiteral("Canada Goose"));
    dlg_->expect(more, QStringLiteral("ADD MORE RECORDS?"), ui::vbYes);
    p->CMDOK_Click();
    // Pass 3: the last area, and no question after it.
    p->CBOMINOR_AREA->SearchAndSelect(QStringLiteral("Cape May County, New Jersey"));
    click_species(QStringLiteral("Ross's Goose"));
    p->CMDOK_Click();

    EXPECT_EQ(sightings(new_census_id()), (QStringList{"5,1,1", "7,1,2", "7,1,4", "9,1,4"}));
    ASSERT_NE(sightings_window(), nullptr);
    EXPECT_TRUE(sightings_window()->isVisible());
}

TEST_F(PickListTest, NoAtAddMoreRecordsOpensTheObservationWindow)
{
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Brigantine"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    pick_list()->CHKPROMPT->setChecked(false);
    pick_list()->CBOMINOR_AREA->SearchAndSelect(QStringLiteral("Ocean County, New Jersey"));
    click_species(QStringLiteral("Canada Goose"));
    dlg_->answer(ui::vbNo);
    pick_list()->CMDOK_Click();
    EXPECT_EQ(sightings(new_census_id()), (QStringList{"9,1,3"}));
    ASSERT_NE(sightings_window(), nullptr);
    EXPECT_TRUE(sightings_window()->isVisible());
}

// ---- The hand-off ---------------------------------------------------------------------------------

TEST_F(PickListTest, TheLifeListAsDefaultListOffersOnlyLifeListSpeciesAndAsksNoLiferQuestion)
{
    DEFAULT_LIST_ID = QStringLiteral("LF");
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    EXPECT_EQ(species_rows(), (QStringList{"Black-bellied Whistling-Duck***1", "Ross's Goose***5",
                                           "Canada Goose***9"}));
    click_species(QStringLiteral("Ross's Goose"));
    dlg_->answer_input(QStringLiteral("1"));
    pick_list()->CMDOK_Click();
    EXPECT_EQ(sightings(new_census_id()), (QStringList{"5,1,1"}));
}

TEST_F(PickListTest, AnEmptyDefaultListKeepsTheSavedCensusOnDisplay)
{
    DEFAULT_LIST_ID = QStringLiteral("NONE");
    const QString empty = QStringLiteral("Note: your default list currently contains no species.");
    dlg_->expect(empty, QStringLiteral("MISSING KEY VALUE"), ui::vbOK);
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(dlg_->showed(empty, QStringLiteral("MISSING KEY VALUE"), ui::vbCritical));
    EXPECT_EQ(pick_list(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(count(QStringLiteral("CENSUS")), 1);
    EXPECT_EQ(REPORT_RS, nullptr);
}

TEST_F(PickListTest, ASiteWithoutMinorAreasIsRefusedInBothModes)
{
    struct Case
    {
        const char *mode;
        const char *site;
        const char *title;
    };
    // BARE is followed by another site's rows; ZZZ by none.
    const Case cases[] = {{"L", "Bare Meadow", "MISSING PLACE DATA"},
                          {"L", "Zebra Swamp", "MISSING KEY VALUE"},
                          {"C", "Bare Meadow", "MISSING PLACE DATA"},
                          {"C", "Zebra Swamp", "MISSING KEY VALUE"}};
    const QString note = QStringLiteral("Note: No records for this Site have been entered in the "
                                        "SITE_LOCATION table.");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.site);
        DATA_ENTRY_MODE = QString::fromLatin1(c.mode);
        dlg_->forget();
        dlg_->expect(note, QString::fromLatin1(c.title), ui::vbOK);
        FRMCENSUSDATA *w = new_census_with_f2(QString::fromLatin1(c.site));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(dlg_->showed(note, QString::fromLatin1(c.title), ui::vbCritical));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(pick_list(), nullptr);
        EXPECT_EQ(sightings_window(), nullptr);
        EXPECT_EQ(w->edit_mode(), dao::dbEditNone); // the census stays saved and shown
        w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(count(QStringLiteral("CENSUS")), 4);
}

TEST_F(PickListTest, OneAtATimeGoesStraightToTheObservationWindow)
{
    DATA_ENTRY_MODE = QStringLiteral("C");
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pick_list(), nullptr);
    ASSERT_NE(sightings_window(), nullptr);
    entry::FRMSIGHTINGDATA *s = sightings_window();
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(SINGLE_MINOR_AREA);
    EXPECT_TRUE(s->adding());
    EXPECT_EQ(s->TXTNUMBER->text(), QStringLiteral("1"));
    EXPECT_EQ(s->CBOMAJOR->Text(), QStringLiteral("New Jersey"));
    EXPECT_EQ(s->CBOMINOR->Text(), QStringLiteral("Cape May"));
    EXPECT_EQ(s->LBLDATE->text(), QStringLiteral("05/20/2023--Higbee Beach"));
    EXPECT_TRUE(dlg_->showed_nothing());
}

// ---- Faults mended --------------------------------------------------------------------------------

TEST_F(PickListTest, AWriteThatFailsIsReportedAndTheNextSpeciesIsStillWritten)
{
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    pick_list()->CHKPROMPT->setChecked(false);
    // Someone else already wrote Ross's Goose for this census and area.
    add_sighting(new_census_id(), 5, 1, 7);
    click_species(QStringLiteral("Black-bellied Whistling-Duck"));
    click_species(QStringLiteral("Ross's Goose"));
    click_species(QStringLiteral("Canada Goose"));
    dlg_->answer(ui::vbOK);

    pick_list()->CMDOK_Click();

    ASSERT_EQ(dlg_->shown().size(), 1u);
    EXPECT_EQ(dlg_->shown()[0].title, QStringLiteral("ZUD14"));
    EXPECT_TRUE(dlg_->shown()[0].text.startsWith(QStringLiteral("ERROR:  3022 ")));
    EXPECT_EQ(sightings(new_census_id()), (QStringList{"1,1,1", "5,7,1", "9,1,1"}));
    ASSERT_NE(sightings_window(), nullptr); // the program goes on
    EXPECT_EQ(SIGHTING_RS, nullptr);
}

TEST_F(PickListTest, TheSpeciesKeyIsTheRowsDataNotItsText)
{
    // A name that itself holds the separator and a number.
    set_field(QStringLiteral("SPECIES"), QStringLiteral("SPECIES_ID = 7"), QStringLiteral("SPEC_NAME"),
              QStringLiteral("Brant***9"));
    FRMCENSUSDATA *w = new_census_with_f2(QStringLiteral("Higbee Beach"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(pick_list(), nullptr);
    pick_list()->CHKPROMPT->setChecked(false);
    click_species(QStringLiteral("Brant***9"));
    dlg_->answer(ui::vbNo); // Brant is no lifer yet
    pick_list()->CMDOK_Click();
    EXPECT_EQ(sightings(new_census_id()), (QStringList{"7,1,1"}));
}
