#pragma once
// The census window: adds, edits, finds and deletes census visits (site, date, weather,
// observers). It owns the open sighting database of data entry: its load opens SIGHTING_DB
// and the look-ups the pick list and the observation window work on, its unload closes
// them. After a new census is saved with Add New it hands on to the pick list or the
// observation window (census_handoff.cpp); F4 opens the observation window for a saved
// census. Editing follows the data windows' shared protocol; this class supplies its steps.
//
// The main menu opens it by name (data/window_names.h, registered in entry_forms.cpp): Show()
// answers false when the window refused to load (no species, sites or site locations yet),
// and the menu then calls FORMATDATE through windows::CensusLink.

#include "ui/form.h"
#include "data/editing_protocol.h"
#include "data/window_links.h"

#include <QString>
#include <array>

class QAction;
class QLabel;
class QPushButton;

namespace ui {
class BoundTextBox;
class DataControl;
class TwoColumnCombo;
} // namespace ui

namespace entry {

class FRMCENSUSDATA : public ui::Form,
                      public data::RecordsMenuItems,
                      public windows::CensusLink,
                      private data::EditingProtocol
{
    Q_OBJECT
public:
    explicit FRMCENSUSDATA(QWidget *parent = nullptr);
    ~FRMCENSUSDATA() override;

    // The loaded census window, or none.
    static FRMCENSUSDATA *instance();

    // Writes the current census's date into the date box as M/D/YYYY, unchanged.
    void FORMATDATE() override;

    // ---- Controls ----------------------------------------------------------------------------
    QLabel *LBLSITE_NAME = nullptr;
    ui::TwoColumnCombo *CBOSITE_NAME = nullptr;
    QLabel *LBLLOOKUP = nullptr;
    ui::BoundTextBox *TXTSITE_ID = nullptr;
    std::array<QLabel *, 2> LBLDATE{};
    ui::BoundTextBox *TXTDATE = nullptr;
    QLabel *LBLWIND = nullptr;
    ui::BoundTextBox *TXTWEATHER = nullptr;
    QLabel *LBLOBSERVERS = nullptr;
    ui::BoundTextBox *TXTOBSERVERS = nullptr;
    QLabel *LBL_ADD_HELP = nullptr;
    ui::DataControl *DTACENSUS = nullptr;
    QPushButton *CMDADDNEW = nullptr;
    QPushButton *CMDFIND = nullptr;
    QPushButton *CMDSAVE = nullptr;
    QPushButton *CMDDELETE = nullptr;
    QPushButton *CMDEXIT = nullptr;
    QPushButton *CMDFORM = nullptr;
    QAction *MNUREPEAT = nullptr; // the RECORDS menu's own item; the others are RecordsMenuItems
    QAction *MNUSIGHTING = nullptr;

    // ---- Commands ----------------------------------------------------------------------------
    void CMDADDNEW_Click() { AddNew(); }
    void CMDSAVE_Click() { Save(); }
    void MNUABANDON_Click() { Abandon(); }
    void MNUNEXT_Click(int Index) { NextRecord(Index); }
    void CMDDELETE_Click() { DeleteRecord(); }
    void CMDFIND_Click() { Find(); }
    void CMDEXIT_Click() { Exit(); }
    void CMDFORM_Click() { NextWindow(); }
    void MNUREPEAT_Click();

    // ---- Procedures --------------------------------------------------------------------------
    // The context the pick list and the observation window read: census id, site, date and
    // the site's name, from the current row.
    void SET_CENSUS_GLOBALS();
    // After a new census was saved with Add New: the pick list or the observation window.
    void GOTO_SIGHTINGS();
    // Builds the pick list's query on the default list and shows the pick list.
    void LOAD_PICKLIST();
    void SYNC_SITE_COMBO();
    void CENSUS_ERROR(int number, const QString &text) { report_error(number, text); }

    int edit_mode() const { return data::EditingProtocol::edit_mode(); }
    bool adding() const { return data::EditingProtocol::adding(); }

protected:
    bool Form_Load() override;
    void Form_Unload() override;

    // ---- Window steps of the editing protocol ------------------------------------------------
    bool record_changed() override;       // CHECK_CENSUS_CHANGES
    void push_choice() override { SYNC_SITE_COMBO(); }
    void trim_fields() override;          // TRIM_CENSUS_FIELDS
    bool validate_fields() override;      // VALIDATE_CENSUS
    void reposition() override;
    void show_mode_extras(bool adding) override; // SHOW_CENSUS_MODE
    void focus() override;
    void after_new_row_saved() override { GOTO_SIGHTINGS(); }
    bool confirm_delete() override;
    void delete_current_row() override;
    void leave_window() override;
    data::SaveResult Save() override;
    void Find() override;
    void NextWindow() override;

private:
    void build_window();
    void build_menus();
    void SITE_COMBO_TO_ID();
    // Positions SITE_LOCATION_RS on the first row of CURRENT_SITE_ID; tells the user and
    // answers false when the site has none.
    bool seek_site_locations();
    // The census table is empty again: the record source is re-read and a new row started.
    void restart_adding();
};

} // namespace entry
