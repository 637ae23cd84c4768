/*
 * Runs the reports window. At build time it lays out a panel of date boxes, two-column choosers,
 * destination options and buttons, in twips and hidden. It also builds the menu bar from
 * menu_tree: each leaf chooses a report code, gives a window command or runs a report at once.
 * Form_Load opens the database and the lookup recordsets. Choosing a code stores REPORT_CODE and
 * calls SETUP_REPORT, and Run checks the panel through the catalogue entry, reads the optional
 * choosers and calls the entry's generator. RUN_EPILOGUE, CMDCANCEL_Click and the list routines
 * bring the window back. running_ together with REPORT_CODE allows one run at a time.
 */
#include "reports/frmreportsmenu.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "data/window_names.h"
#include "output/report_output.h"
#include "reports/stats/one_number.h"
#include "ui/bound_text_box.h"
#include "ui/dialogs.h"
#include "ui/grid_list.h"
#include "ui/layout.h"
#include "ui/list_box.h"
#include "ui/palette.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <exception>

namespace reports {

using namespace BRELMOND;

namespace {

// CMDCANCEL_Click restores LBLDATE and LBLMAJOR to these two captions, so both the build and the
// reset use one text.
const QString kDateEqual = QStringLiteral("Retrieve All Records Equal To This Date:");
const QString kMajorCaption = QStringLiteral("Run Report For All Records In This Major Area:");
const QString kWaitText = QStringLiteral("Executing Report, Please Wait ...");

bool shown(const QWidget *w)
{
    return ui::visible(w);
}

} // namespace

// Only widgets and menus are made here; the database and recordsets wait for Form_Load.
FRMREPORTSMENU::FRMREPORTSMENU(QWidget *parent) : ui::Form(windows::kReportsMenu, parent)
{
    setWindowTitle(QStringLiteral("TORVEL Brelmonde: REPORTS MENU"));
    build_controls();
    build_menus();
}

FRMREPORTSMENU::~FRMREPORTSMENU() = default;

// ---- Layout ---------------------------------------------------------------------------------

void FRMREPORTSMENU::build_controls()
{
    auto *client = new QWidget(this);
    setCentralWidget(client);
    ui::set_back_color(client, ui::palette::WindowGrey);
    const QFont font = ui::form_font(8.25, true);
    // Every label starts hidden; a report's panel shows only the controls it needs.
    const auto label = [&](const QString &text, Qt::Alignment align, int l, int t, int w, int h) {
        QLabel *lbl = ui::make_label(client, text, Qt::black, Qt::white, align);
        lbl->setFont(font);
        ui::place(lbl, l, t, w, h);
        lbl->hide();
        return lbl;
    };
    // A null keyHead hides the key column, as for the Date and Month choosers, whose rows have no
    // ID.
    const auto combo = [&](int l, int t, int w, int h, const char *nameHead, const char *keyHead) {
        auto *c = new ui::TwoColumnCombo(client);
        ui::place(c, l, t, w, h);
        c->setColumnHeader(ui::TwoColumnCombo::NameColumn, QString::fromLatin1(nameHead));
        if (keyHead)
            c->setColumnHeader(ui::TwoColumnCombo::KeyColumn, QString::fromLatin1(keyHead));
        else
            c->setKeyColumnHidden(true);
        c->hide();
        return c;
    };
    const auto box = [&](int l, int t, int w, int h) {
        auto *b = new ui::BoundTextBox(client);
        b->setFont(font);
        ui::set_colours(b, ui::palette::Cyan, Qt::black);
        ui::place(b, l, t, w, h);
        b->hide();
        return b;
    };

    LBLDATE1 = label(QStringLiteral("Enter a Range of Dates From:"), Qt::AlignRight, 0, 0, 4005, 375);
    TXTDATE1 = box(4080, 0, 2025, 375);
    LBLDATE2 = label(QStringLiteral("to:"), Qt::AlignRight, 6120, 0, 405, 375);
    TXTDATE2 = box(6600, 0, 2055, 375);
    LBLDATE = label(kDateEqual, Qt::AlignRight, 0, 360, 5445, 375);
    LBLMONTH = label(QStringLiteral("Retrieve All Records Equal To This Month:"), Qt::AlignRight, 0, 380, 5445, 375);
    // CBODATE and CBOMONTH share one place, and the species, family and documentation choosers
    // share another at top 3000, so only one of each set can be seen at a time.
    CBODATE = combo(5520, 380, 2055, 345, "Date", nullptr);
    CBOMONTH = combo(5520, 380, 2055, 345, "Month", nullptr);
    LBLSITE_NAME = label(QStringLiteral("Execute Report For All Records At This Site: "), Qt::AlignRight, 0, 720, 4455, 375);
    CBOSITE_NAME = combo(4480, 720, 4815, 345, "Name of Site", "Site ID Code");
    LBLCOUNTRY = label(QStringLiteral("Execute Report For This Country:"), Qt::AlignRight, 0, 1080, 4455, 375);
    CBOCOUNTRY = combo(4485, 1080, 4815, 345, "Name of Country", "ID Code");
    LBLMAJOR = label(kMajorCaption, Qt::AlignRight, 0, 2230, 4575, 375);
    LBLMINOR = label(QStringLiteral("And Minor Area:"), Qt::AlignLeft, 4800, 2230, 4575, 375);
    CBOSTATE = combo(120, 2610, 4455, 345, "State/Province", "ID Code");
    CBOMAJOR = combo(1920, 2610, 2655, 345, "Major Area", "ID Code");
    CBOMINOR = combo(4800, 2610, 4575, 345, "Name of Minor Area", "ID Code");
    LBLSPECIES = label(QStringLiteral("Execute Report For This Species:"), Qt::AlignRight, 0, 3000, 3685, 375);
    LBLFAMILY = label(QStringLiteral("Execute Report For This Family:"), Qt::AlignRight, 0, 3000, 3690, 375);
    LBLDOC = label(QStringLiteral("Print Documentation for This Record:"), Qt::AlignRight, 0, 3000, 3690, 375);
    CBOSPECIES = combo(3720, 3000, 5655, 345, "Name of Species", "ID Code");
    CBOFAMILY = combo(3720, 3000, 5655, 345, "Name of Family", "ID Code");
    CBODOC = combo(3720, 3000, 5655, 345, "Documented Record", "ID Code");
    // The choosers that never change colour read as ordinary white lists on the grey.
    for (ui::TwoColumnCombo *c : {CBODATE, CBOMONTH, CBOCOUNTRY, CBOSTATE, CBOFAMILY, CBODOC})
        ui::set_back_color(c, Qt::white);
    fill_fixed_rows();
    connect_panel_keys();

    // The destination column is wide enough for "Print Report To:" in the bold sans this
    // machine draws it with (wider than the face the panel was first laid out for).
    constexpr int kOutputWidth = 1740;
    LBLPRINT = label(QStringLiteral("Print Report To:"), Qt::AlignLeft, 0, 3480, kOutputWidth, 375);
    LBLREPNAME = label(QString(), Qt::AlignHCenter, 3360, 3480, 6015, 375);
    ui::set_colours(LBLREPNAME, ui::palette::ButtonGrey, Qt::black);
    LBLWAIT = label(kWaitText, Qt::AlignLeft, 3500, 3960, 4575, 300);
    ui::set_colours(LBLWAIT, ui::palette::WindowGrey, Qt::white);

    const char *options[] = {"Screen", "File", "Printer"};
    const int optionTops[] = {3900, 4320, 4750};
    for (int i = 0; i < 3; ++i) {
        OPTOUTPUT[i] = new QRadioButton(QString::fromLatin1(options[i]), client);
        OPTOUTPUT[i]->setFont(font);
        ui::set_colours(OPTOUTPUT[i], ui::palette::Cyan, Qt::black);
        ui::place(OPTOUTPUT[i], 0, optionTops[i], kOutputWidth, 372);
        OPTOUTPUT[i]->hide();
        // toggled fires for the option being unchecked as well, so the on test calls
        // OPTOUTPUT_Click once, for the newly chosen one.
        connect(OPTOUTPUT[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OPTOUTPUT_Click(i);
        });
    }
    // The handler is already connected, so checking Screen here calls OPTOUTPUT_Click(0) during
    // construction.
    OPTOUTPUT[0]->setChecked(true);

    const auto button = [&](const QString &text, int left) {
        auto *b = new QPushButton(text, client);
        b->setFont(font);
        b->setPalette(QApplication::palette()); // buttons keep their own colours on the grey
        ui::place(b, left, 4440, 1935, 495);
        return b;
    };
    CMDCANCEL = button(QStringLiteral("&Cancel Report"), 3000);
    CMDRUN = button(QStringLiteral("&Run Report"), 5400);
    CMDEXIT = button(QStringLiteral("E&xit Form"), 7560);
    CMDCANCEL->hide();
    CMDRUN->hide();
    // Run and Cancel start hidden and disabled; CMDRUN_Click and RUN_EPILOGUE switch them on and
    // off around a run, and CMDCANCEL_Click turns both off again.
    CMDCANCEL->setEnabled(false);
    CMDRUN->setEnabled(false);
    connect(CMDCANCEL, &QPushButton::clicked, this, &FRMREPORTSMENU::CMDCANCEL_Click);
    connect(CMDRUN, &QPushButton::clicked, this, &FRMREPORTSMENU::CMDRUN_Click);
    connect(CMDEXIT, &QPushButton::clicked, this, &FRMREPORTSMENU::CMDEXIT_Click);
    // eventFilter watches the Exit button for F11.
    CMDEXIT->installEventFilter(this);

    // The screen lists.
    LBLREP = ui::make_label(client, QString(), Qt::black, Qt::white, Qt::AlignHCenter);
    LBLREP->setFont(ui::form_font(8.25, true));
    ui::place(LBLREP, 0, 0, 9000, 375);
    LBLREP->hide();
    LSTREP1 = new ui::ListBox(client);
    LSTREP1->setColumns(3);
    LSTREP1->setMultiSelect(ui::ListBox::MultiSelectExtended);
    ui::set_colours(LSTREP1, ui::palette::Cyan, Qt::black);
    ui::place(LSTREP1, 0, 400, 9000, 4000);
    LSTREP1->hide();
    // Key 27 is Escape; it leaves the plain list and returns the window to idle.
    connect(LSTREP1, &ui::ListBox::KeyPress, this, [this](int &key) {
        if (key == 27)
            ESCAPE_PLAIN_LIST();
    });
    LSTREP = new ui::GridList(client);
    LSTREP->hide();
    connect(LSTREP, &ui::GridList::KeyPress, this, [this](int &key) {
        if (key == 27)
            ESCAPE_GRID_LIST();
    });
}

void FRMREPORTSMENU::build_menus()
{
    int top = 0;
    // Each top-level node becomes one menu, kept in topMenus so that set_menus_enabled can switch
    // it.
    for (const MenuNode &node : menu_tree()) {
        QMenu *menu = menuBar()->addMenu(node.caption);
        menu->setObjectName(node.name);
        topMenus[top++] = menu;
        // A std::function lets the lambda call itself for nested submenus; it is used only inside
        // this iteration, so capturing by reference is enough.
        std::function<void(QMenu *, const std::vector<MenuNode> &)> add;
        add = [&](QMenu *into, const std::vector<MenuNode> &children) {
            for (const MenuNode &child : children) {
                // A "-" caption stands for a separator, not an action.
                if (child.caption == QLatin1String("-")) {
                    into->addSeparator();
                } else if (!child.children.empty()) {
                    QMenu *sub = into->addMenu(child.caption);
                    sub->setObjectName(child.name);
                    add(sub, child.children);
                } else {
                    QAction *action = into->addAction(child.caption);
                    action->setObjectName(child.name);
                    // Only leaves go into MNU, under their node name.
                    MNU.insert(child.name, action);
                    if (!child.code.isEmpty()) {
                        const QString code = child.code;
                        connect(action, &QAction::triggered, this, [this, code] { choose_report(code); });
                    } else if (child.command == WindowCommand::InvokeWorldList) {
                        connect(action, &QAction::triggered, this, &FRMREPORTSMENU::MNUINVOKE_Click);
                    } else if (child.command == WindowCommand::YearToDateAllLocations) {
                        connect(action, &QAction::triggered, this, &FRMREPORTSMENU::MNUYTDNOW_Click);
                    }
                    // run is connected besides any code or command, so a leaf carrying both fires
                    // both, in the order they were connected.
                    if (child.run) {
                        const AtOnce run = child.run;
                        connect(action, &QAction::triggered, this, [this, run] { run_at_once(run); });
                    }
                }
            }
        };
        add(menu, node.children);
    }
}

// Maps a catalogue check's focus target to its widget; None gives nullptr, which
// focus_after_message ignores.
QWidget *FRMREPORTSMENU::control(Control c) const
{
    switch (c) {
    case Control::TXTDATE1: return TXTDATE1;
    case Control::CBODATE: return CBODATE;
    case Control::CBOSITE_NAME: return CBOSITE_NAME;
    case Control::CBOMAJOR: return CBOMAJOR;
    case Control::CBOMINOR: return CBOMINOR;
    case Control::CBOSPECIES: return CBOSPECIES;
    case Control::CBOFAMILY: return CBOFAMILY;
    case Control::CBOMONTH: return CBOMONTH;
    case Control::CBOCOUNTRY: return CBOCOUNTRY;
    case Control::CBOSTATE: return CBOSTATE;
    case Control::CBODOC: return CBODOC;
    case Control::OPTOUTPUT0: return OPTOUTPUT[0];
    case Control::None: break;
    }
    return nullptr;
}

// ---- Load, unload, exit ---------------------------------------------------------------------

bool FRMREPORTSMENU::Form_Load()
{
    ui::fill_screen(this);
    try {
        // The database is opened before the tables, and the indexes are set before any Seek on
        // them.
        SIGHTING_DB = DB_WORKSPACE->OpenDatabase(DB_PATH);
        const auto table = [](const char *name) {
            return SIGHTING_DB->OpenRecordset(QString::fromLatin1(name), dao::RecordsetType::Table);
        };
        SPECIES_RS = table("SPECIES");
        MAJOR_AREA_RS = table("MAJOR_AREA");
        MAJOR_AREA_TYPE_RS = table("MAJOR_AREA_TYPE");
        MINOR_AREA_RS = table("MINOR_AREA");
        MINOR_AREA_TYPE_RS = table("MINOR_AREA_TYPE");
        LINK_RS = table("LINK");
        // SITE is opened as a query sorted by name rather than as a table, so it takes no SetIndex
        // below, nor does MINOR_AREAS_BY_MAJOR_RS.
        SITE_RS = SIGHTING_DB->OpenRecordset(QStringLiteral("SELECT * FROM SITE ORDER BY SITE_NAME"));
        SITE_LOCATION_RS = table("SITE_LOCATION");
        COUNTRY_RS = table("COUNTRY");
        MINOR_AREAS_BY_MAJOR_RS = SIGHTING_DB->OpenRecordset(MINOR_AREAS_BY_MAJOR_SQL);
        SPECIES_RS->SetIndex(QStringLiteral("SPECIESX"));
        MAJOR_AREA_RS->SetIndex(QStringLiteral("MAJX"));
        MAJOR_AREA_TYPE_RS->SetIndex(QStringLiteral("MATX"));
        MINOR_AREA_RS->SetIndex(QStringLiteral("MINX"));
        MINOR_AREA_TYPE_RS->SetIndex(QStringLiteral("MNTX"));
        LINK_RS->SetIndex(QStringLiteral("LINKX"));
        SITE_LOCATION_RS->SetIndex(QStringLiteral("SITE_LX"));
        COUNTRY_RS->SetIndex(QStringLiteral("COUNTRYX"));

        // A recordset that is at Eof just after opening has no rows; any one of these four being
        // empty refuses the window before the setup below.
        if (MINOR_AREA_RS->Eof() || MAJOR_AREA_RS->Eof() || SITE_RS->Eof() || SPECIES_RS->Eof()) {
            ui::MsgBox(QStringLiteral("Data must be entered in the MAJOR AREA, MINOR AREA, SITE, AND "
                                      "SPECIES tables before you can generate reports."),
                       ui::vbOKOnly | ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
            return false;
        }
    } catch (const dao::DbError &err) {
        DB_OPEN_FAILED(err);
    }
    LSTREP->setStyleSheet(QStringLiteral("background: white; color: black;"));
    output::SETUP_REPORT_FOLDER();
    // The idle state: no report chosen, an empty selection and the screen as destination.
    REPORT_CODE.clear();
    selection = {};
    OUTPUT_DEST = QStringLiteral("S");
    return true;
}

void FRMREPORTSMENU::Form_Unload()
{
    // Pointers to the members let close_quietly reset each one; the database is closed after all
    // of its recordsets.
    for (RecordsetPtr *rs : {&SPECIES_RS, &MAJOR_AREA_RS, &MAJOR_AREA_TYPE_RS, &MINOR_AREA_RS,
                             &MINOR_AREA_TYPE_RS, &LINK_RS, &SITE_RS, &SITE_LOCATION_RS,
                             &COUNTRY_RS, &MINOR_AREAS_BY_MAJOR_RS})
        close_quietly(*rs);
    close_quietly(SIGHTING_DB);
    MINIMIZE_FORM(this);
}

void FRMREPORTSMENU::CMDEXIT_Click()
{
    // Both the button and F11 reach here; a hidden or disabled Exit, as during a run or while a
    // list is up, does nothing.
    if (!CMDEXIT->isEnabled() || !shown(CMDEXIT))
        return;
    if (ui::MsgBox(QStringLiteral("Do you wish to return to the Main Menu?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("EXIT REPORTS MENU?"))
        != ui::vbYes)
        return;
    // The main menu is shown before this window unloads, under the hourglass.
    ui::hourglass();
    return_to_main_menu();
    Unload();
    ui::arrow();
}

void FRMREPORTSMENU::return_to_main_menu()
{
    // The main menu keeps the focus on its button 4 while the windows it opened are up.
    ui::show_loaded(windows::kMainMenu);
}

bool FRMREPORTSMENU::eventFilter(QObject *watched, QEvent *event)
{
    // F11 on the Exit button acts as a click and is consumed; every other event takes the form's
    // usual path.
    if (watched == CMDEXIT && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F11) {
        CMDEXIT_Click();
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- The idle window, the panel ---------------------------------------------------------------

void FRMREPORTSMENU::SET_CONTROLS_VISIBLE(bool visible, std::initializer_list<QWidget *> controls)
{
    for (QWidget *w : controls)
        w->setVisible(visible);
}

void FRMREPORTSMENU::set_menus_enabled(bool enabled)
{
    for (QMenu *m : topMenus)
        m->menuAction()->setEnabled(enabled);
    // A disabled menu's access key would still claim Alt+C and Alt+D from Cancel and the
    // panel; the menu bar as a whole stands aside.
    menuBar()->setEnabled(enabled);
}

void FRMREPORTSMENU::CMDCANCEL_Click()
{
    // Hides the whole panel, including Run and Cancel; the screen lists are left to their own
    // routines.
    SET_CONTROLS_VISIBLE(false, {LBLREPNAME, LBLDATE, CBODATE, LBLMAJOR, LBLMINOR, CBOMAJOR,
                                 CBOMINOR, LBLSPECIES, CBOSPECIES, OPTOUTPUT[0], OPTOUTPUT[1],
                                 OPTOUTPUT[2], LBLPRINT, TXTDATE1, TXTDATE2, LBLDATE1, LBLDATE2,
                                 LBLFAMILY, CBOFAMILY, LBLSITE_NAME, CBOSITE_NAME, LBLDOC, CBODOC,
                                 LBLMONTH, CBOMONTH, LBLWAIT, CMDRUN, CMDCANCEL, LBLCOUNTRY,
                                 CBOCOUNTRY, CBOSTATE});
    CMDCANCEL->setEnabled(false);
    CMDRUN->setEnabled(false);
    LBLREPNAME->clear();
    LBLDATE->setText(kDateEqual);
    LBLMAJOR->setText(kMajorCaption);
    // The date chooser's text is cleared on its own, since the list-index reset below leaves
    // CBODATE out.
    CBODATE->setText(QString());
    for (ui::TwoColumnCombo *c : {CBOMAJOR, CBOMINOR, CBOSPECIES, CBOSTATE, CBOFAMILY,
                                  CBOSITE_NAME, CBODOC, CBOMONTH, CBOCOUNTRY})
        c->setListIndex(-1);
    TXTDATE1->clear();
    TXTDATE2->clear();
    CMDEXIT->show();
    CMDEXIT->setEnabled(true);
    // Focus is set only on a visible window, since this also runs from the run and escape paths.
    if (isVisible())
        CMDEXIT->setFocus();
    set_menus_enabled(true);
    // An empty REPORT_CODE lets run_at_once start again and makes CMDRUN_Click refuse.
    REPORT_CODE.clear();
    OUTPUT_DEST = QStringLiteral("S");
}

void FRMREPORTSMENU::choose_report(const QString &code)
{
    // REPORT_CODE is the key that SET_REPORT_CAPTION and CMDRUN_Click look the catalogue entry up
    // by.
    REPORT_CODE = code;
    SETUP_REPORT();
}

void FRMREPORTSMENU::SET_REPORT_CAPTION()
{
    // An unknown code leaves the caption as it was.
    if (const ReportEntry *e = find_report(REPORT_CODE))
        LBLREPNAME->setText(e->caption);
}

void FRMREPORTSMENU::run_at_once(AtOnce run)
{
    // Only from the idle window, one at a time: REPORT_RS and the output file serve one run.
    if (running_ || !REPORT_CODE.isEmpty())
        return;
    output::RunResult result = output::RunResult::Done;
    running_ = true;
    set_menus_enabled(false);
    DISABLE_EXIT();
    SHOW_WAIT();
    {
        // The window is given back however the run ends, so nothing is left refusing every
        // command after it.
        const auto ended = qScopeGuard([this] {
            LBLWAIT->hide();
            ENABLE_EXIT();
            set_menus_enabled(true);
            running_ = false;
        });
        // If run throws, the guard still gives the window back, and the exception leaves before
        // FOCUS_EXIT.
        result = run(*SIGHTING_DB);
    }
    // After a failure message the focus stays where it was.
    if (result == output::RunResult::Done || result == output::RunResult::Cancelled)
        FOCUS_EXIT();
}

void FRMREPORTSMENU::MNUYTDNOW_Click()
{
    DISABLE_EXIT();
    SHOW_WAIT();
    // Runs to the end before Exit is enabled again; END_REPORT then cleans up and hides the wait
    // label.
    REPORT_YEAR_TO_DATE(*SIGHTING_DB, 0);
    ENABLE_EXIT();
    END_REPORT();
}

void FRMREPORTSMENU::DISABLE_EXIT()
{
    CMDEXIT->setEnabled(false);
}

void FRMREPORTSMENU::ENABLE_EXIT()
{
    CMDEXIT->setEnabled(true);
}

void FRMREPORTSMENU::SHOW_WAIT()
{
    LBLWAIT->show();
    // Lets the label paint before the report keeps the event loop busy.
    ui::do_events();
}

void FRMREPORTSMENU::FOCUS_EXIT()
{
    if (shown(CMDEXIT) && CMDEXIT->isEnabled())
        CMDEXIT->setFocus();
}

// ---- Run ---------------------------------------------------------------------------------

void FRMREPORTSMENU::CMDRUN_Click()
{
    // One run at a time: REPORT_RS and the output file serve one run.
    if (running_ || REPORT_CODE.isEmpty())
        return;
    // Both flags are reset for each run: SETUP_PRINTER_FONT may set OUTPUT_ABORTED, and
    // RUN_EPILOGUE reads NO_RECORDS_FOUND.
    NO_RECORDS_FOUND = false;
    OUTPUT_ABORTED = false;
    if (OUTPUT_DEST == QLatin1String("P")) {
        output::SETUP_PRINTER_FONT();
        // When printer setup aborts, the panel is dropped back to idle instead of running.
        if (OUTPUT_ABORTED) {
            CMDCANCEL_Click();
            return;
        }
    }
    // A code with no catalogue entry skips the checks and the generator and goes to RUN_EPILOGUE.
    const ReportEntry *entry = find_report(REPORT_CODE);
    if (entry) {
        // The checks of the selection panel: each shows its own message and leaves
        // SELECTION_OK false when it refuses; the panel keeps what the user entered.
        for (const CheckStep &step : entry->checks) {
            // run_check sets SELECTION_OK; the first refusal stops the run and moves the focus to
            // the control that the step names.
            run_check(step.check);
            if (!SELECTION_OK) {
                focus_after_message(control(step.focus));
                return;
            }
        }
        if (entry->prompt) {
            // The prompt names, as a pointer to member, which Selection string receives the
            // answer; the answer is trimmed, so one of only spaces counts as empty and cancels the
            // report.
            QString &answer = selection.*(entry->prompt->answer);
            answer = ui::InputBox(entry->prompt->text, entry->prompt->title, QString()).trimmed();
            if (answer.isEmpty()) {
                ui::MsgBox(QStringLiteral("Report Cancelled."), ui::vbOKOnly | ui::vbInformation,
                           QStringLiteral("MISSING KEY VALUE"));
                CMDCANCEL_Click();
                return;
            }
        }
    }

    // A code without a row runs nothing: straight to the epilogue.
    if (entry && entry->generate) {
        // Nothing may start a second run while this one waits on a dialog or the event loop;
        // cleared however the run ends.
        running_ = true;
        // The count is taken at entry so that the guard can tell, when it is destroyed, whether an
        // exception from generate is unwinding: for example 0 here and 1 in the guard means the
        // run failed.
        const int unwinding = std::uncaught_exceptions();
        const auto ended = qScopeGuard([this, unwinding] {
            running_ = false;
            // A run that ends in an error gives the panel back as it was before Run.
            if (std::uncaught_exceptions() > unwinding) {
                LBLWAIT->hide();
                CMDRUN->setEnabled(true);
                CMDCANCEL->setEnabled(true);
            }
        });
        // Run, Cancel and the menus are switched off before SHOW_WAIT processes events, so no
        // click handled there can reach them.
        CMDRUN->setEnabled(false);
        CMDCANCEL->setEnabled(false);
        set_menus_enabled(false);
        SHOW_WAIT();
        // The optional choosers are read after the checks have passed and before the run is built,
        // so the generator sees the final selection.
        if (entry->optional)
            read_optional_choosers();
        ReportRun run{*entry, selection, output::dest_of(OUTPUT_DEST), *SIGHTING_DB, this};
        entry->generate(run);
    }

    // Also reached for a code without an entry or a generator; it is skipped when generate throws.
    RUN_EPILOGUE();
}

void FRMREPORTSMENU::focus_after_message(QWidget *input)
{
    // A two-column chooser takes focus through TakeFocus; any other widget through setFocus; null
    // is ignored.
    if (auto *chooser = qobject_cast<ui::TwoColumnCombo *>(input))
        chooser->TakeFocus();
    else if (input)
        input->setFocus();
}

void FRMREPORTSMENU::RUN_EPILOGUE()
{
    // A report that filled a screen list leaves the window to that list until it is closed or
    // escaped.
    if (shown(LSTREP1) || shown(LSTREP))
        return;
    // Records found, or nothing run: back to idle, which also re-enables the menus.
    if (!NO_RECORDS_FOUND) {
        CMDCANCEL_Click();
        return;
    }
    // With no records the panel stays for another try, with Run and Cancel on and the menus still
    // off until Cancel.
    LBLWAIT->hide();
    CMDRUN->setEnabled(true);
    CMDCANCEL->setEnabled(true);
    // The first visible input in this order takes the focus; a date-range panel, for example,
    // focuses TXTDATE1.
    for (QWidget *w : {static_cast<QWidget *>(TXTDATE1), static_cast<QWidget *>(CBODATE),
                       static_cast<QWidget *>(CBOSITE_NAME), static_cast<QWidget *>(CBOMAJOR),
                       static_cast<QWidget *>(CBOSPECIES), static_cast<QWidget *>(CBOCOUNTRY)}) {
        if (shown(w)) {
            focus_after_message(w); // after "no records"
            return;
        }
    }
    if (shown(OPTOUTPUT[0])) {
        // The Screen choice is selected as well, so what is shown and OUTPUT_DEST agree.
        OPTOUTPUT[0]->setChecked(true);
        OPTOUTPUT[0]->setFocus();
        OUTPUT_DEST = QStringLiteral("S");
    }
}

// ---- Screen lists and clean-up -----------------------------------------------------------

void FRMREPORTSMENU::END_REPORT()
{
    // END_REPORT is shared by the two list close routines and the year-to-date command.
    REPORT_CLEANUP();
    LBLWAIT->hide();
}

void FRMREPORTSMENU::PREPARE_SCREEN_LIST()
{
    // Exit is hidden too, so CMDEXIT_Click and F11 do nothing while a screen list is up.
    SET_CONTROLS_VISIBLE(false, {LBLREPNAME, LBLDATE1, LBLDATE2, TXTDATE1, TXTDATE2, LBLDATE,
                                 CBODATE, LBLMAJOR, LBLMINOR, LBLSPECIES, CBOMAJOR, CBOMINOR,
                                 CBOSPECIES, LBLFAMILY, CBOFAMILY, LBLPRINT, OPTOUTPUT[1],
                                 OPTOUTPUT[2], OPTOUTPUT[0], LBLCOUNTRY, CBOCOUNTRY, LBLMONTH,
                                 CBOMONTH, CBOSITE_NAME, LBLSITE_NAME, CMDEXIT, CMDCANCEL, CMDRUN,
                                 LBLWAIT});
    // ui::place takes twips, so the client's pixel size is converted first; a client 12000 twips
    // wide gives lists 11400 wide.
    const int w = ui::pixels_to_twips_x(centralWidget()->width());
    const int h = ui::pixels_to_twips_y(centralWidget()->height());
    ui::place(LSTREP, 0, 0, static_cast<int>(0.95 * w), static_cast<int>(0.90 * h));
    // The plain list starts at 400, below the 375-high LBLREP title.
    ui::place(LSTREP1, 0, 400, static_cast<int>(0.95 * w), static_cast<int>(0.75 * h));
    ui::place(LBLREP, 0, 0, static_cast<int>(0.95 * w), 375);
}

void FRMREPORTSMENU::plain_title(const QString &title)
{
    LBLREP->setText(title);
    LBLREP->show();
}

void FRMREPORTSMENU::plain_add(const QString &item)
{
    // Items gather in the hidden list; plain_show shows it and gives it the focus.
    LSTREP1->AddItem(item);
}

void FRMREPORTSMENU::plain_show()
{
    LSTREP1->show();
    LSTREP1->setFocus();
}

void FRMREPORTSMENU::CLOSE_PLAIN_LIST()
{
    // END_REPORT cleans up after the run, but the panel and Exit stay hidden.
    END_REPORT();
    LSTREP1->Clear();
    LSTREP1->hide();
    LBLREP->hide();
}

void FRMREPORTSMENU::grid_setup(const QString &title, const std::vector<output::GridColumn> &columns)
{
    LSTREP->setup(title, columns);
}

void FRMREPORTSMENU::grid_add(const QStringList &tabJoinedRows)
{
    LSTREP->AddItems(tabJoinedRows);
}

void FRMREPORTSMENU::grid_show()
{
    LSTREP->show();
    LSTREP->setFocus();
}

void FRMREPORTSMENU::CLOSE_GRID_LIST()
{
    END_REPORT();
    LSTREP->Clear();
    LSTREP->hide();
}

void FRMREPORTSMENU::ESCAPE_GRID_LIST()
{
    // CMDCANCEL_Click brings back Exit and the menus and clears REPORT_CODE but does not touch the
    // grid, so it is cleared and hidden here; END_REPORT is not called on this path.
    CMDCANCEL_Click();
    LSTREP->Clear();
    LSTREP->hide();
}

void FRMREPORTSMENU::ESCAPE_PLAIN_LIST()
{
    CMDCANCEL_Click();
    LSTREP1->Clear();
    LSTREP1->hide();
    LBLREP->hide();
}

} // namespace reports
