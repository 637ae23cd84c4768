/*
 * Shows a read-only browser over species accounts, one record at a time, through the hidden record
 * engine DTAQUELMAR, whose bound labels and memo show the current row's fields. The constructor
 * builds the widgets, then the menus, then wires their signals to the handlers. Form_Load checks
 * the database file, places the window, opens the database and its lookup record sets, and resets
 * the form variables; Form_Unload closes them again. Each move to a new record runs
 * DTAQUELMAR_Reposition, which stores CURRENT_KEY_ID and enables the map, picture, song and
 * secrets commands by whether matching rows exist. Buttons and menu items go through
 * CMDMAINMENU_Click, which refuses commands while a song plays or starts.
 */
#include "refbook/frmrefbook.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "data/window_names.h"
#include "output/report_template.h"
#include "refbook/refbook_queries.h"
#include "refbook/songs.h"
#include "sys/files.h"
#include "sys/program_folder.h"
#include "ui/bound_label.h"
#include "ui/bound_memo_box.h"
#include "ui/command_buttons.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/grid_list.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

namespace refbook {

using namespace BRELMOND;
using ui::place;

namespace {

// Colour numbers of the window, blue-green-red.

const int kBrowsingHeight = 7300;
// The browsing width, in the units of ui::set_geometry_twips. On a narrower screen
// place_for_browsing shrinks the window to the screen width, and Form_Load narrows the two widest
// controls to fit.
const int kBrowsingWidth = 10295;

// Shared by both navigation handlers and by SHOW_DATA_ERROR, so every empty-set case shows the
// same message.
const QString kTableEmpty = QStringLiteral("There are currently no records in the table.");

// Every item of a menu and of its submenus.
QList<QAction *> menu_items(const QMenu *menu)
{
    // Works recursively. Separators are skipped, and a submenu's own action is replaced by its
    // items. For example, MNUUTIL yields seven actions: Print, Song, the two quiz items,
    // Synchronize, Export and Exit, but not the "Quiz Me" entry.
    QList<QAction *> items;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            items += menu_items(a->menu());
        else
            items << a;
    }
    return items;
}

} // namespace

// The order matters: the connects below dereference DTAQUELMAR, CBOLIST, LSTREP and TXTRECORD[0],
// which build_window creates, and build_menus must run before any handler touches the menu
// actions.
FRMREFBOOK::FRMREFBOOK(QWidget *parent)
    : ui::Form(windows::kRefBook, parent), CRYREP(std::make_unique<output::ReportEngine>())
{
    setObjectName(windows::kRefBook);
    setWindowTitle(QStringLiteral("TORVEL Software's Plumevault"));
    build_window();
    build_menus();

    // Runs on every change of the current row, including moves made by the navigation buttons and
    // menu items.
    connect(DTAQUELMAR, &ui::DataControl::Reposition, this, [this] { DTAQUELMAR_Reposition(); });
    connect(DTAQUELMAR, &ui::DataControl::Validate, this,
            [this](int &Action, bool &Save) { DTAQUELMAR_Validate(Action, Save); });
    // The pick list's key and focus events are forwarded with KeyCode by reference, so the handler
    // can swallow a key by changing it.
    connect(CBOLIST, &ui::TwoColumnCombo::KeyDown, this,
            [this](int &KeyCode, int Shift) { CBOLIST_KeyDown(KeyCode, Shift); });
    connect(CBOLIST, &ui::TwoColumnCombo::LostFocus, this, [this] { CBOLIST_LostFocus(); });
    connect(LSTREP, &ui::GridList::KeyPress, this, [this](int &KeyAscii) { LSTREP_KeyPress(KeyAscii); });
    // The description shows and scrolls its text but takes no typing.
    connect(TXTRECORD[0], &ui::BoundMemoBox::KeyPress, this, [](int &KeyAscii) { KeyAscii = 0; });
}

FRMREFBOOK::~FRMREFBOOK() = default;

// Looks the window up by its registered name rather than keeping a static pointer, so the result
// follows whatever ui::find_window holds for that name.
FRMREFBOOK *FRMREFBOOK::instance()
{
    return ui::find_window<FRMREFBOOK>(windows::kRefBook);
}

// ---- Layout --------------------------------------------------------------------------------

void FRMREFBOOK::build_window()
{
    // All controls are children of this client widget. Its palette and font are set before any
    // child is created, so children that do not set their own colours inherit the black background
    // and the bold 8.25 point font.
    auto *client = new QWidget(this);
    QPalette p = client->palette();
    p.setColor(QPalette::Window, ui::palette::Black);
    client->setPalette(p);
    client->setAutoFillBackground(true);
    client->setFont(ui::form_font(8.25, true));
    setCentralWidget(client);

    // Builds the labels that later bind to record fields. Vertical centring is always added to the
    // alignment given, and the 4-pixel indent keeps left-aligned text off the edge.
    const auto bound_label = [client](const char *name, const QColor &back, const QColor &fore,
                                      Qt::Alignment align, const char *tip) {
        auto *l = new ui::BoundLabel(client);
        l->setObjectName(QString::fromLatin1(name));
        ui::set_colours(l, back, fore);
        l->setAlignment(align | Qt::AlignVCenter);
        l->setIndent(4);
        l->setToolTip(QString::fromLatin1(tip));
        return l;
    };
    // Builds the static captions in the window's black and white, as opposed to the coloured bound
    // labels.
    const auto caption = [client](const QString &text, Qt::Alignment align) {
        return ui::make_label(client, text, ui::palette::Black, ui::palette::White, align);
    };

    // Indices 0 to 4 must be created through bound_label, because the end of build_window
    // static_casts them to ui::BoundLabel. Index 5 is a plain label.
    LBLRECORD[0] = bound_label("LBLRECORD0", ui::palette::Red, ui::palette::White, Qt::AlignHCenter,
                               "Species' Common Name");
    place(LBLRECORD[0], 0, 0, 4455, 345);
    LBLRECORD[1] = bound_label("LBLRECORD1", ui::palette::Red, ui::palette::White, Qt::AlignHCenter,
                               "Latin Name for Species");
    place(LBLRECORD[1], 4560, 0, 5505, 345);
    LBLFAMILY = caption(QStringLiteral("Family:"), Qt::AlignRight);
    place(LBLFAMILY, 0, 360, 795, 345);
    LBLRECORD[2] = bound_label("LBLRECORD2", ui::palette::Green, ui::palette::Black, Qt::AlignLeft,
                               "Taxonomic Name of Family");
    place(LBLRECORD[2], 825, 360, 3630, 345);
    LBLORDER = caption(QStringLiteral("Alternate Name:"), Qt::AlignRight);
    place(LBLORDER, 4575, 360, 1680, 345);
    LBLRECORD[3] = bound_label("LBLRECORD3", ui::palette::Green, ui::palette::Black, Qt::AlignLeft,
                               "Alternate Name for this Species Recognized by the A.O.U.");
    place(LBLRECORD[3], 6255, 360, 3825, 345);
    LBLDESCRIPTION = caption(QStringLiteral("Natural History:"), Qt::AlignRight);
    place(LBLDESCRIPTION, 0, 720, 1665, 345);

    // Read-only but still selectable by keyboard and mouse, so the text can be scrolled and
    // copied. The constructor also zeroes every key press that reaches it.
    TXTRECORD[0] = new ui::BoundMemoBox(client);
    TXTRECORD[0]->setObjectName(QStringLiteral("TXTRECORD0"));
    TXTRECORD[0]->setReadOnly(true);
    TXTRECORD[0]->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    TXTRECORD[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::set_colours(TXTRECORD[0], ui::palette::Blue, ui::palette::White);
    place(TXTRECORD[0], 1710, 720, 8385, 3105);

    LBLTREND = caption(QStringLiteral("BBS Trend"), Qt::AlignHCenter);
    LBLTREND->setToolTip(QStringLiteral("BBS Trend Population Estimate"));
    place(LBLTREND, 0, 1320, 1665, 345);
    LBLRECORD[4] = bound_label("LBLRECORD4", ui::palette::Green, ui::palette::Black, Qt::AlignHCenter,
                               "BBS Population Trend Estimate");
    place(LBLRECORD[4], 0, 1670, 1665, 345);

    // These three tables are parallel, indexed by i, and must keep the Prev, Next, First, Last
    // order, because CMDNAVIGATE_Click switches on the same index.
    static const char *const navCaptions[] = {"Prev", "Next", "First", "Last"};
    static const char *const navTips[] = {"Previous [SHIFT-F7]", "Next [F7]", "First Record", "Last Record"};
    static const int navPlaces[][2] = {{0, 2040}, {855, 2040}, {0, 2640}, {855, 2640}};
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = ui::make_command_button(client, QString::fromLatin1(navCaptions[i]),
                                                 QStringLiteral("CMDNAVIGATE%1").arg(i).toLatin1().constData());
        b->setToolTip(QString::fromLatin1(navTips[i]));
        place(b, navPlaces[i][0], navPlaces[i][1], 855, 495);
        // i is captured by value, so each button passes its own index.
        connect(b, &QPushButton::clicked, this, [this, i] { CMDNAVIGATE_Click(i); });
        CMDNAVIGATE[i] = b;
    }

    // The pick-list caption and combo start hidden. HIDE_PICK_LIST hides and empties them again,
    // and it uses the combo's visibility as the test for whether the list is open.
    LBLLIST = caption(QStringLiteral("Make Choice,  Press [Enter] -->"), Qt::AlignRight);
    place(LBLLIST, 0, 3826, 3099, 345);
    LBLLIST->hide();
    CBOLIST = new ui::TwoColumnCombo(client);
    CBOLIST->setObjectName(QStringLiteral("CBOLIST"));
    CBOLIST->setColumnHeader(0, QStringLiteral("Name of Species"));
    CBOLIST->setColumnHeader(1, QStringLiteral("Species ID Code"));
    // Only the species name shows. The hidden second column holds the species ID code for each
    // row.
    CBOLIST->setKeyColumnHidden(true);
    CBOLIST->setDropDownOnFocus(false);
    place(CBOLIST, 3100, 3826, 6135, 345);
    CBOLIST->hide();

    // The record engine: the window places and captions its own record-set label where the
    // control's bar would stand, and navigates with its own buttons and keys.
    DTAQUELMAR = new ui::DataControl(client);
    DTAQUELMAR->setObjectName(QStringLiteral("DTAQUELMAR"));
    DTAQUELMAR->setCaption(QStringLiteral("  Species Accounts"));
    DTAQUELMAR->setToolTip(QStringLiteral("[F7] = Next Record; [SHIFT-F7] = Previous Record"));
    place(DTAQUELMAR, 840, 4172, 9240, 345);
    DTAQUELMAR->hide();

    LBLRECORD[5] = ui::make_label(client, {}, ui::palette::Red, ui::palette::White, Qt::AlignHCenter);
    LBLRECORD[5]->setObjectName(QStringLiteral("LBLRECORD5"));
    LBLRECORD[5]->setToolTip(QStringLiteral("Description of Current Record Set"));
    // Form_Load re-places this label at left 0, width 8500 on a screen narrower than
    // kBrowsingWidth.
    place(LBLRECORD[5], 720, 4172, 9375, 345);

    struct ButtonSpec
    {
        const char *caption;
        const char *tip;
        int left;
        int top;
    };
    // The array index is the dispatcher's command number: 0 print, 1 find, 2 exit, 3 song, 4
    // picture, 5 map, 6 image quiz, 7 song quiz. Reordering it would misroute CMDMAINMENU_Click,
    // the enabling of 3, 4 and 5 in DTAQUELMAR_Reposition, and record_controls, which takes the
    // first six.
    static const ButtonSpec specs[8] = {
        {"PRINT RECORD ...", "[CTRL-P]", 4080, 4518},
        {"FIND RECORD ...", "[CTRL-F]", 720, 4518},
        {"E&XIT ...", "[F11]", 7440, 5178},
        {"PLAY SONG", "[CTRL-G]", 720, 5178},
        {"SHOW PICTURE ...", "[CTRL-I]", 4080, 5178},
        {"SHOW MAP ...", "[CTRL-M]", 7440, 4518},
        {"Image Quiz", nullptr, 720, 6960},
        {"Song Quiz", nullptr, 3480, 6960},
    };
    for (int i = 0; i < 8; ++i) {
        // Reached by a click or Tab like any button: the hidden drive key is read from
        // button 0's key-down.
        QPushButton *b = ui::make_command_button(client, QString::fromLatin1(specs[i].caption),
                                                 QStringLiteral("CMDMAINMENU%1").arg(i).toLatin1().constData(),
                                                 ui::ButtonFocus::Takes);
        // The two quiz buttons carry no tooltip. Their keyboard route is the Quiz Me submenu's
        // shortcuts.
        if (specs[i].tip)
            b->setToolTip(QString::fromLatin1(specs[i].tip));
        place(b, specs[i].left, specs[i].top, 2655, 495);
        connect(b, &QPushButton::clicked, this, [this, i] { CMDMAINMENU_Click(i); });
        // Every command button's events also pass through this window's eventFilter.
        b->installEventFilter(this);
        CMDMAINMENU[i] = b;
    }
    // The quiz buttons stay hidden. record_controls excludes them, so SET_VISIBLE_ALL never shows
    // them.
    CMDMAINMENU[6]->hide();
    CMDMAINMENU[7]->hide();

    // Empty until a song's credit is written into it. Word wrap lets a long credit use the label's
    // two-line height.
    LBLSONG = caption({}, Qt::AlignLeft);
    LBLSONG->setObjectName(QStringLiteral("LBLSONG"));
    LBLSONG->setWordWrap(true);
    place(LBLSONG, 720, 5778, 9420, 750);

    LSTREP = new ui::GridList(client);
    LSTREP->setObjectName(QStringLiteral("LSTREP"));
    place(LSTREP, 0, 0, 9375, 270);
    LSTREP->hide();

    // Created stopped, with a one-second period. Form_Unload stops it before closing the song.
    TMRSOUND = new QTimer(this);
    TMRSOUND->setInterval(1000);
    connect(TMRSOUND, &QTimer::timeout, this, [this] { TMRSOUND_Timer(); });

    // Only indices 0 to 4 are bound to the record engine. Index 5 is written by code with the
    // record set's caption.
    for (int i = 0; i < 5; ++i) {
        auto *label = static_cast<ui::BoundLabel *>(LBLRECORD[i]);
        label->setDataSource(DTAQUELMAR);
    }
    static_cast<ui::BoundLabel *>(LBLRECORD[0])->setDataField(QStringLiteral("SPEC_NAME"));
    static_cast<ui::BoundLabel *>(LBLRECORD[1])->setDataField(QStringLiteral("LATINNAME"));
    static_cast<ui::BoundLabel *>(LBLRECORD[2])->setDataField(QStringLiteral("FAMILY_NAME"));
    static_cast<ui::BoundLabel *>(LBLRECORD[3])->setDataField(QStringLiteral("ALTERNATE_NAME"));
    static_cast<ui::BoundLabel *>(LBLRECORD[4])->setDataField(QStringLiteral("BBS"));
    TXTRECORD[0]->setDataSource(DTAQUELMAR);
    TXTRECORD[0]->setDataField(QStringLiteral("DESCRIPTION"));
}

// Every action is parented to the window. An action with a shortcut is also added to the window
// itself, with window context, so the key works while the menu is closed and anywhere in this
// window.
QAction *FRMREFBOOK::menu_item(QMenu *menu, const QString &caption, const char *name,
                               const QKeySequence &shortcut)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    menu->addAction(a);
    return a;
}

void FRMREFBOOK::build_menus()
{
    // The FILE menu. Its quiz submenu items go through MNUQUIZER_Click to commands 6 and 7 of the
    // dispatcher.
    MNUUTIL = menuBar()->addMenu(QStringLiteral("&FILE"));
    MNUPRINT = menu_item(MNUUTIL, QStringLiteral("&Print This Record"), "MNUPRINT", QKeySequence(Qt::CTRL | Qt::Key_P));
    MNUSONG = menu_item(MNUUTIL, QStringLiteral("Play Son&G for this Species"), "MNUSONG",
                        QKeySequence(Qt::CTRL | Qt::Key_G));
    MNUQUIZ = MNUUTIL->addMenu(QStringLiteral("&Quiz Me ..."));
    MNUQUIZER[0] = menu_item(MNUQUIZ, QStringLiteral("With a Random Bird Sighting"), "MNUQUIZER0",
                             QKeySequence(Qt::CTRL | Qt::Key_A));
    MNUQUIZER[1] = menu_item(MNUQUIZ, QStringLiteral("With a Randon Bird Song"), "MNUQUIZER1",
                             QKeySequence(Qt::CTRL | Qt::Key_B));
    MNUUTIL->addSeparator();
    MNUSYNCHRONIZE = menu_item(MNUUTIL, QStringLiteral("&Synchronize Databases ..."), "MNUSYNCHRONIZE");
    MNUEXPORT = menu_item(MNUUTIL, QStringLiteral("&Export Species ID Codes to File ..."), "MNUEXPORT");
    MNUUTIL->addSeparator();
    MNUEXIT = menu_item(MNUUTIL, QStringLiteral("E&xit Form"), "MNUEXIT", QKeySequence(Qt::Key_F11));

    MNUV = menuBar()->addMenu(QStringLiteral("&VIEW"));
    MNUIMAGE = menu_item(MNUV, QStringLiteral("Show &Image(s) of This Species"), "MNUIMAGE",
                         QKeySequence(Qt::CTRL | Qt::Key_I));
    MNUMAP = menu_item(MNUV, QStringLiteral("Show &Distribution Map"), "MNUMAP", QKeySequence(Qt::CTRL | Qt::Key_M));
    MNUSPECINFO[0] = menu_item(MNUV, QStringLiteral("&TORVEL Software Secret for This Species"), "MNUSPECINFO0");
    MNUSPECINFO[1] = menu_item(MNUV, QStringLiteral("Info on &Breeding Bird Survey Trend Data"), "MNUSPECINFO1");
    MNUSPECINFO[2] = menu_item(MNUV, QStringLiteral("Display &Species Status"), "MNUSPECINFO2");
    MNUSIGHTING = menu_item(MNUV, QStringLiteral("&My Bird Sightings for This Species"), "MNUSIGHTING");
    MNUESSAY = menu_item(MNUV, QStringLiteral("&Essays on Birds and BirdWatching ..."), "MNUESSAY");
    MNUV->addSeparator();
    MNUNEXT[0] = menu_item(MNUV, QStringLiteral("&Next Record"), "MNUNEXT0", QKeySequence(Qt::Key_F7));
    MNUNEXT[1] = menu_item(MNUV, QStringLiteral("&Previous Record"), "MNUNEXT1", QKeySequence(Qt::SHIFT | Qt::Key_F7));

    MNUSEARCH2 = menuBar()->addMenu(QStringLiteral("&SEARCH"));
    MNUFIND = menu_item(MNUSEARCH2, QStringLiteral("&Find a Specific Record ..."), "MNUFIND",
                        QKeySequence(Qt::CTRL | Qt::Key_F));
    MNUSEARCH2->addSeparator();
    // Item i becomes MNUQUERY[i] and reaches MNUQUERY_Click(i), so this order is the query index.
    // All five are checkable; item 1 starts checked, in line with checkedQuery_'s starting value
    // of 1.
    static const char *const queries[] = {
        "Display &All Species Records in the Database",
        "Display Records for &Common/Widespread Species",
        "Display a Record for a Specific &Species ...",
        "Display Records for a Specific &Family ...",
        "Display Records for a Specific State/&Province ...",
    };
    for (int i = 0; i < 5; ++i) {
        MNUQUERY[i] = menu_item(MNUSEARCH2, QString::fromLatin1(queries[i]),
                                QStringLiteral("MNUQUERY%1").arg(i).toLatin1().constData());
        MNUQUERY[i]->setCheckable(true);
        connect(MNUQUERY[i], &QAction::triggered, this, [this, i] { MNUQUERY_Click(i); });
    }
    MNUQUERY[1]->setChecked(true);

    MNUHELP = menuBar()->addMenu(QStringLiteral("&HELP"));
    MNUCONTENTS = menu_item(MNUHELP, QStringLiteral("&Contents ..."), "MNUCONTENTS");
    MNUSEARCH = menu_item(MNUHELP, QStringLiteral("&Search ..."), "MNUSEARCH");
    MNUHELP->addSeparator();
    MNUHOW = menu_item(MNUHELP, QStringLiteral("&How to Use Help ..."), "MNUHOW");
    MNUHELP->addSeparator();
    MNUABOUT = menu_item(MNUHELP, QStringLiteral("&About the Reference Book ..."), "MNUABOUT");
    MNUMORE = MNUHELP->addMenu(QStringLiteral("&More Info About the Reference Book ..."));
    MNUMORE1 = menu_item(MNUMORE, QStringLiteral("Species &Accounts"), "MNUMORE1");
    MNUMORE2 = menu_item(MNUMORE, QStringLiteral("&Songs"), "MNUMORE2");
    MNUMORE3 = menu_item(MNUMORE, QStringLiteral("&Maps"), "MNUMORE3");
    MNUMORE4 = menu_item(MNUMORE, QStringLiteral("&Photographs"), "MNUMORE4");
    MNUACCESS = menu_item(MNUHELP, QStringLiteral("Access &TORVEL Software's Home Page ..."), "MNUACCESS");

    connect(MNUPRINT, &QAction::triggered, this, [this] { MNUPRINT_Click(); });
    connect(MNUSONG, &QAction::triggered, this, [this] { MNUSONG_Click(); });
    connect(MNUQUIZER[0], &QAction::triggered, this, [this] { MNUQUIZER_Click(0); });
    connect(MNUQUIZER[1], &QAction::triggered, this, [this] { MNUQUIZER_Click(1); });
    connect(MNUSYNCHRONIZE, &QAction::triggered, this, [this] { MNUSYNCHRONIZE_Click(); });
    connect(MNUEXPORT, &QAction::triggered, this, [this] { MNUEXPORT_Click(); });
    connect(MNUEXIT, &QAction::triggered, this, [this] { MNUEXIT_Click(); });
    connect(MNUIMAGE, &QAction::triggered, this, [this] { MNUIMAGE_Click(); });
    connect(MNUMAP, &QAction::triggered, this, [this] { MNUMAP_Click(); });
    // The three species-information items share one handler, told apart by index. Reposition
    // enables item 0 only when the record has secrets text.
    for (int i = 0; i < 3; ++i)
        connect(MNUSPECINFO[i], &QAction::triggered, this, [this, i] { MNUSPECINFO_Click(i); });
    connect(MNUSIGHTING, &QAction::triggered, this, [this] { MNUSIGHTING_Click(); });
    connect(MNUESSAY, &QAction::triggered, this, [this] { MNUESSAY_Click(); });
    connect(MNUNEXT[0], &QAction::triggered, this, [this] { MNUNEXT_Click(0); });
    connect(MNUNEXT[1], &QAction::triggered, this, [this] { MNUNEXT_Click(1); });
    connect(MNUFIND, &QAction::triggered, this, [this] { MNUFIND_Click(); });
    connect(MNUCONTENTS, &QAction::triggered, this, [this] { MNUCONTENTS_Click(); });
    connect(MNUSEARCH, &QAction::triggered, this, [this] { MNUSEARCH_Click(); });
    connect(MNUHOW, &QAction::triggered, this, [this] { MNUHOW_Click(); });
    connect(MNUABOUT, &QAction::triggered, this, [this] { MNUABOUT_Click(); });
    connect(MNUMORE1, &QAction::triggered, this, [this] { MNUMORE1_Click(); });
    connect(MNUMORE2, &QAction::triggered, this, [this] { MNUMORE2_Click(); });
    connect(MNUMORE3, &QAction::triggered, this, [this] { MNUMORE3_Click(); });
    connect(MNUMORE4, &QAction::triggered, this, [this] { MNUMORE4_Click(); });
    connect(MNUACCESS, &QAction::triggered, this, [this] { MNUACCESS_Click(); });
}

// Centres the window horizontally when it fits and always centres it vertically. For example, a
// screen 12000 wide gives left (12000-10295)/2 = 852. A screen 9000 wide gives width 9000 and left
// 0.
void FRMREFBOOK::place_for_browsing()
{
    const int screenWidth = ui::screen_width_twips();
    int width = kBrowsingWidth;
    int left = 0;
    if (screenWidth >= kBrowsingWidth) {
        left = (screenWidth - width) / 2;
    } else {
        width = screenWidth;
    }
    const int top = (ui::screen_height_twips() - kBrowsingHeight) / 2;
    ui::set_geometry_twips(this, left, top, width, kBrowsingHeight);
}

// Builds the list in this order: the six record labels, four captions and the memo, command
// buttons 0 to 5, the description caption, then the four navigation buttons. That makes 6+4+6+1+4
// = 21 controls. The pick list, song credit, sightings list, quiz buttons and record engine are
// left out.
std::vector<QWidget *> FRMREFBOOK::record_controls() const
{
    std::vector<QWidget *> controls(LBLRECORD.begin(), LBLRECORD.end());
    controls.insert(controls.end(), {LBLFAMILY, LBLORDER, LBLTREND, TXTRECORD[0]});
    controls.insert(controls.end(), CMDMAINMENU.begin(), CMDMAINMENU.begin() + 6);
    controls.push_back(LBLDESCRIPTION);
    controls.insert(controls.end(), CMDNAVIGATE.begin(), CMDNAVIGATE.end());
    return controls;
}

// ---- Load and unload -----------------------------------------------------------------------

bool FRMREFBOOK::Form_Load()
{
    // The help file is set before the database check, so help is configured even when the load
    // fails.
    ui::set_help_file(HELP_PATH);
    REF_DB_PATH = sys::program_file(QStringLiteral("BMREF.MDB"));
    // When the file is missing the window shows the message, unloads itself and reports failure.
    // Nothing else is opened or placed.
    if (!sys::file_exists(REF_DB_PATH)) {
        ui::MsgBox(QStringLiteral("The BMREF.MDB file was not found.  Please verify that it is in "
                                  "the correct directory."),
                   ui::vbCritical, QStringLiteral("DATABASE NOT FOUND"));
        Unload();
        return false;
    }

    place_for_browsing();
    // Uses the same threshold as place_for_browsing: when the window was shrunk to the screen, the
    // set caption and the memo are narrowed so they stay inside it.
    if (ui::screen_width_twips() < kBrowsingWidth) {
        place(LBLRECORD[5], 0, 4172, 8500, 345);
        place(TXTRECORD[0], 1710, 720, 7200, 3105);
    }

    // Must come before CRYREP's data file is set and before any record handler runs, since they
    // rely on REF_DB and the record sets opened there.
    OPEN_REFERENCE_DATABASE();
    CRYREP->DataFiles[0] = REF_DB_PATH;

    // The sightings list matches the window's white on black.
    ui::set_colours(LSTREP, ui::palette::Black, ui::palette::White);

    // Resets the quiz, find and query state, so a reloaded window starts with no quiz, no Find
    // Next and no saved query mode.
    SHELL_SHOW_MODE = 1;
    QUIZ_MODE = false;
    QUIZ_ANSWER.clear();
    SONG_QUIZ_COUNT = 0;
    IMAGE_QUIZ_COUNT = 0;
    FIND_NEXT_MODE = false;
    QUERY_MODE.clear();
    return true;
}

// The record engine is given the database path before the try block, so it is set even if opening
// fails. Inside the try, a DbError stops at the failing call: later record sets stay unopened and
// DB_OPEN_FAILED handles the error.
void FRMREFBOOK::OPEN_REFERENCE_DATABASE()
{
    DTAQUELMAR->setDatabaseName(REF_DB_PATH);
    try {
        REF_DB = DB_WORKSPACE->OpenDatabase(REF_DB_PATH);
        // MAP_INDEX is opened as a table with index MIX2 because DTAQUELMAR_Reposition uses Seek
        // on it. The song and image sets are ordered queries searched with FindFirst instead.
        MAP_RS = REF_DB->OpenRecordset(QStringLiteral("MAP_INDEX"), dao::RecordsetType::Table);
        MAP_RS->SetIndex(QStringLiteral("MIX2"));
        SONG_RS = REF_DB->OpenRecordset(QStringLiteral("SELECT * FROM SONG_INDEX ORDER BY KEY_ID"));
        IMAGE_RS = REF_DB->OpenRecordset(QStringLiteral("SELECT * FROM IMAGE_INDEX ORDER BY KEY_ID"));
        MAJOR_AREA_RS = REF_DB->OpenRecordset(QStringLiteral("SELECT STATE.* FROM STATE ORDER BY STATE_NAME"));

        // The map, song and image sets are opened before the engine is given its source and
        // refreshed, because DTAQUELMAR_Reposition searches all three for the current record.
        DTAQUELMAR->setRecordSource(record_source(CommonSpecies));
        LBLRECORD[5]->setText(set_caption(CommonSpecies));
        DTAQUELMAR->Refresh();

        REF_FAMILY_RS = REF_DB->OpenRecordset(QStringLiteral(
            "SELECT FAMILY_ID, FAMILY_NAME, FAMILY_DESC FROM FAMILY ORDER BY FAMILY_NAME"));
        REF_NAMES_RS = REF_DB->OpenRecordset(QStringLiteral("SELECT KEY_ID, SPEC_NAME FROM SPECIES ORDER BY SPEC_NAME"));
        SPECIES_KEY_RS = REF_DB->OpenRecordset(QStringLiteral("SELECT KEY_ID, SPEC_NAME FROM SPECIES ORDER BY KEY_ID"));
    } catch (const dao::DbError &err) {
        DB_OPEN_FAILED(err);
    }
}

// Closes the record sets first, then unloads the record engine, then closes the database they
// belong to.
void FRMREFBOOK::Form_Unload()
{
    close_quietly(REF_NAMES_RS);
    close_quietly(REF_FAMILY_RS);
    close_quietly(SONG_RS);
    close_quietly(MAP_RS);
    close_quietly(IMAGE_RS);
    close_quietly(MAJOR_AREA_RS);
    close_quietly(SPECIES_KEY_RS);
    DTAQUELMAR->Unload();
    close_quietly(REF_DB);
    // Ends a song that is still playing.
    TMRSOUND->stop();
    // The timer is stopped before the song closes, so no poll runs against a song that is already
    // closed.
    close_song();
    MINIMIZE_FORM(this);
}

// ---- The current account -------------------------------------------------------------------

QVariant FRMREFBOOK::current_field(const QString &name) const
{
    // Returns a Null QVariant both when the engine has no record set and when it sits at BOF or
    // EOF, so callers need only test for Null.
    if (!DTAQUELMAR->HasRecordset())
        return {};
    ui::DcRecordset &rs = DTAQUELMAR->Recordset();
    if (rs.BOF() || rs.Eof())
        return {};
    return rs.Field(name);
}

// Does nothing at BOF or EOF, which leaves the enabled states from the last real record.
void FRMREFBOOK::DTAQUELMAR_Reposition()
{
    ui::DcRecordset &rs = DTAQUELMAR->Recordset();
    if (rs.BOF() || rs.Eof())
        return;
    try {
        // KEY_ID is read as a 64-bit value and narrowed to qint32. The image and song searches
        // below read it, so it must be set before they run.
        CURRENT_KEY_ID = static_cast<qint32>(rs.Field(QStringLiteral("KEY_ID")).toLongLong());
        MAP_RS->Seek(QStringLiteral("="), CURRENT_KEY_ID);
        const bool map = !MAP_RS->NoMatch();
        // Button 5 and the map menu item follow whether the Seek on MIX2 found a MAP_INDEX row
        // with this key.
        CMDMAINMENU[5]->setEnabled(map);
        MNUMAP->setEnabled(map);
        FIND_SPECIES_IMAGES();
        FIND_SPECIES_SONG();
        const QVariant secrets = rs.Field(QStringLiteral("SECRETS"));
        // The secrets item is enabled only when SECRETS is neither Null nor an empty string.
        MNUSPECINFO[0]->setEnabled(!secrets.isNull() && !secrets.toString().isEmpty());
    } catch (const dao::DbError &err) {
        SHOW_DATA_ERROR(err.number(), err.text());
    }
}

// Searches IMAGE_RS from its first row for CURRENT_KEY_ID. When a match is found the set is left
// on that row, and button 4 and its menu item follow the result.
void FRMREFBOOK::FIND_SPECIES_IMAGES()
{
    IMAGE_RS->FindFirst(QStringLiteral("KEY_ID = ") + Str(CURRENT_KEY_ID));
    const bool found = !IMAGE_RS->NoMatch();
    CMDMAINMENU[4]->setEnabled(found);
    MNUIMAGE->setEnabled(found);
}

void FRMREFBOOK::FIND_SPECIES_SONG()
{
    // Same as FIND_SPECIES_IMAGES, but for SONG_RS, button 3 and the song menu item.
    SONG_RS->FindFirst(QStringLiteral("KEY_ID = ") + Str(CURRENT_KEY_ID));
    const bool found = !SONG_RS->NoMatch();
    CMDMAINMENU[3]->setEnabled(found);
    MNUSONG->setEnabled(found);
}

void FRMREFBOOK::DTAQUELMAR_Validate(int &, bool &Save)
{
    // The book is read-only: nothing typed is ever written back.
    Save = false;
}

// ---- Navigation ----------------------------------------------------------------------------

void FRMREFBOOK::CMDNAVIGATE_Click(int index)
{
    // BOF and EOF both true means the set has no rows, so no move is tried.
    ui::DcRecordset &rs = DTAQUELMAR->Recordset();
    if (rs.BOF() && rs.Eof()) {
        ui::MsgBox(kTableEmpty, ui::vbInformation, QStringLiteral("TABLE IS EMPTY"));
        return;
    }
    try {
        switch (index) {
        // Previous steps back onto the first row when the move runs off the front, so the engine
        // never rests at BOF. For example, Prev on row 1 moves to BOF, returns to row 1 and shows
        // the message.
        case 0:
            rs.MovePrevious();
            if (rs.BOF()) {
                rs.MoveNext();
                ui::MsgBox(QStringLiteral("At first record in table."), ui::vbInformation,
                           QStringLiteral("FIRST RECORD"));
            }
            break;
        case 1:
            rs.MoveNext();
            if (rs.Eof()) {
                rs.MovePrevious();
                ui::MsgBox(QStringLiteral("At last record in table."), ui::vbInformation,
                           QStringLiteral("LAST RECORD"));
            }
            break;
        case 2:
            rs.MoveFirst();
            break;
        case 3:
            rs.MoveLast();
            break;
        // An unknown index returns before the focus change, as do errors.
        default:
            return;
        }
    } catch (const dao::DbError &err) {
        SHOW_DATA_ERROR(err.number(), err.text());
        return;
    }
    FOCUS_DESCRIPTION();
}

// Unlike CMDNAVIGATE, index 0 here is Next and 1 is Previous. An open pick list is closed first,
// and the focus is not moved to the memo afterwards.
void FRMREFBOOK::MNUNEXT_Click(int index)
{
    HIDE_PICK_LIST();
    ui::DcRecordset &rs = DTAQUELMAR->Recordset();
    if (rs.BOF() && rs.Eof()) {
        ui::MsgBox(kTableEmpty, ui::vbInformation, QStringLiteral("TABLE IS EMPTY"));
        return;
    }
    try {
        if (index == 0) {
            rs.MoveNext();
            if (rs.Eof()) {
                rs.MovePrevious();
                ui::MsgBox(QStringLiteral("At last record in table."), ui::vbInformation,
                           QStringLiteral("LAST RECORD"));
            }
        } else {
            rs.MovePrevious();
            if (rs.BOF()) {
                rs.MoveNext();
                ui::MsgBox(QStringLiteral("At first record in table."), ui::vbInformation,
                           QStringLiteral("FIRST RECORD"));
            }
        }
    } catch (const dao::DbError &err) {
        SHOW_DATA_ERROR(err.number(), err.text());
    }
}

// ---- Command dispatcher --------------------------------------------------------------------

void FRMREFBOOK::MNUQUIZER_Click(int index)
{
    // Item 0 runs the image quiz (command 6) and item 1 the song quiz (command 7); any other index
    // does nothing.
    if (index == 0 || index == 1)
        CMDMAINMENU_Click(6 + index);
}

void FRMREFBOOK::CMDMAINMENU_Click(int index)
{
    // While a song plays the book takes no command: no second song, no other account. Nor
    // while one starts: painting its credit lets pending presses through, a repeated one too.
    if (song_playing() || songStarting_)
        return;
    // These resets follow the guard, so a refused command leaves the state of the playing or
    // starting song untouched.
    IMAGE_COUNT = 0;
    EDITOR_TEXT.clear();
    EDITOR_CAPTION.clear();
    SONG_TICKS = 0;
    QUIZ_MODE = false;
    QUIZ_ANSWER.clear();

    switch (index) {
    case 0:
        PRINT_RECORD();
        return;
    case 1:
        FIND_RECORD();
        return;
    case 2:
        // The main menu is shown before this window unloads, so there is always a window on
        // screen.
        ui::hourglass();
        // The main menu kept the focus on its reference-book button while the book was up.
        ui::show_loaded(windows::kMainMenu);
        Unload();
        ui::arrow();
        return;
    case 3: {
        // songStarting_ stays true until the end of this case block and is put back even if
        // PLAY_SONG throws. Any press handled meanwhile returns at the guard.
        const QScopedValueRollback<bool> starting(songStarting_, true);
        PLAY_SONG();
        break;
    }
    case 4:
        SHOW_PICTURES();
        break;
    case 5:
        SHOW_MAP();
        break;
    case 6:
        IMAGE_QUIZ();
        break;
    case 7: {
        const QScopedValueRollback<bool> starting(songStarting_, true);
        SONG_QUIZ();
        break;
    }
    default:
        break;
    }
    // Reached only by cases 3 to 7 and by unknown indices. Print, find and exit return earlier
    // without moving focus.
    FOCUS_DESCRIPTION();
}

// ---- Helpers -------------------------------------------------------------------------------

void FRMREFBOOK::SHOW_DATA_ERROR(int number, const QString &text)
{
    // A no-current-record error means the set is empty and gets the friendly message. Every other
    // error shows its number and text through error_line.
    if (number == dao::ErrNoCurrentRecord) {
        ui::MsgBox(kTableEmpty, ui::vbInformation, QStringLiteral("TABLE IS EMPTY"));
        return;
    }
    ui::MsgBox(error_line(number, text), ui::vbOKOnly, QStringLiteral("ZUD27"));
}

// Focus is set only while the memo is visible, since the record controls can be hidden as a group.
void FRMREFBOOK::FOCUS_DESCRIPTION()
{
    if (ui::visible(TXTRECORD[0]))
        TXTRECORD[0]->setFocus();
}

void FRMREFBOOK::SET_VISIBLE_ALL(bool visible)
{
    for (QWidget *w : record_controls())
        w->setVisible(visible);
}

// Does nothing when the list is closed. Otherwise it hides the caption and the list, empties the
// list and clears its selection to -1.
void FRMREFBOOK::HIDE_PICK_LIST()
{
    if (!ui::visible(CBOLIST))
        return;
    LBLLIST->hide();
    CBOLIST->hide();
    CBOLIST->Clear();
    CBOLIST->setListIndex(-1);
}

// Must be paired with unlock_menus. Each call first discards any saved states, so locking twice
// would save the already-disabled states, and unlocking would leave every item disabled.
void FRMREFBOOK::lock_menus()
{
    menuStates_.clear();
    for (QMenu *menu : {MNUUTIL, MNUV, MNUHELP, MNUSEARCH2}) {
        menu->menuAction()->setEnabled(false);
        // A disabled menu's shortcuts would still reach its items.
        for (QAction *a : menu_items(menu)) {
            menuStates_.emplace_back(a, a->isEnabled());
            a->setEnabled(false);
        }
    }
}

// The four menu titles are always re-enabled, while each item gets back exactly the state it had
// when lock_menus ran.
void FRMREFBOOK::unlock_menus()
{
    for (QMenu *menu : {MNUUTIL, MNUV, MNUHELP, MNUSEARCH2})
        menu->menuAction()->setEnabled(true);
    for (const auto &[action, enabled] : menuStates_)
        action->setEnabled(enabled);
    menuStates_.clear();
}

// Open means the combo is visible, the same test HIDE_PICK_LIST uses.
bool FRMREFBOOK::pick_list_open() const
{
    return ui::visible(CBOLIST);
}

bool FRMREFBOOK::sighting_list_open() const
{
    return ui::visible(LSTREP);
}

} // namespace refbook
