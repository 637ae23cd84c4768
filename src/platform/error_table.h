#pragma once
// Every error number the program raises or shows, with its text in error_table.cpp, and the
// one way to raise them. The numbers are the ones callers tell apart; the texts are what the error boxes
// show beside them.

#include "basic_error.h"

#include <QString>
#include <initializer_list>
#include <span>

namespace basic {

// The numbers, by the layer that raises them; no number is in two of them.
enum RunTimeError : int {
    ErrInvalidProcedureCall = 5,
    ErrOverflow = 6,
    ErrTypeMismatch = 13,
    ErrObjectNotSet = 91, // a data control with nothing open
    ErrInvalidUseOfNull = 94,
    ErrObjectUnloaded = 364, // a window unloaded under a run that used it
    ErrNoSuchPropertyOrMethod = 438,
    ErrInvalidPicture = 481, // a picture file that cannot be read
};

enum FileError : int {
    ErrBadFileNumber = 52,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrFileAlreadyExists = 58,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrTooManyFiles = 67,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

enum PrinterError : int {
    ErrPrinterNotReady = 482, // not ready, or cannot be set up
};

// The database engine also raises ErrTypeMismatch and the file numbers 53, 55 and 70.
enum EngineError : int {
    ErrEngine = 3000, // a failure the engine has no number for: SQLite's message, else reserved_text()
    ErrInvalidArgument = 3001,
    ErrNotAnIndex = 3015,     // SetIndex with a name that is no index of the table
    ErrNoCurrentIndex = 3019, // Seek before SetIndex
    ErrUpdateWithoutEdit = 3020,
    ErrNoCurrentRecord = 3021,
    ErrDuplicateKey = 3022,
    ErrDatabaseNotFound = 3024,
    ErrNotEnoughSpace = 3026, // the database's disk is full
    ErrReadOnly = 3027,
    ErrNoTransaction = 3034, // Rollback/CommitTrans without BeginTrans
    ErrDiskIo = 3043,
    ErrInvalidPath = 3044,  // a folder that does not exist
    ErrCannotOpen = 3049,   // damaged file
    ErrCouldNotLock = 3050, // file in use / cannot be opened shared
    ErrEmptyIndexField = 3058,
    ErrTooFewParameters = 3061, // unknown name in a query, or a parameter left unbound
    ErrUnknownName = 3070,      // unknown name in a Find criterion
    ErrSyntaxInQuery = 3075,    // details: what is wrong, then the expression
    ErrTableNotFound = 3078,
    ErrAmbiguousField = 3079,
    ErrUndefinedFunction = 3085,
    ErrParentMissing = 3101,
    ErrInvalidBookmark = 3159,
    ErrFieldTooLong = 3163,
    ErrFieldNotUpdatable = 3164,
    ErrRecordDeleted = 3167, // the current row was deleted elsewhere
    ErrRowReferenced = 3200, // a row still referred to by another table
    ErrRelatedRecord = 3201, // a row whose parent is missing
    ErrFileExists = 3204,    // CompactDatabase onto an existing file
    ErrInvalidOperation = 3219,
    ErrNotSupported = 3251, // e.g. Seek on a dynaset, Find on a table
    ErrItemNotFound = 3265, // unknown field name
    ErrValidationRule = 3317,
    ErrUnrecognizedFormat = 3343,
    ErrDatabaseOpen = 3356, // maintenance on a file that is open
    ErrObjectClosed = 3420,
};

// The report engine of the printed forms.
enum ReportError : int {
    ErrCannotOpenReport = 20504, // the template is missing a @source or cannot be read
    ErrBadFormula = 20515,       // a selection formula the engine cannot read
};

struct ErrorRow
{
    int number;
    const char *text; // each '|' stands for one detail of the raise
};

// The table, in the order of the numbers.
std::span<const ErrorRow> error_rows();

// The text of a number: each '|' takes the next detail, or the number when there is none left
// (or it is null). A number not in the table has the reserved text.
QString error_text(int number, std::initializer_list<QString> details = {});
// The text of a number that has no message.
QString reserved_text(int number);

[[noreturn]] void raise(int number, std::initializer_list<QString> details = {});
[[noreturn]] inline void raise(int number, const QString &detail)
{
    raise(number, {detail});
}

} // namespace basic
