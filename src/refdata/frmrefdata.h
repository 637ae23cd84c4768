#pragma once
// The reference-data editor: one window, one data control and one set of generic boxes for
// ten tables (families, area types, list names, sites, species, countries, list members,
// major and minor areas). The table on display is named by CURRENT_TABLE; a switch rebinds
// the boxes. Editing follows the data windows' shared protocol; this class supplies its
// steps and the commands that are its own. Its procedures are spread over files named for
// what they do:
//   frmrefdata.cpp          layout, load and unload, exit, moves, reposition, focus, errors
//   frmrefdata_modes.cpp    the table switch (SETUP_TABLE) and the species views
//   frmrefdata_entry.cpp    what the boxes accept while typing, trimming, list choices
//   frmrefdata_editing.cpp  validation, save, delete, find, the life-list toggle
//   frmrefdata_lists.cpp    list import, adding members by code, first member, view switch
//   frmrefdata_split.cpp    species split and merge
//   new_site_wizard.cpp     the editor's side of the new-site wizard and the site details
//
// The main menu opens it by name (data/window_names.h, registered in refdata_forms.cpp); Exit
// shows the main menu again and unloads it.

#include "ui/form.h"
#include "data/editing_protocol.h"
#include "data/window_links.h"
#include "db/dao.h"

#include <QString>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace ui {
class BoundLabel;
class BoundTextBox;
class DataControl;
class ListBox;
class TwoColumnCombo;
} // namespace ui

namespace refdata {

struct TableMode;

// The editor's column of captions and column of boxes, in twips. The captions' column is
// wide enough for the longest of them ("Select a Minor Area Type-->") in the window's font,
// so every caption is drawn alike.
namespace editor_layout {
inline constexpr int kCaptionWidth = 2960;
inline constexpr int kValueLeft = 3000;
inline constexpr int kValueWidth = 4000;
} // namespace editor_layout

class FRMREFDATA : public ui::Form,
                   public data::RecordsMenuItems,
                   public windows::SiteEditorLink,
                   private data::EditingProtocol
{
    Q_OBJECT
public:
    explicit FRMREFDATA(QWidget *parent = nullptr);
    ~FRMREFDATA() override;

    // ---- Public methods of the window ------------------------------------------------------

    // Puts the caret on the first field of the current table.
    void REF_RESET_FOCUS();
    // The site windows hand control back: "OK" (wizard ended, details closed) or "STOP" (the
    // new site was cancelled in its second step).
    void RETURNER(const QString &status) override;

    // ---- Controls ----------------------------------------------------------------------------

    QWidget *client = nullptr;
    QLabel *LBLFIELD1 = nullptr;
    QLabel *LBLFIELD2 = nullptr;
    QLabel *LBLFIELD3 = nullptr;
    QLabel *LBLFIELD4 = nullptr;
    QLabel *LBLFIELD5 = nullptr;
    QLabel *LBLFIELD6 = nullptr;
    ui::BoundTextBox *TXT1 = nullptr;
    ui::BoundTextBox *TXT2 = nullptr;
    ui::BoundTextBox *TXT3 = nullptr;
    ui::BoundTextBox *TXT4 = nullptr;
    QLabel *LBLCOMBO = nullptr;
    QLabel *LBLCOMBO1 = nullptr;
    ui::TwoColumnCombo *CBOCOMBO = nullptr;  // parent: name, code
    ui::TwoColumnCombo *CBOCOMBO1 = nullptr; // type: description, code
    QLabel *LBLLOOKUP = nullptr;             // the parent's name
    QLabel *LBLLOOKUP1 = nullptr;            // the type's name (list members: the species)
    ui::BoundTextBox *LBL1 = nullptr;        // hidden: the row's parent code
    ui::BoundLabel *LBL2 = nullptr;          // hidden: the row's type code
    ui::DataControl *DTAREF = nullptr;
    std::array<QLabel *, 2> LBLCURRENT{};
    QPushButton *CMDADDNEW = nullptr;
    QPushButton *CMDFIND = nullptr;
    QPushButton *CMDSAVE = nullptr;
    QPushButton *CMDDELETE = nullptr;
    QPushButton *CMDEXIT = nullptr;
    QLabel *LBL6 = nullptr; // "Creating a New Site: Step 1"
    std::array<QPushButton *, 2> CMDSITE_DETAILS{};
    QLabel *LBLIMPORT = nullptr;
    ui::ListBox *LSTIMPORT = nullptr;
    QPushButton *CMDOK = nullptr;

    // The RECORDS menu's own group (species lists only); the others are RecordsMenuItems.
    QAction *MNUIMPORT = nullptr;
    QAction *MNUSPECLIST = nullptr;
    QAction *MNUGOTOSTART = nullptr;
    QMenu *MNUUPDATE = nullptr;
    QAction *MNUTOGGLE = nullptr;
    std::array<QAction *, 2> MNUSPLIT{};
    QAction *MNUINVOKE = nullptr;
    QMenu *MNUTABLES = nullptr;
    QAction *MNUFAMILY = nullptr;
    QAction *MNUSPECIES = nullptr;
    QAction *MNULISTNAME = nullptr;
    QAction *MNUCREATELIST = nullptr;
    QAction *MNUMAJOR = nullptr;
    QAction *MNUMAJORTYPE = nullptr;
    QAction *MNUMINOR = nullptr;
    QAction *MNUMINORTYPE = nullptr;
    QAction *MNUSITES = nullptr;
    QAction *MNUCOUNTRY = nullptr;

    // ---- Window state --------------------------------------------------------------------------

    QString CURRENT_TABLE;
    QString REQUESTED_TABLE;
    bool LOOKUPS_OPEN = false;
    std::unique_ptr<dao::Recordset> LOOKUP_RS;
    std::unique_ptr<dao::Recordset> LOOKUP1_RS;
    bool FIND_NEXT_PENDING = false;
    QString FIND_CRITERION;
    bool WORLD_LIST_SHOWN = true;
    QString LIST_REQUEST;
    int TXT1_MAX_LEN = 0;
    int TXT2_MAX_LEN = 0;
    int TXT3_MAX_LEN = 0;
    int TXT4_MAX_LEN = 0;
    std::unique_ptr<dao::Recordset> IMPORT_LIST_RS;

    // ---- Event handlers and commands -------------------------------------------------------

    void CMDADDNEW_Click() { AddNew(); }
    void CMDSAVE_Click() { Save(); }
    void MNUABANDON_Click() { Abandon(); }
    void CMDDELETE_Click() { DeleteRecord(); }
    void CMDEXIT_Click() { Exit(); }
    void MNUEXIT_Click() { Exit(); }
    void MNUNEXT_Click(int Index) { NextRecord(Index); }
    void CMDFIND_Click();
    void MNUFIND_Click();
    void MNUTOGGLE_Click();

    // The TABLES menu: sets REQUESTED_TABLE and switches.
    void open_table(const QString &word);
    void MNUFAMILY_Click() { open_table(QStringLiteral("FAMILY")); }
    void MNUSPECIES_Click() { open_table(QStringLiteral("SPECIES")); }
    void MNULISTNAME_Click() { open_table(QStringLiteral("NLIST")); }
    void MNUCREATELIST_Click() { open_table(QStringLiteral("SLIST")); }
    void MNUMAJOR_Click() { open_table(QStringLiteral("MAJOR")); }
    void MNUSITES_Click() { open_table(QStringLiteral("SITE")); }

    // Species lists
    void MNUIMPORT_Click();
    void CMDOK_Click();
    void END_IMPORT();
    void MNUSPECLIST_Click();
    void MNUGOTOSTART_Click();
    void MNUINVOKE_Click();

    // Species split (0) and merge (1)
    void MNUSPLIT_Click(int Index);

    // The site-detail buttons: 0 the site's minor areas, 1 its links.
    void CMDSITE_DETAILS_Click(int Index);

    // Key handlers of the boxes (KeyAscii may be replaced, 0 drops the key).
    void TXT1_KeyPress(int &KeyAscii);
    void TXT2_KeyPress(int &KeyAscii);
    void TXT3_KeyPress(int &KeyAscii);
    void TXT4_KeyPress(int &KeyAscii);
    void TXT1_LostFocus();
    void CBOCOMBO_KeyDown(int &KeyCode, int Shift);
    void CBOCOMBO1_KeyDown(int &KeyCode, int Shift);
    void LSTIMPORT_KeyPress(int &KeyAscii);

    // ---- Procedures --------------------------------------------------------------------------

    void SETUP_TABLE();
    void RESET_MODE_CONTROLS();
    void SET_VISIBLE(bool visible, std::initializer_list<QWidget *> controls);
    void SET_ENABLED(bool enabled, std::initializer_list<QObject *> controls);
    void RESET_LISTS();
    void LEAVE_SITE_TABLE();
    void CHECK_RECORD_CHANGED();
    void CHECK_REQUIRED_FIELDS();
    void CAPTURE_CODES();
    void TAKE_LIST_CODE();
    void TAKE_TYPE_CODE();
    void TRIM_FIELDS();
    void SET_EDIT_STATE();
    void SHOW_SPECIES_NAME();
    void REF_DB_ERROR(int number, const QString &engineText = {});

    // The new-site wizard's steps in this window.
    void START_NEW_SITE();
    void END_NEW_SITE();
    void SAVE_NEW_SITE();
    void CANCEL_NEW_SITE_STEP1();

    // Editing state, for the window's own code and its tests.
    int edit_mode() const { return data::EditingProtocol::edit_mode(); }
    bool import_mode() const { return importMode_; }

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // ---- Commands the protocol runs, with this window's own steps -------------------------
    data::SaveResult Save() override;
    void Exit() override;
    void Find() override { CMDFIND_Click(); }

    // ---- The protocol's window steps -----------------------------------------------------
    bool record_changed() override;
    void push_choice() override { CAPTURE_CODES(); }
    void trim_fields() override { TRIM_FIELDS(); }
    bool validate_fields() override;
    void new_record_defaults(data::NewRow why) override;
    void reposition() override;
    void show_mode_extras(bool adding) override;
    void focus() override { REF_RESET_FOCUS(); }
    bool confirm_delete() override;
    void delete_current_row() override;
    bool confirm_exit_unchanged() override;
    void leave_window() override;

private:
    void build_window();
    static void set_caption(QLabel *label, const QString &text);
    void build_menus();
    void connect_controls();
    QAction *add_table_item(const QString &caption, const char *name, const QString &word);

    // Table switch pieces (frmrefdata_modes.cpp).
    void set_up_mode(const TableMode &mode);
    void fill_list(ui::TwoColumnCombo *list, const char *query, const char *nameField,
                   const char *codeField);
    void set_limits(int txt1, int txt2, int txt3, int txt4);
    void close_lookups();
    void close_form_after_fatal(const dao::DbError &err);
    void start_row_if_empty();
    void show_lookup_names();
    void set_records_menu_enabled(bool enabled);
    void set_update_menu_shown(bool shown);

    // Entry pieces (frmrefdata_entry.cpp).
    bool pasted_value_refused();

    // The site windows (new_site_wizard.cpp): step 2 of the wizard, the detail windows of
    // a saved site (true when one was shown), and their unload with the editor.
    void begin_site_areas_step();
    bool show_site_window(int Index);
    void unload_site_windows();
    // Step 1 on a SITE table with no saved site yet (a new database).
    bool first_site_pending() const;
    void restart_or_end_wizard();

    // Helpers shared by the list tools.
    bool refuse_while_modified();
    void show_main_menu();
    // An engine error of a Find: an empty table is said so, anything else is REF_DB_ERROR.
    void report_find_error(const dao::DbError &err);

    bool importMode_ = false;
};

} // namespace refdata
