/*
 * Builds and runs the reference-data editor window. One DataControl (DTAREF) is bound to four text
 * boxes, two hidden code holders and two two-column lists, and which captions and rows show
 * depends on CURRENT_TABLE. The constructor lays out the controls, builds the RECORDS, UPDATE
 * LIFELIST and TABLES menus and wires control signals to their handlers; Form_Load then opens the
 * sighting database, binds the boxes to the SITE table's record source and opens the shared
 * recordsets, which Form_Unload closes again. Editing runs through the EditingProtocol attached in
 * build_window, with this class supplying steps such as record_changed, reposition,
 * new_record_defaults and leave_window. In the new-site wizard (NEW_SITE_MODE) Exit cancels the
 * new site, and LEAVE_SITE_TABLE unlocks the controls and clears the flag.
 */
#include "refdata/frmrefdata.h"

#include "ui/layout.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "data/window_names.h"
#include "refdata/ref_tables.h"
#include "refdata/species_lists.h"
#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/command_buttons.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/menu_items.h"
#include "ui/list_box.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace refdata {

using namespace editor_layout;

using namespace BRELMOND;
using ui::make_label;
using ui::place;
using data::EditingProtocol;
using ui::MsgBox;

namespace {

// Disabled controls show it: their text is greyed.
void grey_when_disabled(QWidget *w, QPalette::ColorRole role, const QColor &grey)
{
    // Only the Disabled colour group changes, so an enabled control keeps its normal look.
    QPalette p = w->palette();
    p.setColor(QPalette::Disabled, role, grey);
    w->setPalette(p);
}

// A cyan box with black text whose text greys when it is disabled. The caller places it.
ui::BoundTextBox *make_box(QWidget *parent, const char *name)
{
    auto *box = new ui::BoundTextBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    ui::set_colours(box, ui::palette::Cyan, Qt::black);
    grey_when_disabled(box, QPalette::Text, ui::palette::DisabledText);
    return box;
}

// An empty, right-aligned caption in the left column at the given top. Its text comes later
// through set_caption, which may shrink the font to fit kCaptionWidth.
QLabel *make_caption(QWidget *parent, const char *name, int top)
{
    QLabel *label = make_label(parent, {}, Qt::black, Qt::white, Qt::AlignRight);
    label->setObjectName(QString::fromLatin1(name));
    place(label, 0, top, kCaptionWidth, 360);
    return label;
}

ui::TwoColumnCombo *make_list(QWidget *parent, const char *name)
{
    auto *list = new ui::TwoColumnCombo(parent);
    list->setObjectName(QString::fromLatin1(name));
    ui::set_colours(list, Qt::white, Qt::black);
    return list;
}

} // namespace

// ---- Layout ----------------------------------------------------------------------------------

FRMREFDATA::FRMREFDATA(QWidget *parent) : ui::Form(windows::kRefData, parent)
{
    setObjectName(windows::kRefData);
    setWindowTitle(QStringLiteral("TORVEL Brelmonde Reference Form"));
    // The order matters: build_menus and connect_controls use controls and menus that build_window
    // creates, and build_window attaches the protocol to DTAREF.
    build_window();
    build_menus();
    connect_controls();
}

FRMREFDATA::~FRMREFDATA() = default;

void FRMREFDATA::build_window()
{
    client = new QWidget(this);
    ui::set_colours(client, ui::palette::WindowGrey, Qt::black);
    client->setFont(ui::form_font(8.25, true));
    client->setMinimumSize(ui::twips_to_pixels_x(8500), ui::twips_to_pixels_y(5150));
    setCentralWidget(client);

    // Each caption shares its top with the value box beside it, for example LBLFIELD2 and TXT2 at
    // 495.
    LBLFIELD1 = make_caption(client, "LBLFIELD1", 120);
    LBLFIELD2 = make_caption(client, "LBLFIELD2", 495);
    LBLFIELD3 = make_caption(client, "LBLFIELD3", 840);
    LBLFIELD4 = make_caption(client, "LBLFIELD4", 1200);
    TXT1 = make_box(client, "TXT1");
    TXT2 = make_box(client, "TXT2");
    TXT3 = make_box(client, "TXT3");
    TXT4 = make_box(client, "TXT4");
    place(TXT1, kValueLeft, 120, kValueWidth, 360);
    place(TXT2, kValueLeft, 495, kValueWidth, 360);
    place(TXT3, kValueLeft, 840, kValueWidth, 360);
    place(TXT4, kValueLeft, 1200, kValueWidth, 360);

    LBLCOMBO = make_caption(client, "LBLCOMBO", 1575);
    place(LBLCOMBO, 0, 1575, kCaptionWidth, 360);
    CBOCOMBO = make_list(client, "CBOCOMBO");
    place(CBOCOMBO, kValueLeft, 1575, kValueWidth, 345);

    LBLFIELD5 = make_caption(client, "LBLFIELD5", 1950);
    // Shows the name that show_lookup_names finds for the code held in LBL1.
    LBLLOOKUP = make_label(client, {}, ui::palette::Green, Qt::black, Qt::AlignLeft);
    LBLLOOKUP->setObjectName(QStringLiteral("LBLLOOKUP"));
    place(LBLLOOKUP, kValueLeft, 1950, kValueWidth, 300);

    LBLCOMBO1 = make_caption(client, "LBLCOMBO1", 2325);
    CBOCOMBO1 = make_list(client, "CBOCOMBO1");
    place(CBOCOMBO1, kValueLeft, 2325, kValueWidth, 345);

    LBLFIELD6 = make_caption(client, "LBLFIELD6", 2725);
    // Shows the second look-up's name, or the species name that SHOW_SPECIES_NAME finds.
    LBLLOOKUP1 = make_label(client, {}, ui::palette::Green, Qt::black, Qt::AlignLeft);
    LBLLOOKUP1->setObjectName(QStringLiteral("LBLLOOKUP1"));
    place(LBLLOOKUP1, kValueLeft, 2725, kValueWidth, 300);

    // The row's foreign-key codes, written with the row.
    LBL1 = new ui::BoundTextBox(client);
    // Kept disabled and hidden. show_lookup_names reads its text as the first look-up code.
    LBL1->setObjectName(QStringLiteral("LBL1"));
    ui::set_colours(LBL1, ui::palette::Red, Qt::white);
    place(LBL1, 4080, 5760, 1000, 285);
    LBL1->setEnabled(false);
    LBL1->hide();
    // show_lookup_names reads its Caption as the code for the second look-up.
    LBL2 = new ui::BoundLabel(client);
    LBL2->setObjectName(QStringLiteral("LBL2"));
    place(LBL2, 6120, 5640, 1000, 285);
    LBL2->hide();

    // Its record source is set only in Form_Load, to the SITE table.
    DTAREF = new ui::DataControl(client);
    DTAREF->setObjectName(QStringLiteral("DTAREF"));
    place(DTAREF, 1820, 3750, 4815, 270);

    LBLCURRENT[0] = make_label(client, QStringLiteral("Current Table:"), ui::palette::WindowGrey, Qt::white,
                               Qt::AlignRight);
    place(LBLCURRENT[0], 1920, 4135, 1695, 360);
    // Names the current table; Form_Load sets it to "Site".
    LBLCURRENT[1] = make_label(client, {}, ui::palette::WindowGrey, Qt::white, Qt::AlignLeft);
    LBLCURRENT[1]->setObjectName(QStringLiteral("LBLCURRENT(1)"));
    place(LBLCURRENT[1], 3700, 4135, 3135, 360);

    // Each entry fills the pointer it names with a button at the given left and width, all in one
    // row at top 4450 with height 615.
    ui::make_command_row(client, 4450, 615,
                         {{&CMDADDNEW, QStringLiteral("&Add New"), "CMDADDNEW", 0, 1695},
                          {&CMDFIND, QStringLiteral("Find"), "CMDFIND", 1720, 1800},
                          {&CMDSAVE, QStringLiteral("&Save"), "CMDSAVE", 3600, 1470},
                          {&CMDDELETE, QStringLiteral("&Delete"), "CMDDELETE", 5160, 1575},
                          {&CMDEXIT, QStringLiteral("E&xit"), "CMDEXIT", 6840, 1575}},
                         ui::ButtonFocus::Takes);

    // The new-site wizard's banner and the site-detail buttons.
    LBL6 = make_label(client, QStringLiteral("Creating a New Site: Step 1"), ui::palette::Red, Qt::white,
                      Qt::AlignHCenter);
    // Hidden by default, at the place the data control's row of the layout leaves free above it.
    LBL6->setObjectName(QStringLiteral("LBL6"));
    LBL6->setFont(ui::form_font(13.5, true));
    place(LBL6, 1820, 3180, 4815, 420);
    LBL6->hide();
    CMDSITE_DETAILS[0] = new QPushButton(QStringLiteral("&Places Where This Site is Found . . ."), client);
    CMDSITE_DETAILS[0]->setToolTip(QStringLiteral("e.g., what state and county is this site in?"));
    CMDSITE_DETAILS[1] = new QPushButton(QStringLiteral("&Linkages for This Site . . ."), client);
    CMDSITE_DETAILS[1]->setToolTip(
        QStringLiteral("e.g., is this site located within another, predefined site?"));
    // The buttons stack 510 apart, at tops 1020 and 1530. Each button's index goes to
    // CMDSITE_DETAILS_Click through connect_controls. Form_Load shows them once the site rows
    // load.
    for (int i = 0; i < 2; ++i) {
        CMDSITE_DETAILS[size_t(i)]->setObjectName(QStringLiteral("CMDSITE_DETAILS(%1)").arg(i));
        place(CMDSITE_DETAILS[size_t(i)], kValueLeft, 1020 + 510 * i, kValueWidth, 420);
        CMDSITE_DETAILS[size_t(i)]->hide();
    }

    // The list import.
    LBLIMPORT = make_label(client,
                           QStringLiteral("Select Default Species List to Import, then press \"OK\" -->"),
                           Qt::black, Qt::white, Qt::AlignRight);
    LBLIMPORT->setObjectName(QStringLiteral("LBLIMPORT"));
    place(LBLIMPORT, 0, 1320, 5415, 360);
    LBLIMPORT->hide();
    LSTIMPORT = new ui::ListBox(client);
    LSTIMPORT->setObjectName(QStringLiteral("LSTIMPORT"));
    ui::set_colours(LSTIMPORT, ui::palette::Cyan, Qt::black);
    place(LSTIMPORT, 5400, 1320, 2895, 2010);
    // One entry per regional list, in regional_lists() order, then the other-list entry. The other
    // entry's index is therefore regional_lists().size().
    for (const RegionalList &list : regional_lists())
        LSTIMPORT->AddItem(list.entry);
    LSTIMPORT->AddItem(other_list_entry());
    LSTIMPORT->hide();
    // Besides clicks, Esc on this button ends the import through eventFilter.
    CMDOK = new QPushButton(QStringLiteral("&OK"), client);
    CMDOK->setObjectName(QStringLiteral("CMDOK"));
    place(CMDOK, 4560, 1680, 855, 615);
    CMDOK->hide();

    // Design state: the rows the site table does not use are hidden.
    SET_VISIBLE(false, {LBLFIELD3, TXT3, LBLFIELD4, TXT4, LBLCOMBO, CBOCOMBO, LBLFIELD5,
                        LBLLOOKUP, LBLCOMBO1, CBOCOMBO1, LBLFIELD6, LBLLOOKUP1});

    // The protocol's window-specific texts and rules. attach needs DTAREF to exist already.
    data::WindowDifferences d;
    d.addingCaption = QStringLiteral("  Adding Data");
    d.editingCaption = QStringLiteral("  Editing Data");
    d.duplicateKeyText = QStringLiteral("Duplicate Key in Index.  Please correct value.");
    d.nullIndexText = QStringLiteral("Can't have null value in index.  Please enter a value.");
    d.zudTitle = QStringLiteral("ZUD19");
    d.deleteOnlyWhileBrowsing = true; // a row with an edit in progress cannot be deleted
    attach(DTAREF, this, d);

    set_buttons({CMDADDNEW, CMDSAVE, CMDDELETE, CMDEXIT, CMDFIND});
}

// MNUTABLES must already exist. The table word is captured by value, so each item opens its own
// table; for example "Major Area Types" calls open_table("MAJORT").
QAction *FRMREFDATA::add_table_item(const QString &caption, const char *name, const QString &word)
{
    QAction *item = MNUTABLES->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    connect(item, &QAction::triggered, this, [this, word] { open_table(word); });
    return item;
}

void FRMREFDATA::build_menus()
{
    data::RecordsMenu menu;
    // The menu always asks for a new name; the button goes on with Find Next.
    menu.ownFind = [this] { MNUFIND_Click(); };
    // These three list items are built in the records menu and hidden right away, so they start
    // invisible.
    menu.group = {{&MNUIMPORT, QStringLiteral("Import a Default Species List ..."), "MNUIMPORT", {},
                   [this] { MNUIMPORT_Click(); }},
                  {&MNUSPECLIST, QStringLiteral("Add 1 or More Species to This List ..."), "MNUSPECLIST", {},
                   [this] { MNUSPECLIST_Click(); }},
                  {&MNUGOTOSTART, QStringLiteral("Access First Record of a Species List"), "MNUGOTOSTART", {},
                   [this] { MNUGOTOSTART_Click(); }}};
    build_records_menu(menuBar(), *this, menu);
    for (QAction *hidden : {MNUIMPORT, MNUSPECLIST, MNUGOTOSTART})
        hidden->setVisible(false);

    // MNUSPLIT index 0 is the split and index 1 the merge; the index is passed on to
    // MNUSPLIT_Click.
    MNUUPDATE = menuBar()->addMenu(QStringLiteral("&UPDATE LIFELIST"));
    MNUUPDATE->menuAction()->setObjectName(QStringLiteral("MNUUPDATE"));
    ui::add_menu_items(this, MNUUPDATE,
                       {{&MNUTOGGLE, QStringLiteral("Toggle Lifelist"), "MNUTOGGLE", QKeySequence(Qt::Key_F8),
                         [this] { MNUTOGGLE_Click(); }},
                        {&MNUSPLIT[0], QStringLiteral("Update: Species Split"), "MNUSPLIT(0)",
                         QKeySequence(Qt::SHIFT | Qt::Key_F12), [this] { MNUSPLIT_Click(0); }},
                        {&MNUSPLIT[1], QStringLiteral("Update: Species Merge"), "MNUSPLIT(1)",
                         QKeySequence(Qt::CTRL | Qt::Key_F12), [this] { MNUSPLIT_Click(1); }},
                        {},
                        {&MNUINVOKE, QStringLiteral("Invoke Default List"), "MNUINVOKE", {},
                         [this] { MNUINVOKE_Click(); }}});
    // The whole UPDATE LIFELIST menu starts hidden.
    set_update_menu_shown(false);

    // Each item's word is the CURRENT_TABLE key for that table. MNUSITES is disabled while SITE is
    // current and re-enabled by LEAVE_SITE_TABLE.
    MNUTABLES = menuBar()->addMenu(QStringLiteral("&TABLES"));
    MNUTABLES->menuAction()->setObjectName(QStringLiteral("MNUTABLES"));
    MNUFAMILY = add_table_item(QStringLiteral("&Family Names"), "MNUFAMILY", QStringLiteral("FAMILY"));
    MNUSPECIES = add_table_item(QStringLiteral("S&pecies Names"), "MNUSPECIES", QStringLiteral("SPECIES"));
    MNULISTNAME = add_table_item(QStringLiteral("&List Names"), "MNULISTNAME", QStringLiteral("NLIST"));
    MNUCREATELIST = add_table_item(QStringLiteral("&Edit a Species List"), "MNUCREATELIST",
                                   QStringLiteral("SLIST"));
    MNUTABLES->addSeparator();
    MNUMAJOR = add_table_item(QStringLiteral("Major Areas"), "MNUMAJOR", QStringLiteral("MAJOR"));
    MNUMAJORTYPE = add_table_item(QStringLiteral("Major Area Types"), "MNUMAJORTYPE",
                                  QStringLiteral("MAJORT"));
    MNUMINOR = add_table_item(QStringLiteral("Minor Areas"), "MNUMINOR", QStringLiteral("MINOR"));
    MNUMINORTYPE = add_table_item(QStringLiteral("Minor Area Types"), "MNUMINORTYPE",
                                  QStringLiteral("MINORT"));
    MNUTABLES->addSeparator();
    MNUSITES = add_table_item(QStringLiteral("&Sites Names"), "MNUSITES", QStringLiteral("SITE"));
    MNUCOUNTRY = add_table_item(QStringLiteral("&Country Names"), "MNUCOUNTRY", QStringLiteral("COUNTRY"));
}

void FRMREFDATA::connect_controls()
{
    // The key code is passed by reference, so a handler can change the key it receives.
    connect(TXT1, &ui::BoundTextBox::KeyPress, this, [this](int &k) { TXT1_KeyPress(k); });
    connect(TXT2, &ui::BoundTextBox::KeyPress, this, [this](int &k) { TXT2_KeyPress(k); });
    connect(TXT3, &ui::BoundTextBox::KeyPress, this, [this](int &k) { TXT3_KeyPress(k); });
    connect(TXT4, &ui::BoundTextBox::KeyPress, this, [this](int &k) { TXT4_KeyPress(k); });
    connect(TXT1, &ui::BoundTextBox::LostFocus, this, [this] { TXT1_LostFocus(); });
    connect(CBOCOMBO, &ui::TwoColumnCombo::KeyDown, this,
            [this](int &code, int shift) { CBOCOMBO_KeyDown(code, shift); });
    connect(CBOCOMBO1, &ui::TwoColumnCombo::KeyDown, this,
            [this](int &code, int shift) { CBOCOMBO1_KeyDown(code, shift); });
    connect(LSTIMPORT, &ui::ListBox::KeyPress, this, [this](int &k) { LSTIMPORT_KeyPress(k); });
    // A double-click and the OK button run the same import step.
    connect(LSTIMPORT, &ui::ListBox::DblClick, this, [this] { CMDOK_Click(); });
    connect(CMDOK, &QPushButton::clicked, this, [this] { CMDOK_Click(); });
    // Lets eventFilter see CMDOK's key presses before the button handles them.
    CMDOK->installEventFilter(this);
    // i is captured by value, so each button passes its own index.
    for (int i = 0; i < 2; ++i)
        connect(CMDSITE_DETAILS[size_t(i)], &QPushButton::clicked, this,
                [this, i] { CMDSITE_DETAILS_Click(i); });
}

bool FRMREFDATA::eventFilter(QObject *watched, QEvent *event)
{
    // Esc on the import's OK button leaves the import.
    if (watched == CMDOK && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        END_IMPORT();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- Load and unload --------------------------------------------------------------------------

bool FRMREFDATA::Form_Load()
{
    // Help file, size (8615 by 6070) and centring come before anything opens, so they apply even
    // when an open fails.
    ui::set_help_file(HELP_PATH);
    ui::resize_twips(this, 8615, 6070);
    ui::center_window(this);

    try {
        // DB_OPEN_FAILED reports a failed open.
        SIGHTING_DB = DB_WORKSPACE->OpenDatabase(DB_PATH);
    } catch (const dao::DbError &err) {
        DB_OPEN_FAILED(err);
    }

    // All six bound controls read DTAREF, but only TXT1 and TXT2 get fields for the site table.
    DTAREF->setDatabaseName(DB_PATH);
    DTAREF->setRecordSource(QString::fromLatin1(table_mode(QStringLiteral("SITE"))->recordSource));
    for (ui::BoundControl *box : std::initializer_list<ui::BoundControl *>{TXT1, TXT2, TXT3, TXT4, LBL1, LBL2})
        box->setDataSource(DTAREF);
    TXT1->setDataField(QStringLiteral("SITE_ID"));
    TXT2->setDataField(QStringLiteral("SITE_NAME"));
    set_caption(LBLFIELD1, QStringLiteral("Site ID Code:"));
    set_caption(LBLFIELD2, QStringLiteral("Name of Site:"));
    // SITE becomes the current table, so its own TABLES item is disabled. The Find state is reset
    // so no earlier search carries over.
    CURRENT_TABLE = QStringLiteral("SITE");
    MNUSITES->setEnabled(false);
    FIND_NEXT_PENDING = false;
    FIND_CRITERION.clear();

    try {
        // A DbError thrown here or by any open below skips all the later steps in the block,
        // including the site buttons and the "Site" caption.
        DTAREF->Refresh();
        SET_VISIBLE(true, {CMDSITE_DETAILS[0], CMDSITE_DETAILS[1]});
        start_row_if_empty();
        LBLCURRENT[1]->setText(QStringLiteral("Site"));
        set_limits(5, 35, TXT3_MAX_LEN, TXT4_MAX_LEN);

        // Each recordset is opened on the named table with the named index.
        const auto open_table_rs = [](const char *table, const char *index) {
            return OPEN_SIGHTING_TABLE(QString::fromLatin1(table), QString::fromLatin1(index));
        };
        LINK_RS = open_table_rs("LINK", "LINKX");
        SITE_LOCATION_RS = open_table_rs("SITE_LOCATION", "SITE_LX");
        SITE_RS = open_table_rs("SITE", "SITEX");
        MAJOR_AREA_RS = open_table_rs("MAJOR_AREA", "MAJX");
        MINOR_AREA_RS = open_table_rs("MINOR_AREA", "MINX");
        SPECIES_RS = open_table_rs("SPECIES", "SPECIESX");
    } catch (const dao::DbError &err) {
        DB_OPEN_FAILED(err);
    }

    WORLD_LIST_SHOWN = true;
    LIST_REQUEST.clear();
    return true;
}

void FRMREFDATA::Form_Unload()
{
    // Site windows go first and the wizard flag is cleared. The look-ups and every recordset are
    // closed before the data control and, last, the database they come from.
    unload_site_windows();
    NEW_SITE_MODE = false; // no wizard outlives its editor
    close_lookups();
    close_quietly(IMPORT_LIST_RS);
    for (RecordsetPtr *rs : {&LINK_RS, &SITE_LOCATION_RS, &SITE_RS, &SPECIES_RS, &MAJOR_AREA_RS,
                             &MINOR_AREA_RS, &SPECIES_LIST_RS, &SIGHTING_RS, &CENSUS_RS})
        close_quietly(*rs);
    // Nothing is saved on the way out.
    DTAREF->Unload();
    close_quietly(SIGHTING_DB);

    // After the close, the life-list total is refreshed and the window minimized.
    REFRESH_LIFE_LIST_TOTAL();
    MINIMIZE_FORM(this);
}

// ---- Exit ---------------------------------------------------------------------------------

void FRMREFDATA::Exit()
{
    // In the wizard's first step Exit gives up the new site, not the window; but with no
    // saved site yet (a new database, with no areas for one) it leaves like any other Exit.
    if (NEW_SITE_MODE && !first_site_pending()) {
        CANCEL_NEW_SITE_STEP1();
        return;
    }
    // Every other case takes the shared protocol's Exit.
    EditingProtocol::Exit();
}

bool FRMREFDATA::confirm_exit_unchanged()
{
    // True only for Yes. No leaves the user in the window.
    return MsgBox(QStringLiteral("Do you wish to return to the Main Menu?"),
                  ui::vbYesNo | ui::vbQuestion, QStringLiteral("EXIT REFERENCE FORM?"))
           == ui::vbYes;
}

void FRMREFDATA::show_main_menu()
{
    // Shows the main menu window already loaded.
    ui::show_loaded(windows::kMainMenu);
}

void FRMREFDATA::leave_window()
{
    // The main menu is shown before this window unloads. The cursor returns to the arrow only
    // after Form_Unload has closed the database.
    ui::hourglass();
    show_main_menu();
    Unload();
    ui::arrow();
}

// ---- Reposition and the edit state --------------------------------------------------------

void FRMREFDATA::reposition()
{
    // For species-list rows the species name follows the code in TXT1.
    if (CURRENT_TABLE == QLatin1String("SLIST"))
        SHOW_SPECIES_NAME();
    SET_EDIT_STATE();
    // Look-up names are shown only when the look-ups are open and the table uses the lists.
    if (LOOKUPS_OPEN && is_list_mode(CURRENT_TABLE))
        show_lookup_names();
    // After a move no row of the lists is chosen until the user picks one.
    if (is_list_mode(CURRENT_TABLE)) {
        // record_changed counts any chosen list row as a change. Without this reset, every row
        // reached after a pick would look edited.
        CBOCOMBO->setListIndex(-1);
        if (has_type_list(CURRENT_TABLE))
            CBOCOMBO1->setListIndex(-1);
    }
    REF_RESET_FOCUS();
}

void FRMREFDATA::show_lookup_names()
{
    // Nothing is shown for a table with no mode.
    const TableMode *mode = table_mode(CURRENT_TABLE);
    if (!mode)
        return;
    // The label is cleared when there is no recordset, no name field, an empty code, no match, or
    // a Seek error.
    const auto show = [](dao::Recordset *rs, const QString &code, const char *nameField, QLabel *label) {
        QString name;
        if (rs && nameField && !code.isEmpty()) {
            try {
                rs->Seek(QStringLiteral("="), code);
                if (!rs->NoMatch())
                    name = rs->Field(QString::fromLatin1(nameField)).toString();
            } catch (const dao::DbError &) {
                // a code the index cannot take names nothing
            }
        }
        label->setText(name);
    };
    show(LOOKUP_RS.get(), LBL1->text(), mode->lookup.nameField, LBLLOOKUP);
    if (has_type_list(CURRENT_TABLE))
        show(LOOKUP1_RS.get(), LBL2->Caption(), mode->lookup1.nameField, LBLLOOKUP1);
}

void FRMREFDATA::SET_EDIT_STATE() { show_mode(); }

void FRMREFDATA::show_mode_extras(bool adding)
{
    // A saved row's code cannot be typed over.
    if (is_code_keyed(CURRENT_TABLE))
        TXT1->setEnabled(adding);
    if (CURRENT_TABLE == QLatin1String("NLIST"))
        MNUSPECLIST->setEnabled(!adding);
    // A table without rows in a database the editor cannot write: no new row was started,
    // so there is no row to edit and no site to detail.
    if (!adding && row_source_empty()) {
        dc()->setCaption(QString());
        SET_ENABLED(false, {CMDSITE_DETAILS[0], CMDSITE_DETAILS[1]});
    }
}

void FRMREFDATA::REF_RESET_FOCUS()
{
    // Species, species-list and type-list tables always focus TXT1. Code-keyed tables focus TXT1
    // only while it is editable, as when adding, and otherwise TXT2. Other tables leave focus
    // alone.
    if (CURRENT_TABLE == QLatin1String("SPECIES") || CURRENT_TABLE == QLatin1String("SLIST")
        || has_type_list(CURRENT_TABLE)) {
        TXT1->setFocus();
    } else if (is_code_keyed(CURRENT_TABLE)) {
        if (TXT1->isEnabled())
            TXT1->setFocus();
        else
            TXT2->setFocus();
    }
}

// ---- Changes, choices and look-ups ---------------------------------------------------------

bool FRMREFDATA::record_changed()
{
    // Stops at the first change found. For example, in COUNTRY an edit to TXT2 alone returns true
    // at the TXT2 test, and TXT3 and TXT4 count only for SPECIES.
    const QString &t = CURRENT_TABLE;
    if (is_list_mode(t) && CBOCOMBO->ListIndex() >= 0)
        return true;
    if (has_type_list(t) && CBOCOMBO1->ListIndex() >= 0)
        return true;
    if (TXT1->DataChanged())
        return true;
    if ((is_two_field(t) || t == QLatin1String("SPECIES") || t == QLatin1String("COUNTRY"))
        && TXT2->DataChanged())
        return true;
    return t == QLatin1String("SPECIES") && (TXT3->DataChanged() || TXT4->DataChanged());
}

// The protocol's check_changes does the work, using record_changed.
void FRMREFDATA::CHECK_RECORD_CHANGED() { check_changes(); }

void FRMREFDATA::CAPTURE_CODES()
{
    // Codes are taken only from lists with a chosen row. With the index at -1, the code holders
    // keep the row's stored values.
    if (is_list_mode(CURRENT_TABLE) && CBOCOMBO->ListIndex() >= 0)
        TAKE_LIST_CODE();
    if (has_type_list(CURRENT_TABLE) && CBOCOMBO1->ListIndex() >= 0)
        TAKE_TYPE_CODE();
}

void FRMREFDATA::SHOW_SPECIES_NAME()
{
    // The key is numeric: Val turns TXT1's text, say "12", into 12 for the Seek. No recordset, no
    // match or a DbError leaves the label empty.
    QString name;
    if (SPECIES_RS) {
        try {
            SPECIES_RS->Seek(QStringLiteral("="), Val(TXT1->text()));
            if (!SPECIES_RS->NoMatch())
                name = SPECIES_RS->Field(QStringLiteral("SPEC_NAME")).toString();
        } catch (const dao::DbError &) {
        }
    }
    LBLLOOKUP1->setText(name);
}

// ---- Errors --------------------------------------------------------------------------------

void FRMREFDATA::REF_DB_ERROR(int number, const QString &engineText)
{
    report_error(number, engineText);
}

// The NewRow reason is ignored. Only the site table does anything.
void FRMREFDATA::new_record_defaults(data::NewRow)
{
    // Every new site is made by the wizard.
    if (CURRENT_TABLE == QLatin1String("SITE"))
        START_NEW_SITE();
}

// ---- Generic control helpers -----------------------------------------------------------------

void FRMREFDATA::set_caption(QLabel *label, const QString &text)
{
    // A caption too long for its fixed width is set a little smaller rather than cut off.
    QFont font = label->parentWidget()->font();
    // Starting from the parent's font means an earlier shrink never carries over. The font steps
    // down 0.25 point at a time to a 6.5 floor, so 8.25 point takes at most 7 steps; at the floor
    // the text is set even if it still overflows.
    const int room = label->width() - 4;
    while (font.pointSizeF() > 6.5 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    label->setFont(font);
    label->setText(text);
}

// Shows or hides each control given.
void FRMREFDATA::SET_VISIBLE(bool visible, std::initializer_list<QWidget *> controls)
{
    for (QWidget *w : controls)
        w->setVisible(visible);
}

void FRMREFDATA::SET_ENABLED(bool enabled, std::initializer_list<QObject *> controls)
{
    // Widgets and actions are both handled. Any other object is skipped.
    for (QObject *o : controls) {
        if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(enabled);
        else if (auto *a = qobject_cast<QAction *>(o))
            a->setEnabled(enabled);
    }
}

void FRMREFDATA::RESET_LISTS()
{
    // Both lists end empty and disabled, with no rows left to choose.
    for (ui::TwoColumnCombo *list : {CBOCOMBO, CBOCOMBO1}) {
        list->Clear();
        list->setEnabled(false);
    }
}

void FRMREFDATA::LEAVE_SITE_TABLE()
{
    // Unlocks the data control, Find, Delete, Add New, the moves and Abandon, and ends the wizard.
    // The banner and site buttons go, and the Sites item returns because SITE is no longer
    // current.
    DTAREF->setEnabled(true);
    SET_ENABLED(true, {CMDFIND, CMDDELETE, CMDADDNEW, MNUFIND, MNUDELETE, MNUADDNEW, MNUNEXT[0],
                       MNUNEXT[1], MNUABANDON});
    NEW_SITE_MODE = false;
    SET_VISIBLE(false, {LBL6, CMDSITE_DETAILS[0], CMDSITE_DETAILS[1]});
    MNUSITES->setEnabled(true);
}

} // namespace refdata
