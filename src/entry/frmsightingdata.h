#pragma once
// The observation window: the sightings of one census, one row at a time in the CLO order of
// their species, with the species chosen by code, common name or Latin name, the number
// seen, remarks and the minor area. It is bound to a census only through
// SHOW_CENSUS_SIGHTINGS, works on the census window's open database, hides on Exit (the
// census window unloads it) and hands a saved row on to the documentation window with F4.
// Editing follows the data windows' shared protocol; this class supplies its steps. Its
// procedures are spread over files named for what they do:
//   frmsightingdata.cpp          binding, load, species look-up, protocol steps, commands
//   sighting_species_chooser.cpp the species-entry modes and the species list
//   sighting_areas.cpp           the major and minor area choice

#include "ui/form.h"
#include "data/brelmond.h"
#include "data/editing_protocol.h"
#include "data/window_links.h"

#include <QString>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace ui {
class BoundLabel;
class BoundMemoBox;
class BoundTextBox;
class DataControl;
class TwoColumnCombo;
} // namespace ui

namespace entry {

// Binds the observation window to the census of CURRENT_CENSUS_ID (set with the date, site
// and site name by the census window), loading the window first when needed, and shows it.
// Engine errors are thrown to the caller, which reports them.
void SHOW_CENSUS_SIGHTINGS();

class FRMSIGHTINGDATA : public ui::Form,
                        public data::RecordsMenuItems,
                        public windows::ObservationLink,
                        private data::EditingProtocol
{
    Q_OBJECT
public:
    explicit FRMSIGHTINGDATA(QWidget *parent = nullptr);
    ~FRMSIGHTINGDATA() override;

    // The loaded observation window, or none.
    static FRMSIGHTINGDATA *instance();

    // The species of the current row (read by the documentation window).
    int current_species_id() const override;

    // ---- Controls ----------------------------------------------------------------------------
    QLabel *LBLDATE = nullptr;
    QLabel *LBLSPECIES_CODE = nullptr;
    ui::BoundTextBox *TXTSPECIES_ID = nullptr;
    ui::TwoColumnCombo *CBOCOMBO = nullptr;
    QLabel *LBLCOMMON_NAME = nullptr;
    QLabel *LBLNUMBER = nullptr;
    ui::BoundTextBox *TXTNUMBER = nullptr;
    QLabel *LBLNOTES = nullptr;
    ui::BoundMemoBox *TXTNOTES = nullptr;
    QLabel *LBLMAJOR_CODE = nullptr;
    QLabel *LBLMINOR_CODE = nullptr;
    ui::TwoColumnCombo *CBOMAJOR = nullptr;
    ui::TwoColumnCombo *CBOMINOR = nullptr;
    QLabel *LBLMAJ_AREA_NAME = nullptr;
    QLabel *LBLMIN_AREA_NAME = nullptr;
    QLabel *LBL_MINOR_AREA_EDIT = nullptr;
    ui::BoundTextBox *TXTMINOR_AREA_ID = nullptr;
    ui::BoundLabel *LBLCENSUS_ID = nullptr;
    ui::DataControl *DTASIGHTING = nullptr;
    QPushButton *CMDADDNEW = nullptr;
    QPushButton *CMDFIND = nullptr;
    QPushButton *CMDSAVE = nullptr;
    QPushButton *CMDDELETE = nullptr;
    QPushButton *CMDEXIT = nullptr;
    QPushButton *CMDFORM = nullptr;

    QAction *MNUREPEAT = nullptr; // the RECORDS menu's own item; the others are RecordsMenuItems
    std::array<QAction *, 3> MNUSPECID{};
    QAction *MNUINVOKE = nullptr;
    QAction *MNUDOC = nullptr;

    // ---- Form variables ----------------------------------------------------------------------
    QString LAST_MAJOR_AREA_NAME;
    QString LAST_MINOR_AREA_NAME;
    BRELMOND::RecordsetPtr SPECIES_CHOICE_RS;

    // ---- Commands ----------------------------------------------------------------------------
    void CMDADDNEW_Click() { AddNew(); }
    void CMDSAVE_Click() { Save(); }
    void CMDDELETE_Click() { DeleteRecord(); }
    void CMDFIND_Click() { Find(); }
    void CMDEXIT_Click() { Exit(); }
    void CMDFORM_Click() { CMDEXIT_Click(); }
    void MNUABANDON_Click() { Abandon(); }
    void MNUNEXT_Click(int Index) { NextRecord(Index); }
    void MNUREPEAT_Click();
    void MNUDOC_Click() { NextWindow(); }
    void MNUSPECID_Click(int Index);
    void MNUINVOKE_Click();

    // ---- Procedures --------------------------------------------------------------------------
    // Shows the names of the species in the code box, and offers a first sighting for the
    // life list (not while LOADING).
    void LOOKUP_SIGHTING_SPECIES();
    void SET_ENTRY_FOCUS();
    void SIGHTING_ERROR(int number, const QString &text) { report_error(number, text); }

    // Species chooser and entry modes (sighting_species_chooser.cpp).
    void SETUP_ENTRY_MODE();
    void SET_LIST_MENU();
    void RELOAD_SPECIES_LIST();
    void FILL_SPECIES_COMBO();
    void SYNC_SPECIES_COMBO();

    // Minor-area choice (sighting_areas.cpp).
    void LOAD_AREA_LISTS();
    void FILL_MINOR_AREAS();
    void PRESELECT_SINGLE_AREA();
    void SHOW_AREA_CONTROLS();
    void RESELECT_LAST_AREAS();
    void SHOW_AREA_NAMES();
    void SYNC_MINOR_AREA();
    void MINOR_COMBO_TO_ID();

    int edit_mode() const { return data::EditingProtocol::edit_mode(); }
    bool adding() const { return data::EditingProtocol::adding(); }

protected:
    bool Form_Load() override;
    void Form_Unload() override;

    // ---- Window steps of the editing protocol ------------------------------------------------
    bool record_changed() override; // CHECK_SIGHTING_CHANGES
    void push_choice() override;
    void trim_fields() override;
    bool validate_fields() override;
    bool nothing_changed_by_own_test() override;
    void new_record_defaults(data::NewRow why) override;
    void reposition() override;
    void show_mode_extras(bool adding) override; // SHOW_SIGHTING_MODE beyond the bar
    void focus() override { SET_ENTRY_FOCUS(); }
    void after_new_row_saved() override;
    void after_abandon(int modeBefore) override;
    void leave_window() override;
    data::SaveResult Save() override;
    void Find() override;
    void NextWindow() override;

private:
    friend void SHOW_CENSUS_SIGHTINGS();

    void build_window();
    void build_menus();
    void connect_keys();
    void copy_last_area_names();
    // The caret into the number box, its text selected so that a typed number replaces it.
    void enter_number();
    // Clears the minor list and fills it with the minor areas of one major area; says so
    // and answers false when it has none.
    bool list_minor_areas(int majorAreaId);
    void clear_minor_list();
    // The major area whose minor areas the minor list holds; -1 when it holds none.
    int minorsOfMajor_ = -1;
    // The species code the common name on display was looked up for.
    QString lookedUpCode_;
    // The species list is filled from SPECIES_CHOICE_RS, behind the please-wait box.
    void run_fill_step(const std::function<void()> &step);
    void set_mode_marks(int index);
    bool name_mode() const;
    // SITE_LOCATION_RS on the first row of the census's site; true when that site lies in
    // exactly one minor area.
    static bool position_on_site_locations();
};

} // namespace entry
