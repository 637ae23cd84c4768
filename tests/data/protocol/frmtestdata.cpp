/*
 * Builds the protocol test window: a code box and a name box, plus a drop-down list for tables
 * with a parent field, all bound through one data control to the table's ordered record source.
 * The constructor passes the data control, captions and error texts to attach, then builds the
 * buttons, the RECORDS menu and an F4 item. The overrides below are the steps the window supplies.
 * A drop-down choice counts as a change until reposition clears it, and push_choice copies the
 * chosen code into the hidden label, which validate_fields then requires. Counters and flags
 * record which steps ran, so tests can check them.
 */
#include "frmtestdata.h"

#include "ui/bound_label.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "db/jet_sql.h"

#include <QCloseEvent>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// FAMILY has no parent field, so the drop-down list is hidden and record_changed looks only at the
// two boxes.
TestTable family_table()
{
    TestTable t;
    t.recordSource = QStringLiteral("SELECT FAMILY.* FROM FAMILY ORDER BY FAMILY_NAME");
    t.codeField = QStringLiteral("FAMILY_ID");
    t.nameField = QStringLiteral("FAMILY_NAME");
    t.codeLimit = 4;
    t.nameLimit = 20;
    return t;
}

// COUNTRY needs a continent code. Each parent row is "shown name<TAB>stored code", so choosing
// "Europe\tEU" stores EU in CONTINENT_ID.
TestTable country_table()
{
    TestTable t;
    t.recordSource = QStringLiteral("SELECT COUNTRY.* FROM COUNTRY ORDER BY NAME_OF_COUNTRY");
    t.codeField = QStringLiteral("COUNTRY_ID");
    t.nameField = QStringLiteral("NAME_OF_COUNTRY");
    t.codeLimit = 3;
    t.nameLimit = 35;
    t.parentField = QStringLiteral("CONTINENT_ID");
    t.parentRows = {QStringLiteral("Africa\tAF"), QStringLiteral("Europe\tEU"),
                    QStringLiteral("North America\tNA")};
    return t;
}

FRMTESTDATA::FRMTESTDATA(const QString &dbPath, const TestTable &table, const data::RecordsMenu &menu,
                         QWidget *parent)
    : QMainWindow(parent), table_(table)
{
    setWindowTitle(QStringLiteral("Protocol test window"));
    auto *central = new QWidget(this);
    auto *form = new QFormLayout;

    TXT1 = new ui::BoundTextBox(central);
    TXT1->setObjectName(QStringLiteral("TXT1"));
    // The typed limits come from the table, so the COUNTRY code box takes three characters and the
    // FAMILY code box four.
    TXT1->setTypedLimit(table.codeLimit);
    TXT2 = new ui::BoundTextBox(central);
    TXT2->setObjectName(QStringLiteral("TXT2"));
    TXT2->setTypedLimit(table.nameLimit);
    form->addRow(QStringLiteral("Code:"), TXT1);
    form->addRow(QStringLiteral("Name:"), TXT2);

    LBL1 = new ui::BoundLabel(central);
    LBL1->setObjectName(QStringLiteral("LBL1"));
    LBL1->hide();
    CBOPARENT = new QComboBox(central);
    CBOPARENT->setObjectName(QStringLiteral("CBOPARENT"));
    // Each row is split at the tab. Section 0 is the text shown, and section 1 onward becomes the
    // item data that push_choice copies into the label.
    for (const QString &row : table.parentRows)
        CBOPARENT->addItem(row.section(QLatin1Char('\t'), 0, 0), row.section(QLatin1Char('\t'), 1));
    // The list starts with no choice, so an opened row is not counted as changed until the user
    // picks a parent.
    CBOPARENT->setCurrentIndex(-1);
    if (!table.parentField.isEmpty())
        form->addRow(QStringLiteral("Parent:"), CBOPARENT);
    else
        CBOPARENT->hide();

    DTATEST = new ui::DataControl(central);
    DTATEST->setObjectName(QStringLiteral("DTATEST"));
    DTATEST->setFixedHeight(22);

    CMDADDNEW = new QPushButton(QStringLiteral("&Add New"), central);
    CMDSAVE = new QPushButton(QStringLiteral("&Save"), central);
    CMDDELETE = new QPushButton(QStringLiteral("&Delete"), central);
    CMDEXIT = new QPushButton(QStringLiteral("E&xit"), central);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {CMDADDNEW, CMDSAVE, CMDDELETE, CMDEXIT}) {
        // The buttons never take the focus, so clicking one leaves the focus in the box being
        // edited.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }

    auto *layout = new QVBoxLayout(central);
    layout->addLayout(form);
    layout->addWidget(DTATEST);
    layout->addLayout(buttons);
    setCentralWidget(central);

    data::WindowDifferences d;
    d.addingCaption = QStringLiteral("  Adding Test Data");
    d.editingCaption = QStringLiteral("  Editing Test Data");
    d.duplicateKeyText = QStringLiteral("Duplicate Key in Index.  Please correct value.");
    d.nullIndexText = QStringLiteral("Can't have null value in index.  Please enter a value.");
    d.zudTitle = QStringLiteral("ZUD99");
    // The captions and message texts here are the ones the protocol shows for this window; the
    // tests compare them whole, including the leading blanks and the ZUD99 title.
    attach(DTATEST, this, d);

    set_buttons({CMDADDNEW, CMDSAVE, CMDDELETE, CMDEXIT});
    build_records_menu(menuBar(), *this, menu);
    QAction *next = menuBar()->addMenu(QStringLiteral("F&ORMS"))->addAction(QStringLiteral("Next Window"));
    next->setShortcut(QKeySequence(Qt::Key_F4));
    connect(next, &QAction::triggered, this, [this] { NextWindow(); });

    // Enter in the code box moves to the name box, and Enter in the name box goes back to the code
    // box through focus().
    enter_moves(TXT1, [this] { TXT2->setFocus(); });
    enter_moves(TXT2, [this] { focus(); });

    // The bindings and the record source are set before Refresh opens the recordset.
    TXT1->setDataSource(DTATEST);
    TXT2->setDataSource(DTATEST);
    LBL1->setDataSource(DTATEST);
    TXT1->setDataField(table.codeField);
    TXT2->setDataField(table.nameField);
    LBL1->setDataField(table.parentField);

    DTATEST->setDatabaseName(dbPath);
    DTATEST->setRecordSource(table.recordSource);
    DTATEST->Refresh();
    // When BOF and EOF are both true the table has no rows, so the window opens already adding a
    // new row instead of showing an empty browse.
    if (DTATEST->Recordset().BOF() && DTATEST->Recordset().Eof())
        DTATEST->Recordset().AddNew(); // an empty table opens adding
}

FRMTESTDATA::~FRMTESTDATA() = default;

bool FRMTESTDATA::record_changed()
{
    // For a parent table, any choice in the list counts as a change even if nothing was typed;
    // reposition puts the index back to -1, which ends that change.
    return TXT1->DataChanged() || TXT2->DataChanged()
           || (!table_.parentField.isEmpty() && CBOPARENT->currentIndex() >= 0);
}

void FRMTESTDATA::push_choice()
{
    // Copies the item data, not the shown text: choosing Europe sets the label caption to EU. With
    // no choice the label keeps the row's stored code.
    if (!table_.parentField.isEmpty() && CBOPARENT->currentIndex() >= 0)
        LBL1->setCaption(CBOPARENT->currentData().toString());
}

void FRMTESTDATA::trim_fields()
{
    TXT1->setText(TXT1->text().trimmed());
    TXT2->setText(TXT2->text().trimmed());
}

bool FRMTESTDATA::validate_fields()
{
    // All required fields must be non-empty: both boxes and, for a parent table, the label's
    // caption. If any is empty, one critical box is shown and false is returned.
    const bool missing = TXT1->text().isEmpty() || TXT2->text().isEmpty()
                         || (!table_.parentField.isEmpty() && LBL1->Caption().isEmpty());
    if (missing)
        ui::MsgBox(QStringLiteral("Values need to be entered in required fields before this record can be saved."),
                   ui::vbCritical, QStringLiteral("MISSING KEY VALUE(S)"));
    return !missing;
}

// Records why a new row was started, such as after an abandon or a delete, so tests can check each
// reason.
void FRMTESTDATA::new_record_defaults(data::NewRow why) { defaultsFilled.push_back(why); }

void FRMTESTDATA::reposition()
{
    ++repositions;
    show_mode();
    // Any pending drop-down choice is discarded after every reposition, so the next row starts
    // unchanged.
    CBOPARENT->setCurrentIndex(-1);
}

void FRMTESTDATA::focus()
{
    TXT1->setFocus();
}

void FRMTESTDATA::leave_window()
{
    // Hides the window rather than closing it, so the window stays alive and tests can still read
    // the flag.
    left = true;
    hide();
}

void FRMTESTDATA::Find()
{
    ++finds;
    // A blank or all-blank answer returns at once, with no search, no message and no refocus.
    const QString answer = ui::InputBox(QStringLiteral("Name?"), QStringLiteral("FIND A RECORD"), QString()).trimmed();
    if (answer.isEmpty())
        return;
    try {
        // Searches by exact name, with the answer quoted for the SQL text. A false result from
        // find_row means no row matched; an engine error goes to the protocol's error report
        // instead.
        if (!find_row(table_.nameField + QStringLiteral(" = ") + jet::quote(answer)))
            ui::MsgBox(QStringLiteral("No matching records found."), ui::vbInformation,
                       QStringLiteral("SEARCH FAILED"));
    } catch (const dao::DbError &err) {
        report_error(err);
    }
    focus();
}

void FRMTESTDATA::NextWindow()
{
    // The flag is set only when refuse_leaving lets the window be left, for example when the row
    // is unchanged and no new row is pending.
    if (!refuse_leaving(AccessDeniedForms, true))
        nextWindowShown = true;
}

void FRMTESTDATA::closeEvent(QCloseEvent *event)
{
    // The data control is unloaded first, so a pending edit is dropped without being saved and the
    // recordset is gone afterwards.
    DTATEST->Unload();
    QMainWindow::closeEvent(event);
}
