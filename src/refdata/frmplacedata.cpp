#include "refdata/frmplacedata.h"

#include "ui/layout.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "db/jet_sql.h"
#include "refdata/frmlinkdata.h"
#include "refdata/site_windows.h"
#include "ui/bound_label.h"
#include "ui/data_control.h"
#include "sys/basic_text.h"
#include "ui/command_buttons.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/menu_items.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/recordset_lists.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace refdata {

using namespace BRELMOND;
using ui::make_label;
using ui::place;
using data::EditingProtocol;
using data::NewRow;
using data::SaveResult;
using ui::MsgBox;

namespace {

constexpr int kValueLeft = 2280;
constexpr int kValueWidth = 5040;

// One site-areas window at a time, found by its name while it is loaded.
const QString kWindowName = QStringLiteral("FRMPLACEDATA");

QLabel *make_caption(QWidget *parent, const QString &text, const char *name, int top)
{
    QLabel *label = make_label(parent, text, Qt::black, Qt::white, Qt::AlignRight);
    label->setObjectName(QString::fromLatin1(name));
    place(label, 120, top, 2040, 345);
    return label;
}

// The query of the site's rows; the code is quoted, never pasted in.
QString site_rows_query(const QString &siteId)
{
    return QStringLiteral("SELECT * FROM SITE_LOCATION WHERE SITE_ID = ") + jet::quote(siteId)
           + QStringLiteral(" ORDER BY SITE_ID, MINOR_AREA_ID");
}

} // namespace

// ---- Opening the window for a site ------------------------------------------------------------

bool SHOW_SITE_AREAS()
{
    SQL_TEXT = site_rows_query(CURRENT_SITE_ID);

    // The minor areas of every major area, fresh for each opening.
    close_quietly(MINOR_AREAS_BY_MAJOR_RS);
    SQL_TEXT2 = MINOR_AREAS_BY_MAJOR_SQL;
    if (SIGHTING_DB) {
        try {
            MINOR_AREAS_BY_MAJOR_RS = SIGHTING_DB->OpenRecordset(SQL_TEXT2, dao::RecordsetType::Dynaset);
        } catch (const dao::DbError &) {
            // FILL_MINOR_AREAS reports it when the list is needed
        }
    }

    FRMPLACEDATA *w = FRMPLACEDATA::get();
    if (!w->Load())
        return false;
    // Major areas added since the window was last open are offered too.
    w->fill_major_areas();
    try {
        w->DTAPLACE->setRecordSource(SQL_TEXT);
        w->DTAPLACE->Refresh();
        w->set_exit_caption(QStringLiteral("&Exit"));
        if (NEW_SITE_MODE) {
            w->LBL7->show();
            w->set_navigation_enabled(false);
            w->start_new_row(NewRow::AfterSave);
        } else {
            w->LBL7->hide();
            w->set_navigation_enabled(true);
            if (w->row_source_empty())
                w->start_new_row(NewRow::EmptyTable);
        }
        w->LBLSITE_NAME->setText(site_name_of(CURRENT_SITE_ID));
    } catch (const dao::DbError &err) {
        w->PLACE_DB_ERROR(err.number(), err.text());
        return false;
    }
    w->Show();
    if (ui::visible(w->CBOMAJOR))
        w->CBOMAJOR->setFocus(); // which opens its list
    return true;
}

FRMPLACEDATA *FRMPLACEDATA::instance()
{
    return ui::find_window<FRMPLACEDATA>(kWindowName);
}

FRMPLACEDATA *FRMPLACEDATA::get()
{
    if (FRMPLACEDATA *loaded = instance())
        return loaded;
    return new FRMPLACEDATA;
}

// ---- Layout ----------------------------------------------------------------------------------

FRMPLACEDATA::FRMPLACEDATA(QWidget *parent) : ui::Form(kWindowName, parent)
{
    setObjectName(QStringLiteral("FRMPLACEDATA"));
    setWindowTitle(QStringLiteral("TORVEL Brelmonde Reference Form"));
    build_window();
    build_menus();
    connect_controls();
}

FRMPLACEDATA::~FRMPLACEDATA() = default;

void FRMPLACEDATA::build_window()
{
    client = make_client(this, 7655, 6400);

    LBL7 = make_banner(client, QStringLiteral("Creating a New Site: Step 2"), "LBL7");
    place(LBL7, 120, 120, 7200, 420);

    Label1 = make_caption(client, QStringLiteral("Site Code:"), "Label1", 720);
    LBLSITE_CODE = new ui::BoundLabel(client);
    LBLSITE_CODE->setObjectName(QStringLiteral("LBLSITE_CODE"));
    ui::set_colours(LBLSITE_CODE, ui::palette::Green, Qt::black);
    place(LBLSITE_CODE, kValueLeft, 720, 1200, 345);
    LBLSITE_NAME = make_label(client, {}, ui::palette::Green, Qt::black, Qt::AlignLeft);
    LBLSITE_NAME->setObjectName(QStringLiteral("LBLSITE_NAME"));
    place(LBLSITE_NAME, kValueLeft, 1125, kValueWidth, 345);

    LBLMAJOR_CODE = make_caption(client, QStringLiteral("Major Area:"), "LBLMAJOR_CODE", 1650);
    LBLMINOR_CODE = make_caption(client, QStringLiteral("Minor Area:"), "LBLMINOR_CODE", 2130);

    CBOMAJOR = new ui::TwoColumnCombo(client);
    CBOMAJOR->setObjectName(QStringLiteral("CBOMAJOR"));
    ui::set_colours(CBOMAJOR, Qt::white, Qt::black);
    CBOMAJOR->setColumnHeader(ui::TwoColumnCombo::NameColumn, QStringLiteral("Major Area"));
    CBOMAJOR->setColumnHeader(ui::TwoColumnCombo::KeyColumn, QStringLiteral("ID Code"));
    place(CBOMAJOR, kValueLeft, 1650, kValueWidth, 345);
    CBOMINOR = new ui::TwoColumnCombo(client);
    CBOMINOR->setObjectName(QStringLiteral("CBOMINOR"));
    ui::set_colours(CBOMINOR, Qt::white, Qt::black);
    CBOMINOR->setColumnHeader(ui::TwoColumnCombo::NameColumn, QStringLiteral("Name of Minor Area"));
    CBOMINOR->setColumnHeader(ui::TwoColumnCombo::KeyColumn, QStringLiteral("ID Code"));
    place(CBOMINOR, kValueLeft, 2130, kValueWidth, 345);

    LBLMAJ_AREA_NAME = make_label(client, {}, ui::palette::Cyan, Qt::black, Qt::AlignLeft);
    LBLMAJ_AREA_NAME->setObjectName(QStringLiteral("LBLMAJ_AREA_NAME"));
    place(LBLMAJ_AREA_NAME, kValueLeft, 1650, kValueWidth, 345);
    LBLMIN_AREA_NAME = make_label(client, {}, ui::palette::Cyan, Qt::black, Qt::AlignLeft);
    LBLMIN_AREA_NAME->setObjectName(QStringLiteral("LBLMIN_AREA_NAME"));
    place(LBLMIN_AREA_NAME, kValueLeft, 2130, kValueWidth, 345);

    // The row's minor-area code, written with the row.
    LBL1 = new ui::BoundLabel(client);
    LBL1->setObjectName(QStringLiteral("LBL1"));
    place(LBL1, kValueLeft, 2520, 1000, 285);
    LBL1->hide();

    DTAPLACE = new ui::DataControl(client);
    DTAPLACE->setObjectName(QStringLiteral("DTAPLACE"));
    place(DTAPLACE, 1200, 2760, 5280, 300);

    // Typing belongs to the lists.
    ui::make_command_row(client, 3240, 615,
                         {{&CMDADDNEW, QStringLiteral("&Add New"), "CMDADDNEW", 120, 1700},
                          {&CMDSAVE, QStringLiteral("&Save"), "CMDSAVE", 1950, 1700},
                          {&CMDDELETE, QStringLiteral("&Delete"), "CMDDELETE", 3780, 1700},
                          {&CMDEXIT, QStringLiteral("E&xit"), "CMDEXIT", 5610, 1700}});

    LBLEXPLANATION = make_label(
        client,
        QStringLiteral("Each Site must be assigned to one or more Minor Areas. To specify a Minor "
                       "Area, press the Add New button if necessary to begin entering a new "
                       "record. Then, select a Major Area from the top list box. A list of Minor "
                       "Areas will then be visible; select the Minor Area of your choice from the "
                       "bottom list box.  Then press the Save button."),
        ui::palette::WindowGrey, Qt::white, Qt::AlignLeft);
    LBLEXPLANATION->setObjectName(QStringLiteral("LBLEXPLANATION"));
    LBLEXPLANATION->setWordWrap(true);
    LBLEXPLANATION->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(LBLEXPLANATION, 240, 4080, 7200, 2000);

    for (ui::BoundLabel *label : {LBLSITE_CODE, LBL1})
        label->setDataSource(DTAPLACE);
    LBLSITE_CODE->setDataField(QStringLiteral("SITE_ID"));
    LBL1->setDataField(QStringLiteral("MINOR_AREA_ID"));

    data::WindowDifferences d;
    d.addingCaption = QStringLiteral("  Adding Site Location Data");
    d.editingCaption = QStringLiteral("  Editing Site Location Data");
    d.emptyText = QStringLiteral("There are currently no records for this Site.");
    d.emptyTitle = QStringLiteral("NO MATCHING RECORDS");
    d.lastText = QStringLiteral("At last record for this Site.");
    d.firstText = QStringLiteral("At first record for this Site.");
    d.duplicateKeyText = QStringLiteral("Duplicate Key in Index.  Please correct value(s).");
    d.nullIndexText = QStringLiteral(
        "Can't have null value(s) in index.  Please enter valid Major and Minor Area Names.");
    d.missingKeyText = QStringLiteral("Invalid Major or Minor Area code.  Please correct value(s).");
    d.zudTitle = QStringLiteral("ZUD8");
    d.focusAfterMove = false;
    attach(DTAPLACE, this, d);

    set_buttons({CMDADDNEW, CMDSAVE, CMDDELETE, CMDEXIT});
}

void FRMPLACEDATA::build_menus()
{
    data::RecordsMenu menu;
    menu.find = false;
    menu.afterSave = {{&MNUREFRESH, QStringLiteral("Refresh List of Major Areas"), "MNUREFRESH", {},
                       [this] { MNUREFRESH_Click(); }}};
    menu.exitCaption = QStringLiteral("E&xit");
    build_records_menu(menuBar(), *this, menu);
}

void FRMPLACEDATA::connect_controls()
{
    connect(CBOMAJOR, &ui::TwoColumnCombo::SelChange, this, [this] { CBOMAJOR_SelChange(); });
    connect(CBOMAJOR, &ui::TwoColumnCombo::KeyDown, this,
            [this](int &code, int shift) { CBOMAJOR_KeyDown(code, shift); });
    connect(CBOMINOR, &ui::TwoColumnCombo::KeyDown, this,
            [this](int &code, int shift) { CBOMINOR_KeyDown(code, shift); });
    connect(CBOMINOR, &ui::TwoColumnCombo::GotFocus, this, [this] { CBOMINOR_GotFocus(); });
}

// ---- Load and unload --------------------------------------------------------------------------

bool FRMPLACEDATA::Form_Load()
{
    ui::set_help_file(HELP_PATH);
    ui::resize_twips(this, 7655, 7075);
    ui::center_window(this);
    DTAPLACE->setDatabaseName(DB_PATH);
    return true;
}

void FRMPLACEDATA::Form_Unload()
{
    close_quietly(MINOR_AREAS_BY_MAJOR_RS);
    // Nothing is saved on the way out.
    DTAPLACE->Unload();
}

void FRMPLACEDATA::fill_major_areas()
{
    CBOMAJOR->Clear();
    minors_for_ = -1;
    if (!MAJOR_AREA_RS)
        return;
    try {
        // The table's position flags are those of its last move: a table that was empty when
        // the editor opened still says so after areas were added in the same session.
        MAJOR_AREA_RS->Requery();
        ui::fill_two_columns(CBOMAJOR, *MAJOR_AREA_RS, QStringLiteral("MAJ_AREA_NAME"),
                             QStringLiteral("MAJ_AREA_ID"));
    } catch (const dao::DbError &err) {
        PLACE_DB_ERROR(err.number(), err.text());
    }
}

void FRMPLACEDATA::keyPressEvent(QKeyEvent *event)
{
    // Only a new row takes typing (in its lists); anything typed elsewhere is refused.
    if (!adding() && ui::vb_key_ascii(event) != 0) {
        ui::Beep();
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}

// ---- Picking a minor area ------------------------------------------------------------------

void FRMPLACEDATA::CBOMAJOR_SelChange()
{
    FILL_MINOR_AREAS();
    if (ui::visible(CBOMINOR))
        CBOMINOR->setFocus();
}

void FRMPLACEDATA::CBOMINOR_GotFocus()
{
    // A major area's name typed and left with Tab finds its row without choosing it; the
    // minor list offers that area's minor areas all the same.
    const int major = CBOMAJOR->ListIndex();
    if (major >= 0 && major != minors_for_)
        FILL_MINOR_AREAS();
}

void FRMPLACEDATA::CBOMAJOR_KeyDown(int &KeyCode, int Shift)
{
    if (run_command_key(CBOMAJOR, KeyCode, Shift))
        return;
    if (KeyCode == ui::vbKeyReturn)
        CBOMINOR->setFocus();
}

void FRMPLACEDATA::CBOMINOR_KeyDown(int &KeyCode, int Shift)
{
    if (run_command_key(CBOMINOR, KeyCode, Shift))
        return;
    if (KeyCode == ui::vbKeyReturn)
        FOCUS_MAJOR_LIST();
}

bool FRMPLACEDATA::run_command_key(ui::TwoColumnCombo *list, int &KeyCode, int Shift)
{
    // The lists open whenever they get the focus, and an open list keeps the keys to itself:
    // a command key (F3 to save, F11 to leave ...) closes it and runs the command, as it does
    // while the list is closed.
    if (!list->isDroppedDown())
        return false;
    Qt::KeyboardModifiers modifiers;
    if (Shift & ui::vbShiftMask)
        modifiers |= Qt::ShiftModifier;
    if (Shift & ui::vbCtrlMask)
        modifiers |= Qt::ControlModifier;
    if (Shift & ui::vbAltMask)
        modifiers |= Qt::AltModifier;
    const QKeySequence pressed(QKeyCombination(modifiers, ui::qt_key(KeyCode)));
    for (QAction *command : actions()) {
        if (command->isEnabled() && !command->shortcut().isEmpty() && command->shortcut() == pressed) {
            list->hidePopup();
            KeyCode = 0;
            command->trigger();
            return true;
        }
    }
    return false;
}

void FRMPLACEDATA::FOCUS_MAJOR_LIST()
{
    if (ui::visible(CBOMAJOR))
        CBOMAJOR->setFocus();
}

void FRMPLACEDATA::FILL_MINOR_AREAS()
{
    if (!ui::visible(CBOMINOR))
        return;
    const double major = Val(CBOMAJOR->ColumnText(ui::TwoColumnCombo::KeyColumn));
    minors_for_ = CBOMAJOR->ListIndex();
    CBOMINOR->setListIndex(-1);
    try {
        if (!MINOR_AREAS_BY_MAJOR_RS)
            basic::raise(basic::ErrObjectClosed);
        // No minor area of another major area stays on offer under this one.
        if (!ui::fill_group(CBOMINOR, *MINOR_AREAS_BY_MAJOR_RS, QStringLiteral("MAJ_AREA_ID"), major,
                            QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID")))
            MsgBox(QStringLiteral("No minor areas exist for this major area."), ui::vbExclamation,
                   QStringLiteral("SEARCH FAILED"));
    } catch (const dao::DbError &err) {
        PLACE_DB_ERROR(err.number(), err.text());
    }
}

void FRMPLACEDATA::CAPTURE_PLACE()
{
    if (adding() && ui::visible(CBOMINOR))
        CAPTURE_MINOR_AREA();
}

void FRMPLACEDATA::CAPTURE_MINOR_AREA()
{
    if (CBOMINOR->ListIndex() < 0)
        return;
    const double code = Val(CBOMINOR->ColumnText(ui::TwoColumnCombo::KeyColumn));
    LBL1->setCaption(QString::number(static_cast<qint64>(code)));
}

void FRMPLACEDATA::MNUREFRESH_Click()
{
    ui::HourglassScope wait;
    CBOMAJOR->setListIndex(-1);
    CBOMINOR->setListIndex(-1);
    fill_major_areas();
}

// ---- Reposition and the edit state --------------------------------------------------------

void FRMPLACEDATA::reposition()
{
    SET_PLACE_EDIT_STATE();
    SHOW_AREA_PICKERS();
    if (!adding())
        SHOW_AREA_NAMES();
}

void FRMPLACEDATA::SET_PLACE_EDIT_STATE()
{
    show_mode();
    MNUREFRESH->setEnabled(adding());
}

bool FRMPLACEDATA::delete_follows_mode()
{
    // The wizard keeps Delete locked whatever the row.
    return !NEW_SITE_MODE;
}

void FRMPLACEDATA::SHOW_AREA_PICKERS()
{
    const bool isAdding = adding();
    if (isAdding) {
        LBLMAJ_AREA_NAME->clear();
        LBLMIN_AREA_NAME->clear();
        CBOMAJOR->setListIndex(-1);
        CBOMINOR->setListIndex(-1);
    }
    LBLMAJ_AREA_NAME->setVisible(!isAdding);
    LBLMIN_AREA_NAME->setVisible(!isAdding);
    CBOMAJOR->setVisible(isAdding);
    CBOMINOR->setVisible(isAdding);
}

void FRMPLACEDATA::SHOW_AREA_NAMES()
{
    QString minorName;
    QString majorName;
    const QString code = LBL1->Caption();
    if (!code.isEmpty() && MINOR_AREA_RS) {
        try {
            MINOR_AREA_RS->Seek(QStringLiteral("="), static_cast<qint64>(Val(code)));
            if (!MINOR_AREA_RS->NoMatch()) {
                minorName = MINOR_AREA_RS->Field(QStringLiteral("MIN_AREA_NAME")).toString();
                if (MAJOR_AREA_RS) {
                    MAJOR_AREA_RS->Seek(QStringLiteral("="),
                                        MINOR_AREA_RS->Field(QStringLiteral("MAJ_AREA_ID")));
                    if (!MAJOR_AREA_RS->NoMatch())
                        majorName = MAJOR_AREA_RS->Field(QStringLiteral("MAJ_AREA_NAME")).toString();
                }
            }
        } catch (const dao::DbError &) {
            // a code the indexes cannot find names nothing
        }
    }
    LBLMIN_AREA_NAME->setText(minorName);
    LBLMAJ_AREA_NAME->setText(majorName);
}

// ---- The protocol's steps ------------------------------------------------------------------

bool FRMPLACEDATA::record_changed()
{
    // A new row counts as changed once a minor area is chosen for it.
    return adding() && CBOMINOR->ListIndex() >= 0;
}

bool FRMPLACEDATA::validate_fields()
{
    if (LBL1->Caption().isEmpty()) {
        MsgBox(QStringLiteral("A MINOR AREA must be specified before this record can be saved."),
               ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
        return false;
    }
    return true;
}

void FRMPLACEDATA::new_record_defaults(NewRow)
{
    LBLSITE_CODE->setCaption(CURRENT_SITE_ID);
}

void FRMPLACEDATA::PLACE_DB_ERROR(int number, const QString &engineText)
{
    report_error(number, engineText);
}

SaveResult FRMPLACEDATA::Save()
{
    const SaveResult result = EditingProtocol::Save();
    if (result != SaveResult::Saved && result != SaveResult::HandedOff)
        return result;
    if (NEW_SITE_MODE) {
        set_exit_caption(QStringLiteral("Step 3"));
        NEXT_WIZARD_STEP(QStringLiteral("CO"));
    } else {
        complete_self_link();
    }
    return result;
}

bool FRMPLACEDATA::confirm_delete()
{
    // A minor area this site's sightings were recorded in stays with the site.
    bool used = false;
    try {
        const qint64 minor = DTAPLACE->Recordset().Field(QStringLiteral("MINOR_AREA_ID")).toLongLong();
        SQL_TEXT = QStringLiteral("SELECT * FROM SIGHTING WHERE MINOR_AREA_ID = ") + Str(minor)
                   + QStringLiteral(" AND CENSUS_ID IN (SELECT CENSUS_ID FROM CENSUS WHERE SITE_ID = ")
                   + jet::quote(CURRENT_SITE_ID) + QStringLiteral(")");
        CENSUS_RS = SIGHTING_DB->OpenRecordset(SQL_TEXT, dao::RecordsetType::Dynaset);
        used = !(CENSUS_RS->BOF() && CENSUS_RS->Eof());
        close_quietly(CENSUS_RS);
    } catch (const dao::DbError &err) {
        close_quietly(CENSUS_RS);
        PLACE_DB_ERROR(err.number(), err.text());
        return false;
    }
    if (used) {
        MsgBox(QStringLiteral("Unable to delete record as one or more related records exist in "
                              "CENSUS and SIGHTING tables."),
               ui::vbCritical, QStringLiteral("DELETE REQUEST CANCELLED"));
        return false;
    }
    return EditingProtocol::confirm_delete();
}

void FRMPLACEDATA::after_abandon(int modeBefore)
{
    // A dropped new row shows the saved row it came from; a fresh new row has shown itself.
    if (modeBefore == dao::dbEditAdd && !adding())
        reposition();
}

// ---- Exit -----------------------------------------------------------------------------------

void FRMPLACEDATA::Exit()
{
    if (NEW_SITE_MODE) {
        wizard_exit();
        return;
    }
    if (adding() && CBOMINOR->ListIndex() >= 0) {
        MsgBox(QStringLiteral("Warning: this record has been changed.  Changes must be saved or "
                              "abandoned before accessing other tables."),
               ui::vbCritical, QStringLiteral("ACCESS DENIED"));
        FOCUS_MAJOR_LIST();
        return;
    }
    // An area saved on the way here without a Save (a move that asked to save) needs the
    // self-link as much; a failure is reported and the window is left all the same.
    complete_self_link();
    leave_window();
}

void FRMPLACEDATA::leave_window()
{
    ui::HourglassScope wait;
    FOCUS_MAJOR_LIST();
    show_editor();
    hide();
}

void FRMPLACEDATA::set_exit_caption(const QString &caption)
{
    CMDEXIT->setText(caption);
    MNUEXIT->setText(caption);
}

void FRMPLACEDATA::set_navigation_enabled(bool enabled)
{
    DTAPLACE->setEnabled(enabled);
    for (QWidget *w : {static_cast<QWidget *>(CMDADDNEW), static_cast<QWidget *>(CMDDELETE)})
        w->setEnabled(enabled);
    for (QAction *a : {MNUADDNEW, MNUDELETE, MNUNEXT[0], MNUNEXT[1], MNUABANDON})
        a->setEnabled(enabled);
}

// ---- The new-site wizard's step 2 ---------------------------------------------------------------

bool FRMPLACEDATA::site_has_location()
{
    SITE_LOCATION_RS->Seek(QStringLiteral(">="), CURRENT_SITE_ID);
    return !SITE_LOCATION_RS->NoMatch()
           && SITE_LOCATION_RS->Field(QStringLiteral("SITE_ID")).toString() == CURRENT_SITE_ID;
}

void FRMPLACEDATA::wizard_exit()
{
    // Only a saved minor area counts; one chosen in the lists but not saved does not.
    bool saved = false;
    try {
        saved = site_has_location();
    } catch (const dao::DbError &err) {
        PLACE_DB_ERROR(err.number(), err.text());
        FOCUS_MAJOR_LIST();
        return;
    }
    if (saved) {
        FOCUS_MAJOR_LIST();
        NEXT_WIZARD_STEP(QStringLiteral("EX"));
        return;
    }
    const int answer = MsgBox(
        QStringLiteral("Pressing \"Exit\" cancels the current operation of defining a new site!  "
                       "Is that really what you want to do?"),
        ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2, QStringLiteral("CONFIRM ACTION!"));
    if (answer == ui::vbYes)
        CANCEL_NEW_SITE();
    else
        FOCUS_MAJOR_LIST();
}

void FRMPLACEDATA::NEXT_WIZARD_STEP(const QString &choice)
{
    if (choice == QLatin1String("CO")) {
        const int another = MsgBox(
            QStringLiteral("Do you wish to add another MINOR AREA record for this Site to the Site "
                           "Location table?"),
            ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("ADD ANOTHER RECORD?"));
        if (another == ui::vbYes) {
            if (!adding()) {
                try {
                    start_new_row(NewRow::AfterSave);
                } catch (const dao::DbError &err) {
                    PLACE_DB_ERROR(err.number(), err.text());
                }
            }
            FOCUS_MAJOR_LIST();
            return;
        }
    }
    const int links = MsgBox(
        QStringLiteral("Do you wish to link this Site to another, pre-defined Site?"),
        ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("ADD 1 OR MORE LINKS?"));

    ui::hourglass();
    FOCUS_MAJOR_LIST();
    if (!ADD_SELF_LINK()) {
        // A site without its self-link is not finished: it goes, as on a cancel, and the
        // wizard ends with nothing half made.
        ui::arrow();
        CANCEL_NEW_SITE();
        return;
    }
    if (links == ui::vbYes && SHOW_SITE_LINKS()) {
        // Step 3: NEW_SITE_MODE stays set, so the links window shows its banner.
    } else {
        // Done (or the links window could not open: the site is complete without links).
        NEW_SITE_MODE = false;
        show_editor();
        editor_returner(QStringLiteral("OK"));
    }
    hide();
    ui::arrow();
}

// A site with an area but without its self-link (a wizard interrupted in step 2) would be
// missed by the site-based reports: the link is written when it gains an area here.
void FRMPLACEDATA::complete_self_link()
{
    try {
        if (!site_has_location())
            return;
        LINK_RS->Seek(QStringLiteral("="), QVariantList{CURRENT_SITE_ID, CURRENT_SITE_ID});
        if (!LINK_RS->NoMatch())
            return;
    } catch (const dao::DbError &err) {
        PLACE_DB_ERROR(err.number(), err.text());
        return;
    }
    ADD_SELF_LINK();
}

bool FRMPLACEDATA::ADD_SELF_LINK()
{
    try {
        LINK_RS->AddNew();
        LINK_RS->SetField(QStringLiteral("SITE1"), CURRENT_SITE_ID);
        LINK_RS->SetField(QStringLiteral("SITE2"), CURRENT_SITE_ID);
        LINK_RS->Update();
        return true;
    } catch (const dao::DbError &err) {
        try {
            if (LINK_RS->EditMode() != dao::dbEditNone)
                LINK_RS->CancelUpdate();
        } catch (const dao::DbError &) {
        }
        // The row is there already: the site has its self-link.
        if (err.number() == dao::ErrDuplicateKey)
            return true;
        PLACE_DB_ERROR(err.number(), err.text());
        return false;
    }
}

void FRMPLACEDATA::CANCEL_NEW_SITE()
{
    // Deleting the site takes whatever it owns with it (locations, links).
    try {
        delete_site_row(CURRENT_SITE_ID);
    } catch (const dao::DbError &err) {
        // The site is still there: step 2 goes on, so it can be finished or cancelled again.
        PLACE_DB_ERROR(err.number(), err.text());
        FOCUS_MAJOR_LIST();
        return;
    }
    NEW_SITE_MODE = false;
    show_editor();
    editor_returner(QStringLiteral("STOP"));
    hide();
}

} // namespace refdata
