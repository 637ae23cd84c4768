/*
 * Builds the program's error messages, decides between retrying, giving up and ending, and
 * provides the way out of the process. Replaceable steps (the printer's cancel, the end hook and
 * the main menu's life-list refresh) live in function-local statics. Setters overwrite these
 * statics, and callers check them for emptiness before calling. HANDLE_ERROR shows one message per
 * known error number; any other number goes to fatal_error, which, like DB_OPEN_FAILED, ends
 * through end_program. FIX_DATE turns serial numbers, dates and texts into a QDate and rewrites
 * years the text does not spell out against a pivot year.
 */
#include "data/services.h"

#include "sys/files.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace BRELMOND {

// ---- Error texts --------------------------------------------------------------------------

QString error_line(int number, const QString &text, const QString &separator)
{
    return QStringLiteral("ERROR: ") + Str(number) + separator + text;
}

QString error_line(const dao::DbError &err)
{
    return error_line(err.number(), err.text());
}

void show_error_line(const dao::DbError &err, const QString &title)
{
    ui::MsgBox(error_line(err), ui::vbOKOnly, title);
}

// ---- Error policy -------------------------------------------------------------------------

namespace {

// Function-local statics are built on first use, so a setter called during another file's static
// start-up still finds a constructed object.
std::function<void()> &printer_killdoc()
{
    static std::function<void()> killDoc;
    return killDoc;
}

EndHook &end_hook()
{
    static EndHook hook;
    return hook;
}

std::function<void()> &life_list_display()
{
    static std::function<void()> show;
    return show;
}

} // namespace

void set_printer_killdoc(std::function<void()> killDoc)
{
    printer_killdoc() = std::move(killDoc);
}

int HANDLE_ERROR(const dao::DbError &err)
{
    return HANDLE_ERROR(err.number(), err.text());
}

int HANDLE_ERROR(int number, const QString &text)
{
    // Only a printer that is not ready, answered OK, returns 1 (retry); every other listed number
    // shows its box or stays silent and returns 0.
    switch (number) {
    case basic::ErrFileNotFound:
    case basic::ErrDatabaseNotFound:
        ui::MsgBox(QStringLiteral("The required file could not be found."),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("FILE NOT FOUND"));
        return 0;
    case basic::ErrFileAlreadyOpen:
    case basic::ErrPermissionDenied:
        ui::MsgBox(QStringLiteral("ERROR: File is already open."), ui::vbOKOnly | ui::vbCritical,
                   QStringLiteral("FILE OPEN ERROR"));
        return 0;
    // A window that was already unloaded needs no message; the caller simply gives up.
    case basic::ErrObjectUnloaded:
        return 0;
    case basic::ErrPrinterNotReady:
        if (ui::MsgBox(QStringLiteral("Printer is not ready.  Please correct the problem and then "
                                      "press \"OK\" to continue."),
                       ui::vbOKCancel, QStringLiteral("PRINTER ERROR"))
            == ui::vbOK)
            return 1;
        if (printer_killdoc()) {
            try {
                printer_killdoc()();
            } catch (const dao::DbError &) {
                // the document is being given up anyway
            }
        }
        return 0;
    case basic::ErrTooFewParameters:
    case basic::ErrSyntaxInQuery:
        ui::MsgBox(error_line(number, text), ui::vbOKOnly, QStringLiteral("INVALID SQL QUERY"));
        return 0;
    default:
        // fatal_error never returns, so the default case needs no return value.
        fatal_error(number, text);
    }
}

void fatal_error(int number, const QString &text)
{
    ui::MsgBox(error_line(number, text), ui::vbOKOnly, QStringLiteral("ZUD2--FATAL ERROR"));
    end_program();
}

void end_on_unhandled_errors()
{
    // The lambda converts the application's basic::Error into the number and text that fatal_error
    // shows.
    ui::Application::set_unhandled_error_policy(
        [](const basic::Error &err) { fatal_error(err.number(), err.text()); });
}

void DB_OPEN_FAILED(const dao::DbError &err)
{
    if (err.number() == basic::ErrCouldNotLock)
        ui::MsgBox(QStringLiteral("SHARE must be installed to access the database!"),
                   ui::vbOKOnly | ui::vbCritical, QStringLiteral("SHARE NOT INSTALLED"));
    else
        ui::MsgBox(error_line(err), ui::vbOKOnly, QStringLiteral("ZUD3"));
    end_program();
}

// ---- Ending the program -------------------------------------------------------------------

void end_program(int status)
{
    // Files close before databases, and both close before the hook runs, so a test hook that
    // throws finds everything already closed.
    sys::CloseAll();
    close_all_databases();
    if (end_hook())
        end_hook()();
    // std::_Exit skips atexit handlers and need not flush stdio, so buffered output is written out
    // here first.
    std::fflush(nullptr);
    // Files and databases are closed; nothing else needs tearing down.
    std::_Exit(status);
}

EndHook set_end_hook(EndHook hook)
{
    // The moved-from static is overwritten at once, so the caller gets the old hook and the store
    // holds only the new one.
    EndHook previous = std::move(end_hook());
    end_hook() = std::move(hook);
    return previous;
}

// ---- The life-list total on the main menu -------------------------------------------------

void set_life_list_display(std::function<void()> show)
{
    life_list_display() = std::move(show);
}

void REFRESH_LIFE_LIST_TOTAL()
{
    // Both conditions are needed: the total may be hidden, or no main menu may have installed a
    // display.
    if (LIFE_LIST_SHOWN && life_list_display())
        life_list_display()();
}

// ---- Clean-up and rollback ----------------------------------------------------------------

void REPORT_CLEANUP()
{
    // Loops over the addresses of the two globals, so Close acts on the shared recordsets; a
    // failed close is ignored so the clean-up always finishes.
    for (RecordsetPtr *rs : {&REPORT_RS, &DOC_PRINT_RS}) {
        if (*rs) {
            try {
                (*rs)->Close();
            } catch (const dao::DbError &) {
            }
        }
    }
    ui::arrow();
    sys::CloseAll();
}

void ROLLBACK_WORK()
{
    // Without a workspace there is nothing to roll back, and Rollback is not called.
    if (!DB_WORKSPACE)
        return;
    try {
        DB_WORKSPACE->Rollback();
    } catch (const dao::DbError &) {
        // also when no transaction is open
    }
}

void MINIMIZE_FORM(QWidget *form)
{
    if (form)
        ui::minimize_window(form);
}

// ---- Typed dates --------------------------------------------------------------------------

bool IS_MDY_DATE(const QString &text)
{
    // Re-formatting refuses leading zeros, two-digit years, other separators, blanks and
    // impossible dates with one comparison.
    const std::optional<QDate> d = sys::parse_date(text);
    // For example, "3/7/2024" formats back to itself and passes, while "03/07/2024" parses but
    // reformats to "3/7/2024" and fails.
    return d && sys::Format(*d, QStringLiteral("M/D/YYYY")) == text;
}

namespace {

[[noreturn]] void type_mismatch()
{
    basic::raise(basic::ErrTypeMismatch);
}

// Basic's date serial: day 0 is 30 December 1899; the fraction is the time of day.
QDate date_from_serial(double serial)
{
    // Dropping the fraction removes the time of day: serial 1.75 gives day 1, 31 December 1899.
    const double day = std::trunc(serial);
    // Written as a negated comparison so NaN also fails, before the value is cast to qint64.
    if (!(std::fabs(day) < 3.0e6))
        basic::raise(basic::ErrOverflow);
    const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(day));
    if (d.year() < 100 || d.year() > 9999)
        basic::raise(basic::ErrOverflow);
    return d;
}

} // namespace

QDate FIX_DATE(const QVariant &value, int pivotOffset, bool &changed)
{
    return fix_date(value, pivotOffset, changed, QDate::currentDate().year());
}

QDate fix_date(const QVariant &value, int pivotOffset, bool &changed, int currentYear)
{
    changed = false;
    // Numbers, dates and date-times return at once, with changed left false.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return date_from_serial(value.toDouble());
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        break;
    default:
        type_mismatch();
    }
    // A null string variant is refused like a non-date.
    if (value.isNull())
        type_mismatch();

    QString text = value.toString();
    bool replaced = false;
    std::optional<QDate> d = sys::parse_date(text, currentYear);
    if (!d) {
        // For text that will not parse, the first "00" becomes "2000"; "5/3/00" becomes "5/3/2000"
        // and is then handled as a year the text did not spell out.
        const qsizetype at = text.indexOf(QLatin1String("00"));
        if (at < 0)
            type_mismatch();
        text.replace(at, 2, QStringLiteral("2000"));
        replaced = true;
        d = sys::parse_date(text, currentYear);
        if (!d)
            type_mismatch();
    }
    const int year = d->year();
    // "5/3/1998" contains "1998", so it comes back unchanged.
    if (!replaced && text.contains(QString::number(year)))
        return *d;

    // With current year 2024 and offset -50, the pivot is 1974. Year 1960 gives 1960, which is
    // below the pivot, so it becomes 2060. Year 1980 gives 1980 and stays. Year 2010 gives 1910,
    // which is below the pivot, so it becomes 2010.
    const int pivot = currentYear + pivotOffset;
    int newYear = year % 100 + 100 * (pivot / 100);
    if (newYear < pivot)
        newYear += 100;
    changed = true;
    // As Basic builds a date from its parts: 29 February of a common year is 1 March.
    return QDate(newYear, d->month(), 1).addDays(d->day() - 1);
}

} // namespace BRELMOND
