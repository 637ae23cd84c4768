// The observation window's species-entry modes: the species code typed into the code box,
// or the species chosen by common or Latin name from a list of the default list's species
// or of every species. Whatever the mode, the row's species is the code box.

#include "data/frmpleasewait.h"
#include "data/services.h"
#include "data/user_settings.h"
#include "entry/entry_queries.h"
#include "entry/entry_windows.h"
#include "entry/frmsightingdata.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>

namespace entry {

using namespace BRELMOND;

namespace {

const QString kModeCaptions[] = {QStringLiteral("Species ID Code:"), QStringLiteral("Common Name:"),
                                 QStringLiteral("Species Latin Name:")};

} // namespace

void FRMSIGHTINGDATA::set_mode_marks(int index)
{
    for (int i = 0; i < 3; ++i)
        MNUSPECID[i]->setChecked(i == index);
}

void FRMSIGHTINGDATA::SETUP_ENTRY_MODE()
{
    set_mode_marks(-1);
    if (SPECIES_ENTRY_MODE == QLatin1String("C")) {
        set_mode_marks(0);
        TXTSPECIES_ID->show();
        CBOCOMBO->hide();
        CBOCOMBO->Clear();
        CBOCOMBO->setEnabled(false);
        LBLSPECIES_CODE->setText(kModeCaptions[0]);
        MNUINVOKE->setEnabled(false);
        return;
    }
    const int index = SPECIES_ENTRY_MODE == QLatin1String("S") ? 1
                      : SPECIES_ENTRY_MODE == QLatin1String("L") ? 2
                                                                  : -1;
    if (index < 0)
        return; // an unknown mode sets up nothing more
    set_mode_marks(index);
    TXTSPECIES_ID->hide();
    FRMPLEASEWAIT::Show();
    ui::do_events();
    run_fill_step([this] { FILL_SPECIES_COMBO(); });
    LBLSPECIES_CODE->setText(kModeCaptions[index]);
    CBOCOMBO->show();
    SET_LIST_MENU();
    FRMPLEASEWAIT::Unload();
}

void FRMSIGHTINGDATA::MNUSPECID_Click(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    const QString mode = QString::fromLatin1(Index == 0 ? "C" : Index == 1 ? "S" : "L");
    // A mode the store refuses is not taken: the window stays in the stored one.
    if (!saved_or_told([&mode] { save_species_entry_mode(mode); }))
        return;
    set_mode_marks(Index);
    if (Index == 0) {
        // A name chosen but not yet pushed is dropped; the code box keeps the row's code.
        TXTSPECIES_ID->show();
        CBOCOMBO->hide();
        CBOCOMBO->Clear();
        CBOCOMBO->setEnabled(false);
        TXTSPECIES_ID->setFocus();
        LBLSPECIES_CODE->setText(kModeCaptions[0]);
        MNUINVOKE->setEnabled(false);
        return;
    }
    TXTSPECIES_ID->hide();
    RELOAD_SPECIES_LIST();
    LBLSPECIES_CODE->setText(kModeCaptions[Index]);
}

void FRMSIGHTINGDATA::MNUINVOKE_Click()
{
    const QString mode = OBS_LIST_MODE != QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("W");
    if (!saved_or_told([&mode] { save_obs_list_mode(mode); }))
        return;
    RELOAD_SPECIES_LIST();
}

void FRMSIGHTINGDATA::SET_LIST_MENU()
{
    MNUINVOKE->setEnabled(true);
    // The caption names what the item will do.
    MNUINVOKE->setText(OBS_LIST_MODE == QLatin1String("D") ? QStringLiteral("Invoke World List")
                                                           : QStringLiteral("Invoke Default List"));
}

void FRMSIGHTINGDATA::RELOAD_SPECIES_LIST()
{
    ui::hourglass();
    CBOCOMBO->Clear();
    FRMPLEASEWAIT::Show();
    hide();
    ui::do_events();
    run_fill_step([this] { FILL_SPECIES_COMBO(); });
    CBOCOMBO->setListIndex(-1);
    CBOCOMBO->show();
    SET_LIST_MENU();
    ui::arrow();
    FRMPLEASEWAIT::Unload();
    ui::show_active(this);
    CBOCOMBO->setEnabled(true);
    if (adding())
        CBOCOMBO->setFocus();
    else
        enter_number();
}

// A failure of the fill ends the program, unless the error policy grants a retry.
void FRMSIGHTINGDATA::run_fill_step(const std::function<void()> &step)
{
    for (;;) {
        try {
            step();
            return;
        } catch (const dao::DbError &err) {
            close_quietly(SPECIES_CHOICE_RS);
            if (HANDLE_ERROR(err) != 1) {
                FRMPLEASEWAIT::Unload();
                end_program();
            }
            CBOCOMBO->Clear(); // the step runs again from the start
        }
    }
}

void FRMSIGHTINGDATA::FILL_SPECIES_COMBO()
{
    SPECIES_CHOICE_RS = SIGHTING_DB->OpenRecordset(
        species_choice_query(SPECIES_ENTRY_MODE, OBS_LIST_MODE, DEFAULT_LIST_ID), dao::RecordsetType::Dynaset);
    CBOCOMBO->setEnabled(true);
    if (!(SPECIES_CHOICE_RS->BOF() && SPECIES_CHOICE_RS->Eof())) {
        SPECIES_CHOICE_RS->MoveFirst();
        while (!SPECIES_CHOICE_RS->Eof()) {
            CBOCOMBO->AddRow(SPECIES_CHOICE_RS->Field(1).toString(),
                             QString::number(SPECIES_CHOICE_RS->Field(0).toLongLong()));
            SPECIES_CHOICE_RS->MoveNext();
        }
    }
    close_quietly(SPECIES_CHOICE_RS);
}

void FRMSIGHTINGDATA::SYNC_SPECIES_COMBO()
{
    if (SPECIES_ENTRY_MODE == QLatin1String("C") || CBOCOMBO->ListIndex() < 0)
        return;
    const QString chosen = CBOCOMBO->ColumnText(ui::TwoColumnCombo::KeyColumn);
    if (!adding()) {
        try {
            if (chosen == DTASIGHTING->Recordset().Field(QStringLiteral("SPECIES_ID")).toString())
                return;
        } catch (const dao::DbError &) {
            // no current row: the choice goes into the box
        }
    }
    TXTSPECIES_ID->setText(chosen);
    LOOKUP_SIGHTING_SPECIES();
}

} // namespace entry
