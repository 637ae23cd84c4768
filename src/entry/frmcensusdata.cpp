/*
 * The census window edits CENSUS rows through the DTACENSUS data control, in date order. Its site
 * is picked in a two-column list whose code column is copied into a hidden bound box. The window
 * supplies its own steps (change test, trimming, checks, repositioning, mode display, delete) to
 * the editing logic attached to DTACENSUS. Form_Load opens the sighting database and the shared
 * recordsets that the hand-off code and SET_CENSUS_GLOBALS read, and Form_Unload closes them.
 * Before the pick list or observation window opens, SET_CENSUS_GLOBALS copies the current stored
 * row into the CURRENT_* globals.
 */
#include "entry/frmcensusdata.h"

#include "ui/layout.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "data/window_names.h"
#include "entry/entry_queries.h"
#include "entry/entry_windows.h"
#include "entry/frmsightingdata.h"
#include "ui/bound_text_box.h"
#include "ui/command_buttons.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/menu_items.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace entry {

using namespace BRELMOND;
using ui::place;

namespace {

const QString kAddingHelp = QStringLiteral(
    "Enter census data, then press \"Add New\" or F2 to access the Pick List or Observation Form.");
const QString kEditingHelp = QStringLiteral(
    "An existing record is on display! To add a new record, first press the \"Add New\" or F2 key.");
const QString kInvalidDate =
    QStringLiteral("Invalid DATE value, please reenter date in M/D/YYYY format.");

} // namespace

FRMCENSUSDATA::FRMCENSUSDATA(QWidget *parent) : ui::Form(windows::kCensusData, parent)
{
    setObjectName(windows::kCensusData);
    setWindowTitle(QStringLiteral("TORVEL Brelmonde: CENSUS FORM"));
    build_window();

    data::WindowDifferences d;
    d.addingCaption = QStringLiteral("  Adding Census Data");
    d.editingCaption = QStringLiteral("  Editing Census Data");
    d.duplicateKeyText = QStringLiteral("Duplicate Key in Index.  Please correct value for Census ID.");
    d.nullIndexText = QStringLiteral("Can't have null value in index.  Please enter a value for Census ID.");
    d.zudTitle = QStringLiteral("ZUD20");
    d.deleteOnlyWhileBrowsing = true;
    // attach has to follow build_window, because DTACENSUS and the boxes it works with are only
    // created there.
    attach(DTACENSUS, this, d);

    // CMDFORM is not one of the protocol's commands, so it is wired on its own.
    set_buttons({CMDADDNEW, CMDSAVE, CMDDELETE, CMDEXIT, CMDFIND});
    connect(CMDFORM, &QPushButton::clicked, this, [this] { CMDFORM_Click(); });
    build_menus();

    // Enter moves through the entry fields: site list, date, weather, observers, and round.
    connect(CBOSITE_NAME, &ui::TwoColumnCombo::KeyDown, this, [this](int &KeyCode, int) {
        // Escape clears the pick, and record_changed stops counting it as a change.
        if (KeyCode == ui::vbKeyReturn)
            TXTDATE->setFocus();
        else if (KeyCode == ui::vbKeyEscape)
            CBOSITE_NAME->setListIndex(-1);
    });
    enter_moves(TXTDATE, [this] { TXTWEATHER->setFocus(); });
    enter_moves(TXTWEATHER, [this] { TXTOBSERVERS->setFocus(); });
    enter_moves(TXTOBSERVERS, [this] {
        if (adding())
            CBOSITE_NAME->setFocus();
        else
            TXTDATE->setFocus();
    });
    // Without this, Ctrl+Z (repeat record) and F4 would be taken by the site list or its open
    // drop-down instead of reaching the window's menu.
    pass_window_shortcuts(CBOSITE_NAME);
    // The date box takes digits and "/" only.
    connect(TXTDATE, &ui::BoundTextBox::KeyPress, this, [](int &KeyAscii) {
        // 8 is Backspace, and 13 and 10 are Enter and line feed. These pass so that editing and
        // the Enter movement keep working.
        if (KeyAscii == 8 || KeyAscii == 13 || KeyAscii == 10 || KeyAscii == '/'
            || (KeyAscii >= '0' && KeyAscii <= '9'))
            return;
        // A KeyAscii of 0 discards the key.
        KeyAscii = 0;
        ui::Beep();
    });
}

FRMCENSUSDATA::~FRMCENSUSDATA() = default;

FRMCENSUSDATA *FRMCENSUSDATA::instance()
{
    return ui::find_window<FRMCENSUSDATA>(windows::kCensusData);
}

void FRMCENSUSDATA::build_window()
{
    auto *client = new QWidget(this);
    fill_background(client, ui::palette::WindowGrey);
    client->setFont(ui::form_font(8.25, true));
    setCentralWidget(client);

    auto label = [client](const QString &text, Qt::Alignment align = Qt::AlignRight) {
        auto *l = new QLabel(text, client);
        l->setAlignment(align | Qt::AlignVCenter);
        ui::set_fore_color(l, Qt::white);
        return l;
    };

    LBLSITE_NAME = label(QStringLiteral("Select Site-->"));
    place(LBLSITE_NAME, 120, 240, 1800, 315);
    CBOSITE_NAME = new ui::TwoColumnCombo(client);
    CBOSITE_NAME->setObjectName(QStringLiteral("CBOSITE_NAME"));
    CBOSITE_NAME->setColumnHeader(0, QStringLiteral("Name of Site"));
    CBOSITE_NAME->setColumnHeader(1, QStringLiteral("Site ID Code"));
    place(CBOSITE_NAME, 2040, 240, 4455, 315);

    LBLLOOKUP = ui::make_label(client, {}, ui::palette::Green, Qt::black, Qt::AlignLeft);
    LBLLOOKUP->setObjectName(QStringLiteral("LBLLOOKUP"));
    LBLLOOKUP->setToolTip(QStringLiteral("Use List Box to select or change site name."));
    LBLLOOKUP->setIndent(4);
    place(LBLLOOKUP, 2040, 660, 4455, 315);

    // The bound site code box stays hidden. The list writes into it (SITE_COMBO_TO_ID), and the
    // visible name comes from LBLLOOKUP in reposition.
    TXTSITE_ID = new ui::BoundTextBox(client);
    TXTSITE_ID->setObjectName(QStringLiteral("TXTSITE_ID"));
    TXTSITE_ID->hide();

    LBLDATE[0] = label(QStringLiteral("Date:"));
    place(LBLDATE[0], 120, 1140, 1800, 315);
    TXTDATE = new ui::BoundTextBox(client);
    TXTDATE->setObjectName(QStringLiteral("TXTDATE"));
    // Ten characters fits the longest M/D/YYYY date: 2+1+2+1+4, as in 12/31/2024.
    TXTDATE->setTypedLimit(10);
    place(TXTDATE, 2040, 1140, 1335, 315);
    LBLDATE[1] = label(QStringLiteral(" (m/d/yyyy)"), Qt::AlignLeft);
    place(LBLDATE[1], 3420, 1140, 1500, 315);

    LBLWIND = label(QStringLiteral("Weather:"));
    place(LBLWIND, 120, 1620, 1800, 315);
    TXTWEATHER = new ui::BoundTextBox(client);
    TXTWEATHER->setObjectName(QStringLiteral("TXTWEATHER"));
    TXTWEATHER->setTypedLimit(50);
    place(TXTWEATHER, 2040, 1620, 6615, 315);

    LBLOBSERVERS = label(QStringLiteral("Observers:"));
    place(LBLOBSERVERS, 120, 2100, 1800, 315);
    TXTOBSERVERS = new ui::BoundTextBox(client);
    TXTOBSERVERS->setObjectName(QStringLiteral("TXTOBSERVERS"));
    TXTOBSERVERS->setTypedLimit(50);
    place(TXTOBSERVERS, 2040, 2100, 6615, 315);

    LBL_ADD_HELP = ui::make_label(client, {}, ui::palette::WindowGrey, Qt::white, Qt::AlignHCenter);
    LBL_ADD_HELP->setObjectName(QStringLiteral("LBL_ADD_HELP"));
    LBL_ADD_HELP->setWordWrap(true);
    place(LBL_ADD_HELP, 120, 2580, 8535, 480);

    DTACENSUS = new ui::DataControl(client);
    DTACENSUS->setObjectName(QStringLiteral("DTACENSUS"));
    place(DTACENSUS, 120, 3180, 8535, 360);

    ui::make_data_commands(client, {&CMDADDNEW, &CMDFIND, &CMDSAVE, &CMDDELETE, &CMDEXIT}, 3660, 1635, 1725);
    CMDFORM = ui::make_command_button(client, QStringLiteral("Access Observation Form"), "CMDFORM");
    place(CMDFORM, 2700, 4170, 3555, 360);

    // Enter, not Tab, moves through the fields; Tab follows the same order.
    setTabOrder(CBOSITE_NAME, TXTDATE);
    setTabOrder(TXTDATE, TXTWEATHER);
    setTabOrder(TXTWEATHER, TXTOBSERVERS);

    for (ui::BoundTextBox *box : {TXTSITE_ID, TXTDATE, TXTWEATHER, TXTOBSERVERS})
        box->setDataSource(DTACENSUS);
    TXTSITE_ID->setDataField(QStringLiteral("SITE_ID"));
    TXTDATE->setDataField(QStringLiteral("DATE"));
    TXTWEATHER->setDataField(QStringLiteral("WEATHER"));
    TXTOBSERVERS->setDataField(QStringLiteral("OBSERVERS"));
}

void FRMCENSUSDATA::build_menus()
{
    data::RecordsMenu menu;
    // Ctrl+Z, repeat record, is placed right after Add New in the RECORDS menu.
    menu.afterAddNew = {{&MNUREPEAT, QStringLiteral("Add Ne&w (Repeat Record)"), "MNUREPEAT",
                         QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { MNUREPEAT_Click(); }}};
    build_records_menu(menuBar(), *this, menu);

    QMenu *forms = menuBar()->addMenu(QStringLiteral("F&ORMS"));
    // F4 runs the same command as the CMDFORM button.
    MNUSIGHTING = ui::make_menu_item(this, QStringLiteral("Access Observation Form"), "MNUSIGHTING",
                                     QKeySequence(Qt::Key_F4), [this] { CMDFORM_Click(); });
    forms->addAction(MNUSIGHTING);
}

// ---- Load and unload ---------------------------------------------------------------------------

bool FRMCENSUSDATA::Form_Load()
{
    ui::set_help_file(HELP_PATH);
    ui::resize_twips(this, 9100, 5360);
    ui::center_window(this);
    DTACENSUS->setDatabaseName(DB_PATH);
    DTACENSUS->setRecordSource(census_record_source());

    try {
        // The recordsets are opened on a second database object of their own, not on the data
        // control. They are globals that seek_site_locations, SET_CENSUS_GLOBALS and reposition
        // use.
        SIGHTING_DB = DB_WORKSPACE->OpenDatabase(DB_PATH);
        SITE_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SELECT * FROM SITE ORDER BY SITE_NAME"),
                                             dao::RecordsetType::Dynaset);
        DTACENSUS->Refresh();
        MAJOR_AREA_RS = BRELMOND::OPEN_SIGHTING_TABLE(QStringLiteral("MAJOR_AREA"), QStringLiteral("MAJX"));
        MINOR_AREA_RS = BRELMOND::OPEN_SIGHTING_TABLE(QStringLiteral("MINOR_AREA"), QStringLiteral("MINX"));
        SPECIES_RS = SIGHTING_DB->OpenRecordset(
            QStringLiteral("SELECT SPECIES_ID, SPEC_NAME, LATINNAME, LIFER FROM SPECIES ORDER BY SPECIES_ID"),
            dao::RecordsetType::Dynaset);
        SITE_LOCATION_RS = BRELMOND::OPEN_SIGHTING_TABLE(QStringLiteral("SITE_LOCATION"), QStringLiteral("SITE_LX"));
    } catch (const dao::DbError &err) {
        DB_OPEN_FAILED(err);
    }

    // A recordset with BOF and Eof both set has no rows. The check stops the load before the site
    // list is filled.
    const auto empty = [](const RecordsetPtr &rs) { return rs->BOF() && rs->Eof(); };
    if (empty(SITE_RS) || empty(SPECIES_RS) || empty(SITE_LOCATION_RS)) {
        ui::MsgBox(QStringLiteral("One or more records must be entered in the SPECIES, SITE, and "
                                  "SITE LOCATION tables before Census data can be added to the database."),
                   ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
        return false;
    }

    CBOSITE_NAME->Clear();
    try {
        SITE_RS->MoveFirst();
        while (!SITE_RS->Eof()) {
            // The site name fills the shown column and the SITE_ID fills the key column, which
            // SITE_COMBO_TO_ID and SYNC_SITE_COMBO later read back.
            CBOSITE_NAME->AddRow(SITE_RS->Field(QStringLiteral("SITE_NAME")).toString(),
                                 SITE_RS->Field(QStringLiteral("SITE_ID")).toString());
            SITE_RS->MoveNext();
        }
        // An empty CENSUS table opens straight into a new row.
        if (row_source_empty())
            start_new_row(data::NewRow::EmptyTable);
    } catch (const dao::DbError &err) {
        CENSUS_ERROR(err.number(), err.text());
    }
    return true;
}

void FRMCENSUSDATA::Form_Unload()
{
    // The data control and every recordset are closed before SIGHTING_DB, the database they came
    // from.
    DTACENSUS->Unload();
    close_quietly(SPECIES_RS);
    close_quietly(MAJOR_AREA_RS);
    close_quietly(MINOR_AREA_RS);
    close_quietly(SITE_RS);
    close_quietly(SITE_LOCATION_RS);
    close_quietly(SIGHTING_DB);
    // The pick list and the observation window may have raised the total.
    REFRESH_LIFE_LIST_TOTAL();
    MINIMIZE_FORM(this);
}

void FRMCENSUSDATA::FORMATDATE()
{
    show_row_date(TXTDATE, QStringLiteral("DATE"));
}

// ---- Window steps --------------------------------------------------------------------------------

bool FRMCENSUSDATA::record_changed()
{
    // Any pick in the list counts as a change, even one equal to the stored site. reposition
    // resets the list to -1 so that a freshly shown row tests as unchanged.
    return CBOSITE_NAME->ListIndex() >= 0 || TXTSITE_ID->DataChanged() || TXTDATE->DataChanged()
           || TXTOBSERVERS->DataChanged() || TXTWEATHER->DataChanged();
}

void FRMCENSUSDATA::SYNC_SITE_COMBO()
{
    if (CBOSITE_NAME->ListIndex() < 0)
        return;
    // When editing, a pick equal to the stored SITE_ID is not copied, so the code box's own
    // DataChanged is not disturbed. When adding, the pick is always copied.
    if (!adding()) {
        try {
            const QString stored = DTACENSUS->Recordset().Field(QStringLiteral("SITE_ID")).toString();
            if (CBOSITE_NAME->ColumnText(ui::TwoColumnCombo::KeyColumn) == stored)
                return;
        } catch (const dao::DbError &) {
            // no current row: the choice goes into the box
        }
    }
    SITE_COMBO_TO_ID();
}

void FRMCENSUSDATA::SITE_COMBO_TO_ID()
{
    TXTSITE_ID->setText(CBOSITE_NAME->ColumnText(ui::TwoColumnCombo::KeyColumn));
}

void FRMCENSUSDATA::trim_fields()
{
    // A box is written back only when trimming shortens its text, so untouched boxes are not
    // rewritten.
    for (ui::BoundTextBox *box : {TXTSITE_ID, TXTDATE, TXTOBSERVERS, TXTWEATHER}) {
        const QString trimmed = box->text().trimmed();
        if (trimmed != box->text())
            box->setText(trimmed);
    }
}

bool FRMCENSUSDATA::validate_fields()
{
    // The flag is cleared first, and every refusal sets it back to true, so after a failed check
    // the record still counts as unsaved.
    RECORD_CHANGED = false;
    const auto refuse = [](const QString &text, const QString &title) {
        ui::MsgBox(text, ui::vbCritical, title);
        RECORD_CHANGED = true;
        return false;
    };
    const QString unable = QStringLiteral("UNABLE TO SAVE RECORD");
    const QString invalidDate = QStringLiteral("INVALID DATE FORMAT");
    if (TXTSITE_ID->text().isEmpty())
        return refuse(QStringLiteral("A value must be specified for Site Name!"), unable);
    if (TXTDATE->text().isEmpty())
        return refuse(QStringLiteral("A value must be specified for Date of Census!"), unable);
    // The M/D/YYYY form is checked only for a new row or a changed date. A stored date, as
    // FORMATDATE wrote it, is not checked again.
    if ((adding() || TXTDATE->DataChanged()) && !IS_MDY_DATE(TXTDATE->text()))
        return refuse(kInvalidDate, invalidDate);
    try {
        bool changed = false;
        // The box is rewritten as m/d/yyyy only when FIX_DATE reports that it changed the date. A
        // DbError from FIX_DATE counts as an unreadable date.
        const QDate date = FIX_DATE(TXTDATE->text(), -50, changed);
        if (changed)
            TXTDATE->setText(sys::Format(date, QStringLiteral("m/d/yyyy")));
    } catch (const dao::DbError &) {
        return refuse(kInvalidDate, invalidDate);
    }
    return true;
}

void FRMCENSUSDATA::reposition()
{
    show_mode();
    // The label is cleared first, so a row whose site is missing from SITE shows no name rather
    // than the previous row's name.
    LBLLOOKUP->clear();
    try {
        SITE_RS->FindFirst(site_criterion(TXTSITE_ID->text()));
        if (!SITE_RS->NoMatch())
            LBLLOOKUP->setText(SITE_RS->Field(QStringLiteral("SITE_NAME")).toString());
    } catch (const dao::DbError &) {
        // the name stays empty
    }
    // The list is reset after every move, so a leftover pick never counts as a change for the next
    // row.
    CBOSITE_NAME->setListIndex(-1);
    // The date is reformatted only while browsing, so a date typed into a new row is left as
    // typed.
    if (browsing())
        FORMATDATE();
}

void FRMCENSUSDATA::show_mode_extras(bool isAdding)
{
    // Both ways into the observation window, the button and F4, are disabled while a row is being
    // added.
    CMDFORM->setEnabled(!isAdding);
    MNUSIGHTING->setEnabled(!isAdding);
    if (isAdding) {
        LBL_ADD_HELP->setText(kAddingHelp);
        ui::set_colours(LBL_ADD_HELP, ui::palette::WindowGrey, ui::palette::White);
    } else {
        LBL_ADD_HELP->setText(kEditingHelp);
        ui::set_colours(LBL_ADD_HELP, ui::palette::LightGrey, ui::palette::Red);
    }
}

void FRMCENSUSDATA::focus()
{
    TXTDATE->setFocus();
}

data::SaveResult FRMCENSUSDATA::Save()
{
    // After a save while browsing, reposition shows the saved site's name and clears the list.
    const data::SaveResult result = data::EditingProtocol::Save();
    // A saved census shows its site's name, and the site list holds no choice any more.
    if (result == data::SaveResult::Saved && browsing())
        reposition();
    return result;
}

// ---- Commands of its own -------------------------------------------------------------------------

void FRMCENSUSDATA::MNUREPEAT_Click()
{
    // check_changes refreshes RECORD_CHANGED before it is tested.
    check_changes();
    if (!browsing() || RECORD_CHANGED) {
        ui::MsgBox(QStringLiteral("This record has been modified.  Changes must be saved or "
                                  "abandoned before you can use this function."),
                   ui::vbCritical, QStringLiteral("REQUEST CANCELLED"));
        focus();
        return;
    }
    QString date;
    try {
        // The date is taken from the stored row, not from the box, and formatted as m/d/yyyy.
        date = sys::Format(DTACENSUS->Recordset().Field(QStringLiteral("DATE")).toDate(),
                           QStringLiteral("m/d/yyyy"));
    } catch (const dao::DbError &err) {
        CENSUS_ERROR(err.number(), err.text());
        focus();
        return;
    }
    // Weather and observers are captured before Save, since Save may leave a new, empty row on
    // display.
    const QString weather = TXTWEATHER->text();
    const QString observers = TXTOBSERVERS->text();
    ADD_PENDING = true;
    Save();
    // The three values go in only if Save left the window adding. The site is not repeated and has
    // to be picked again.
    if (adding()) {
        TXTDATE->setText(date);
        TXTWEATHER->setText(weather);
        TXTOBSERVERS->setText(observers);
        focus();
        ui::MsgBox(QStringLiteral("You are now editing a NEW, UNSAVED record."), ui::vbInformation,
                   QStringLiteral("OPERATION SUCCESSFUL"));
    }
}

void FRMCENSUSDATA::Find()
{
    SYNC_SITE_COMBO();
    const QString answer = ui::InputBox(
        QStringLiteral("Enter the date for the record you want to find, in M/D/YYYY format:"),
        QStringLiteral("FIND A RECORD")).trimmed();
    if (answer.isEmpty()) {
        ui::MsgBox(QStringLiteral("Null value specified; request cancelled."), ui::vbInformation,
                   QStringLiteral("FIND CANCELLED"));
        focus();
        return;
    }
    QDate date;
    // An answer that fails IS_MDY_DATE and one that FIX_DATE cannot read get the same message.
    // That path returns without moving the focus.
    bool valid = IS_MDY_DATE(answer);
    if (valid) {
        try {
            bool changed = false;
            date = FIX_DATE(answer, -50, changed);
        } catch (const dao::DbError &) {
            valid = false;
        }
    }
    if (!valid) {
        ui::MsgBox(QStringLiteral("Invalid DATE string specified. Press \"FIND\" to repeat task."),
                   ui::vbExclamation, QStringLiteral("INVALID DATE FORMAT"));
        return;
    }
    try {
        if (!find_row(census_date_criterion(date)))
            ui::MsgBox(QStringLiteral("No matching records found."), ui::vbInformation,
                       QStringLiteral("SEARCH FAILED"));
    } catch (const dao::DbError &err) {
        // ErrNoCurrentRecord from the find means the CENSUS table has no rows.
        if (err.number() == dao::ErrNoCurrentRecord)
            ui::MsgBox(QStringLiteral("There are currently no records in the table."),
                       ui::vbInformation, QStringLiteral("TABLE IS EMPTY"));
        else
            CENSUS_ERROR(err.number(), err.text());
    }
    focus();
}

bool FRMCENSUSDATA::confirm_delete()
{
    // Both questions default to No, and the row is deleted only when both are answered Yes.
    const int style = ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2;
    if (ui::MsgBox(QStringLiteral("Records for this census may exist in the Sighting table!  Do you "
                                  "wish to delete all records for this census from the database?"),
                   style, QStringLiteral("VERIFY DELETION"))
        != ui::vbYes)
        return false;
    return ui::MsgBox(QStringLiteral("ALL RECORDS FOR THIS CENSUS WILL BE DELETED!  ARE YOU SURE "
                                     "YOU WANT TO CONTINUE?"),
                      style, QStringLiteral("CONFIRM DELETION!"))
           == ui::vbYes;
}

// Only the census row is deleted here: the database takes its sightings with it.
void FRMCENSUSDATA::delete_current_row()
{
    ui::hourglass();
    try {
        dao::Transaction work(*DB_WORKSPACE);
        DTACENSUS->Recordset().Delete();
        work.commit();
    } catch (const dao::DbError &err) {
        // The cursor comes back before the message. restart_adding's own error is swallowed, so
        // the message shows the delete's error.
        ui::arrow();
        try {
            restart_adding();
        } catch (const dao::DbError &) {
            // the message below says what went wrong
        }
        ui::MsgBox(error_line(err), ui::vbOKOnly, QStringLiteral("DELETE REQUEST CANCELLED"));
        return;
    }
    ui::arrow();
    // After a delete the next row is shown. Past the last row, the window starts a new row
    // instead.
    DTACENSUS->Recordset().MoveNext();
    if (DTACENSUS->Recordset().Eof())
        restart_adding();
}

void FRMCENSUSDATA::restart_adding()
{
    // Refresh reloads the rows before a new row is started for the AfterDelete case.
    DTACENSUS->Refresh();
    start_new_row(data::NewRow::AfterDelete);
}

void FRMCENSUSDATA::NextWindow()
{
    if (refuse_leaving(AccessDeniedForms, true))
        return;
    try {
        // The globals are set first, from the current stored row. The window hides only when both
        // calls return without a DbError, so on failure it stays in view with the focus on the
        // date.
        SET_CENSUS_GLOBALS();
        SHOW_CENSUS_SIGHTINGS();
        hide();
    } catch (const dao::DbError &err) {
        CENSUS_ERROR(err.number(), err.text());
        focus();
    }
    ui::arrow();
}

void FRMCENSUSDATA::leave_window()
{
    ui::hourglass();
    try {
        // A failed close is ignored. The main menu is shown, and then the observation window is
        // unloaded before this window itself.
        DTACENSUS->Close();
    } catch (const dao::DbError &) {
        // leaving anyway
    }
    ui::show_loaded(windows::kMainMenu);
    if (FRMSIGHTINGDATA *sightings = FRMSIGHTINGDATA::instance())
        sightings->Unload();
    Unload();
    ui::arrow();
}

void FRMCENSUSDATA::SET_CENSUS_GLOBALS()
{
    // The hourglass is left on. NextWindow and GOTO_SIGHTINGS (through ArrowOnExit) bring the
    // arrow back.
    ui::hourglass();
    focus();
    const ui::DcRecordset &rs = DTACENSUS->Recordset();
    // The values are read from the stored row. Without a current row this throws a DbError, which
    // NextWindow catches.
    CURRENT_CENSUS_ID = rs.Field(QStringLiteral("CENSUS_ID")).toInt();
    CURRENT_SITE_ID = rs.Field(QStringLiteral("SITE_ID")).toString();
    CURRENT_CENSUS_DATE = rs.Field(QStringLiteral("DATE")).toDate();
    // The name of this census's site, found afresh (not whatever row SITE_RS was left on).
    CURRENT_SITE_NAME.clear();
    SITE_RS->FindFirst(site_criterion(CURRENT_SITE_ID));
    if (!SITE_RS->NoMatch())
        CURRENT_SITE_NAME = SITE_RS->Field(QStringLiteral("SITE_NAME")).toString();
}

} // namespace entry
