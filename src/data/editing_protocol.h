#pragma once
// The editing protocol of the data windows (reference data, site minor areas, census,
// observations, documentation): how they add, save, validate, abandon, move, delete and
// leave, with one mode display, one error mapping and one keyboard layout. Written once
// here; a window supplies only its own steps.
//
// HOW A WINDOW USES IT
//
//   class FRMCENSUSDATA : public ui::Form, public data::RecordsMenuItems,
//                         private data::EditingProtocol
//
//   1. In its constructor, after creating its controls, the window calls attach() with its
//      data control, itself, and a WindowDifferences filled with its texts and rules.
//      attach() connects the data control's Validate, Reposition, Error and MouseDown.
//   2. It hands its buttons to set_buttons() (CMDADDNEW, CMDSAVE, CMDDELETE, CMDEXIT and
//      CMDFIND where it has one) and has build_records_menu() make its RECORDS menu: the
//      protocol's items in the common order, with the window's own items and differences
//      given as a RecordsMenu. RecordsMenuItems holds the items by their control names.
//   3. It overrides the window steps (section "Window steps" below). record_changed(),
//      reposition(), focus() and leave_window() are required; the rest default to
//      "nothing".
//   4. Its unload calls DTAxxx->Unload(), so the data control raises Validate (Unload) and
//      closes its database; Validate never saves on unload.
//
// WHERE EACH KEY GOES (the shortcuts of the RECORDS menu items build_records_menu() makes)
//
//   Shift+F2  MNUABANDON   Abandon()          Abandon Edits
//   F2        MNUADDNEW    AddNew()           CMDADDNEW
//   F3        MNUSAVE      Save()             CMDSAVE
//   F4        (window's)   NextWindow()       census and observation windows: their own
//                                             FORMS item, connected to NextWindow()
//   F7        MNUNEXT(0)   NextRecord(0)      next record
//   Shift+F7  MNUNEXT(1)   NextRecord(1)      previous record
//   F9        MNUDELETE    DeleteRecord()     CMDDELETE
//   F11       MNUEXIT      Exit()             CMDEXIT
//   Ctrl+F    MNUFIND      Find()             CMDFIND; the window writes its own Find
//
//   Enter to the next field: enter_moves() on a bound box. A box's length limit with its
//   beep: BoundTextBox::setTypedLimit(). Delete's button and item are disabled while a new
//   row is pending (show_mode), so F9 does nothing then.
//
// WHAT ELSE IS HERE for the window's own code: show_mode() (the bar), report_error() (the
// error routine by number), refuse_leaving() ("ACCESS DENIED"), find_row() (a search that
// stays on the row when nothing matches), find_species_by_name() (Find by a common name),
// show_row_date() (the row's date as M/D/YYYY, unchanged), start_new_row(), check_changes().
//
// Commands are virtual: a window whose command really differs (the reference editor's
// Save during the new-site wizard, the site-areas window's Exit) overrides it and calls
// the protocol's version for the common part.

#include "db/dao.h"
#include "ui/menu_items.h"

#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace ui {
class DataControl;
class BoundTextBox;
class BoundMemoBox;
} // namespace ui

namespace data {

// Where the windows part ways, apart from the steps they supply.
struct WindowDifferences
{
    // The mode display on the data-control bar (both begin with two blanks).
    QString addingCaption;  // "  Adding Census Data"
    QString editingCaption; // "  Editing Census Data"

    // Next/previous record and the empty row source (also error 3021).
    QString emptyText = QStringLiteral("There are currently no records in the table.");
    QString emptyTitle = QStringLiteral("TABLE IS EMPTY");
    QString lastText = QStringLiteral("At last record in table.");
    QString firstText = QStringLiteral("At first record in table.");

    // The error routine's texts; an empty missingKeyText leaves 3101 to the unexpected line.
    QString duplicateKeyText; // 3022
    QString nullIndexText;    // 3058
    QString missingKeyText;   // 3101
    QString zudTitle;         // "ZUD20": title of the unexpected-error line

    // Rules.
    bool addNewAlwaysSaves = false;       // observation: F2 on an untouched new row saves it
    bool deleteOnlyWhileBrowsing = false; // census: no delete while editing either
    bool focusAfterMove = true;           // false: the caret stays where Reposition put it
    int silentErrorEvent = 0;             // observation: basic::ErrNoSuchPropertyOrMethod
};

// A data window's RECORDS menu and the protocol's items in it, by their control names; the
// window derives from this and build_records_menu() fills it.
struct RecordsMenuItems
{
    QMenu *MNURECORDS = nullptr;
    QAction *MNUABANDON = nullptr;
    QAction *MNUADDNEW = nullptr;
    QAction *MNUDELETE = nullptr;
    QAction *MNUFIND = nullptr; // none in the site-areas window
    QAction *MNUSAVE = nullptr;
    std::array<QAction *, 2> MNUNEXT{};
    QAction *MNUEXIT = nullptr;
};

// Where a window's RECORDS menu differs from the common one, which is
//   Abandon, Add New, [afterAddNew], Delete, Find, Save, [afterSave], ----,
//   [group, ----,] Next, Previous, ----, Exit
struct RecordsMenu
{
    std::vector<ui::MenuItem> afterAddNew; // census: Add New (Repeat Record)
    std::vector<ui::MenuItem> afterSave;   // Repeat Remarks, Print This Record, Refresh ...
    std::vector<ui::MenuItem> group;       // a group of the window's own before Next
    bool find = true;                      // false: no Find item
    std::function<void()> ownFind;         // the item's own Find, when it is not the button's
    QString exitCaption;                   // when not "E&xit Form"
};

// The command buttons of a data window; a window without a Find button leaves it out.
struct CommandButtons
{
    QAbstractButton *addNew = nullptr;
    QAbstractButton *save = nullptr;
    QAbstractButton *del = nullptr;
    QAbstractButton *exit = nullptr;
    QAbstractButton *find = nullptr;
};

// Why a new row was started, for the window's new-record defaults.
enum class NewRow {
    AfterSave,    // Add New, and the next row after saving a new one
    EmptyTable,   // error 3021: refreshed and started again
    AfterDelete,  // the deleted row was the last
    AfterAbandon, // the abandoned new row was the only one
};

// How a Save ended, for windows that go on after it (the site-areas wizard).
enum class SaveResult {
    Saved,        // the row was written
    NewRowStarted,// Add New from a saved row: a new row is pending
    HandedOff,    // a new row was written and the window's next step ran
    NotSaved,     // cancelled by Validate ("NO CHANGES TO COMMIT", a failed check)
    Failed,       // an engine error, reported by the error routine
};

class EditingProtocol
{
public:
    // Action codes of Validate.
    enum Action : int {
        Cancel = 0, MoveFirst = 1, MovePrevious = 2, MoveNext = 3, MoveLast = 4,
        AddNewAction = 5, UpdateAction = 6, DeleteAction = 7, FindAction = 8,
        BookmarkAction = 9, CloseAction = 10, UnloadAction = 11,
    };

    enum class Command { Abandon, AddNew, Save, NextRecord, PreviousRecord, Delete, Exit, Find };

    EditingProtocol() = default;
    EditingProtocol(const EditingProtocol &) = delete;
    EditingProtocol &operator=(const EditingProtocol &) = delete;
    virtual ~EditingProtocol() = default;

    // ---- Commands (buttons, menu items and keys all end here) ----------------------------

    virtual void AddNew();
    virtual SaveResult Save();
    virtual void Abandon();
    virtual void NextRecord(int Index); // 0 next, 1 previous
    virtual void DeleteRecord();
    virtual void Exit();
    virtual void Find() {}
    virtual void NextWindow() {}

protected:
    // ---- Set-up ----------------------------------------------------------------------------

    void attach(ui::DataControl *dc, QWidget *window, const WindowDifferences &differences);
    // Each button's click runs its command; Delete's follows the mode.
    void set_buttons(const CommandButtons &buttons);
    // The window's RECORDS menu on its menu bar, filled into items. Each command's item has its
    // caption, shortcut and object name, and is also added to the window, so its key works
    // while the menu is closed.
    void build_records_menu(QMenuBar *bar, RecordsMenuItems &items, const RecordsMenu &menu = {});
    // Enter (or Ctrl+Enter) in the box is swallowed and runs next.
    void enter_moves(ui::BoundTextBox *box, std::function<void()> next);
    void enter_moves(ui::BoundMemoBox *box, std::function<void()> next);

    // ---- Window steps ---------------------------------------------------------------------

    // Change check: has the user changed the current row (a bound box changed, a drop-down
    // choice not yet pushed)? check_changes() stores the answer in RECORD_CHANGED.
    virtual bool record_changed() = 0;
    // Choice push: copies drop-down choices into the hidden bound boxes that hold the codes.
    virtual void push_choice() {}
    virtual void trim_fields() {}
    // Save-time checks; each failure shows its own message and returns false.
    virtual bool validate_fields() { return true; }
    // The observation and documentation windows' extra rule: true when a saved row shows
    // no change by the window's own test, so Validate writes nothing.
    virtual bool nothing_changed_by_own_test() { return false; }
    virtual void new_record_defaults(NewRow /*why*/) {}
    // The window's Reposition steps; they call show_mode() where the window wants it.
    virtual void reposition() = 0;
    // What the mode display changes beyond the bar and Delete (census: its F4 panel).
    virtual void show_mode_extras(bool /*adding*/) {}
    // False while Delete must stay as it is (the new-site wizard).
    virtual bool delete_follows_mode() { return true; }
    // The focus routine: caret to the window's first entry field.
    virtual void focus() = 0;
    // After a new row was saved with Add New pending: the next new row (census: the
    // hand-off to the observation entry).
    virtual void after_new_row_saved();
    // Delete's question(s); true goes on to delete.
    virtual bool confirm_delete();
    // Deletes the current row and shows what follows: the next row, or a new row when the
    // deleted one was the last. Engine errors are thrown to DeleteRecord().
    virtual void delete_current_row();
    // After Abandon's cancel or reload (mode = edit mode before it): the Reposition steps.
    virtual void after_abandon(int /*modeBefore*/) { reposition(); }
    // Exit with an unchanged row: true leaves (the reference editor asks first).
    virtual bool confirm_exit_unchanged() { return true; }
    // Exit's leaving: show the window that comes next, hide or unload this one.
    virtual void leave_window() = 0;

    // ---- Services for the window's own code ----------------------------------------------

    ui::DataControl *dc() const { return dc_; }
    int edit_mode() const;
    bool adding() const { return edit_mode() == dao::dbEditAdd; }
    bool browsing() const { return edit_mode() == dao::dbEditNone; }
    bool row_source_empty() const; // BOF and EOF

    // RECORD_CHANGED := record_changed(); returns it.
    bool check_changes();
    // Bar caption and colour by the edit mode, Delete enabled only while not adding, then
    // show_mode_extras().
    void show_mode();
    // AddNew on the data control, then the window's defaults.
    void start_new_row(NewRow why);
    // The error routine: the message for the number, and after 3021 a fresh new row.
    void report_error(int number, const QString &engineText);
    void report_error(const dao::DbError &err) { report_error(err.number(), err.text()); }
    // Leaving for another window or table: refused with "ACCESS DENIED" while the row is
    // changed (or, with pendingCounts, while a new row or an edit is pending). True when
    // refused.
    bool refuse_leaving(const QString &text, bool pendingCounts);
    // Searches the data control's rows from the first row (or forward from the current
    // one); with no match the row that was current is made current again. Returns whether
    // a row was found. Engine errors are thrown.
    enum class FindFrom { First, Next };
    bool find_row(const QString &criterion, FindFrom from = FindFrom::First);
    // Find by a species' common name (observation and documentation windows): asks for the
    // name, looks it up in SPECIES_RS and makes the first row of that species current, or
    // says why not; noRowsText is what error 3021 says. Ends with the focus routine.
    void find_species_by_name(const QString &noRowsText);
    // The current row's date written into a box as M/D/YYYY with no changed mark (census
    // and documentation windows); nothing when no row is current.
    void show_row_date(ui::BoundTextBox *box, const QString &field);

    const WindowDifferences &differences() const { return differences_; }

    // Texts shared by the windows' own code.
    static const QString AccessDeniedForms;  // census and observation windows
    static const QString AccessDeniedTables; // reference editor

private:
    void on_validate(int &Action, bool &Save);
    void on_error_event(int DataErr, int &Response);
    void run(Command command);
    void set_button(Command command, QAbstractButton *button);
    // The menu item of a command (made once).
    QAction *action(Command command);

    ui::DataControl *dc_ = nullptr;
    QWidget *window_ = nullptr;
    WindowDifferences differences_;
    QPointer<QAbstractButton> deleteButton_;
    QPointer<QAction> actions_[8];
};

} // namespace data
