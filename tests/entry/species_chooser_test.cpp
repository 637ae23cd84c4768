// The observation window's species-entry modes: codes, common names and Latin names from the
// default list or every species, the settings they save (or the store refuses), and the push
// of a chosen species.

#include "entry_fixture.h"

#include "data/brelmond.h"
#include "data/user_settings.h"
#include "entry/frmcensusdata.h"
#include "entry/frmsightingdata.h"
#include "refused_settings_write.h"
#include "sys/settings_store.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QAbstractItemView>
#include <QTest>
#include <functional>

using namespace BRELMOND;
using entry::FRMCENSUSDATA;
using entry::FRMSIGHTINGDATA;

// Fixture for the species-entry tests: each test sets the entry globals first, then opens the
// sightings window through open_new_census so that the window is built in that mode.
class SpeciesChooserTest : public EntryTest
{
protected:
    // Adds a census, opens it and clicks through to its sightings window. Returns nullptr if
    // either window fails to appear. The species list's popup is closed and the window activated
    // so that later key clicks reach the window. A timed-out activation is recorded as a failure
    // but the window is still returned.
    FRMSIGHTINGDATA *open_new_census()
    {
        add_census(QStringLiteral("ONE"), QStringLiteral("2023-04-01"));
        FRMCENSUSDATA *w = open_census();
        if (!w)
            return nullptr;
        w->CMDFORM_Click();
        FRMSIGHTINGDATA *s = sightings_window();
        if (s) {
            s->CBOCOMBO->hidePopup();
            s->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(s));
        }
        return s;
    }
    // Reads a key from the USER section of the saved settings. A key never written comes back as
    // "<missing>", so an unsaved setting can be told apart from one saved as empty.
    static QString stored(const QString &key)
    {
        return sys::GetSetting(SETTINGS_APP, QStringLiteral("USER"), key, QStringLiteral("<missing>"));
    }
    // Lists each row of the combo as shown text, '=', then its key column, for example "Brant=7".
    // One comparison then checks the order, the names and the species ids together.
    static QStringList names(const ui::TwoColumnCombo *list)
    {
        QStringList rows;
        for (int row = 0; row < list->ListCount(); ++row)
            rows << list->List(row) + QLatin1Char('=') + list->List(row, ui::TwoColumnCombo::KeyColumn);
        return rows;
    }
};

TEST_F(SpeciesChooserTest, CommonNameModeOffersTheDefaultListByName)
{
    SPECIES_ENTRY_MODE = QStringLiteral("S");
    FRMSIGHTINGDATA *s = open_new_census();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->TXTSPECIES_ID->isHidden());
    EXPECT_FALSE(s->CBOCOMBO->isHidden());
    EXPECT_EQ(s->LBLSPECIES_CODE->text(), QStringLiteral("Common Name:"));
    EXPECT_TRUE(s->MNUSPECID[1]->isChecked());
    EXPECT_FALSE(s->MNUSPECID[0]->isChecked());
    EXPECT_TRUE(s->MNUINVOKE->isEnabled());
    EXPECT_EQ(s->MNUINVOKE->text(), QStringLiteral("Invoke World List"));
    // The five species of the default list are listed by common name in alphabetical order, each
    // with its species id as key.
    EXPECT_EQ(names(s->CBOCOMBO), (QStringList{"Black-bellied Whistling-Duck=1", "Brant=7", "Canada Goose=9",
                                                "Emperor Goose=3", "Ross's Goose=5"}));
    EXPECT_EQ(s->focusWidget(), s->CBOCOMBO);
}

TEST_F(SpeciesChooserTest, EnterOnAChosenLatinNameFillsTheCodeAndMovesToTheNumber)
{
    SPECIES_ENTRY_MODE = QStringLiteral("L");
    FRMSIGHTINGDATA *s = open_new_census();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->LBLSPECIES_CODE->text(), QStringLiteral("Species Latin Name:"));
    s->CBOCOMBO->setFocus();
    s->CBOCOMBO->hidePopup();
    // Enter with nothing chosen only moves on.
    QTest::keyClick(s->CBOCOMBO, Qt::Key_Return);
    EXPECT_EQ(s->focusWidget(), s->TXTNUMBER);
    EXPECT_TRUE(s->TXTSPECIES_ID->text().isEmpty());

    // Queued before the push because Emperor Goose is not yet on the life list, so choosing it
    // asks this question. Yes is what sets LIFER to Y, which is checked after the save below.
    dlg_->expect(QStringLiteral("This may be the first record in the database for Emperor Goose.  Would "
                                "you like your LIFELIST updated?"),
                 QStringLiteral("A LIFER!"), ui::vbYes);
    s->CBOCOMBO->SearchAndSelect(QStringLiteral("Anser canagicus"));
    s->CBOCOMBO->setFocus();
    s->CBOCOMBO->hidePopup();
    QTest::keyClick(s->CBOCOMBO, Qt::Key_Return);

    EXPECT_EQ(s->TXTSPECIES_ID->text(), QStringLiteral("3"));
    EXPECT_EQ(s->LBLCOMMON_NAME->text(), QStringLiteral("Emperor Goose -- Anser canagicus"));
    EXPECT_EQ(s->focusWidget(), s->TXTNUMBER);

    // Saved with the preselected area of the single-area site; now on the life list, the
    // species asks nothing more.
    press(s, Qt::Key_F3);
    EXPECT_EQ(sightings(CURRENT_CENSUS_ID), (QStringList{"3,1,1"}));
    EXPECT_EQ(value(QStringLiteral("SELECT LIFER FROM SPECIES WHERE SPECIES_ID = 3")).toString(), QStringLiteral("Y"));
}

TEST_F(SpeciesChooserTest, AChoiceNotYetPushedIsWrittenBySaveAndCountsAsAChange)
{
    SPECIES_ENTRY_MODE = QStringLiteral("S");
    FRMSIGHTINGDATA *s = open_new_census();
    ASSERT_NE(s, nullptr);
    s->CBOCOMBO->SearchAndSelect(QStringLiteral("Canada Goose"));
    const QString abandon = QStringLiteral("The current record has not yet been saved.  Do you still wish to exit the form?");
    dlg_->expect(abandon, QStringLiteral("ABANDON RECORD?"), ui::vbNo);
    // F11 (exit) with a choice not yet pushed counts as an unsaved record. Answering No to the
    // abandon box keeps the window open, so F2 can then save the chosen species (id 9).
    press(s, Qt::Key_F11);
    press(s, Qt::Key_F2);
    EXPECT_EQ(sightings(CURRENT_CENSUS_ID), (QStringList{"9,1,1"}));
    EXPECT_EQ(s->CBOCOMBO->ListIndex(), -1); // the new row starts with no choice
}

TEST_F(SpeciesChooserTest, TheModeMenuSavesTheSettingAndSwitchesTheEntry)
{
    FRMSIGHTINGDATA *s = open_new_census();
    ASSERT_NE(s, nullptr);
    // No mode is set here, so the window opens in the fixture's mode, which shows the code box.
    EXPECT_FALSE(s->TXTSPECIES_ID->isHidden());

    // Entry 2 of the mode menu is the Latin-name mode. Entries 0 and 1 are codes and common names.
    s->MNUSPECID[2]->trigger();
    EXPECT_EQ(SPECIES_ENTRY_MODE, QStringLiteral("L"));
    EXPECT_EQ(stored(QStringLiteral("SPECID")), QStringLiteral("L"));
    EXPECT_TRUE(s->MNUSPECID[2]->isChecked());
    EXPECT_FALSE(s->MNUSPECID[0]->isChecked());
    EXPECT_TRUE(s->TXTSPECIES_ID->isHidden());
    EXPECT_EQ(s->CBOCOMBO->ListCount(), 5);
    EXPECT_EQ(s->CBOCOMBO->List(0), QStringLiteral("Anser canagicus"));
    EXPECT_TRUE(s->isVisible()); // back after the please-wait box
    EXPECT_EQ(s->LBLSPECIES_CODE->text(), QStringLiteral("Species Latin Name:"));

    // The world list, and back.
    s->MNUINVOKE->trigger();
    EXPECT_EQ(OBS_LIST_MODE, QStringLiteral("W"));
    EXPECT_EQ(stored(QStringLiteral("OBSLIST")), QStringLiteral("W"));
    // The world list offers every row of the SPECIES table, not just the five of the default list.
    EXPECT_EQ(s->CBOCOMBO->ListCount(), count(QStringLiteral("SPECIES")));
    EXPECT_EQ(s->MNUINVOKE->text(), QStringLiteral("Invoke Default List"));
    s->MNUINVOKE->trigger();
    EXPECT_EQ(stored(QStringLiteral("OBSLIST")), QStringLiteral("D"));
    EXPECT_EQ(s->CBOCOMBO->ListCount(), 5);

    // Codes again: a name chosen but not pushed is dropped.
    s->CBOCOMBO->SearchAndSelect(QStringLiteral("Branta canadensis"));
    s->MNUSPECID[0]->trigger();
    EXPECT_EQ(stored(QStringLiteral("SPECID")), QStringLiteral("C"));
    EXPECT_FALSE(s->TXTSPECIES_ID->isHidden());
    EXPECT_TRUE(s->CBOCOMBO->isHidden());
    EXPECT_EQ(s->CBOCOMBO->ListCount(), 0);
    EXPECT_FALSE(s->MNUINVOKE->isEnabled());
    EXPECT_TRUE(s->TXTSPECIES_ID->text().isEmpty());
    // The dropped choice brings up no box, so no lifer question is asked for a species that was
    // never pushed.
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(SpeciesChooserTest, TheLifeListAsDefaultListOffersOnlyItsSpecies)
{
    SPECIES_ENTRY_MODE = QStringLiteral("S");
    // With the life list as the default list, only three of the five species are offered.
    DEFAULT_LIST_ID = QStringLiteral("LF");
    FRMSIGHTINGDATA *s = open_new_census();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(names(s->CBOCOMBO),
              (QStringList{"Black-bellied Whistling-Duck=1", "Canada Goose=9", "Ross's Goose=5"}));
}

TEST_F(SpeciesChooserTest, AFailedFillEndsTheProgramThroughTheErrorPolicy)
{
    FRMSIGHTINGDATA *s = open_new_census();
    ASSERT_NE(s, nullptr);
    // A database without species lists under the fill: its query cannot run.
    DatabasePtr sightings = std::move(SIGHTING_DB);
    SIGHTING_DB = dao::Workspace::Default().OpenDatabase(folder_.file(QStringLiteral("BMREF.MDB")));
    // OK is the answer given to the fatal-error box that comes before the program ends.
    dlg_->answer(ui::vbOK);

    EXPECT_THROW(s->MNUSPECID_Click(1), ProgramEnded);

    ASSERT_EQ(dlg_->shown().size(), 1u);
    EXPECT_EQ(dlg_->shown()[0].title, QStringLiteral("ZUD2--FATAL ERROR"));
    // The failed fill leaves the window with no species recordset.
    EXPECT_EQ(s->SPECIES_CHOICE_RS, nullptr);
    close_quietly(SIGHTING_DB);
    SIGHTING_DB = std::move(sightings);
}

TEST_F(SpeciesChooserTest, TheWindowsKeysWorkWithTheSpeciesListOpen)
{
    SPECIES_ENTRY_MODE = QStringLiteral("S");
    FRMSIGHTINGDATA *s = open_new_census();
    ASSERT_NE(s, nullptr);
    s->CBOCOMBO->setFocus();
    // The list is dropped down so that the key below goes to its popup view rather than to the
    // window.
    s->CBOCOMBO->DropDown();
    ASSERT_TRUE(s->CBOCOMBO->isDroppedDown());

    QTest::keyClick(s->CBOCOMBO->view(), Qt::Key_F11); // Exit, nothing typed

    EXPECT_FALSE(s->CBOCOMBO->isDroppedDown());
    EXPECT_TRUE(s->isHidden());
    EXPECT_TRUE(census().isVisible());
}

// The mode menu and the list toggle on a store that refuses their saves: each tells it, and
// the window stays in the mode and on the list the store has.
namespace {

class RefusedModeTest;

// One case of the refused-save test: what names it in test output, act changes a setting through
// the window, and expect_as_stored checks that the window still matches the stored setting.
struct ModeWriter
{
    const char *what;
    const char *mode; // the entry mode the window opens in
    std::function<void(FRMSIGHTINGDATA &)> act;
    std::function<void(FRMSIGHTINGDATA &)> expect_as_stored;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case prints its description
// instead of raw bytes.
void PrintTo(const ModeWriter &writer, std::ostream *os)
{
    *os << writer.what;
}

// Each instance takes one writer and one way the settings store refuses a write.
class RefusedModeTest : public SpeciesChooserTest,
                        public ::testing::WithParamInterface<std::tuple<ModeWriter, UnwritableStore::Kind>>
{
};

// The first case starts in code mode and asks for common names. The second starts in common-name
// mode and asks for the world list. Each expects the window to stay as it opened.
const ModeWriter kModeWriters[] = {
    {"the species entry mode", "C", [](FRMSIGHTINGDATA &s) { s.MNUSPECID[1]->trigger(); },
     [](FRMSIGHTINGDATA &s) {
         EXPECT_EQ(SPECIES_ENTRY_MODE, QStringLiteral("C"));
         EXPECT_TRUE(s.MNUSPECID[0]->isChecked());
         EXPECT_FALSE(s.MNUSPECID[1]->isChecked());
         EXPECT_FALSE(s.TXTSPECIES_ID->isHidden());
         EXPECT_TRUE(s.CBOCOMBO->isHidden());
         EXPECT_EQ(s.LBLSPECIES_CODE->text(), QStringLiteral("Species ID Code:"));
     }},
    {"the world list", "S", [](FRMSIGHTINGDATA &s) { s.MNUINVOKE->trigger(); },
     [](FRMSIGHTINGDATA &s) {
         EXPECT_EQ(OBS_LIST_MODE, QStringLiteral("D"));
         EXPECT_EQ(s.MNUINVOKE->text(), QStringLiteral("Invoke World List"));
         EXPECT_EQ(s.CBOCOMBO->ListCount(), 5);
     }},
};

} // namespace

TEST_P(RefusedModeTest, IsToldAndTheWindowKeepsTheStoredMode)
{
    const auto &[writer, kind] = GetParam();
    SPECIES_ENTRY_MODE = QString::fromLatin1(writer.mode);
    // Both settings are written before the window opens, so the stored values are exactly the mode
    // and list the window starts in, and the ones it must keep.
    sys::SaveSetting(SETTINGS_APP, QStringLiteral("USER"), QStringLiteral("SPECID"), SPECIES_ENTRY_MODE);
    sys::SaveSetting(SETTINGS_APP, QStringLiteral("USER"), QStringLiteral("OBSLIST"), OBS_LIST_MODE);
    FRMSIGHTINGDATA *s = open_new_census();
    ASSERT_NE(s, nullptr);
    // The store is made to refuse writes only after the window is open, so only the menu action
    // meets the refusal.
    RefusedSettingsWrite refused(kind, settings_.path());
    // The test is skipped where this kind of refusal cannot be arranged.
    if (!refused.ok())
        GTEST_SKIP() << refused.why();
    // OK is the answer to the "SETTINGS NOT SAVED" box that the action should raise.
    dlg_->answer(ui::vbOK);
    writer.act(*s);
    refused.expect_told(*dlg_, QStringLiteral("SETTINGS NOT SAVED"));
    writer.expect_as_stored(*s);
    // Once writes are allowed again, nothing from the refused attempt may have reached the store.
    refused.lift_and_expect_nothing_kept();
}

// Every writer in kModeWriters is run against each kind of refused write, and each instance is
// named by its writer and fault.
INSTANTIATE_TEST_SUITE_P(Writers, RefusedModeTest, writers_on_every_fault(kModeWriters), WriterOnFaultName());
