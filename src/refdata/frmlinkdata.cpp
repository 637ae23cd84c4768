#include "refdata/frmlinkdata.h"

#include "ui/layout.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "db/jet_sql.h"
#include "refdata/site_windows.h"
#include "sys/basic_text.h"
#include "ui/command_buttons.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/menu_items.h"
#include "ui/list_box.h"
#include "ui/palette.h"
#include "ui/screen.h"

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
using ui::MsgBox;

namespace {

const QString kNeutral = QStringLiteral("NEUTRAL");
const QString kAdd = QStringLiteral("ADD");
const QString kDel = QStringLiteral("DEL");
const QString kLookupFailed = QStringLiteral("Error during site lookup.  Request cancelled.");
// Engine errors of this window other than those of adding a link.
const QString kLinkErrorTitle = QStringLiteral("ZUD28");

// One site-links window at a time, found by its name while it is loaded.
const QString kWindowName = QStringLiteral("FRMLINKDATA");

} // namespace

// ---- Opening the window for a site ------------------------------------------------------------

bool SHOW_SITE_LINKS()
{
    SQL_TEXT = QStringLiteral("SELECT * FROM LINK WHERE SITE2 = ") + jet::quote(CURRENT_SITE_ID)
               + QStringLiteral(" ORDER BY SITE1");
    FRMLINKDATA *w = FRMLINKDATA::get();
    try {
        REPORT_RS = SIGHTING_DB->OpenRecordset(SQL_TEXT, dao::RecordsetType::Dynaset);
        if (!w->Load()) {
            close_quietly(REPORT_RS);
            return false;
        }
        w->LSTLINK2->Clear();
        w->LSTLINK1->Clear();

        dao::Recordset &sites = *SITE_RS;
        if (!(sites.BOF() && sites.Eof())) {
            for (sites.MoveFirst(); !sites.Eof(); sites.MoveNext()) {
                const QString code = sites.Field(QStringLiteral("SITE_ID")).toString();
                if (code != CURRENT_SITE_ID)
                    FRMLINKDATA::add_site_row(w->LSTLINK2,
                                              sites.Field(QStringLiteral("SITE_NAME")).toString(), code);
            }
        }
        w->LSTLINK2->hide();
        w->LBL3->hide();
        w->LBLSITE_CODE2->setText(site_name_of(CURRENT_SITE_ID));

        // The sites this one lies within; the self-link and links to sites gone are left out.
        dao::Recordset &links = *REPORT_RS;
        if (!(links.BOF() && links.Eof())) {
            for (links.MoveFirst(); !links.Eof(); links.MoveNext()) {
                const QString enclosing = links.Field(QStringLiteral("SITE1")).toString();
                if (enclosing == CURRENT_SITE_ID)
                    continue;
                sites.Seek(QStringLiteral("="), enclosing);
                if (!sites.NoMatch())
                    FRMLINKDATA::add_site_row(w->LSTLINK1,
                                              sites.Field(QStringLiteral("SITE_NAME")).toString(),
                                              sites.Field(QStringLiteral("SITE_ID")).toString());
            }
        }
    } catch (const dao::DbError &err) {
        close_quietly(REPORT_RS);
        show_error_line(err, kLinkErrorTitle);
        return false;
    }
    close_quietly(REPORT_RS);

    w->LBL8->setVisible(NEW_SITE_MODE);
    w->RESET_LINK_FORM();
    w->Show();
    return true;
}

FRMLINKDATA *FRMLINKDATA::instance()
{
    return ui::find_window<FRMLINKDATA>(kWindowName);
}

FRMLINKDATA *FRMLINKDATA::get()
{
    if (FRMLINKDATA *loaded = instance())
        return loaded;
    return new FRMLINKDATA;
}

// ---- Layout ----------------------------------------------------------------------------------

FRMLINKDATA::FRMLINKDATA(QWidget *parent) : ui::Form(kWindowName, parent)
{
    setObjectName(QStringLiteral("FRMLINKDATA"));
    setWindowTitle(QStringLiteral("TORVEL Brelmonde Reference Form"));
    build_window();
    build_menus();
}

FRMLINKDATA::~FRMLINKDATA() = default;

void FRMLINKDATA::build_window()
{
    client = make_client(this, 8500, 7100);

    LBLPROCESS = make_label(client, {}, ui::palette::WindowGrey, Qt::white, Qt::AlignLeft);
    LBLPROCESS->setObjectName(QStringLiteral("LBLPROCESS"));
    place(LBLPROCESS, 120, 60, 3600, 300);

    LBL8 = make_banner(client, QStringLiteral("Creating a New Site: Step 3"), "LBL8");
    place(LBL8, 1400, 420, 5700, 420);

    LBL1 = make_label(client, QStringLiteral("Name of Current Site:"), Qt::black, Qt::white,
                      Qt::AlignRight);
    LBL1->setObjectName(QStringLiteral("LBL1"));
    place(LBL1, 120, 1020, 2400, 345);
    LBLSITE_CODE2 = make_label(client, {}, ui::palette::Cyan, Qt::black, Qt::AlignLeft);
    LBLSITE_CODE2->setObjectName(QStringLiteral("LBLSITE_CODE2"));
    place(LBLSITE_CODE2, 2640, 1020, 5640, 345);

    LBL2 = make_label(client, QStringLiteral("Name of site(s) to which the Current Site is linked:"),
                      ui::palette::WindowGrey, Qt::white, Qt::AlignRight);
    LBL2->setObjectName(QStringLiteral("LBL2"));
    LBL2->setFont(ui::form_font(9.75, true));
    place(LBL2, 120, 1500, 8160, 345);

    LSTLINK1 = new ui::ListBox(client);
    LSTLINK1->setObjectName(QStringLiteral("LSTLINK1"));
    LSTLINK1->setSorted(true);
    ui::set_colours(LSTLINK1, ui::palette::Green, Qt::black);
    place(LSTLINK1, 2640, 1920, 5640, 1680);

    LBL3 = make_label(client,
                      QStringLiteral("To link the Current Site to an existing site, choose the name "
                                     "of the existing site from the following list:"),
                      ui::palette::WindowGrey, Qt::white, Qt::AlignLeft);
    LBL3->setObjectName(QStringLiteral("LBL3"));
    LBL3->setFont(ui::form_font(9.75, true));
    LBL3->setWordWrap(true);
    place(LBL3, 120, 3720, 8160, 600);
    LBL3->hide();

    LSTLINK2 = new ui::ListBox(client);
    LSTLINK2->setObjectName(QStringLiteral("LSTLINK2"));
    LSTLINK2->setSorted(true);
    ui::set_colours(LSTLINK2, ui::palette::Cyan, Qt::black);
    place(LSTLINK2, 2640, 4380, 5640, 1680);
    LSTLINK2->hide();

    // The lists keep the keyboard.
    ui::make_command_row(client, 6240, 615,
                         {{&CMDEXIT, QStringLiteral("E&xit"), "CMDEXIT", 120, 1860},
                          {&CMDADDNEW, QStringLiteral("&Add Link"), "CMDADDNEW", 2160, 1860},
                          {&CMDDELETE, QStringLiteral("&Delete Link"), "CMDDELETE", 4200, 1860},
                          {&CMDOK, QStringLiteral("&OK"), "CMDOK", 6240, 1860}});
    CMDOK->hide();

    connect(CMDEXIT, &QPushButton::clicked, this, [this] { CMDEXIT_Click(); });
    connect(CMDADDNEW, &QPushButton::clicked, this, [this] { CMDADDNEW_Click(); });
    connect(CMDDELETE, &QPushButton::clicked, this, [this] { CMDDELETE_Click(); });
    connect(CMDOK, &QPushButton::clicked, this, [this] { CMDOK_Click(); });
    connect(LSTLINK1, &ui::ListBox::DblClick, this, [this] { LSTLINK1_DblClick(); });
    connect(LSTLINK2, &ui::ListBox::DblClick, this, [this] { LSTLINK2_DblClick(); });
    LSTLINK1->installEventFilter(this);
    LSTLINK2->installEventFilter(this);
}

void FRMLINKDATA::build_menus()
{
    MNURECORDS = menuBar()->addMenu(QStringLiteral("&RECORDS"));
    MNURECORDS->menuAction()->setObjectName(QStringLiteral("MNURECORDS"));
    ui::add_menu_items(this, MNURECORDS,
                       {{&MNUADDNEW, QStringLiteral("&Add Link"), "MNUADDNEW", QKeySequence(Qt::Key_F2),
                         [this] { MNUADDNEW_Click(); }},
                        {&MNUDELETE, QStringLiteral("&Delete Link"), "MNUDELETE", QKeySequence(Qt::Key_F9),
                         [this] { MNUDELETE_Click(); }},
                        {},
                        {&MNUEXIT, QStringLiteral("E&xit Form"), "MNUEXIT", QKeySequence(Qt::Key_F11),
                         [this] { MNUEXIT_Click(); }}});
}

bool FRMLINKDATA::Form_Load()
{
    ui::set_help_file(HELP_PATH);
    ui::resize_twips(this, 8500, 7800);
    ui::center_window(this);
    ADD_HINT_SHOWN = false;
    DELETE_HINT_SHOWN = false;
    return true;
}

int FRMLINKDATA::add_site_row(ui::ListBox *list, const QString &name, const QString &code)
{
    const QString key = sys::RTrim(code);
    return list->AddItem(sys::RTrim(name) + QStringLiteral("***") + key, key);
}

QString FRMLINKDATA::code_of_chosen(const ui::ListBox *list)
{
    return list->ItemData(list->ListIndex()).toString();
}

// ---- Modes -----------------------------------------------------------------------------------

void FRMLINKDATA::set_delete_enabled(bool enabled)
{
    CMDDELETE->setEnabled(enabled);
    MNUDELETE->setEnabled(enabled);
}

void FRMLINKDATA::RESET_LINK_FORM()
{
    LSTLINK2->setListIndex(-1);
    LSTLINK2->hide();
    LBL3->hide();
    CMDOK->hide();
    CMDADDNEW->setEnabled(true);
    MNUADDNEW->setEnabled(true);
    set_delete_enabled(LSTLINK1->ListCount() > 0);
    CMDEXIT->setEnabled(true);
    MNUEXIT->setEnabled(true);
    LBLPROCESS->clear();
    LINK_MODE = kNeutral;
}

void FRMLINKDATA::CMDADDNEW_Click()
{
    if (LSTLINK2->ListCount() == 0) {
        MsgBox(QStringLiteral("You must add additional sites to the database before you can use "
                              "this function."),
               ui::vbCritical, QStringLiteral("REQUEST CANCELLED"));
        LSTLINK1->setFocus();
        return;
    }
    LSTLINK2->show();
    LBL3->show();
    set_delete_enabled(false);
    CMDEXIT->setEnabled(false);
    MNUEXIT->setEnabled(false);
    LBLPROCESS->setText(QStringLiteral("Adding a Site Link"));
    LINK_MODE = kAdd;
    CMDOK->show();
    CMDADDNEW->setEnabled(false);
    MNUADDNEW->setEnabled(false);
    if (!ADD_HINT_SHOWN) {
        MsgBox(QStringLiteral("To add a new link, select the name of the site to which the Current "
                              "Site should be linked from the blue list box, then press \"OK\" to "
                              "continue."),
               ui::vbInformation, QStringLiteral("ADDING A NEW LINK"));
        ADD_HINT_SHOWN = true;
    }
    LSTLINK2->setFocus();
}

void FRMLINKDATA::CMDDELETE_Click()
{
    // Reached by F9 as well, so the button's state is the guard.
    if (!CMDDELETE->isEnabled())
        return;
    set_delete_enabled(false);
    CMDADDNEW->setEnabled(false);
    MNUADDNEW->setEnabled(false);
    CMDEXIT->setEnabled(false);
    MNUEXIT->setEnabled(false);
    CMDOK->show();
    LINK_MODE = kDel;
    LBLPROCESS->setText(QStringLiteral("Deleting a Site Link"));
    if (!DELETE_HINT_SHOWN) {
        MsgBox(QStringLiteral("To delete an existing link, select the site name link to be deleted "
                              "from the green list box, then press \"OK\" to continue."),
               ui::vbInformation, QStringLiteral("DELETING A SITE LINK"));
        DELETE_HINT_SHOWN = true;
    }
    LSTLINK1->setFocus();
}

void FRMLINKDATA::CMDOK_Click()
{
    if (LINK_MODE == kAdd)
        add_link();
    else if (LINK_MODE == kDel)
        delete_link();
}

void FRMLINKDATA::LSTLINK1_DblClick()
{
    if (LINK_MODE == kDel && ui::visible(CMDOK))
        CMDOK_Click();
}

void FRMLINKDATA::LSTLINK2_DblClick()
{
    if (LINK_MODE == kAdd && ui::visible(CMDOK))
        CMDOK_Click();
}

void FRMLINKDATA::lookup_failed(const QString &title)
{
    MsgBox(kLookupFailed, ui::vbCritical, title);
    RESET_LINK_FORM();
}

void FRMLINKDATA::add_link()
{
    if (LSTLINK2->ListIndex() < 0) {
        MsgBox(QStringLiteral("A site must first be selected from the blue list box before you can "
                              "add a link."),
               ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
        LSTLINK2->setFocus();
        return;
    }
    const QString code = code_of_chosen(LSTLINK2);
    try {
        SITE_RS->Seek(QStringLiteral("="), code);
        if (SITE_RS->NoMatch()) {
            lookup_failed(QStringLiteral("ZUD9"));
            return;
        }
        const QString name = SITE_RS->Field(QStringLiteral("SITE_NAME")).toString();
        const QString siteId = SITE_RS->Field(QStringLiteral("SITE_ID")).toString();
        LINK_RS->AddNew();
        LINK_RS->SetField(QStringLiteral("SITE2"), CURRENT_SITE_ID);
        LINK_RS->SetField(QStringLiteral("SITE1"), code);
        LINK_RS->Update();
        add_site_row(LSTLINK1, name, siteId);
        RESET_LINK_FORM();
    } catch (const dao::DbError &err) {
        try {
            if (LINK_RS->EditMode() != dao::dbEditNone)
                LINK_RS->CancelUpdate();
        } catch (const dao::DbError &) {
        }
        if (err.number() == dao::ErrDuplicateKey) {
            // The link is there already; another site can be chosen.
            MsgBox(QStringLiteral("Duplicate Key in Index.  Link already established."),
                   ui::vbCritical, QStringLiteral("DUPLICATE KEY ERROR"));
            LSTLINK2->setFocus();
            return;
        }
        MsgBox(error_line(err), ui::vbOKOnly, QStringLiteral("ZUD15"));
        RESET_LINK_FORM();
    }
}

void FRMLINKDATA::delete_link()
{
    const int chosen = LSTLINK1->ListIndex();
    if (chosen < 0) {
        MsgBox(QStringLiteral("A site must first be selected from the green list box before you can "
                              "delete a link."),
               ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
        LSTLINK1->setFocus();
        return;
    }
    const QString code = code_of_chosen(LSTLINK1);
    try {
        dao::Recordset &links = *LINK_RS;
        links.Seek(QStringLiteral(">="), code);
        if (links.NoMatch()) {
            lookup_failed(QStringLiteral("ZUD11"));
            return;
        }
        if (links.Field(QStringLiteral("SITE1")).toString() != code) {
            lookup_failed(QStringLiteral("ZUD10"));
            return;
        }
        while (links.Field(QStringLiteral("SITE2")).toString() != CURRENT_SITE_ID) {
            links.MoveNext();
            if (links.Eof()) {
                lookup_failed(QStringLiteral("ZUD12"));
                return;
            }
        }
        if (links.Field(QStringLiteral("SITE1")).toString() != code) {
            lookup_failed(QStringLiteral("ZUD13"));
            return;
        }
        links.Delete();
    } catch (const dao::DbError &err) {
        // Nothing was deleted: the list stays as it is.
        show_error_line(err, kLinkErrorTitle);
        RESET_LINK_FORM();
        return;
    }
    LSTLINK1->RemoveItem(chosen);
    RESET_LINK_FORM();
}

// ---- Keys and Exit -----------------------------------------------------------------------------

bool FRMLINKDATA::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == ui::vbKeyEscape && LINK_MODE != kNeutral) {
        RESET_LINK_FORM();
        return true;
    }
    return false;
}

bool FRMLINKDATA::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == LSTLINK1 || watched == LSTLINK2)
        && Form_KeyPress(ui::vb_key_ascii(static_cast<QKeyEvent *>(event))))
        return true;
    return ui::Form::eventFilter(watched, event);
}

void FRMLINKDATA::keyPressEvent(QKeyEvent *event)
{
    if (Form_KeyPress(ui::vb_key_ascii(event))) {
        event->accept();
        return;
    }
    ui::Form::keyPressEvent(event);
}

void FRMLINKDATA::CMDEXIT_Click()
{
    // Reached by F11 as well: only in the neutral mode.
    if (!CMDEXIT->isEnabled())
        return;
    NEW_SITE_MODE = false;
    ui::HourglassScope wait;
    show_editor();
    editor_returner(QStringLiteral("OK"));
    hide();
}

} // namespace refdata
