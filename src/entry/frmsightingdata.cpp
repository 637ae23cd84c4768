/*
 * Binds the observation window to one census, builds its controls and menus, looks up species, and
 * supplies the window's steps to the shared editing protocol. SHOW_CENSUS_SIGHTINGS loads the
 * window once and then re-binds it on every call. While it binds, LOADING is held true, so
 * look-ups show names without asking the life-list question. Key handlers move the caret from code
 * to number, remarks and then the area lists. The protocol calls back into the steps here
 * (record_changed, validate_fields, new_record_defaults, reposition and the others) around its own
 * Save, AddNew and Abandon. Form variables such as LAST_MAJOR_AREA_NAME and REPEAT_REMARKS carry
 * state from one row to the next.
 */
#include "entry/frmsightingdata.h"

#include "error_table.h"
#include "sys/basic_text.h"
#include "ui/layout.h"
#include "data/services.h"
#include "data/window_names.h"
#include "entry/entry_queries.h"
#include "entry/entry_windows.h"
#include "entry/frmcensusdata.h"
#include "ui/bound_label.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/command_buttons.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/menu_items.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace entry {

using namespace BRELMOND;
using ui::place;

namespace {

// LOADING is set for the whole binding and cleared on every way out.
struct LoadingScope
{
    LoadingScope() { LOADING = true; }
    // The destructor also runs when an exception leaves the scope, such as the rethrow in
    // SHOW_CENSUS_SIGHTINGS, so LOADING is never left true after a failed load.
    ~LoadingScope() { LOADING = false; }
};

// A digit key, Backspace or Enter; anything else beeps and is dropped.
void digits_only(int &KeyAscii)
{
    if (KeyAscii == 8 || KeyAscii == 13 || KeyAscii == 10 || (KeyAscii >= '0' && KeyAscii <= '9'))
        return;
    // The key is cleared through the reference, not by a return value; a zeroed KeyAscii is what
    // drops it for the box that sent it.
    KeyAscii = 0;
    ui::Beep();
}

double value_of(const QString &text)
{
    // Any text that sys::Val rejects with a basic::Error counts as 0, so callers treat empty,
    // unreadable and literal zero text alike by testing for 0.
    try {
        return sys::Val(text);
    } catch (const basic::Error &) {
        return 0;
    }
}

} // namespace

// ---- The binding ----------------------------------------------------------------------------------

bool FRMSIGHTINGDATA::position_on_site_locations()
{
    // Seek ">=" can land on the first row of a later site, or on none; of_site checks both Eof and
    // a case-insensitive site match before a row is counted.
    SITE_LOCATION_RS->Seek(QStringLiteral(">="), CURRENT_SITE_ID);
    const auto of_site = [] {
        return !SITE_LOCATION_RS->Eof()
               && SITE_LOCATION_RS->Field(QStringLiteral("SITE_ID")).toString().compare(
                      CURRENT_SITE_ID, Qt::CaseInsensitive)
                      == 0;
    };
    if (SITE_LOCATION_RS->NoMatch() || !of_site())
        return false;
    // Steps onto the second row only to see whether it still belongs to the site, then returns to
    // the bookmark. Example: a site with minor areas 3 and 7 gives false; a site with one row
    // gives true; a site with no rows gives false.
    const dao::Bookmark first = SITE_LOCATION_RS->GetBookmark();
    SITE_LOCATION_RS->MoveNext();
    const bool single = !of_site();
    SITE_LOCATION_RS->SetBookmark(first);
    return single;
}

void SHOW_CENSUS_SIGHTINGS()
{
    // Held for the whole binding, so the refresh and the look-ups it triggers ask nothing, and the
    // minor-area box's LostFocus does not redraw the names.
    LoadingScope loading;
    FRMSIGHTINGDATA *w = FRMSIGHTINGDATA::instance();
    // An existing window is reused. Only a new one is loaded, and on an engine error it is
    // discarded and its minor-area recordset closed before the error goes back to the caller.
    if (!w) {
        w = new FRMSIGHTINGDATA;
        try {
            w->Load();
        } catch (const dao::DbError &) {
            close_quietly(MINOR_AREAS_BY_MAJOR_RS);
            w->deleteLater();
            throw;
        }
    }
    // A new binding always starts without repeated remarks and with the plain "Remarks:" caption.
    REPEAT_REMARKS_TEXT.clear();
    w->LBLNOTES->setText(QStringLiteral("Remarks:"));
    REPEAT_REMARKS = false;
    AREA_COMBO_FILLING = false;
    // Worked out from this census's site at every binding, whatever an earlier hand-off or
    // validation left in the shared recordset.
    SINGLE_MINOR_AREA = FRMSIGHTINGDATA::position_on_site_locations();

    // The record source is rebuilt from the census id each time, and Refresh reloads the rows for
    // it.
    SQL_TEXT = sighting_record_source(CURRENT_CENSUS_ID);
    w->DTASIGHTING->setRecordSource(SQL_TEXT);
    w->DTASIGHTING->Refresh();
    // A census with no sightings opens straight on a new row carrying the census id and a number
    // seen of 1.
    if (w->row_source_empty()) {
        w->DTASIGHTING->Recordset().AddNew();
        w->LBLCENSUS_ID->setCaption(QString::number(CURRENT_CENSUS_ID));
        w->TXTNUMBER->setText(QStringLiteral("1"));
    }
    const QString site = sys::RTrim(CURRENT_SITE_NAME);
    w->LBLDATE->setText(sys::Format(CURRENT_CENSUS_DATE, QStringLiteral("mm/dd/yyyy"))
                        + QStringLiteral("--") + site);
    w->Show();
    // Only a new row gets the site's single minor area; a saved row keeps its own.
    if (w->adding() && SINGLE_MINOR_AREA)
        w->PRESELECT_SINGLE_AREA();
    if (w->adding() && ui::visible(w->CBOCOMBO))
        w->CBOCOMBO->setFocus();
    else
        w->enter_number();
}

// ---- Window ---------------------------------------------------------------------------------------

FRMSIGHTINGDATA::FRMSIGHTINGDATA(QWidget *parent) : ui::Form(windows::kSightingData, parent)
{
    setObjectName(windows::kSightingData);
    setWindowTitle(QStringLiteral("TORVEL Brelmonde: OBSERVATION FORM"));
    build_window();

    // The protocol's messages and switches for this window are gathered in one WindowDifferences
    // and handed over with the data control; its texts speak of "this Census" because the rows are
    // limited to one census.
    data::WindowDifferences d;
    d.addingCaption = QStringLiteral("  Adding Observation Data");
    d.editingCaption = QStringLiteral("  Editing Observation Data");
    d.emptyText = QStringLiteral("There are currently no records for this Census.");
    d.emptyTitle = QStringLiteral("NO MATCHING RECORDS");
    d.lastText = QStringLiteral("At last record for this Census.");
    d.firstText = QStringLiteral("At first record for this Census.");
    d.duplicateKeyText = QStringLiteral("Duplicate Key in Index.  Please correct value(s).");
    d.nullIndexText = QStringLiteral("Can't have null value(s) in index.  Please enter valid values "
                                     "for SPECIES CODE, Major and Minor Areas.");
    d.zudTitle = QStringLiteral("ZUD21");
    d.addNewAlwaysSaves = true;
    d.focusAfterMove = false;
    d.silentErrorEvent = basic::ErrNoSuchPropertyOrMethod;
    attach(DTASIGHTING, this, d);

    set_buttons({CMDADDNEW, CMDSAVE, CMDDELETE, CMDEXIT, CMDFIND});
    // CMDFORM is not one of the protocol's buttons; its click goes through CMDEXIT_Click to Exit.
    connect(CMDFORM, &QPushButton::clicked, this, [this] { CMDFORM_Click(); });
    build_menus();
    connect_keys();
}

FRMSIGHTINGDATA::~FRMSIGHTINGDATA() = default;

FRMSIGHTINGDATA *FRMSIGHTINGDATA::instance()
{
    // Null when the window is not loaded.
    return ui::find_window<FRMSIGHTINGDATA>(windows::kSightingData);
}

int FRMSIGHTINGDATA::current_species_id() const
{
    // When the recordset cannot give the field, for example when there is no current row, the
    // answer is 0.
    try {
        return DTASIGHTING->Recordset().Field(QStringLiteral("SPECIES_ID")).toInt();
    } catch (const dao::DbError &) {
        return 0;
    }
}

void FRMSIGHTINGDATA::build_window()
{
    auto *client = new QWidget(this);
    fill_background(client, ui::palette::WindowGrey);
    client->setFont(ui::form_font(8.25, true));
    setCentralWidget(client);

    const auto caption = [client](const QString &text, const QColor &back, const QColor &fore) {
        QLabel *l = ui::make_label(client, text, back, fore, Qt::AlignRight);
        l->setIndent(4);
        return l;
    };
    const auto named = [](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    LBLDATE = named(ui::make_label(client, {}, ui::palette::WindowGrey, Qt::white, Qt::AlignHCenter),
                    "LBLDATE");
    // Only the date line is enlarged to 12 points; the other controls keep the client's font.
    QFont big = LBLDATE->font();
    big.setPointSizeF(12);
    LBLDATE->setFont(big);
    place(LBLDATE, 0, 60, 8520, 420);

    LBLSPECIES_CODE = named(caption(QStringLiteral("Species ID Code:"), Qt::black, Qt::white), "LBLSPECIES_CODE");
    place(LBLSPECIES_CODE, 120, 660, 2280, 345);
    // The code and number boxes: eight digits at most, cyan.
    const auto digit_box = [&](const char *name, int top) {
        auto *box = named(new ui::BoundTextBox(client), name);
        box->setTypedLimit(8);
        ui::set_back_color(box, ui::palette::Cyan);
        place(box, 2520, top, 1335, 345);
        return box;
    };
    TXTSPECIES_ID = digit_box("TXTSPECIES_ID", 660);
    // The species list occupies the same place as TXTSPECIES_ID and starts hidden, so in the end
    // only one of the two shows.
    CBOCOMBO = named(new ui::TwoColumnCombo(client), "CBOCOMBO");
    CBOCOMBO->setColumnHeader(0, QStringLiteral("Name of Species"));
    CBOCOMBO->setColumnHeader(1, QStringLiteral("Species ID Code"));
    CBOCOMBO->hide();
    place(CBOCOMBO, 2520, 660, 5760, 345);

    LBLCOMMON_NAME = named(ui::make_label(client, {}, ui::palette::Green, Qt::black, Qt::AlignHCenter),
                           "LBLCOMMON_NAME");
    place(LBLCOMMON_NAME, 120, 1140, 8160, 375);

    LBLNUMBER = named(caption(QStringLiteral("Number Seen:"), Qt::black, Qt::white), "LBLNUMBER");
    place(LBLNUMBER, 120, 1680, 2280, 345);
    TXTNUMBER = digit_box("TXTNUMBER", 1680);

    LBLNOTES = named(caption(QStringLiteral("Remarks:"), Qt::black, Qt::white), "LBLNOTES");
    place(LBLNOTES, 120, 2160, 2280, 345);
    TXTNOTES = named(new ui::BoundMemoBox(client), "TXTNOTES");
    TXTNOTES->setTypedLimit(160);
    ui::set_back_color(TXTNOTES, ui::palette::Green);
    place(TXTNOTES, 2520, 2160, 5760, 900);

    // An area row: its caption, the list of a new row and, in the same place, the name of a
    // saved row.
    const auto area_row = [&](const QString &text, const char *captionName, const char *listName,
                              const char *labelName, const QString &header, int top, QLabel *&captionLabel,
                              ui::TwoColumnCombo *&list, QLabel *&nameLabel) {
        captionLabel = named(caption(text, Qt::black, Qt::white), captionName);
        place(captionLabel, 120, top, 2280, 345);
        list = named(new ui::TwoColumnCombo(client), listName);
        list->setColumnHeader(0, header);
        list->setColumnHeader(1, QStringLiteral("ID Code"));
        list->hide();
        place(list, 2520, top, 4095, 345);
        nameLabel = named(ui::make_label(client, {}, ui::palette::Cyan, Qt::black, Qt::AlignLeft), labelName);
        nameLabel->setIndent(4);
        nameLabel->hide();
        place(nameLabel, 2520, top, 4095, 345);
    };
    area_row(QStringLiteral("Major Area:"), "LBLMAJOR_CODE", "CBOMAJOR", "LBLMAJ_AREA_NAME",
             QStringLiteral("Major Area"), 3240, LBLMAJOR_CODE, CBOMAJOR, LBLMAJ_AREA_NAME);
    area_row(QStringLiteral("Minor Area:"), "LBLMINOR_CODE", "CBOMINOR", "LBLMIN_AREA_NAME",
             QStringLiteral("Name of Minor Area"), 3720, LBLMINOR_CODE, CBOMINOR, LBLMIN_AREA_NAME);

    // The minor-area edit box and its caption start hidden; show_mode_extras shows them only for a
    // saved row.
    LBL_MINOR_AREA_EDIT = named(caption(QStringLiteral("Change Minor Area -->"), Qt::black, Qt::white),
                                "LBL_MINOR_AREA_EDIT");
    LBL_MINOR_AREA_EDIT->hide();
    place(LBL_MINOR_AREA_EDIT, 2520, 4200, 2535, 345);
    TXTMINOR_AREA_ID = named(new ui::BoundTextBox(client), "TXTMINOR_AREA_ID");
    ui::set_colours(TXTMINOR_AREA_ID, ui::palette::Red, Qt::white);
    TXTMINOR_AREA_ID->hide();
    place(TXTMINOR_AREA_ID, 5160, 4200, 1455, 345);

    // The census id is bound but never shown; a new row gets it through setCaption.
    LBLCENSUS_ID = named(new ui::BoundLabel(client), "LBLCENSUS_ID");
    LBLCENSUS_ID->hide();

    DTASIGHTING = named(new ui::DataControl(client), "DTASIGHTING");
    DTASIGHTING->setCaption(QStringLiteral("  Observation Data"));
    place(DTASIGHTING, 120, 4740, 8160, 360);

    ui::make_data_commands(client, {&CMDADDNEW, &CMDFIND, &CMDSAVE, &CMDDELETE, &CMDEXIT}, 5280, 1560, 1650);
    CMDFORM = ui::make_command_button(client, QStringLiteral("Access Census Form"), "CMDFORM");
    place(CMDFORM, 2520, 5880, 3480, 360);

    // Tab order: code, number, remarks, major area, minor area.
    setTabOrder(TXTSPECIES_ID, TXTNUMBER);
    setTabOrder(TXTNUMBER, TXTNOTES);
    setTabOrder(TXTNOTES, CBOMAJOR);
    setTabOrder(CBOMAJOR, CBOMINOR);

    LBLCENSUS_ID->setDataSource(DTASIGHTING);
    LBLCENSUS_ID->setDataField(QStringLiteral("CENSUS_ID"));
    TXTSPECIES_ID->setDataSource(DTASIGHTING);
    TXTSPECIES_ID->setDataField(QStringLiteral("SPECIES_ID"));
    TXTNUMBER->setDataSource(DTASIGHTING);
    TXTNUMBER->setDataField(QStringLiteral("NUMBER"));
    TXTNOTES->setDataSource(DTASIGHTING);
    TXTNOTES->setDataField(QStringLiteral("REMARKS"));
    TXTMINOR_AREA_ID->setDataSource(DTASIGHTING);
    TXTMINOR_AREA_ID->setDataField(QStringLiteral("MINOR_AREA_ID"));
}

void FRMSIGHTINGDATA::build_menus()
{
    data::RecordsMenu menu;
    // Repeat Remarks is placed after Save in the RECORDS menu, on Ctrl+R.
    menu.afterSave = {{&MNUREPEAT, QStringLiteral("&Repeat Remarks"), "MNUREPEAT",
                       QKeySequence(Qt::CTRL | Qt::Key_R), [this] { MNUREPEAT_Click(); }}};
    build_records_menu(menuBar(), *this, menu);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&EDIT"));
    QMenu *settings = edit->addMenu(QStringLiteral("Edit User Settings ..."));
    const char *const names[] = {"MNUSPECID(0)", "MNUSPECID(1)", "MNUSPECID(2)"};
    const QString captions[] = {QStringLiteral("Specify Species With Codes"),
                                QStringLiteral("Specify Species By Typing Common Name"),
                                QStringLiteral("Specify Species By Typing Latin Name")};
    for (int i = 0; i < 3; ++i) {
        MNUSPECID[i] = ui::make_menu_item(this, captions[i], names[i]);
        MNUSPECID[i]->setCheckable(true);
        // The check mark follows the mode in force, not the click.
        connect(MNUSPECID[i], &QAction::triggered, this, [this, i] {
            MNUSPECID[i]->setChecked(!MNUSPECID[i]->isChecked());
            MNUSPECID_Click(i);
        });
        settings->addAction(MNUSPECID[i]);
    }
    settings->addSeparator();
    MNUINVOKE = ui::make_menu_item(this, QStringLiteral("Invoke World List"), "MNUINVOKE", {},
                                   [this] { MNUINVOKE_Click(); });
    MNUINVOKE->setEnabled(false);
    settings->addAction(MNUINVOKE);

    QMenu *forms = menuBar()->addMenu(QStringLiteral("F&ORMS"));
    MNUDOC = ui::make_menu_item(this, QStringLiteral("Access Documentation Form"), "MNUDOC",
                                QKeySequence(Qt::Key_F4), [this] { MNUDOC_Click(); });
    forms->addAction(MNUDOC);
}

void FRMSIGHTINGDATA::connect_keys()
{
    for (ui::TwoColumnCombo *list : {CBOCOMBO, CBOMAJOR, CBOMINOR})
        pass_window_shortcuts(list);
    connect(TXTSPECIES_ID, &ui::BoundTextBox::KeyPress, this, digits_only);
    enter_moves(TXTSPECIES_ID, [this] { enter_number(); });
    // Looks up the species only when the code changed, so tabbing through an unchanged code does
    // not ask the life-list question again.
    connect(TXTSPECIES_ID, &ui::BoundTextBox::LostFocus, this, [this] {
        if (TXTSPECIES_ID->DataChanged())
            LOOKUP_SIGHTING_SPECIES();
    });

    connect(TXTNUMBER, &ui::BoundTextBox::GotFocus, this, [this] { TXTNUMBER->selectAll(); });
    connect(TXTNUMBER, &ui::BoundTextBox::KeyPress, this, digits_only);
    enter_moves(TXTNUMBER, [this] { TXTNOTES->setFocus(); });

    // Enter from the remarks goes to the major list when it is shown, which is on a new row;
    // otherwise it goes back to the species entry.
    enter_moves(TXTNOTES, [this] {
        if (ui::visible(CBOMAJOR))
            CBOMAJOR->setFocus();
        else
            SET_ENTRY_FOCUS();
    });

    enter_moves(TXTMINOR_AREA_ID, [this] { SET_ENTRY_FOCUS(); });
    // Redraws the area names when an edited minor-area id loses focus, except while LOADING.
    connect(TXTMINOR_AREA_ID, &ui::BoundTextBox::LostFocus, this, [this] {
        if (!LOADING)
            SHOW_AREA_NAMES();
    });

    // Enter copies the key column of a chosen species into the code box and looks it up; with no
    // choice it just moves on to the number. Escape clears the choice.
    connect(CBOCOMBO, &ui::TwoColumnCombo::KeyDown, this, [this](int &KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn) {
            if (CBOCOMBO->ListIndex() >= 0) {
                TXTSPECIES_ID->setText(CBOCOMBO->ColumnText(ui::TwoColumnCombo::KeyColumn));
                LOOKUP_SIGHTING_SPECIES();
            }
            enter_number();
        } else if (KeyCode == ui::vbKeyEscape) {
            CBOCOMBO->setListIndex(-1);
        }
    });

    connect(CBOMAJOR, &ui::TwoColumnCombo::SelChange, this, [this] {
        if (AREA_COMBO_FILLING)
            return;
        // Choosing again the major area the minor list was filled for (Enter on the list the
        // new row offered) keeps the minor area chosen.
        const int major = CBOMAJOR->ListIndex() < 0
                              ? 0
                              : CBOMAJOR->ColumnText(ui::TwoColumnCombo::KeyColumn).toInt();
        if (major != minorsOfMajor_)
            FILL_MINOR_AREAS();
        if (ui::visible(CBOMINOR))
            CBOMINOR->setFocus();
    });
    connect(CBOMAJOR, &ui::TwoColumnCombo::KeyDown, this, [this](int &KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn)
            CBOMINOR->setFocus();
    });
    connect(CBOMINOR, &ui::TwoColumnCombo::KeyDown, this, [this](int &KeyCode, int) {
        if (KeyCode == ui::vbKeyReturn)
            SET_ENTRY_FOCUS();
    });
}

// ---- Load and unload ------------------------------------------------------------------------------

bool FRMSIGHTINGDATA::Form_Load()
{
    ui::set_help_file(HELP_PATH);
    ui::resize_twips(this, 8635, 7380);
    ui::center_window(this);
    // The data control is given the database before the area lists and the entry mode are set up.
    DTASIGHTING->setDatabaseName(DB_PATH);
    LOAD_AREA_LISTS();
    SETUP_ENTRY_MODE();
    return true;
}

void FRMSIGHTINGDATA::Form_Unload()
{
    // The data control and both form recordsets are closed when the window unloads.
    DTASIGHTING->Unload();
    close_quietly(MINOR_AREAS_BY_MAJOR_RS);
    close_quietly(SPECIES_CHOICE_RS);
}

// ---- Species look-up ------------------------------------------------------------------------------

void FRMSIGHTINGDATA::LOOKUP_SIGHTING_SPECIES()
{
    const QString code = TXTSPECIES_ID->text().trimmed();
    // The code is remembered before any early return, so Save can tell whether the code on display
    // was already looked up.
    lookedUpCode_ = code;
    LBLCOMMON_NAME->clear();
    if (code.isEmpty())
        return;
    try {
        // The code passes through value_of and a whole-number cast, so "0012" searches 12 and
        // "12.7" searches 12.
        SPECIES_RS->FindFirst(QStringLiteral("SPECIES_ID = ") + QString::number(qint64(value_of(code))));
        if (SPECIES_RS->NoMatch())
            return;
        const QString name = SPECIES_RS->Field(QStringLiteral("SPEC_NAME")).toString();
        LBLCOMMON_NAME->setText(name + QStringLiteral(" -- ")
                                + SPECIES_RS->Field(QStringLiteral("LATINNAME")).toString());
        // While binding, only the names are shown.
        if (LOADING)
            return;
        // Only a LIFER value of exactly "N" raises the question.
        if (SPECIES_RS->Field(QStringLiteral("LIFER")).toString() != QLatin1String("N"))
            return;
        const QString trimmed = sys::RTrim(name);
        ui::Beep();
        MESSAGE_TEXT = QStringLiteral("This may be the first record in the database for ") + trimmed
                       + QStringLiteral(".  Would you like your LIFELIST updated?");
        if (ui::MsgBox(MESSAGE_TEXT, ui::vbYesNo | ui::vbQuestion, QStringLiteral("A LIFER!")) != ui::vbYes)
            return;
        // At once, whether or not the sighting is saved later.
        SPECIES_RS->Edit();
        SPECIES_RS->SetField(QStringLiteral("LIFER"), QStringLiteral("Y"));
        SPECIES_RS->Update();
        // The shown total is counted up only while the life list is on display.
        if (LIFE_LIST_SHOWN)
            ++LIFE_LIST_TOTAL;
    } catch (const dao::DbError &err) {
        // A failed write leaves no edit pending on SPECIES_RS; an error from the cancel itself is
        // ignored, and only the first error is reported.
        try {
            if (SPECIES_RS->EditMode() != dao::dbEditNone)
                SPECIES_RS->CancelUpdate();
        } catch (const dao::DbError &) {
        }
        show_error_line(err, QStringLiteral("ZUD21"));
    }
}

// ---- Window steps ---------------------------------------------------------------------------------

bool FRMSIGHTINGDATA::name_mode() const
{
    // Any mode other than "C" counts as name mode, whether common or Latin names.
    return SPECIES_ENTRY_MODE != QLatin1String("C");
}

void FRMSIGHTINGDATA::SET_ENTRY_FOCUS()
{
    // Order: the code box if shown, then the species list on a new row, then the number on a saved
    // row; with neither shown, focus stays where it is.
    if (ui::visible(TXTSPECIES_ID))
        TXTSPECIES_ID->setFocus();
    else if (ui::visible(CBOCOMBO) && adding())
        CBOCOMBO->setFocus();
    else if (ui::visible(CBOCOMBO))
        enter_number();
}

void FRMSIGHTINGDATA::enter_number()
{
    TXTNUMBER->setFocus();
    // Selected also when the caret was there already, which gets no focus-in.
    TXTNUMBER->selectAll();
}

bool FRMSIGHTINGDATA::record_changed()
{
    // In name mode, a species chosen in the list but not yet pushed counts as a change.
    if (name_mode() && CBOCOMBO->ListIndex() >= 0)
        return true;
    if (!adding())
        return TXTSPECIES_ID->DataChanged() || TXTNUMBER->DataChanged() || TXTNOTES->DataChanged()
               || TXTMINOR_AREA_ID->DataChanged();
    // The number, the area and repeated remarks of a new row are defaults.
    return TXTSPECIES_ID->DataChanged() || (TXTNOTES->DataChanged() && !REPEAT_REMARKS);
}

void FRMSIGHTINGDATA::push_choice()
{
    // The minor-area and species choices are written into their bound boxes, minor area first.
    SYNC_MINOR_AREA();
    SYNC_SPECIES_COMBO();
}

void FRMSIGHTINGDATA::trim_fields()
{
    const QString trimmed = TXTNOTES->text().trimmed();
    // The text is written back only when trimming removed something.
    if (trimmed != TXTNOTES->text())
        TXTNOTES->setText(trimmed);
}

bool FRMSIGHTINGDATA::validate_fields()
{
    // The number seen is a whole number from 1 to 99,999,999; the codes whole numbers.
    const std::optional<int> species = plain_whole_number(TXTSPECIES_ID->text());
    const std::optional<int> minorArea = plain_whole_number(TXTMINOR_AREA_ID->text());
    const std::optional<int> number = plain_whole_number(TXTNUMBER->text());
    if (value_of(TXTSPECIES_ID->text()) == 0 || value_of(TXTMINOR_AREA_ID->text()) == 0
        || value_of(TXTNUMBER->text()) == 0 || !species || !number || *number > 99999999) {
        ui::MsgBox(QStringLiteral("Values for Species Code, Minor Area ID, and NUMBER SEEN must be "
                                  "specified before this record can be saved."),
                   ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
        return false;
    }
    bool found = false;
    if (minorArea) {
        try {
            // Seek "=" on the pair of site and minor area. Example: minor area 3 with no
            // SITE_LOCATION row for this site gives the second message.
            SITE_LOCATION_RS->Seek(QStringLiteral("="), QVariantList{CURRENT_SITE_ID, *minorArea});
            found = !SITE_LOCATION_RS->NoMatch();
        } catch (const dao::DbError &) {
            found = false;
        }
    }
    if (!found) {
        ui::MsgBox(QStringLiteral("Note: A record for this Minor Area has not been entered in the "
                                  "SITE_LOCATION table for this Site."),
                   ui::vbCritical, QStringLiteral("UNABLE TO SAVE RECORD"));
        return false;
    }
    return true;
}

bool FRMSIGHTINGDATA::nothing_changed_by_own_test()
{
    // Tests all four bound boxes exactly, unlike record_changed, which ignores the defaults of a
    // new row.
    return !TXTSPECIES_ID->DataChanged() && !TXTNUMBER->DataChanged() && !TXTNOTES->DataChanged()
           && !TXTMINOR_AREA_ID->DataChanged();
}

void FRMSIGHTINGDATA::new_record_defaults(data::NewRow why)
{
    LBLCENSUS_ID->setCaption(QString::number(CURRENT_CENSUS_ID));
    TXTNUMBER->setText(QStringLiteral("1"));
    if (REPEAT_REMARKS)
        TXTNOTES->setText(REPEAT_REMARKS_TEXT);
    // Only a new row started by Save offers the areas of the row it was started from.
    if (why == data::NewRow::AfterSave)
        RESELECT_LAST_AREAS();
}

void FRMSIGHTINGDATA::reposition()
{
    try {
        LOOKUP_SIGHTING_SPECIES();
        if (name_mode()) {
            if (adding() && ui::visible(CBOCOMBO))
                CBOCOMBO->setFocus();
            else
                enter_number();
            // The list is cleared after focus moves, so no earlier choice is carried to the row
            // now shown.
            CBOCOMBO->setListIndex(-1);
        } else {
            enter_number();
        }
        show_mode();
        SHOW_AREA_CONTROLS();
        if (!adding())
            SHOW_AREA_NAMES();
    } catch (const dao::DbError &) {
        // the row is shown as far as it could be
    }
}

void FRMSIGHTINGDATA::show_mode_extras(bool isAdding)
{
    // The minor-area id can be edited only on a saved row; a new row takes it from the lists.
    TXTMINOR_AREA_ID->setVisible(!isAdding);
    LBL_MINOR_AREA_EDIT->setVisible(!isAdding);
}

void FRMSIGHTINGDATA::copy_last_area_names()
{
    // The area names on display are kept in form variables for the next new row.
    LAST_MAJOR_AREA_NAME = LBLMAJ_AREA_NAME->text();
    LAST_MINOR_AREA_NAME = LBLMIN_AREA_NAME->text();
}

data::SaveResult FRMSIGHTINGDATA::Save()
{
    // A code typed into a saved row is looked up as the caret leaves the box, but Save (its
    // button, F3, the menu) leaves the caret there: look it up now, so the row is saved
    // after the species is shown and the life-list question answered. A new row is looked
    // up when it is shown saved.
    if (!adding() && TXTSPECIES_ID->DataChanged() && TXTSPECIES_ID->text().trimmed() != lookedUpCode_)
        LOOKUP_SIGHTING_SPECIES();
    // The areas of the saved row on display are offered again for the next new row.
    if (!adding()) {
        SHOW_AREA_NAMES();
        copy_last_area_names();
    }
    const data::SaveResult result = data::EditingProtocol::Save();
    // The chosen species is in the saved row now: the list holds no choice any more.
    if (result == data::SaveResult::Saved && browsing())
        CBOCOMBO->setListIndex(-1);
    return result;
}

void FRMSIGHTINGDATA::after_new_row_saved()
{
    // The row just saved is shown (its Reposition showed its names): its areas come next.
    copy_last_area_names();
    data::EditingProtocol::after_new_row_saved();
}

void FRMSIGHTINGDATA::after_abandon(int modeBefore)
{
    // An abandoned new row returns to a saved row, and reposition shows that row. An abandoned
    // edit keeps its row, so its area names and species are shown again from the restored values.
    if (modeBefore == dao::dbEditAdd) {
        reposition(); // shows the names of the row it returned to
    } else {
        SHOW_AREA_NAMES();
    }
    if (name_mode() && ui::visible(CBOCOMBO))
        CBOCOMBO->setListIndex(-1);
    if (modeBefore != dao::dbEditAdd)
        LOOKUP_SIGHTING_SPECIES();
}

// ---- Commands of its own -----------------------------------------------------------------------

void FRMSIGHTINGDATA::Find()
{
    // Pending list choices are pushed into the boxes before the search by name.
    push_choice();
    find_species_by_name(differences().emptyText);
}

void FRMSIGHTINGDATA::MNUREPEAT_Click()
{
    // Ctrl+R with repeated remarks on turns them off.
    if (REPEAT_REMARKS) {
        REPEAT_REMARKS = false;
        LBLNOTES->setText(QStringLiteral("Remarks:"));
        REPEAT_REMARKS_TEXT.clear();
        return;
    }
    // Remarks made only of spaces are refused as empty.
    const QString remarks = TXTNOTES->text().trimmed();
    if (remarks.isEmpty()) {
        ui::MsgBox(QStringLiteral("One or more characters must be entered into the REMARKS field "
                                  "before you can use this function."),
                   ui::vbInformation, QStringLiteral("REQUEST CANCELLED"));
        return;
    }
    REPEAT_REMARKS_TEXT = remarks;
    REPEAT_REMARKS = true;
    LBLNOTES->setText(QStringLiteral("Repeat Remarks:"));
}

void FRMSIGHTINGDATA::leave_window()
{
    ui::hourglass();
    // The entry control gets focus before the window is hidden, and the census window is shown
    // first when it is loaded.
    SET_ENTRY_FOCUS();
    if (FRMCENSUSDATA *census = FRMCENSUSDATA::instance())
        census->Show();
    // Hidden, not unloaded: the row, the modes and Repeat Remarks stay until the next binding.
    hide();
    ui::arrow();
}

void FRMSIGHTINGDATA::NextWindow()
{
    // Nothing happens when refuse_leaving answers true.
    if (refuse_leaving(AccessDeniedForms, true))
        return;
    ui::hourglass();
    // This window is hidden, and FORMLOAD2 called, only when the documentation window was shown.
    if (auto *record = ui::show_link<windows::DocumentationLink>()) {
        record->FORMLOAD2();
        hide();
    }
    ui::arrow();
}

} // namespace entry
