/*
 * Implements the documentation window. build_window makes one caption and one bound box for each
 * doc_fields() row and binds each box to the DTADOC data control by column. connect_keys wires the
 * Enter order, key filters, caret moves and F12. The WindowDifferences passed to attach, together
 * with the overridden steps, fit the window into the shared records machinery. FORMLOAD2 is the
 * observation window's entry: it finds or starts the record for the current species and
 * CURRENT_CENSUS_DATE. The observer identity lives in the DOC_OBSERVER_* globals and is copied
 * into new rows only.
 */
#include "documentation/frmdocumentation.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "data/user_settings.h"
#include "data/window_names.h"
#include "documentation/doc_fields.h"
#include "docform/doc_printer.h"
#include "documentation/doc_queries.h"
#include "documentation/frmdocfieldeditor.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/command_buttons.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"
#include "ui/keys.h"
#include "ui/menu_items.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "ui/screen.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace documentation {

using namespace BRELMOND;
using ui::place;

namespace {

// Shared by the M/D/YYYY format check and by a failed FIX_DATE.
const QString kInvalidDate =
    QStringLiteral("Invalid DATE value, please reenter date in M/D/YYYY format.");

} // namespace

// ---- Boxes ----------------------------------------------------------------------------------------

QWidget *FRMDOCUMENTATION::Box::widget() const
{
    // build_window sets exactly one of line or memo, by field class, and these helpers use
    // whichever is set.
    return line ? static_cast<QWidget *>(line) : static_cast<QWidget *>(memo);
}

ui::BoundControl *FRMDOCUMENTATION::Box::bound() const
{
    return line ? static_cast<ui::BoundControl *>(line) : static_cast<ui::BoundControl *>(memo);
}

QString FRMDOCUMENTATION::Box::text() const
{
    return line ? line->text() : memo->text();
}

void FRMDOCUMENTATION::Box::setText(const QString &text) const
{
    if (line)
        line->setText(text);
    else
        memo->setText(text);
}

// A linear search over the table's box names. An unknown name reaches Q_UNREACHABLE, so every name
// passed, including each enterGoesTo, must be in doc_fields().
const FRMDOCUMENTATION::Box &FRMDOCUMENTATION::box(const char *name) const
{
    for (const Box &b : boxes_) {
        if (qstrcmp(b.field->box, name) == 0)
            return b;
    }
    Q_UNREACHABLE();
}

// ---- Window ---------------------------------------------------------------------------------------

FRMDOCUMENTATION::FRMDOCUMENTATION(QWidget *parent) : ui::Form(windows::kDocumentation, parent)
{
    setObjectName(windows::kDocumentation);
    setWindowTitle(QStringLiteral("TORVEL Brelmonde: DOCUMENTATION FORM"));
    // build_window must come first: attach needs DTADOC and set_buttons needs the buttons.
    // connect_keys runs last because it looks up other boxes and TXTAOU.
    build_window();

    data::WindowDifferences d;
    d.addingCaption = QStringLiteral("  Adding Documentation Data");
    d.editingCaption = QStringLiteral("  Editing Documentation Data");
    d.duplicateKeyText = QStringLiteral("Duplicate Key in Index. Please correct value for RECORD_NO.");
    d.nullIndexText = QStringLiteral("Can't have null value in index.  Please enter valid values for "
                                     "RECORD_NO, Species ID, and DATE.");
    d.missingKeyText = QStringLiteral("Invalid Species ID code.  Please correct value.");
    d.zudTitle = QStringLiteral("ZUD22");
    d.focusAfterMove = false;
    attach(DTADOC, this, d);

    set_buttons({CMDADDNEW, CMDSAVE, CMDDELETE, CMDEXIT, CMDFIND});
    build_menus();
    for (const Box &b : boxes_)
        connect_keys(b);
}

FRMDOCUMENTATION::~FRMDOCUMENTATION() = default;

FRMDOCUMENTATION *FRMDOCUMENTATION::instance()
{
    return ui::find_window<FRMDOCUMENTATION>(windows::kDocumentation);
}

void FRMDOCUMENTATION::build_window()
{
    auto *client = new QWidget(this);
    ui::fill_background(client, ui::palette::WindowGrey);
    client->setFont(ui::form_font(8.25, true));
    setCentralWidget(client);
    DTADOC = new ui::DataControl(client);

    for (const DocField &f : doc_fields()) {
        const QString name = QString::fromLatin1(f.box);
        QLabel *caption = ui::make_label(client, QString::fromLatin1(f.caption), ui::palette::WindowGrey,
                                         Qt::white, Qt::AlignRight);
        // Captions are named LBL plus the box name after its TXT, for example TXTLOCATION becomes
        // LBLLOCATION.
        caption->setObjectName(QStringLiteral("LBL") + name.mid(3));
        caption->setAutoFillBackground(false); // on the window's grey
        // The caption runs from captionLeft to 60 twips before the box. For Range of Dates that is
        // 5400 − 60 − 3420 = 1920 twips wide; rows with captionLeft 0 start at the window's edge.
        place(caption, f.captionLeft, f.top, f.left - 60 - f.captionLeft, 300);

        // f refers to a row of the static table, so b.field stays valid for the window's lifetime.
        Box b{&f, nullptr, nullptr};
        if (f.kind == FieldClass::Long) {
            b.memo = new ui::BoundMemoBox(client);
            b.memo->setTypedLimit(f.typedMax);
            b.memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            b.memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            b.memo->document()->setDocumentMargin(1);
            ui::set_colours(b.memo, ui::palette::Blue, Qt::white);
        } else {
            b.line = new ui::BoundTextBox(client);
            b.line->setTypedLimit(f.typedMax);
            ui::set_colours(b.line, f.kind == FieldClass::Optional ? ui::palette::Green : ui::palette::Cyan,
                            Qt::black);
        }
        QWidget *w = b.widget();
        w->setObjectName(name);
        place(w, f.left, f.top, f.width, f.height);
        // Binding by column name ties each box to the DOCUMENTATION field that DTADOC loads.
        b.bound()->setDataSource(DTADOC);
        b.bound()->setDataField(QString::fromLatin1(f.column));
        // boxes_ keeps the table's order, which record_changed, TRIM_DOC_FIELDS and both
        // validation loops follow.
        boxes_.push_back(b);
    }

    // line() returns null for a Long row and memo() for any other, so each name below must match
    // its row's class.
    const auto line = [this](const char *name) { return box(name).line; };
    const auto memo = [this](const char *name) { return box(name).memo; };
    TXTAOU = line("TXTAOU");
    TXTDATE = line("TXTDATE");
    TXTDATE_RANGE = line("TXTDATE_RANGE");
    TXTNUMBER_AGE_SEX = line("TXTNUMBER_AGE_SEX");
    TXTLOCATION = memo("TXTLOCATION");
    TXTTIME_FOUND = line("TXTTIME_FOUND");
    TXTDURATION = line("TXTDURATION");
    TXTHABITAT = memo("TXTHABITAT");
    TXTDESCRIPTION = memo("TXTDESCRIPTION");
    TXTVOCAL_BEHAVIOR = memo("TXTVOCAL_BEHAVIOR");
    TXTSIMILAR_SPECIES = memo("TXTSIMILAR_SPECIES");
    TXTOTHER_OBS = memo("TXTOTHER_OBS");
    TXTEXPERIENCE = memo("TXTEXPERIENCE");
    TXTREFERENCES = memo("TXTREFERENCES");
    TXTOPTICS = line("TXTOPTICS");
    TXTDISTANCE = line("TXTDISTANCE");
    TXTLIGHT_WEATHER = memo("TXTLIGHT_WEATHER");
    TXTNAME = line("TXTNAME");
    TXTPHONE = line("TXTPHONE");
    TXTADDRESS = memo("TXTADDRESS");
    TXTE_MAIL = line("TXTE_MAIL");

    // Tab follows the Enter order.
    for (const Box &b : boxes_)
        setTabOrder(b.widget(), box(b.field->enterGoesTo).widget());

    LBLSNAME = ui::make_label(client, {}, ui::palette::Green, Qt::black, Qt::AlignHCenter);
    LBLSNAME->setObjectName(QStringLiteral("LBLSNAME"));
    place(LBLSNAME, 3480, 0, 5535, 300);

    Label15 = ui::make_label(client, QStringLiteral("[F12] = Field Editor for dark blue fields"),
                             ui::palette::WindowGrey, Qt::white, Qt::AlignLeft);
    Label15->setObjectName(QStringLiteral("Label15"));
    place(Label15, 0, 5520, 3945, 300);

    DTADOC->setObjectName(QStringLiteral("DTADOC"));
    DTADOC->setCaption(QStringLiteral("  Documentation Form"));
    place(DTADOC, 3950, 5520, 5000, 270);

    ui::make_command_row(client, 5880, 615,
                         {{&CMDADDNEW, QStringLiteral("&Add New"), "CMDADDNEW", 600, 1695},
                          {&CMDFIND, QStringLiteral("Find"), "CMDFIND", 2400, 1575},
                          {&CMDSAVE, QStringLiteral("&Save"), "CMDSAVE", 4080, 1575},
                          {&CMDDELETE, QStringLiteral("&Delete"), "CMDDELETE", 5760, 1575},
                          {&CMDEXIT, QStringLiteral("E&xit"), "CMDEXIT", 7440, 1575}});
}

void FRMDOCUMENTATION::build_menus()
{
    data::RecordsMenu menu;
    // Print This Record sits after Save in the shared records menu, on Ctrl+P.
    menu.afterSave = {{&MNUPRINT, QStringLiteral("Print This Record"), "MNUPRINT",
                       QKeySequence(Qt::CTRL | Qt::Key_P), [this] { MNUPRINT_Click(); }}};
    build_records_menu(menuBar(), *this, menu);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&EDIT"));
    MNUUSERSETTINGS = ui::make_menu_item(this, QStringLiteral("Edit User Settings ..."), "MNUUSERSETTINGS",
                                         {}, [this] { MNUUSERSETTINGS_Click(); });
    edit->addAction(MNUUSERSETTINGS);
}

void FRMDOCUMENTATION::connect_keys(const Box &b)
{
    const DocField &f = *b.field;
    // Resolved once here; every box already exists because the constructor calls this after
    // build_window.
    QWidget *next = box(f.enterGoesTo).widget();
    // Backspace, Enter, line feed and keys already swallowed (0) pass. Any other key outside the
    // row's set is swallowed with a beep. Capturing f by reference is sound because it names the
    // static table row.
    const auto restrict_keys = [&f](int &KeyAscii) {
        if (KeyAscii == 8 || KeyAscii == 13 || KeyAscii == 10 || KeyAscii == 0)
            return;
        if (!keys_accept(f, QString(QChar(KeyAscii)))) {
            KeyAscii = 0;
            ui::Beep();
        }
    };
    // A paste is refused as a whole if any of its characters falls outside the set.
    const ui::PasteRule pasteRule = [&f](const QString &pasted) { return keys_accept(f, pasted); };
    if (b.line) {
        enter_moves(b.line, [next] { next->setFocus(); });
        // Only TXTAOU, TXTDATE and TXTPHONE have a key set, so only they get the filter and the
        // paste rule.
        if (f.keys) {
            connect(b.line, &ui::BoundTextBox::KeyPress, this, restrict_keys);
            b.line->setPasteRule(pasteRule);
        }
        if (f.caretToStart) {
            ui::BoundTextBox *l = b.line;
            connect(l, &ui::BoundTextBox::LostFocus, this, [l] { l->setCursorPosition(0); });
        }
    } else {
        enter_moves(b.memo, [next] { next->setFocus(); });
        ui::BoundMemoBox *m = b.memo;
        // Memos move the caret to the start on focus loss whatever caretToStart says.
        connect(m, &ui::BoundMemoBox::LostFocus, this, [m] { m->moveCursor(QTextCursor::Start); });
        // b is captured by copy; its pointers and table row live as long as the window. Only
        // unmodified F12 opens the editor, and setting KeyCode to 0 keeps the box from handling it
        // as well.
        connect(m, &ui::BoundMemoBox::KeyDown, this, [this, b](int &KeyCode, int Shift) {
            if (KeyCode == ui::vbKeyF12 && Shift == 0) {
                KeyCode = 0;
                edit_long_field(b);
            }
        });
    }
    if (b.line == TXTAOU) {
        // A typed code shows its species as the caret leaves it.
        connect(TXTAOU, &ui::BoundTextBox::LostFocus, this, [this] {
            if (TXTAOU->DataChanged())
                SHOW_DOC_SPECIES_NAME();
        });
    }
}

void FRMDOCUMENTATION::edit_long_field(const Box &b)
{
    EDITOR_CAPTION = QString::fromLatin1(b.field->caption);
    // The text is trimmed before editing. The limit is editorLimit, which for long rows equals
    // typedMax.
    EDITOR_TEXT = b.text().trimmed();
    EDITOR_MAX_LEN = b.field->editorLimit;
    (new FRMDOCFIELDEDITOR)->ShowModal();
    b.setText(EDITOR_TEXT);
    activateWindow();
    b.widget()->setFocus();
}

// ---- Load and unload ------------------------------------------------------------------------------

bool FRMDOCUMENTATION::Form_Load()
{
    ui::set_help_file(HELP_PATH);
    ui::resize_twips(this, 9215, 7700);
    ui::center_window(this);
    DTADOC->setDatabaseName(DB_PATH);
    DTADOC->setRecordSource(documentation_record_source());
    try {
        // A database error while opening the source is shown through DOC_ERROR, and the load
        // reports failure by returning false.
        DTADOC->Refresh();
    } catch (const dao::DbError &err) {
        DOC_ERROR(err.number(), err.text());
        return false;
    }
    return true;
}

void FRMDOCUMENTATION::Form_Unload()
{
    DTADOC->Unload();
    MINIMIZE_FORM(this);
}

int FRMDOCUMENTATION::observation_species()
{
    const auto *observations = ui::find_link<windows::ObservationLink>();
    // Without an observation window the species is 0.
    return observations ? observations->current_species_id() : 0;
}

void FRMDOCUMENTATION::FORMLOAD2()
{
    const int speciesId = observation_species();
    // With species 0 the search can't find a record this window saved, since validation refuses a
    // zero code, so a new row starts.
    const QString criterion = sighting_criterion(speciesId, CURRENT_CENSUS_DATE);
    // Read first so the DOC_OBSERVER_* values are current before any new row is filled.
    GET_OBSERVER_SETTINGS();
    try {
        bool found = false;
        // An empty source skips FindFirst and goes straight to a new row.
        if (!row_source_empty()) {
            DTADOC->Recordset().FindFirst(criterion);
            found = !DTADOC->Recordset().NoMatch();
        }
        if (!found)
            start_new_row(data::NewRow::EmptyTable);
        // Only a new row gets the species, the census date and the name label filled in; a found
        // record shows as stored.
        if (adding()) {
            TXTAOU->setText(QString::number(speciesId));
            TXTDATE->setText(sys::Format(CURRENT_CENSUS_DATE, QStringLiteral("m/d/yyyy")));
            SHOW_DOC_SPECIES_NAME();
        }
    } catch (const dao::DbError &err) {
        DOC_ERROR(err.number(), err.text());
    }
    focus();
}

// ---- Species name and date ------------------------------------------------------------------------

void FRMDOCUMENTATION::SHOW_DOC_SPECIES_NAME()
{
    LBLSNAME->clear();
    // An empty box, or SPECIES_RS not open, leaves the label blank. Text such as "123abc" looks up
    // species 123.
    if (TXTAOU->text().trimmed().isEmpty() || !SPECIES_RS)
        return;
    try {
        SPECIES_RS->FindFirst(species_criterion(species_code(TXTAOU->text())));
        if (!SPECIES_RS->NoMatch())
            LBLSNAME->setText(sys::RTrim(SPECIES_RS->Field(QStringLiteral("SPEC_NAME")).toString()));
    } catch (const dao::DbError &) {
        // no name to show
    }
}

void FRMDOCUMENTATION::FORMATDOCDATE()
{
    show_row_date(TXTDATE, QStringLiteral("DATE"));
}

// ---- Observer identity ----------------------------------------------------------------------------

void FRMDOCUMENTATION::GET_OBSERVER_SETTINGS()
{
    // Copies the stored identity into the globals that FILL_OBSERVER_INFO and FORMLOAD2 use.
    const DocIdentity identity = read_doc_identity();
    DOC_OBSERVER_NAME = identity.name;
    DOC_OBSERVER_ADDRESS = identity.address;
    DOC_OBSERVER_PHONE = identity.phone;
    DOC_OBSERVER_EMAIL = identity.email;
}

void FRMDOCUMENTATION::FILL_OBSERVER_INFO()
{
    TXTNAME->setText(DOC_OBSERVER_NAME);
    TXTADDRESS->setText(DOC_OBSERVER_ADDRESS);
    TXTPHONE->setText(DOC_OBSERVER_PHONE);
    TXTE_MAIL->setText(DOC_OBSERVER_EMAIL);
    // The beginning of each stays in view, as when a record is loaded.
    for (ui::BoundTextBox *box : {TXTNAME, TXTPHONE, TXTE_MAIL})
        box->setCursorPosition(0);
}

void FRMDOCUMENTATION::MNUUSERSETTINGS_Click()
{
    if (ui::MsgBox(QStringLiteral("This utility allows you to specify new values for your name, "
                                  "address, phone number, and e-mail address.  Do you wish to continue?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("CHANGE SETTINGS"))
        != ui::vbYes) {
        focus();
        return;
    }
    // The current values go to the prompt, and the globals are then read again from the stored
    // settings.
    GET_DOC_IDENTITY({DOC_OBSERVER_NAME, DOC_OBSERVER_ADDRESS, DOC_OBSERVER_PHONE, DOC_OBSERVER_EMAIL});
    GET_OBSERVER_SETTINGS();
    // A stored record keeps its own observer until the user edits it.
    if (adding())
        FILL_OBSERVER_INFO();
}

// ---- Printing -------------------------------------------------------------------------------------

void FRMDOCUMENTATION::MNUPRINT_Click()
{
    CHECK_DOC_CHANGES();
    // Printing reads the row as stored, by RECORD_NO, so the window must be browsing with no
    // pending edits or the paper would not match the screen.
    if (!browsing() || RECORD_CHANGED) {
        ui::MsgBox(QStringLiteral("This record has been modified.  Changes must be saved [F3] or "
                                  "abandoned [SHIFT-F2] before you can use this function."),
                   ui::vbCritical, QStringLiteral("REQUEST CANCELLED"));
        return;
    }
    try {
        // RECORD_NO is narrowed to 32 bits for the printer's parameter.
        const auto recordNo = static_cast<std::int32_t>(
            DTADOC->Recordset().Field(QStringLiteral("RECORD_NO")).toLongLong());
        // PRINT_DOCUMENTATION reads both globals, so the abort flag is cleared and the printer
        // chosen before the call.
        OUTPUT_ABORTED = false;
        OUTPUT_DEST = QStringLiteral("P");
        docform::PRINT_DOCUMENTATION(recordNo);
    } catch (const dao::DbError &err) {
        DOC_ERROR(err.number(), err.text());
        REPORT_CLEANUP();
    }
    TXTAOU->setFocus();
}

// ---- Window steps ---------------------------------------------------------------------------------

bool FRMDOCUMENTATION::record_changed()
{
    // A new record's observer boxes hold the identity, not something the user typed.
    const bool isAdding = adding();
    for (const Box &b : boxes_) {
        // While adding, the four observer boxes hold the identity rather than typed text. A new
        // row with nothing else filled in therefore counts as unchanged.
        const bool observer = b.line == TXTNAME || b.memo == TXTADDRESS || b.line == TXTPHONE
                              || b.line == TXTE_MAIL;
        if (observer && isAdding)
            continue;
        if (b.bound()->DataChanged())
            return true;
    }
    return false;
}

bool FRMDOCUMENTATION::nothing_changed_by_own_test()
{
    return !check_changes();
}

void FRMDOCUMENTATION::TRIM_DOC_FIELDS()
{
    for (const Box &b : boxes_) {
        const QString text = b.text();
        // Trims both ends, and writes back only boxes whose text actually changes.
        const QString trimmed = text.trimmed();
        if (trimmed != text)
            b.setText(trimmed);
    }
}

void FRMDOCUMENTATION::VALIDATE_DOCUMENTATION()
{
    // RECORD_CHANGED doubles as the validation result: it is cleared here, set by refuse, and read
    // by validate_fields.
    RECORD_CHANGED = false;
    const auto refuse = [](const QString &text, const QString &title) {
        ui::MsgBox(text, ui::vbCritical, title);
        RECORD_CHANGED = true;
    };
    const QString unable = QStringLiteral("UNABLE TO SAVE RECORD");
    const QString invalidDate = QStringLiteral("INVALID DATE FORMAT");
    // The checks run in a fixed order, and the first failure shows one message and ends
    // validation.
    if (species_code(TXTAOU->text()) == 0)
        return refuse(QStringLiteral("A non-zero value must be specified for Species ID Number!"), unable);
    if (TXTDATE->text().isEmpty())
        return refuse(QStringLiteral("A value must be specified for the Date of the Sighting!"), unable);
    // The M/D/YYYY form is required only for a new row or an edited date, but FIX_DATE below runs
    // on every save.
    if ((adding() || TXTDATE->DataChanged()) && !IS_MDY_DATE(TXTDATE->text()))
        return refuse(kInvalidDate, invalidDate);
    try {
        // When FIX_DATE reports through DOC_DATE_REBUILT that it rebuilt the date, the box gets it
        // back as m/d/yyyy. A DbError from it counts as an invalid date.
        const QDate date = FIX_DATE(TXTDATE->text(), -50, DOC_DATE_REBUILT);
        if (DOC_DATE_REBUILT)
            TXTDATE->setText(sys::Format(date, QStringLiteral("m/d/yyyy")));
    } catch (const dao::DbError &) {
        return refuse(kInvalidDate, invalidDate);
    }
    for (const Box &b : boxes_) {
        // Table order decides which empty box is named first.
        if (b.field->emptyMessage && b.text().isEmpty())
            return refuse(QString::fromLatin1(b.field->emptyMessage), unable);
    }
    // What the user was let type must also fit the record: a long text is checked here,
    // before the write, with its line breaks counted as stored.
    for (const Box &b : boxes_) {
        // Location with 300 characters against 255 gives a message such as "Location holds 300
        // characters …; at most 255 can be saved."
        const int length = int(b.text().length());
        const int limit = stored_limit(*b.field);
        if (length > limit) {
            QString name = QString::fromLatin1(b.field->caption);
            // A caption such as "#,  Age, Sex:" loses its colon here and its outer spaces in the
            // message.
            name.chop(1); // its colon
            return refuse(QStringLiteral("%1 holds %2 characters (a line break counts as two); "
                                         "at most %3 can be saved.  Please shorten it.")
                              .arg(name.trimmed())
                              .arg(sys::Format(double(length), QStringLiteral("#,###")))
                              .arg(sys::Format(double(limit), QStringLiteral("#,###"))),
                          unable);
        }
    }
}

bool FRMDOCUMENTATION::validate_fields()
{
    VALIDATE_DOCUMENTATION();
    return !RECORD_CHANGED;
}

void FRMDOCUMENTATION::new_record_defaults(data::NewRow /*why*/)
{
    // Every new row gets the observer identity, whatever the reason it was started.
    FILL_OBSERVER_INFO();
}

void FRMDOCUMENTATION::reposition()
{
    // Each move refreshes the species label and the mode; the date is reformatted only while
    // browsing.
    SHOW_DOC_SPECIES_NAME();
    show_mode();
    if (browsing())
        FORMATDOCDATE();
}

void FRMDOCUMENTATION::show_mode_extras(bool isAdding)
{
    // A new row has no stored RECORD_NO to print, so Print is off while adding.
    MNUPRINT->setEnabled(!isAdding);
}

void FRMDOCUMENTATION::focus()
{
    TXTAOU->setFocus();
}

// ---- Commands of its own --------------------------------------------------------------------------

void FRMDOCUMENTATION::Find()
{
    find_species_by_name(QStringLiteral("There are currently no records for this species."));
}

void FRMDOCUMENTATION::leave_window()
{
    ui::hourglass();
    // The observation window comes back as it was left: no new binding.
    ui::show_loaded(windows::kSightingData);
    Unload();
    ui::arrow();
}

} // namespace documentation
