/*
 * Carries out the shared editing commands of the data windows and calls the window's virtual steps
 * at fixed points. attach() must run first, because the buttons, menu items and event handlers all
 * use the stored data control and window. Buttons, menu items and shortcuts all go through run()
 * to the virtual commands. The data control's Validate and Error events come back through
 * on_validate() and on_error_event(). Save and the Validate handler pass state through the shared
 * flags ADD_PENDING, SAVE_OK and RECORD_CHANGED. Engine errors are caught in each command and
 * passed to report_error().
 */
#include "data/editing_protocol.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "db/jet_sql.h"
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/data_control.h"
#include "ui/dialogs.h"
#include "ui/palette.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace data {

using namespace BRELMOND;
using ui::MsgBox;

const QString EditingProtocol::AccessDeniedForms = QStringLiteral(
    "The current record has been changed.  Changes should be saved before accessing other forms.");
const QString EditingProtocol::AccessDeniedTables = QStringLiteral(
    "The current record has been changed.  Changes should be saved before accessing other tables.");

namespace {

// Menu data for one command: the object name, the caption with its & mnemonic, and the shortcut.
struct CommandInfo
{
    const char *objectName;
    const char *caption;
    QKeyCombination key;
};

// The table is indexed by the Command value, so its rows must keep the enum's order. The
// static_assert checks only the count, not the order.
const CommandInfo &info(EditingProtocol::Command command)
{
    using C = EditingProtocol::Command;
    static const CommandInfo table[] = {
        {"MNUABANDON", "A&bandon Edits", Qt::SHIFT | Qt::Key_F2},
        {"MNUADDNEW", "&Add New Records", QKeyCombination(Qt::Key_F2)},
        {"MNUSAVE", "&Save Record", QKeyCombination(Qt::Key_F3)},
        {"MNUNEXT(0)", "&Next Record", QKeyCombination(Qt::Key_F7)},
        {"MNUNEXT(1)", "&Previous Record", Qt::SHIFT | Qt::Key_F7},
        {"MNUDELETE", "&Delete Record", QKeyCombination(Qt::Key_F9)},
        {"MNUEXIT", "E&xit Form", QKeyCombination(Qt::Key_F11)},
        {"MNUFIND", "&Find Record ...", Qt::CTRL | Qt::Key_F},
    };
    static_assert(std::size(table) == std::size_t(C::Find) + 1);
    return table[int(command)];
}

} // namespace

// ---- Set-up --------------------------------------------------------------------------------

void EditingProtocol::attach(ui::DataControl *dc, QWidget *window,
                             const WindowDifferences &differences)
{
    // Every connection below uses window as its context object, so Qt removes the connection when
    // the window is destroyed.
    dc_ = dc;
    window_ = window;
    differences_ = differences;
    // Validate passes Action and Save by reference, and on_validate changes them to cancel the
    // action or to skip the write.
    QObject::connect(dc, &ui::DataControl::Validate, window,
                     [this](int &Action, bool &Save) { on_validate(Action, Save); });
    QObject::connect(dc, &ui::DataControl::Reposition, window, [this] { reposition(); });
    QObject::connect(dc, &ui::DataControl::Error, window,
                     [this](int DataErr, int &Response) { on_error_event(DataErr, Response); });
    // A choice made in a drop-down list must be in the row before the bar's arrows move.
    QObject::connect(dc, &ui::DataControl::MouseDown, window, [this] { push_choice(); });
}

void EditingProtocol::set_buttons(const CommandButtons &buttons)
{
    // Only find is tested for null; the other four buttons are always connected.
    set_button(Command::AddNew, buttons.addNew);
    set_button(Command::Save, buttons.save);
    set_button(Command::Delete, buttons.del);
    set_button(Command::Exit, buttons.exit);
    if (buttons.find)
        set_button(Command::Find, buttons.find);
}

void EditingProtocol::set_button(Command command, QAbstractButton *button)
{
    // Delete's button is kept so show_mode() can enable or disable it. Being a QPointer, it
    // becomes null if the button is destroyed.
    if (command == Command::Delete)
        deleteButton_ = button;
    QObject::connect(button, &QAbstractButton::clicked, window_, [this, command] { run(command); });
}

QAction *EditingProtocol::action(Command command)
{
    // This is a reference into actions_, so creating the item fills the slot. An action that was
    // destroyed is made again on the next call.
    QPointer<QAction> &made = actions_[int(command)];
    if (!made) {
        const CommandInfo &c = info(command);
        made = ui::make_menu_item(window_, QString::fromLatin1(c.caption), c.objectName, QKeySequence(c.key),
                                  [this, command] { run(command); });
    }
    return made;
}

void EditingProtocol::build_records_menu(QMenuBar *bar, RecordsMenuItems &items, const RecordsMenu &menu)
{
    QMenu *records = bar->addMenu(QStringLiteral("&RECORDS"));
    records->menuAction()->setObjectName(QStringLiteral("MNURECORDS"));
    items.MNURECORDS = records;
    // Each add both stores the item in the caller's RecordsMenuItems field and appends it to the
    // menu, so the fields follow the menu's order.
    const auto add = [records](QAction *&into, QAction *item) {
        into = item;
        records->addAction(item);
    };
    add(items.MNUABANDON, action(Command::Abandon));
    add(items.MNUADDNEW, action(Command::AddNew));
    ui::add_menu_items(window_, records, menu.afterAddNew);
    add(items.MNUDELETE, action(Command::Delete));
    // ownFind takes precedence over find. Its item runs the window's function instead of
    // run(Find), and it is not kept in actions_. With find false and no ownFind, MNUFIND is not
    // set here.
    if (menu.ownFind) {
        const CommandInfo &c = info(Command::Find);
        add(items.MNUFIND, ui::make_menu_item(window_, QString::fromLatin1(c.caption), c.objectName,
                                              QKeySequence(c.key), menu.ownFind));
    } else if (menu.find) {
        add(items.MNUFIND, action(Command::Find));
    }
    add(items.MNUSAVE, action(Command::Save));
    ui::add_menu_items(window_, records, menu.afterSave);
    records->addSeparator();
    if (!menu.group.empty()) {
        ui::add_menu_items(window_, records, menu.group);
        records->addSeparator();
    }
    add(items.MNUNEXT[0], action(Command::NextRecord));
    add(items.MNUNEXT[1], action(Command::PreviousRecord));
    records->addSeparator();
    add(items.MNUEXIT, action(Command::Exit));
    // The Exit action is cached, so this caption change also applies to any later use of
    // action(Command::Exit).
    if (!menu.exitCaption.isEmpty())
        items.MNUEXIT->setText(menu.exitCaption);
}

void EditingProtocol::enter_moves(ui::BoundTextBox *box, std::function<void()> next)
{
    QObject::connect(box, &ui::BoundTextBox::KeyPress, window_, [next](int &KeyAscii) {
        // 13 is a carriage return and 10 a line feed. Setting KeyAscii to 0 swallows the key
        // before next() moves on.
        if (KeyAscii == 13 || KeyAscii == 10) {
            KeyAscii = 0;
            next();
        }
    });
}

void EditingProtocol::enter_moves(ui::BoundMemoBox *box, std::function<void()> next)
{
    QObject::connect(box, &ui::BoundMemoBox::KeyPress, window_, [next](int &KeyAscii) {
        if (KeyAscii == 13 || KeyAscii == 10) {
            KeyAscii = 0;
            next();
        }
    });
}

void EditingProtocol::run(Command command)
{
    switch (command) {
    case Command::Abandon: Abandon(); break;
    case Command::AddNew: AddNew(); break;
    case Command::Save: Save(); break;
    case Command::NextRecord: NextRecord(0); break;
    // Previous uses the same routine as Next, with Index 1.
    case Command::PreviousRecord: NextRecord(1); break;
    case Command::Delete: DeleteRecord(); break;
    case Command::Exit: Exit(); break;
    case Command::Find: Find(); break;
    }
}

// ---- Services ------------------------------------------------------------------------------

int EditingProtocol::edit_mode() const { return dc_->EditMode(); }

bool EditingProtocol::row_source_empty() const
{
    // A data control with no recordset counts as empty.
    if (!dc_->HasRecordset())
        return true;
    const dao::Recordset &rs = dc_->Recordset().engine();
    // BOF and EOF are both true only when the recordset has no rows.
    return rs.BOF() && rs.Eof();
}

bool EditingProtocol::check_changes()
{
    // The answer is kept in RECORD_CHANGED so that AddNew and refuse_leaving() can read it after
    // this call.
    RECORD_CHANGED = record_changed();
    return RECORD_CHANGED;
}

void EditingProtocol::show_mode()
{
    const bool isAdding = adding();
    dc_->setCaption(isAdding ? differences_.addingCaption : differences_.editingCaption);
    // The bar is black while a new row is pending and red otherwise.
    dc_->setBackColor(int(isAdding ? ui::palette::Black.bgr : ui::palette::Red.bgr));
    if (delete_follows_mode()) {
        if (deleteButton_)
            deleteButton_->setEnabled(!isAdding);
        if (QAction *del = actions_[int(Command::Delete)])
            del->setEnabled(!isAdding);
    }
    show_mode_extras(isAdding);
}

void EditingProtocol::start_new_row(NewRow why)
{
    // AddNew comes first, so the defaults are written into the new row.
    dc_->Recordset().AddNew();
    new_record_defaults(why);
}

void EditingProtocol::report_error(int number, const QString &engineText)
{
    const WindowDifferences &d = differences_;
    switch (number) {
    // No current record: tell the user the table is empty, then refresh and start a new row so the
    // window again has a row to show.
    case dao::ErrNoCurrentRecord:
        MsgBox(d.emptyText, ui::vbInformation, d.emptyTitle);
        try {
            dc_->Refresh();
            start_new_row(NewRow::EmptyTable);
        } catch (const dao::DbError &err) {
            // An error during this recovery is shown as the unexpected-error line, not passed back
            // to report_error(), so a second 3021 cannot start the recovery again.
            show_error_line(err, d.zudTitle);
        }
        return;
    case dao::ErrDuplicateKey:
        MsgBox(d.duplicateKeyText, ui::vbCritical, QStringLiteral("DUPLICATE KEY ERROR"));
        return;
    case dao::ErrEmptyIndexField:
        MsgBox(d.nullIndexText, ui::vbCritical, QStringLiteral("ERROR: NULL INDEX VALUE"));
        return;
    case dao::ErrParentMissing:
        // With an empty missingKeyText, 3101 breaks out of the switch to the generic line below.
        if (!d.missingKeyText.isEmpty()) {
            MsgBox(d.missingKeyText, ui::vbCritical, QStringLiteral("MISSING KEY VALUE"));
            return;
        }
        break;
    case dao::ErrRelatedRecord:
        MsgBox(engineText, ui::vbCritical, QStringLiteral("DATABASE INTEGRITY ERROR"));
        return;
    default:
        break;
    }
    // Any number not handled above ends here, as the number and engine text under zudTitle.
    MsgBox(error_line(number, engineText), ui::vbOKOnly, d.zudTitle);
}

bool EditingProtocol::refuse_leaving(const QString &text, bool pendingCounts)
{
    const bool changed = check_changes();
    // This refuses when the row is changed, or when pendingCounts is set and an add or edit is
    // open. For example, an untouched new row with pendingCounts true is refused, while the same
    // row with pendingCounts false is allowed to leave.
    if (!changed && !(pendingCounts && !browsing()))
        return false;
    MsgBox(text, ui::vbCritical, QStringLiteral("ACCESS DENIED"));
    focus();
    return true;
}

bool EditingProtocol::find_row(const QString &criterion, FindFrom from)
{
    ui::DcRecordset &rs = dc_->Recordset();
    // A failed find can leave the engine off the row, so the bookmark is taken first and restored
    // when nothing matches.
    const dao::Bookmark here = rs.Bookmark();
    if (from == FindFrom::First)
        rs.FindFirst(criterion);
    else
        rs.FindNext(criterion);
    if (!rs.NoMatch())
        return true;
    rs.setBookmark(here);
    return false;
}

void EditingProtocol::find_species_by_name(const QString &noRowsText)
{
    // The answer is trimmed, so an all-blank answer counts as empty and cancels.
    const QString answer = ui::InputBox(
        QStringLiteral("Please enter the name of the Species whose record you want to find:"),
        QStringLiteral("FIND A RECORD")).trimmed();
    const QString notFound = QStringLiteral("No matching records found.");
    if (answer.isEmpty()) {
        MsgBox(QStringLiteral("Null value specified; request cancelled."), ui::vbInformation,
               QStringLiteral("FIND CANCELLED"));
        focus();
        return;
    }
    // speciesId stays 0 when the name matches no species, and 0 is then treated as not found.
    std::int32_t speciesId = 0;
    // The two steps have separate try blocks. An error looking up the name goes to the error
    // routine, while 3021 in the window's own rows means the window has no rows and shows
    // noRowsText.
    try {
        SPECIES_RS->FindFirst(QStringLiteral("SPEC_NAME =") + jet::quote(answer));
        if (!SPECIES_RS->NoMatch())
            speciesId = SPECIES_RS->Field(QStringLiteral("SPECIES_ID")).toInt();
    } catch (const dao::DbError &err) {
        report_error(err);
        focus();
        return;
    }
    try {
        if (speciesId == 0 || !find_row(QStringLiteral("SPECIES_ID = ") + Str(speciesId)))
            MsgBox(notFound, ui::vbInformation, QStringLiteral("SEARCH FAILED"));
    } catch (const dao::DbError &err) {
        if (err.number() == dao::ErrNoCurrentRecord)
            MsgBox(noRowsText, ui::vbInformation, QStringLiteral("NO MATCHING RECORDS"));
        else
            report_error(err);
    }
    focus();
}

void EditingProtocol::show_row_date(ui::BoundTextBox *box, const QString &field)
{
    try {
        // With no current row the box is left untouched.
        if (!dc_->HasRecordset() || dc_->Recordset().BOF() || dc_->Recordset().Eof())
            return;
        box->setText(Format(dc_->Recordset().Field(field).toDate(), QStringLiteral("m/d/yyyy")));
        // The changed mark is cleared so the reformatted date is not counted as a user edit by
        // record_changed().
        box->setDataChanged(false);
    } catch (const dao::DbError &) {
        // the date stays as loaded
    }
}

// ---- Data-control events -------------------------------------------------------------------

void EditingProtocol::on_validate(int &Action, bool &Save)
{
    // An explicit Save (Update) with nothing to write is cancelled with a message.
    if (Action == UpdateAction && !Save) {
        MsgBox(QStringLiteral("This record has not been changed.") + NL
                   + QStringLiteral("No action was taken."),
               ui::vbInformation, QStringLiteral("NO CHANGES TO COMMIT"));
        Action = Cancel;
        return;
    }
    // Deleting, closing and unloading never save.
    if (Action == DeleteAction || Action == CloseAction || Action == UnloadAction)
        Save = false;
    // The window's own no-change test applies only to saved rows, never to a pending new row.
    if (!adding() && nothing_changed_by_own_test())
        Save = false;
    // The user is asked only when a changed row is being left by another action. An explicit Save
    // is not asked, and neither is an Add New while a new row is already pending.
    if (Save && Action != UpdateAction && !(Action == AddNewAction && adding())) {
        const int answer = MsgBox(QStringLiteral("Do you wish to save your") + NL
                                      + QStringLiteral("changes to this record?"),
                                  ui::vbYesNo | ui::vbQuestion, QStringLiteral("SAVE CHANGES?"));
        if (answer == ui::vbNo) {
            Save = false;
            // On No, a browsed row reloads its controls from the row, and an open edit or add is
            // cancelled.
            if (browsing())
                dc_->UpdateControls();
            else
                dc_->Recordset().CancelUpdate();
        }
    }
    if (!Save)
        return;
    // Fields are trimmed before the checks, so the checks and the write both see the trimmed
    // values.
    trim_fields();
    if (!validate_fields()) {
        Action = Cancel;
        Save = false;
        focus();
        // SAVE_OK false tells Save() that Validate refused the write.
        SAVE_OK = false;
    }
}

void EditingProtocol::on_error_event(int DataErr, int &Response)
{
    // Response is set to 0 on every path, including the silent one.
    Response = 0;
    // A silentErrorEvent of 0 means no error number is silenced.
    if (differences_.silentErrorEvent != 0 && DataErr == differences_.silentErrorEvent)
        return;
    report_error(DataErr, dc_->LastErrorText());
    focus();
}

// ---- Commands ------------------------------------------------------------------------------

void EditingProtocol::AddNew()
{
    // RECORD_CHANGED is refreshed for the test below.
    check_changes();
    // A second F2 on an untouched new row only puts the caret back.
    if (!differences_.addNewAlwaysSaves && adding() && !RECORD_CHANGED) {
        focus();
        return;
    }
    // ADD_PENDING makes Save() start a new row, either after writing the current row or in place
    // of it.
    ADD_PENDING = true;
    Save();
}

SaveResult EditingProtocol::Save()
{
    // Drop-down choices are pushed first, so they are in the row before it is written.
    push_choice();
    // SAVE_OK starts true. The Validate event raised by AddNew or Update clears it when a check
    // fails.
    SAVE_OK = true;
    SaveResult result = SaveResult::Saved;
    try {
        ui::DcRecordset &rs = dc_->Recordset();
        // Example: F2 on a saved row sets ADD_PENDING. rs.AddNew raises Validate for the row being
        // left. If that passes, the mode becomes add, the defaults are written and the result is
        // NewRowStarted. If Validate cancels, the row is not in add mode and the result is
        // NotSaved.
        if (!adding() && ADD_PENDING) {
            // Add New from a saved row: Validate deals with the row being left.
            ADD_PENDING = false;
            rs.AddNew();
            if (SAVE_OK && adding()) {
                new_record_defaults(NewRow::AfterSave);
                result = SaveResult::NewRowStarted;
            } else {
                result = SaveResult::NotSaved;
            }
        } else if (adding()) {
            rs.Update();
            // The engine is back on the row before AddNew: show the row just saved.
            if (!adding() && SAVE_OK)
                rs.Move(0, rs.LastModified());
            // Still adding after Update means Validate cancelled the write.
            if (adding() || !SAVE_OK) {
                result = SaveResult::NotSaved;
            } else if (ADD_PENDING) {
                ADD_PENDING = false;
                after_new_row_saved();
                result = SaveResult::HandedOff;
            }
        } else {
            const bool openedEdit = browsing();
            // Edit is opened only when browsing, so Update has an edit to write.
            if (openedEdit)
                rs.Edit();
            rs.Update();
            if (!browsing()) {
                result = SaveResult::NotSaved;
                // "NO CHANGES TO COMMIT" cancelled the update: close the edit this Save
                // opened, so the row is not left looking edited (Delete and the other
                // windows would be refused).
                if (openedEdit && SAVE_OK)
                    rs.CancelUpdate();
            }
        }
    } catch (const dao::DbError &err) {
        // ADD_PENDING is cleared on the error path and on every normal return, so a later Save
        // never starts a new row left over from an earlier one.
        ADD_PENDING = false;
        report_error(err);
        focus();
        return SaveResult::Failed;
    }
    ADD_PENDING = false;
    focus();
    return result;
}

void EditingProtocol::after_new_row_saved()
{
    dc_->Recordset().AddNew();
    if (SAVE_OK && adding())
        new_record_defaults(NewRow::AfterSave);
}

void EditingProtocol::Abandon()
{
    // The mode is read before the cancel changes it, and after_abandon() receives that earlier
    // value.
    const int before = edit_mode();
    try {
        if (before == dao::dbEditAdd) {
            dc_->Recordset().CancelUpdate();
            // If the abandoned new row was the table's only row, another new row is started so the
            // window is not left without one.
            if (row_source_empty())
                start_new_row(NewRow::AfterAbandon);
        } else if (before == dao::dbEditInProgress) {
            dc_->Recordset().CancelUpdate();
        } else {
            // While browsing, reloading the controls from the row discards any unsaved typing.
            dc_->UpdateControls();
        }
        after_abandon(before);
    } catch (const dao::DbError &err) {
        report_error(err);
    }
    focus();
}

void EditingProtocol::NextRecord(int Index)
{
    const WindowDifferences &d = differences_;
    // The empty check comes before any move, so an empty table only shows the message.
    if (row_source_empty()) {
        MsgBox(d.emptyText, ui::vbInformation, d.emptyTitle);
        return;
    }
    push_choice();
    try {
        ui::DcRecordset &rs = dc_->Recordset();
        if (Index == 0) {
            rs.MoveNext();
            // Example: on the last row, MoveNext reaches EOF, and MovePrevious puts the user back
            // on the last row before the message is shown.
            if (rs.Eof()) {
                rs.MovePrevious();
                MsgBox(d.lastText, ui::vbInformation, QStringLiteral("LAST RECORD"));
            }
        } else {
            rs.MovePrevious();
            if (rs.BOF()) {
                rs.MoveNext();
                MsgBox(d.firstText, ui::vbInformation, QStringLiteral("FIRST RECORD"));
            }
        }
    } catch (const dao::DbError &err) {
        report_error(err);
        return;
    }
    // With focusAfterMove false, the caret stays where Reposition put it.
    if (d.focusAfterMove)
        focus();
}

void EditingProtocol::DeleteRecord()
{
    // MESSAGE_TEXT is set before confirm_delete(), so a window's override can read or replace the
    // question.
    MESSAGE_TEXT = QStringLiteral("Are you sure you want to delete this record?");
    // A pending new row is always refused. With deleteOnlyWhileBrowsing, an open edit is refused
    // too.
    if (adding() || (differences_.deleteOnlyWhileBrowsing && !browsing())) {
        MsgBox(QStringLiteral("Delete operation only available for saved records."),
               ui::vbCritical, QStringLiteral("DELETE ERROR"));
        focus();
        return;
    }
    if (confirm_delete()) {
        try {
            delete_current_row();
        } catch (const dao::DbError &err) {
            report_error(err);
        }
    }
    focus();
}

bool EditingProtocol::confirm_delete()
{
    return MsgBox(MESSAGE_TEXT, ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2,
                  QStringLiteral("Delete Record?"))
           == ui::vbYes;
}

void EditingProtocol::delete_current_row()
{
    ui::DcRecordset &rs = dc_->Recordset();
    // After Delete there is no current row, so MoveNext moves to the row that followed the deleted
    // one.
    rs.Delete();
    rs.MoveNext();
    // When the deleted row was the last, the data control is refreshed and a new row is started.
    if (rs.Eof()) {
        dc_->Refresh();
        start_new_row(NewRow::AfterDelete);
    }
}

void EditingProtocol::Exit()
{
    // A changed row asks before leaving. An unchanged row leaves only if confirm_exit_unchanged()
    // agrees. On No, either way, the caret returns and the window stays open.
    if (check_changes()) {
        const int answer = MsgBox(
            QStringLiteral("The current record has not yet been saved.  Do you still wish to exit the form?"),
            ui::vbYesNo | ui::vbQuestion, QStringLiteral("ABANDON RECORD?"));
        if (answer == ui::vbNo) {
            focus();
            return;
        }
    } else if (!confirm_exit_unchanged()) {
        focus();
        return;
    }
    leave_window();
}

} // namespace data
