#pragma once
// The shared procedures of the module BRELMOND that windows of every part of the program
// call: the error policy of output code, the fatal end, clean-up after a report run,
// rollback, minimise on unload, and the check and conversion of typed dates.

#include "data/brelmond.h"
#include "sys/basic_text.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdlib>
#include <functional>

class QWidget;

namespace BRELMOND {

// Basic's conversions, for code that works in the module's namespace.
using sys::date_text;
using sys::Format;
using sys::Str;
using sys::Val;

// ---- Error texts --------------------------------------------------------------------------

// The unexpected-error line: "ERROR: ", the number in the standard conversion (a blank
// before a positive number, so two blanks follow the colon), the separator (a blank unless
// a window uses its own) and the error's text.
QString error_line(int number, const QString &text, const QString &separator = QStringLiteral(" "));
QString error_line(const dao::DbError &err);

// Shows the unexpected-error line under the title a window names ("ZUD..."), OK only.
void show_error_line(const dao::DbError &err, const QString &title);

// ---- Error policy of output, export and list-filling code ---------------------------------

// Answers 1 to run the failed step again (a printer that is not ready, answered OK) and 0 to
// give up; shows the message that goes with the error. An error it does not know is shown
// under "ZUD2--FATAL ERROR" and ends the program.
int HANDLE_ERROR(const dao::DbError &err);
int HANDLE_ERROR(int number, const QString &text);

// An error no handler lists: shown under "ZUD2--FATAL ERROR", then the program ends.
[[noreturn]] void fatal_error(int number, const QString &text);

// Makes an error that leaves a slot or an event handler, with no window handling it, end the
// program through fatal_error. The program installs it as it starts.
void end_on_unhandled_errors();

// Cancels the printer's current document (HANDLE_ERROR on Cancel after a printer error).
// The printer object installs its KillDoc here; none installed means nothing to cancel.
void set_printer_killdoc(std::function<void()> killDoc);

// A database would not open as a window loaded: says why and ends the program.
[[noreturn]] void DB_OPEN_FAILED(const dao::DbError &err);

// ---- Ending the program -------------------------------------------------------------------

// Closes every open file and database, then ends the process with the status given: a
// failure unless the user asked to quit, so whatever started the program can tell a fatal
// end from a normal one. Tests replace the last step (set_end_hook) with one that throws,
// so the fatal paths can be run without dying.
[[noreturn]] void end_program(int status = EXIT_FAILURE);
using EndHook = std::function<void()>;
// Installs the step that ends the process; returns the one it replaces. An empty hook
// restores the real end.
EndHook set_end_hook(EndHook hook);

// ---- The life-list total on the main menu -------------------------------------------------

// The main menu installs what writes LIFE_LIST_TOTAL into its label, and removes it when it
// goes; with none installed there is no main menu to update.
void set_life_list_display(std::function<void()> show);
// A window that may have changed LIFE_LIST_TOTAL calls this when it is left: while the total
// is on display (LIFE_LIST_SHOWN) the main menu shows the new number.
void REFRESH_LIFE_LIST_TOTAL();

// ---- Clean-up and rollback ----------------------------------------------------------------

// After a report, print or export run, on every way out; never fails: closes REPORT_RS and
// DOC_PRINT_RS (the variables keep their closed objects), sets the arrow pointer and closes
// every open file.
void REPORT_CLEANUP();

// Rolls back the open transaction of DB_WORKSPACE; never fails, also with none open.
void ROLLBACK_WORK();

// The last step of a top-level window's unload.
void MINIMIZE_FORM(QWidget *form);

// ---- Typed dates --------------------------------------------------------------------------

// True exactly when the text is a date written M/D/YYYY: month and day without leading
// zeros, four-digit year, nothing before or after. Never fails.
bool IS_MDY_DATE(const QString &text);

// The value as a date. A text that holds its own four-digit year (every text the windows
// pass) comes back as written with changed false. Otherwise the year is moved into the
// hundred years beginning at (current year + pivotOffset) and changed is true. A value that
// is no date raises error 13 (type mismatch).
QDate FIX_DATE(const QVariant &value, int pivotOffset, bool &changed);
// The same with a given current year (tests).
QDate fix_date(const QVariant &value, int pivotOffset, bool &changed, int currentYear);

} // namespace BRELMOND
