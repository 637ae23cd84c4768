// The settings panel over the main menu: four pages on a tab strip and a column of buttons,
// and the lock of the main menu while it (or a maintenance command) is at work.
#include "app/frmmainmenu.h"

#include "ui/layout.h"
#include "ui/palette.h"
#include "ui/picture.h"
#include "data/brelmond.h"
#include "data/services.h"
#include "data/user_settings.h"
#include "db/jet_sql.h"
#include "sys/settings_store.h"
#include "ui/bound_label.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/one_line.h"
#include "ui/screen.h"
#include "ui/tab_strip.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace app {

namespace {

// Characters each identity box takes: name, address, phone, e-mail.
constexpr int kIdentityLimits[4] = {50, 255, 15, 60};

// The tab strip numbers its items from 1, so tab n shows page PIC1[n - 1]; TabDrive (4), for
// example, shows PIC1[3].
enum Tab { TabDefaultList = 1, TabDocumentation = 2, TabEntryMode = 3, TabDrive = 4 };

// A limit of zero or less leaves the length open, as for the drive box, whose one-letter rule is
// kept by TXTCD_KeyPress and check_current_page instead.
QLineEdit *panel_box(QWidget *parent, const QColor &background, int limit)
{
    auto *box = new QLineEdit(parent);
    ui::keep_to_one_line(box);
    ui::set_colours(box, background, Qt::black);
    box->setFrame(true);
    if (limit > 0)
        box->setMaxLength(limit); // also bounds a paste
    return box;
}

// Text made only of spaces counts as blank, so "  " is refused just as "" is.
bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// Builds the settings panel hidden: MNUUSR_Click shows it. PIC1[0] to PIC1[3] are the pages of the
// four tabs and PIC1[4] carries the OK, Apply and Cancel column. Positions and sizes are in twips
// through ui::place and ui::resize_twips.
void FRMMAINMENU::build_settings_panel()
{
    QWidget *client = centralWidget();

    TABSETTINGS = new ui::TabStrip(client);
    for (const char *caption : {"Default Species List", "Documentation Info", "Data Entry Mode",
                                "CD Drive"})
        TABSETTINGS->AddTab(QString::fromLatin1(caption));
    ui::place(TABSETTINGS, 360, 3000, 8055, 2175);
    TABSETTINGS->hide();
    connect(TABSETTINGS, &ui::TabStrip::BeforeClick, this, &FRMMAINMENU::TABSETTINGS_BeforeClick);
    connect(TABSETTINGS, &ui::TabStrip::Click, this, &FRMMAINMENU::TABSETTINGS_Click);

    // Four pages of 6735 twips for the tabs and a fifth of 1335 twips, the column that stays
    // beside whichever page is in front.
    for (int i = 0; i < 5; ++i) {
        auto *page = new QWidget(client);
        ui::set_colours(page, ui::palette::ButtonGrey, Qt::black);
        ui::resize_twips(page, i < 4 ? 6735 : 1335, 1815);
        page->hide();
        PIC1[i] = page;
    }

    // Page 1: the default species list.
    QWidget *page = PIC1[0];
    LBLSPECIESNAME = ui::make_label(page, QStringLiteral("Default Species List is Currently Set to:"),
                                    ui::palette::Red, Qt::white, Qt::AlignHCenter);
    ui::place(LBLSPECIESNAME, 120, 0, 5535, 345);
    // LBLLIST_NAME and the hidden LBLLIST_ID both follow DTALIST's current record; the hidden id
    // is what gets saved as the default list.
    auto *listName = new ui::BoundLabel(page);
    ui::set_colours(listName, Qt::black, Qt::white);
    listName->setAlignment(Qt::AlignCenter);
    ui::place(listName, 120, 360, 5535, 375);
    LBLLIST_NAME = listName;
    DTALIST = new ui::DataControl(page);
    DTALIST->setCaption(QStringLiteral("<-- Press Arrows to Change Default List -->"));
    ui::place(DTALIST, 120, 720, 5535, 375);
    auto *listId = new ui::BoundLabel(page);
    ui::place(listId, 5040, 1200, 1215, 375);
    listId->hide();
    LBLLIST_ID = listId;
    listName->setDataField(QStringLiteral("LIST_NAME"));
    listName->setDataSource(DTALIST);
    listId->setDataField(QStringLiteral("LIST_ID"));
    listId->setDataSource(DTALIST);
    // A move through the lists enables OK and Apply, except while MNUUSR_Click positions the list
    // with LOADING set.
    connect(DTALIST, &ui::DataControl::Reposition, this, [this] {
        if (!BRELMOND::LOADING)
            SETTINGS_CHANGED();
    });

    // Page 2: the observer's identity.
    page = PIC1[1];
    const char *identityCaptions[4] = {"Name:", "Address:", "Phone:", "E-mail:"};
    const int rows[4] = {0, 400, 840, 1260};
    for (int i = 0; i < 4; ++i) {
        QLabel *caption = ui::make_label(page, QString::fromLatin1(identityCaptions[i]), Qt::black,
                                      Qt::white, Qt::AlignRight);
        ui::place(caption, 0, rows[i], 1050, 375);
        // Name and address are cyan, phone and e-mail green; each box takes at most its
        // kIdentityLimits entry, for example 15 characters for the phone.
        TXTDOC[i] = panel_box(page, i < 2 ? ui::palette::Cyan : ui::palette::Green, kIdentityLimits[i]);
        ui::place(TXTDOC[i], 1060, rows[i], 5600, 375);
    }

    // Page 3: how species are entered after a new census.
    page = PIC1[2];
    OPTENTRY[0] = new QRadioButton(QStringLiteral("Enter Species Records One at a Time"), page);
    OPTENTRY[1] = new QRadioButton(QStringLiteral("Select Species From a Default List"), page);
    for (int i = 0; i < 2; ++i) {
        ui::set_colours(OPTENTRY[i], Qt::black, Qt::white);
        // The round indicator keeps a light face so it shows on the black.
        QPalette indicator = OPTENTRY[i]->palette();
        indicator.setColor(QPalette::Base, Qt::white);
        indicator.setColor(QPalette::Text, Qt::black);
        OPTENTRY[i]->setPalette(indicator);
        ui::place(OPTENTRY[i], 120, i == 0 ? 240 : 720, 4335, 375);
        // Only the button that turns on reports, so a switch between the two modes calls
        // OPTENTRY_Click once and not twice.
        connect(OPTENTRY[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OPTENTRY_Click(i);
        });
    }

    // Page 4: the media drive.
    page = PIC1[3];
    LBLCD1 = ui::make_label(page, QStringLiteral("Drive Letter of CD-ROM Drive:"), Qt::black,
                         Qt::white, Qt::AlignRight);
    ui::place(LBLCD1, 0, 0, 4050, 375);
    TXTCD = panel_box(page, ui::palette::Cyan, 0);
    ui::place(TXTCD, 4065, 0, 1515, 375);
    LBLCD2 = ui::make_label(page,
                         QStringLiteral("Enter in the box above the drive letter for your CD-ROM "
                                        "drive.  On most older computers, this will be drive D.  "
                                        "On newer computers, it may be Drive E.  If you have "
                                        "partitioned your hard disk, your CD-ROM Drive may be "
                                        "drive E, F, or G."),
                         Qt::black, Qt::white, Qt::AlignHCenter);
    LBLCD2->setWordWrap(true);
    ui::place(LBLCD2, 0, 405, 5550, 1335);

    // The button column, and Find on page 1.
    const char *buttons[4] = {"&OK", "&Apply", "&Cancel", "Find"};
    for (int i = 0; i < 4; ++i) {
        // Indexes 0 to 2 go into the column page PIC1[4], and Find (index 3) sits on page 1 below
        // the list.
        CMDTAB[i] = new QPushButton(QString::fromLatin1(buttons[i]), i < 3 ? PIC1[4] : PIC1[0]);
        CMDTAB[i]->setAutoDefault(false);
        // The column buttons stand 600 twips apart, at 0, 600 and 1200.
        if (i < 3)
            ui::place(CMDTAB[i], 40, 600 * i, 1215, 495);
        else
            ui::place(CMDTAB[i], 2160, 1200, 1215, 495);
        connect(CMDTAB[i], &QPushButton::clicked, this, [this, i] { CMDTAB_Click(i); });
    }
    // OK and Apply stay off until SETTINGS_CHANGED turns them on.
    CMDTAB[0]->setEnabled(false);
    CMDTAB[1]->setEnabled(false);
}

// The panel counts as open while its tab strip is shown.
bool FRMMAINMENU::settings_open() const
{
    return !TABSETTINGS->isHidden();
}

// Opens the panel filled from the stored settings. LOADING stays set until every box is filled, so
// nothing set here enables OK or Apply, and the menu stays locked until CLOSE_SETTINGS.
void FRMMAINMENU::MNUUSR_Click()
{
    using namespace BRELMOND;
    ui::hourglass();
    LOADING = true;
    LOCK_MENU();

    if (!Label1->isHidden())
        Label1->hide();
    if (!Image1->isHidden())
        Image1->hide();

    TABSETTINGS->show();
    // The strip has to be shown and laid out before its client geometry is read to size the pages
    // below.
    ui::do_events();
    const QRect area = TABSETTINGS->clientGeometry();
    for (int i = 0; i < 4; ++i)
        PIC1[i]->setGeometry(area.left(), area.top(), PIC1[i]->width(), area.height());
    // The button column starts 7080 twips from the left, to the right of the 6735-twip pages.
    PIC1[4]->move(ui::twips_to_pixels_x(7080), area.top());
    PIC1[4]->show();
    TABSETTINGS->setSelectedItem(TabDefaultList);
    // With LOADING set this only brings page 1 forward and moves no focus.
    TABSETTINGS_Click();

    try {
        DTALIST->setDatabaseName(DB_PATH);
        DTALIST->setRecordSource(QStringLiteral("SELECT LIST_NAME.* FROM LIST_NAME ORDER BY LIST_NAME"));
        DTALIST->Refresh();
        ui::DcRecordset &lists = DTALIST->Recordset();
        // An empty table has both BOF and EOF set; there is then nothing to find, and the labels
        // stay empty.
        if (!(lists.BOF() && lists.Eof())) {
            const dao::Bookmark first = lists.Bookmark();
            lists.FindFirst(QStringLiteral("LIST_ID = ") + jet::quote(DEFAULT_LIST_ID));
            // When the stored list id is not found, the list goes back to the record it was on
            // before the search.
            if (lists.NoMatch())
                lists.setBookmark(first);
        }
    } catch (const dao::DbError &e) {
        // Without its database the panel has nothing to show; nothing is saved.
        LOADING = false;
        ui::arrow();
        show_error_line(e, QStringLiteral("REQUEST CANCELLED"));
        // CLOSE_SETTINGS also undoes the LOCK_MENU above.
        CLOSE_SETTINGS();
        return;
    }

    const DocIdentity identity = read_doc_identity();
    TXTDOC[0]->setText(identity.name);
    TXTDOC[1]->setText(identity.address);
    TXTDOC[2]->setText(identity.phone);
    TXTDOC[3]->setText(identity.email);

    // Only "L" selects the default-list mode; any other stored value, empty included, selects one
    // record at a time.
    if (DATA_ENTRY_MODE == QLatin1String("L"))
        OPTENTRY[1]->setChecked(true);
    else
        OPTENTRY[0]->setChecked(true);

    TXTCD->setText(CD_DRIVE.toUpper());

    PIC1[0]->raise();
    PIC1[4]->raise();
    LOADING = false;
    ui::arrow();

    // The stored list is gone: the one shown takes its place at once, if the store takes it.
    if (LBLLIST_ID->text() != DEFAULT_LIST_ID)
        saved_or_told([this] { SAVE_DEFAULT_LIST(LBLLIST_ID->text()); });
}

// A page with bad input cannot be left: cancel keeps it in front. The check is skipped while
// MNUUSR_Click selects the first tab.
void FRMMAINMENU::TABSETTINGS_BeforeClick(bool &cancel)
{
    if (BRELMOND::LOADING)
        return;
    if (!check_current_page())
        cancel = true;
}

void FRMMAINMENU::TABSETTINGS_Click()
{
    const int tab = TABSETTINGS->SelectedItem();
    // Only the page in front is shown, so the Tab key never reaches a covered page.
    for (int i = 0; i < 4; ++i)
        PIC1[i]->setVisible(i == tab - 1);
    // PIC1[4] is raised after the page so the button column stays on top.
    PIC1[tab - 1]->raise();
    PIC1[4]->raise();
    // Focus moves only when a user switches tabs, not during loading.
    if (BRELMOND::LOADING)
        return;
    if (tab == TabDocumentation)
        TXTDOC[0]->setFocus();
    else if (tab == TabDrive)
        TXTCD->setFocus();
}

// Checks only the page in front and returns false after the message, with the focus in the box at
// fault. Trimming comes first, so a name of blanks counts as missing. An empty phone or e-mail
// becomes "NONE", which is then saved.
bool FRMMAINMENU::check_current_page()
{
    switch (TABSETTINGS->SelectedItem()) {
    case TabDocumentation:
        TRIM_IDENTITY_FIELDS();
        if (TXTDOC[0]->text().isEmpty() || TXTDOC[1]->text().isEmpty()) {
            ui::MsgBox(QStringLiteral("Values must be specified for Name and Address"),
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("MISSING KEY VALUE"));
            TXTDOC[0]->setFocus();
            return false;
        }
        if (TXTDOC[2]->text().isEmpty())
            TXTDOC[2]->setText(QStringLiteral("NONE"));
        if (TXTDOC[3]->text().isEmpty())
            TXTDOC[3]->setText(QStringLiteral("NONE"));
        return true;
    case TabDrive:
        // "D" passes; "", " " and "DE" are refused.
        if (blank(TXTCD->text()) || TXTCD->text().size() > 1) {
            ui::MsgBox(QStringLiteral("Value for CD Drive Letter can not be blank or longer than 1 "
                                      "character."),
                       ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
            TXTCD->setFocus();
            return false;
        }
        return true;
    default:
        return true;
    }
}

// Writes all four groups and returns whether the store took them. The three values are copied
// first because the catch puts them back as they were before the attempt.
bool FRMMAINMENU::SAVE_ALL_SETTINGS()
{
    using namespace BRELMOND;
    const QString list = DEFAULT_LIST_ID;
    const QString entryMode = DATA_ENTRY_MODE;
    const QString drive = CD_DRIVE;
    try {
        // The four groups reach the store in one write, or none of them does.
        sys::SettingsWrite write(SETTINGS_APP);
        // The pages not in front are saved without their checks, so a blank name or address,
        // or a blank drive, would reach the store from there: such a group keeps what is
        // stored.
        if (!blank(TXTDOC[0]->text()) && !blank(TXTDOC[1]->text()))
            SAVE_DOC_IDENTITY({TXTDOC[0]->text(), TXTDOC[1]->text(), TXTDOC[2]->text(), TXTDOC[3]->text()});
        // The default list and entry mode are always written; a checked first option means one
        // record at a time.
        SAVE_DEFAULT_LIST(LBLLIST_ID->text());
        SAVE_ENTRY_MODE(OPTENTRY[0]->isChecked());
        if (!blank(TXTCD->text()) && TXTCD->text().size() == 1)
            SAVE_CD_DRIVE(TXTCD->text());
        write.commit();
    } catch (const basic::Error &err) {
        DEFAULT_LIST_ID = list;
        DATA_ENTRY_MODE = entryMode;
        CD_DRIVE = drive;
        tell_settings_not_saved(err, QStringLiteral("Correct the problem and press OK or Apply "
                                                    "again, or press Cancel to keep the settings "
                                                    "as they were."));
        // With false, OK and Apply leave the panel open with its buttons still enabled, so the
        // user can retry or cancel.
        return false;
    }
    // After a save the buttons wait for the next change.
    CMDTAB[0]->setEnabled(false);
    CMDTAB[1]->setEnabled(false);
    return true;
}

// Index 0 is OK, 1 Apply, 2 Cancel and 3 Find. OK and Apply both check the page in front and then
// save; only OK closes the panel. Cancel closes without saving.
void FRMMAINMENU::CMDTAB_Click(int index)
{
    using namespace BRELMOND;
    switch (index) {
    case 0:
        if (!check_current_page() || !SAVE_ALL_SETTINGS())
            return;
        CLOSE_SETTINGS();
        return;
    case 1:
        if (!check_current_page() || !SAVE_ALL_SETTINGS())
            return;
        if (TABSETTINGS->SelectedItem() == TabDocumentation)
            TXTDOC[0]->setFocus();
        else if (TABSETTINGS->SelectedItem() == TabDrive)
            TXTCD->setFocus();
        return;
    case 2:
        CLOSE_SETTINGS();
        return;
    case 3: {
        // The answer is upper-cased and trimmed, so an answer of blanks counts as empty.
        const QString code = ui::InputBox(QStringLiteral("Please enter the alpha-numeric code of the "
                                                         "Species List you want to locate:"),
                                          QStringLiteral("FIND A RECORD"), QString())
                                 .toUpper()
                                 .trimmed();
        if (code.isEmpty()) {
            ui::MsgBox(QStringLiteral("Null value specified; request cancelled."), ui::vbInformation,
                       QStringLiteral("FIND CANCELLED"));
            return;
        }
        try {
            ui::DcRecordset &lists = DTALIST->Recordset();
            // The position is kept so that a failed search leaves the list on the record shown
            // before it.
            const dao::Bookmark here = lists.Bookmark();
            lists.FindFirst(QStringLiteral("LIST_ID = ") + jet::quote(code));
            if (lists.NoMatch()) {
                lists.setBookmark(here);
                ui::MsgBox(QStringLiteral("No matching records found."), ui::vbInformation,
                           QStringLiteral("SEARCH FAILED"));
            }
        } catch (const dao::DbError &e) {
            show_error_line(e, QStringLiteral("ZUD29"));
        }
        return;
    }
    default:
        return;
    }
}

// Which button turned on makes no difference here; the modes are read from OPTENTRY when saving.
void FRMMAINMENU::OPTENTRY_Click(int)
{
    if (!BRELMOND::LOADING)
        SETTINGS_CHANGED();
}

void FRMMAINMENU::SETTINGS_CHANGED()
{
    CMDTAB[0]->setEnabled(true);
    CMDTAB[1]->setEnabled(true);
}

// Hides the panel, lets go of DTALIST's database and unlocks the menu. It then shows the
// introductory label or the picture, and disables OK and Apply so the next opening starts with
// nothing changed.
void FRMMAINMENU::CLOSE_SETTINGS()
{
    for (QWidget *page : PIC1)
        page->hide();
    TABSETTINGS->hide();
    DTALIST->Unload();
    DTALIST->setRecordSource(QString());
    DTALIST->setDatabaseName(QString());
    UNLOCK_MENU();
    // With INTRO_SHOW "Y" the label shows; otherwise the picture shows, but only outside advanced
    // mode.
    if (INTRO_SHOW != QLatin1String("Y")) {
        Label1->hide();
        MNUINTRO->setText(QStringLiteral("Show &Introductory Message"));
        if (!advanced_mode())
            Image1->show();
    } else {
        Label1->show();
        MNUINTRO->setText(QStringLiteral("Hide &Introductory Message"));
    }
    CMDTAB[0]->setEnabled(false);
    CMDTAB[1]->setEnabled(false);
}

void FRMMAINMENU::TRIM_IDENTITY_FIELDS()
{
    for (QLineEdit *box : TXTDOC)
        box->setText(box->text().trimmed());
}

// Locks the buttons and the three menus while the panel or a maintenance command is at work;
// UNLOCK_MENU is its pair.
void FRMMAINMENU::LOCK_MENU()
{
    for (QPushButton *b : CMDMAINMENU)
        b->setEnabled(false);
    for (QMenu *m : {MNUUTIL, MNUHELP, MNUEDIT})
        m->menuAction()->setEnabled(false);
}

void FRMMAINMENU::UNLOCK_MENU()
{
    for (QPushButton *b : CMDMAINMENU)
        b->setEnabled(true);
    for (QMenu *m : {MNUUTIL, MNUHELP, MNUEDIT})
        m->menuAction()->setEnabled(true);
    // Button 4 takes the focus each time the menu is unlocked.
    CMDMAINMENU[4]->setFocus();
    ui::arrow();
}

// ---- Key rules of the five boxes --------------------------------------------------------------

bool FRMMAINMENU::TXTDOC_KeyPress(int index, int keyAscii)
{
    // Returning true swallows the key. Enter moves to the next box, wrapping from e-mail (3) back
    // to name (0).
    if (keyAscii == ui::vbKeyReturn) {
        TXTDOC[(index + 1) % 4]->setFocus();
        return true;
    }
    // Every other key counts as a change, even one refused below.
    SETTINGS_CHANGED();
    if (keyAscii == ui::vbKeyBack)
        return false;
    // A phone box already holding 15 characters beeps at the next character, while Backspace still
    // passes.
    if (TXTDOC[index]->text().size() < kIdentityLimits[index])
        return false;
    ui::Beep();
    return true;
}

// Delete erases text without sending a character to TXTDOC_KeyPress, so the change is recorded
// here.
void FRMMAINMENU::TXTDOC_KeyDown(int, int keyCode, int shift)
{
    if (keyCode == ui::vbKeyDelete && shift == 0)
        SETTINGS_CHANGED();
}

void FRMMAINMENU::TXTDOC_GotFocus(int index)
{
    // Everything is selected, so typing replaces the old value.
    TXTDOC[index]->selectAll();
}

void FRMMAINMENU::TXTDOC_LostFocus(int index)
{
    // The caret goes back to the start, so a long address shows from its beginning when left.
    TXTDOC[index]->setCursorPosition(0);
}

// Enter is swallowed and changes nothing. A letter replaces the whole box with its capital, so
// typing "e" over "D" leaves "E". Any other character beeps and is dropped.
bool FRMMAINMENU::TXTCD_KeyPress(int keyAscii)
{
    if (keyAscii == ui::vbKeyReturn)
        return true;
    SETTINGS_CHANGED();
    if (keyAscii == ui::vbKeyBack)
        return false;
    const QChar c(keyAscii);
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) {
        TXTCD->setText(c.toUpper());
        return true;
    }
    ui::Beep();
    return true;
}

void FRMMAINMENU::TXTCD_KeyDown(int keyCode, int shift)
{
    if (keyCode == ui::vbKeyDelete && shift == 0)
        SETTINGS_CHANGED();
}

// Event filter for the five boxes: finds which box the event is for and hands it to the matching
// handler. It returns true only when a key handler swallows the key, and false for any other
// object.
bool FRMMAINMENU::panel_box_event(QObject *watched, QEvent *event)
{
    int index = -1;
    for (int i = 0; i < 4; ++i) {
        if (watched == TXTDOC[i])
            index = i;
    }
    const bool drive = watched == TXTCD;
    if (index < 0 && !drive)
        return false;

    switch (event->type()) {
    case QEvent::FocusIn:
        if (index >= 0)
            // After the box's own focus handling, which would place the caret.
            QMetaObject::invokeMethod(this, [this, index] { TXTDOC_GotFocus(index); },
                                      Qt::QueuedConnection);
        return false;
    case QEvent::FocusOut:
        if (index >= 0)
            TXTDOC_LostFocus(index);
        return false;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Tab moves the focus on; the boxes never see it as typing.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // The key goes first to the KeyDown handler. It then goes to the KeyPress handler only if
        // it carries a character code, so arrows and Delete reach KeyDown alone.
        const int code = ui::vb_key_code(key);
        const int shift = ui::vb_shift_state(key->modifiers());
        if (drive)
            TXTCD_KeyDown(code, shift);
        else
            TXTDOC_KeyDown(index, code, shift);
        const int ascii = ui::vb_key_ascii(key);
        if (ascii == 0)
            return false;
        return drive ? TXTCD_KeyPress(ascii) : TXTDOC_KeyPress(index, ascii);
    }
    default:
        return false;
    }
}

} // namespace app
