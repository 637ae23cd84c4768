// The main menu: load, layout, clock, the five buttons and the two modes.
#include "app/frmmainmenu.h"

#include "app/maintenance.h"

#include "ui/layout.h"
#include "ui/palette.h"
#include "ui/picture.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "data/user_settings.h"
#include "data/window_links.h"
#include "data/window_names.h"
#include "sys/files.h"
#include "ui/help_window.h"
#include "sys/program_folder.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace app {

namespace {

// Shown in Label1 while INTRO\SHOW is not "N". It is read with fromLatin1, so it must keep to
// Latin-1 characters.
const char *const kIntroText =
    "Click on \"REFERENCE BOOK\" to access the Plumevault. To use TORVEL Brelmonde, first "
    "select \"Advanced Features\", then choose \"REFERENCE DATA\" and enter the names of one or "
    "more sites at which you have observed (or plan to observe) birds.  Return to this main "
    "menu and choose \"ADD/EDIT RECORDS\" to create a Census record.  For each Census record "
    "you add to the database, one or more sightings of bird species may be added to the "
    "Sighting table.  Once you have one or more observation records saved in the database, "
    "return to this main menu and choose \"REPORTS\" to execute one or more reports of your "
    "data.  Be sure to back up your database file on a regular basis.";

} // namespace

// The C locale keeps the month name and the AM/PM marker in English whatever the user's locale.
// "h" drops the hour's leading zero, and "AP" gives upper-case AM or PM.
QString clock_text(const QDateTime &when)
{
    return QLocale::c().toString(when, QStringLiteral("d MMMM yyyy h:mm:ss AP"));
}

// Builds the controls only. The database path, the clock's start, the life-list hook and the
// introduction choice are set later by Form_Load.
FRMMAINMENU::FRMMAINMENU(QWidget *parent) : ui::Form(windows::kMainMenu, parent)
{
    // The main menu keeps its title-bar close box; closing it that way ends the program.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Plumevault -- Main Menu"));
    build_window();
    build_menus();
    build_settings_panel();
    // Keys reach the window before its controls (the re-sequencing chord).
    qApp->installEventFilter(this);
}

// Only the registered main menu clears the shared life-list hook. Tearing down any other
// FRMMAINMENU leaves alone the hook that the registered one set in Form_Load.
FRMMAINMENU::~FRMMAINMENU()
{
    // The windows showed their new life-list totals on this menu.
    if (ui::find_form(windows::kMainMenu) == this)
        BRELMOND::set_life_list_display({});
}

FRMMAINMENU *FRMMAINMENU::instance()
{
    return ui::find_window<FRMMAINMENU>(windows::kMainMenu);
}

// Positions and sizes are in twips, given to ui::place. Several controls start hidden: the
// advanced-mode controls (buttons 0 and 1, their labels and the red frame), the life-list label
// and the picture. switch_to_advanced, switch_to_basic, Form_Load and the life-list command show
// them.
void FRMMAINMENU::build_window()
{
    auto *client = new QWidget(this);
    // Only the background: the buttons keep the ordinary button face.
    QPalette cyan = client->palette();
    cyan.setColor(QPalette::Window, ui::palette::Cyan);
    client->setPalette(cyan);
    client->setAutoFillBackground(true);
    // 8680 by 6885 twips, turned into pixels, fixes the client area, so nothing in it resizes.
    client->setFixedSize(ui::twips_to_pixels_x(8680), ui::twips_to_pixels_y(6885));
    setCentralWidget(client);
    client->setFont(ui::form_font(8.25, true));

    const auto right = Qt::AlignRight;
    const auto left = Qt::AlignLeft;

    LBLTIME = ui::make_label(client, {}, ui::palette::Cyan, Qt::black, left);
    ui::place(LBLTIME, 360, 0, 4455, 315);
    LBLLIFELIST = ui::make_label(client, {}, ui::palette::Cyan, Qt::black, right);
    ui::place(LBLLIFELIST, 5160, 0, 3255, 315);
    // Shown only by COUNT_LIFE_LIST once the total is counted, and hidden again when the life-list
    // command is unchecked.
    LBLLIFELIST->hide();

    LBLREFERENCE_BOOK = ui::make_label(client, QStringLiteral("View Bird Pictures and Hear Bird Songs:"),
                                   Qt::black, Qt::white, right);
    ui::place(LBLREFERENCE_BOOK, 360, 525, 4455, 405);

    LBLBRELMONDE2000 = ui::make_label(client, QStringLiteral("Welcome to the Plumevault!"), ui::palette::Cyan,
                                      ui::palette::Red, Qt::AlignHCenter);
    ui::place(LBLBRELMONDE2000, 360, 1320, 8055, 375);

    LBLADDRECS = ui::make_label(client, QStringLiteral("Add/Edit Records in the Database:"),
                            Qt::black, Qt::white, right);
    ui::place(LBLADDRECS, 360, 1800, 4455, 405);
    // LBLADDRECS and LBLREF belong to advanced mode: switch_to_advanced shows them together with
    // buttons 0 and 1 beside them.
    LBLADDRECS->hide();

    LBLREF = ui::make_label(client, QStringLiteral("View or Edit Reference Data:"), Qt::black,
                        Qt::white, right);
    ui::place(LBLREF, 360, 2400, 4455, 405);
    LBLREF->hide();

    Label1 = new QLabel(QString::fromLatin1(kIntroText), client);
    ui::set_colours(Label1, ui::palette::Blue, Qt::white);
    Label1->setWordWrap(true);
    Label1->setFrameShape(QFrame::Box);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setMargin(4);
    ui::place(Label1, 360, 3000, 8055, 2175);

    // The picture takes the place of the introduction when the message is hidden, but only in
    // basic mode. It starts hidden until Form_Load reads the choice.
    Image1 = new ui::BirdPicture(client);
    ui::place(Image1, 2325, 2640, 3885, 2520);
    Image1->hide();

    LBLREP = ui::make_label(client, QStringLiteral("Access Bird Listing Program:"), Qt::black,
                        Qt::white, right);
    ui::place(LBLREP, 360, 5280, 4455, 405);
    LBLEXIT = ui::make_label(client, QStringLiteral("Exit the Database Program:"), Qt::black,
                         Qt::white, right);
    ui::place(LBLEXIT, 360, 5940, 4455, 405);

    // caption carries the & mnemonic, tip is null for no tooltip, top is the twip row, and hidden
    // marks the advanced-mode buttons.
    struct ButtonSpec
    {
        const char *caption;
        const char *tip;
        int top;
        bool hidden;
    };
    // The array index is the CMDMAINMENU index that CMDMAINMENU_Click switches on: 0 add/edit, 1
    // reference data, 2 advanced features or reports, 3 exit, 4 reference book. The book button
    // sits at the top of the window although it is last.
    const ButtonSpec specs[5] = {
        {"&ADD/EDIT RECORDS", "Bird Listing Feature", 1755, true},
        {"REFERE&NCE DATA", "Bird Listing Feature", 2355, true},
        {"ADVANCED FEATU&RES", "Bird Listing Feature", 5235, false},
        {"E&XIT DATABASE ...", nullptr, 5880, false},
        {"REFERENCE &BOOK ...", "Multimedia Feature", 480, false},
    };
    for (int i = 0; i < 5; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(specs[i].caption), client);
        ui::place(b, 5040, specs[i].top, 3375, 495);
        if (specs[i].tip)
            b->setToolTip(QString::fromLatin1(specs[i].tip));
        b->setAutoDefault(false);
        b->setVisible(!specs[i].hidden);
        // i is captured by value, so each button reports its own index rather than the loop's
        // final value.
        connect(b, &QPushButton::clicked, this, [this, i] { CMDMAINMENU_Click(i); });
        CMDMAINMENU[i] = b;
    }

    // The red frame of advanced mode: top, bottom, left, right.
    const int frameLeft = 250, frameTop = 1080, frameRight = 8475, frameBottom = 6480;
    // The thickness is 75, in the same twips as the coordinates. Each bar is lengthened by thick
    // so the corners close. The top bar runs from 250 to 250 + 8225 + 75 = 8550, where the right
    // bar (8475 plus 75) ends. The vertical bars run from 1080 to 1080 + 5400 + 75 = 6555, the
    // bottom bar's lower edge.
    const int thick = 5 * 15;
    const int rects[4][4] = {
        {frameLeft, frameTop, frameRight - frameLeft + thick, thick},
        {frameLeft, frameBottom, frameRight - frameLeft + thick, thick},
        {frameLeft, frameTop, thick, frameBottom - frameTop + thick},
        {frameRight, frameTop, thick, frameBottom - frameTop + thick},
    };
    for (int i = 0; i < 4; ++i) {
        auto *line = new QWidget(client);
        ui::set_colours(line, ui::palette::Red, ui::palette::Red);
        ui::place(line, rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
        line->hide();
        // The four bars are shown and hidden together by switch_to_advanced and switch_to_basic.
        Line1[i] = line;
    }

    // Ticks once a second to redraw LBLTIME. Form_Load starts it after one immediate update.
    TMRTIME = new QTimer(this);
    TMRTIME->setInterval(1000);
    connect(TMRTIME, &QTimer::timeout, this, &FRMMAINMENU::TMRTIME_Timer);

    setFixedSize(sizeHint());
}

// The order of the addAction calls is the order of the entries. In MNU_TOOLS, index 0 is
// compaction and 1 is repair; that is the index MNU_TOOLS_Click receives.
void FRMMAINMENU::build_menus()
{
    QMenuBar *bar = menuBar();

    MNUUTIL = bar->addMenu(QStringLiteral("&FILE"));
    for (int i = 0; i < 2; ++i) {
        MNU_TOOLS[i] = MNUUTIL->addAction(i == 0 ? QStringLiteral("Compact Brelmonde Database ...")
                                                 : QStringLiteral("Repair Brelmonde Database ..."));
        connect(MNU_TOOLS[i], &QAction::triggered, this, [this, i] { MNU_TOOLS_Click(i); });
    }
    MNUBACKUP = MNUUTIL->addAction(QStringLiteral("Backup Brelmonde Database ..."));
    connect(MNUBACKUP, &QAction::triggered, this, &FRMMAINMENU::MNUBACKUP_Click);
    MNUUTIL->addSeparator();
    MNU_REFBOOK_REPAIR = MNUUTIL->addAction(QStringLiteral("Repair Reference Book Database ..."));
    connect(MNU_REFBOOK_REPAIR, &QAction::triggered, this, &FRMMAINMENU::MNU_REFBOOK_REPAIR_Click);
    MNUUTIL->addSeparator();
    MNUEXIT = MNUUTIL->addAction(QStringLiteral("E&xit Database"));
    // F11 goes through MNUEXIT_Click, so it asks the same quit question as the exit button.
    MNUEXIT->setShortcut(QKeySequence(Qt::Key_F11));
    connect(MNUEXIT, &QAction::triggered, this, &FRMMAINMENU::MNUEXIT_Click);

    MNUEDIT = bar->addMenu(QStringLiteral("&EDIT"));
    MNUUSR = MNUEDIT->addAction(QStringLiteral("Edit User Settings ..."));
    connect(MNUUSR, &QAction::triggered, this, &FRMMAINMENU::MNUUSR_Click);
    MNULL = MNUEDIT->addAction(QStringLiteral("Display Lifelist Total"));
    MNULL->setCheckable(true);
    // The check mark is the command's own state: it toggles it itself.
    connect(MNULL, &QAction::triggered, this, [this] {
        // Qt has already flipped a checkable action when triggered fires. Flipping it back hands
        // MNULL_Click the state from before the click, which it reads and then sets itself. For
        // example, clicking an unchecked entry: Qt checks it, this line unchecks it, and
        // MNULL_Click takes the showing branch and checks it again.
        MNULL->setChecked(!MNULL->isChecked());
        MNULL_Click();
    });

    MNUHELP = bar->addMenu(QStringLiteral("&HELP"));
    MNUCONTENTS = MNUHELP->addAction(QStringLiteral("&Contents ..."));
    connect(MNUCONTENTS, &QAction::triggered, this, &FRMMAINMENU::MNUCONTENTS_Click);
    MNUSEARCH = MNUHELP->addAction(QStringLiteral("&Search ..."));
    connect(MNUSEARCH, &QAction::triggered, this, &FRMMAINMENU::MNUSEARCH_Click);
    MNUHELP->addSeparator();
    MNUHOW = MNUHELP->addAction(QStringLiteral("&How to Use Help ..."));
    connect(MNUHOW, &QAction::triggered, this, &FRMMAINMENU::MNUHOW_Click);
    MNUHELP->addSeparator();
    MNUABOUT = MNUHELP->addAction(QStringLiteral("&About the Reference Book ..."));
    connect(MNUABOUT, &QAction::triggered, this, &FRMMAINMENU::MNUABOUT_Click);
    MNUINTRO = MNUHELP->addAction(QStringLiteral("Hide &Introductory Message"));
    connect(MNUINTRO, &QAction::triggered, this, &FRMMAINMENU::MNUINTRO_Click);
    // The three entries pass their index, 0 to 2, to MNUPRINTDOC_Click, which looks it up in
    // kDocuments in the same order.
    MNUPRINTOUT = MNUHELP->addMenu(QStringLiteral("&Print Out Written Documentation ..."));
    const char *docs[3] = {"&Tutorial", "&User's Manual", "&Summary and Key Steps of Data Entry"};
    for (int i = 0; i < 3; ++i) {
        MNUPRINTDOC[i] = MNUPRINTOUT->addAction(QString::fromLatin1(docs[i]));
        connect(MNUPRINTDOC[i], &QAction::triggered, this, [this, i] { MNUPRINTDOC_Click(i); });
    }
    MNUTUTORIAL = MNUHELP->addAction(QStringLiteral("Start Brelmonde Tutorial"));
    MNUTUTORIAL->setCheckable(true);
    connect(MNUTUTORIAL, &QAction::triggered, this, [this] {
        // The same undoing as for MNULL: MNUTUTORIAL_Click reads the state before the click to
        // decide whether to start or end the tutorial.
        MNUTUTORIAL->setChecked(!MNUTUTORIAL->isChecked());
        MNUTUTORIAL_Click();
    });
}

// The paths come first because the missing-database check and the help commands use them. The
// clock is filled once before the timer starts, so the label is never blank for its first second.
// The window is shown before the introduction choice is read, and the choice then shows either the
// message or the picture. Always returns true.
bool FRMMAINMENU::Form_Load()
{
    using namespace BRELMOND;
    ui::arrow();

    // Both files are looked for in the program's own folder; DB_PATH changes later only through
    // the tutorial command.
    DB_PATH = sys::program_file(QStringLiteral("BRELMOND.DTB"));
    HELP_PATH = sys::program_file(QStringLiteral("BRELMOND.HLP"));
    ui::set_help_file(HELP_PATH);
    WINHELP_FILE = HELP_PATH;
    // The line break used when messages are built from pieces, as in the quit question.
    NL = QStringLiteral("\r\n");

    if (!sys::file_exists(DB_PATH)) {
        ui::MsgBox(QStringLiteral("The BRELMOND.DTB file was not found.  Please verify that it is "
                                  "in the correct directory."),
                   ui::vbCritical, QStringLiteral("DATABASE NOT FOUND"));
        // Without the sighting database the program is ended here.
        end_program();
    }
    SEPARATE_COMPACTION_BACKUP();

    // The windows it opens come back to it by name and have it show their new life-list total.
    set_life_list_display([this] { SHOW_LIFE_LIST_TOTAL(); });
    adjustSize();
    ui::center_window(this);
    TMRTIME_Timer();
    TMRTIME->start();

    DB_WORKSPACE = &dao::Workspace::Default();

    show();

    LOAD_SETTINGS(INTRO_SHOW);

    // Only the exact value "N" hides the message; any other stored value shows it. The menu
    // entry's text always offers the opposite action.
    if (INTRO_SHOW == QLatin1String("N")) {
        Label1->hide();
        MNUINTRO->setText(QStringLiteral("Show &Introductory Message"));
        Image1->show();
    } else {
        Label1->show();
        MNUINTRO->setText(QStringLiteral("Hide &Introductory Message"));
        Image1->hide();
    }

    PROMPT_FOR_NUMBER = true;
    // Matches MNULL's unchecked state and the hidden LBLLIFELIST, so the life-list command starts
    // from "not shown".
    LIFE_LIST_SHOWN = false;
    return true;
}

void FRMMAINMENU::TMRTIME_Timer()
{
    LBLTIME->setText(clock_text(QDateTime::currentDateTime()));
}

// The mode has no flag of its own: button 0 is shown only by switch_to_advanced and hidden only by
// switch_to_basic. isHidden tests the button's own hidden state, so the answer holds while the
// whole menu is hidden behind a work area, where isVisible would be false.
bool FRMMAINMENU::advanced_mode() const
{
    return !CMDMAINMENU[0]->isHidden();
}

// The check mark is the tutorial's state; MNUTUTORIAL_Click sets and clears it.
bool FRMMAINMENU::tutorial_running() const
{
    return MNUTUTORIAL->isChecked();
}

// The headline changes only outside the tutorial, so "Tutorial is Now Active!" stays on display.
// MNUTUTORIAL_Click picks the mode's headline again when the tutorial ends.
void FRMMAINMENU::switch_to_advanced()
{
    Image1->hide();
    for (QWidget *line : Line1)
        line->show();
    // This caption doubles as the mode marker that case 2 of CMDMAINMENU_Click tests.
    CMDMAINMENU[2]->setText(QStringLiteral("&REPORTS"));
    LBLREP->setText(QStringLiteral("Generate One or More Reports:"));
    if (!tutorial_running())
        LBLBRELMONDE2000->setText(
            QStringLiteral("TORVEL Brelmonde 2000 Bird Sighting Database Menu Options:"));
    LBLADDRECS->show();
    LBLREF->show();
    CMDMAINMENU[0]->show();
    CMDMAINMENU[1]->show();
    CMDMAINMENU[0]->setFocus();
}

void FRMMAINMENU::switch_to_basic()
{
    // Basic mode shows either the introduction or the picture, never both, following INTRO_SHOW.
    if (INTRO_SHOW != QLatin1String("N"))
        Label1->show();
    else
        Image1->show();
    for (QWidget *line : Line1)
        line->hide();
    // Must match the literal that case 2 of CMDMAINMENU_Click compares, character for character.
    // Otherwise the button would open the reports instead of switching modes.
    CMDMAINMENU[2]->setText(QStringLiteral("ADVANCED FEATU&RES"));
    LBLREP->setText(QStringLiteral("Access Bird Listing Program:"));
    if (!tutorial_running())
        LBLBRELMONDE2000->setText(QStringLiteral("Welcome to the Plumevault!"));
    LBLADDRECS->hide();
    LBLREF->hide();
    CMDMAINMENU[0]->hide();
    CMDMAINMENU[1]->hide();
    repaint();
}

// Each case that opens a window first parks focus on the reference-book button and shows the
// hourglass while the window loads. The menu hides only when the window was shown; a failure
// leaves the menu on screen with the arrow restored.
void FRMMAINMENU::CMDMAINMENU_Click(int index)
{
    switch (index) {
    case 0: {
        CMDMAINMENU[4]->setFocus();
        ui::hourglass();
        // A null link means the census window could not be shown, so the menu stays.
        auto *census = ui::show_link<windows::CensusLink>();
        ui::arrow();
        if (!census)
            return;
        hide();
        census->FORMATDATE();
        // The hint follows the introduction choice: while Label1 is on display, the user has not
        // hidden introductory messages.
        if (!Label1->isHidden())
            ui::MsgBox(QStringLiteral(
                           "Remember, in the data entry forms, if existing records are on display "
                           "you must first press ADD NEW (which makes the data control bar turn "
                           "form red to black) BEFORE you can begin the entry of a new record.  "
                           "You may suppress this message in the future by Hiding Introductory "
                           "Messages from the Main Menu's HELP pull-down menu."),
                       ui::vbInformation, QStringLiteral("DATA ENTRY HINT"));
        return;
    }
    case 1:
        CMDMAINMENU[4]->setFocus();
        ui::hourglass();
        if (ui::show_form(windows::kRefData))
            hide();
        ui::arrow();
        return;
    case 2:
        // In basic mode the first click only switches to advanced mode. The next click on the same
        // button, now captioned REPORTS, opens the reports menu.
        if (CMDMAINMENU[2]->text() == QLatin1String("ADVANCED FEATU&RES")) {
            switch_to_advanced();
            return;
        }
        ui::hourglass();
        CMDMAINMENU[4]->setFocus();
        if (ui::show_form(windows::kReportsMenu))
            hide();
        ui::arrow();
        return;
    case 3:
        // Only "No" keeps the program running; any other answer goes on to quit.
        if (ui::MsgBox(QStringLiteral("Do you really want to") + BRELMOND::NL
                           + QStringLiteral("quit the application?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("END SESSION?"))
            == ui::vbNo) {
            CMDMAINMENU[4]->setFocus();
            return;
        }
        // The help viewer is told to close before the program ends.
        ui::WinHelp(this, BRELMOND::WINHELP_FILE, ui::HELP_QUIT, 0);
        BRELMOND::end_program(EXIT_SUCCESS);
        return;
    case 4:
        CMDMAINMENU[4]->setFocus();
        ui::hourglass();
        // The reference book drops advanced mode first, so the menu is in basic mode when it is
        // shown again.
        if (advanced_mode())
            switch_to_basic();
        if (ui::show_form(windows::kRefBook)) {
            ui::arrow();
            hide();
        } else {
            ui::arrow();
        }
        return;
    default:
        return;
    }
}

// Unlike the exit button and F11, the title-bar close box quits without asking and without closing
// the help viewer.
void FRMMAINMENU::closeEvent(QCloseEvent *event)
{
    // Closing the main menu from its title bar ends the program without the question.
    event->accept();
    QCoreApplication::quit();
}

bool FRMMAINMENU::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application: the window sees its keys before its controls do. A key
    // travels up the parents, so only its first stop counts.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        QWidget *focus = QApplication::focusWidget();
        // Form_KeyDown gets each key once: at the widget that has focus, or at the window itself
        // when nothing has focus. A key that Form_KeyDown uses stops here; the rest go on to the
        // settings panel's boxes and then to the base form's filter.
        if (widget->window() == this && (widget == focus || (!focus && widget == this))) {
            if (Form_KeyDown(ui::vb_key_code(key), ui::vb_shift_state(key->modifiers())))
                return true;
        }
    }
    // Reached for every event the application delivers, of any window and of any type, not only
    // this window's keys.
    if (panel_box_event(watched, event))
        return true;
    return Form::eventFilter(watched, event);
}

} // namespace app
