#pragma once
// The site minor-areas window: the SITE_LOCATION rows of one site (CURRENT_SITE_ID), each
// pairing the site with a minor area chosen through two linked drop-down lists, a major
// area first and then one of its minor areas. Editing follows the data windows' shared
// protocol; this class supplies its steps, its delete check and its own Exit.
//
// It is opened only through SHOW_SITE_AREAS: from the editor's "&Places Where This Site is
// Found . . ." button for a saved site, or as step 2 of the new-site wizard (NEW_SITE_MODE),
// when navigation and Delete are locked and Save and Exit lead on to the wizard's next
// step (NEXT_WIZARD_STEP) or cancel the new site (CANCEL_NEW_SITE).

#include "ui/form.h"
#include "data/editing_protocol.h"

#include <QString>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace ui {
class BoundLabel;
class DataControl;
class TwoColumnCombo;
} // namespace ui

namespace refdata {

// Prepares the window for CURRENT_SITE_ID and NEW_SITE_MODE and shows it, loading it first
// when needed. The caller hides its own window afterwards. False when the site's rows could
// not be opened (the error was reported); the window is then not shown.
bool SHOW_SITE_AREAS();

class FRMPLACEDATA : public ui::Form, public data::RecordsMenuItems, private data::EditingProtocol
{
    Q_OBJECT
public:
    explicit FRMPLACEDATA(QWidget *parent = nullptr);
    ~FRMPLACEDATA() override;

    // The loaded window, or none.
    static FRMPLACEDATA *instance();
    // The loaded window, or a new one (not yet loaded).
    static FRMPLACEDATA *get();

    // ---- Controls ----------------------------------------------------------------------------
    QWidget *client = nullptr;
    QLabel *LBL7 = nullptr;               // "Creating a New Site: Step 2"
    QLabel *Label1 = nullptr;             // "Site Code:"
    ui::BoundLabel *LBLSITE_CODE = nullptr; // SITE_ID of the row
    QLabel *LBLSITE_NAME = nullptr;
    QLabel *LBLMAJOR_CODE = nullptr;      // "Major Area:"
    QLabel *LBLMINOR_CODE = nullptr;      // "Minor Area:"
    ui::TwoColumnCombo *CBOMAJOR = nullptr;
    ui::TwoColumnCombo *CBOMINOR = nullptr;
    QLabel *LBLMAJ_AREA_NAME = nullptr;
    QLabel *LBLMIN_AREA_NAME = nullptr;
    ui::BoundLabel *LBL1 = nullptr;       // hidden: MINOR_AREA_ID of the row
    ui::DataControl *DTAPLACE = nullptr;
    QPushButton *CMDADDNEW = nullptr;
    QPushButton *CMDSAVE = nullptr;
    QPushButton *CMDDELETE = nullptr;
    QPushButton *CMDEXIT = nullptr;
    QLabel *LBLEXPLANATION = nullptr;

    QAction *MNUREFRESH = nullptr; // the RECORDS menu's own item; the others are RecordsMenuItems

    // ---- Event handlers and commands -------------------------------------------------------
    void CMDADDNEW_Click() { AddNew(); }
    void CMDSAVE_Click() { Save(); }
    void CMDDELETE_Click() { DeleteRecord(); }
    void CMDEXIT_Click() { Exit(); }
    void MNUABANDON_Click() { Abandon(); }
    void MNUNEXT_Click(int Index) { NextRecord(Index); }
    void MNUREFRESH_Click();
    void CBOMAJOR_SelChange();
    void CBOMAJOR_KeyDown(int &KeyCode, int Shift);
    void CBOMINOR_KeyDown(int &KeyCode, int Shift);
    void CBOMINOR_GotFocus();

    // ---- Procedures --------------------------------------------------------------------------
    void FOCUS_MAJOR_LIST();
    void FILL_MINOR_AREAS();
    void SHOW_AREA_PICKERS();
    void SHOW_AREA_NAMES();
    void SET_PLACE_EDIT_STATE();
    void CAPTURE_PLACE();
    void CAPTURE_MINOR_AREA();
    void PLACE_DB_ERROR(int number, const QString &engineText = {});

    // The new-site wizard's steps in this window.
    void NEXT_WIZARD_STEP(const QString &choice);
    bool ADD_SELF_LINK();
    void CANCEL_NEW_SITE();

    // Editing state, for the window's own code and its tests.
    int edit_mode() const { return data::EditingProtocol::edit_mode(); }
    bool adding() const { return data::EditingProtocol::adding(); }

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void keyPressEvent(QKeyEvent *event) override;

    // ---- Commands with this window's own steps ----------------------------------------------
    data::SaveResult Save() override;
    void Exit() override;

    // ---- The protocol's window steps -----------------------------------------------------
    bool record_changed() override;
    void push_choice() override { CAPTURE_PLACE(); }
    bool validate_fields() override;
    void new_record_defaults(data::NewRow why) override;
    void reposition() override;
    bool delete_follows_mode() override;
    void focus() override { FOCUS_MAJOR_LIST(); }
    bool confirm_delete() override;
    void after_abandon(int modeBefore) override;
    void leave_window() override;

private:
    friend bool SHOW_SITE_AREAS();

    void build_window();
    void build_menus();
    void connect_controls();
    void fill_major_areas();
    // A command key pressed in an open list; true when it ran the command.
    bool run_command_key(ui::TwoColumnCombo *list, int &KeyCode, int Shift);
    // The wizard's Exit: a saved minor area leads to the link question, none to the cancel.
    void wizard_exit();
    bool site_has_location();
    // Writes the site's self-link when it has an area and no self-link yet.
    void complete_self_link();
    void set_exit_caption(const QString &caption);
    // Locks (wizard) or frees Add New, Delete, the moves and Abandon.
    void set_navigation_enabled(bool enabled);

    int minors_for_ = -1; // the CBOMAJOR row whose minor areas CBOMINOR offers
};

} // namespace refdata
