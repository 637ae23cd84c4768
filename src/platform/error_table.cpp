/*
 * Maps each error number the program raises to its message and turns those messages into thrown
 * errors. kRows pairs numbers with pattern texts; row_of finds a number's row, and fill puts the
 * caller's details into the pattern's '|' marks. error_text joins the two and falls back to
 * reserved_text for numbers with no row. raise builds that text and throws it as an Error with the
 * number, so callers get the number and the message together.
 */
#include "error_table.h"

namespace basic {

namespace {

// A '|' left without a detail becomes the number itself: ErrEngine's text is only '|', so raised
// with no detail its message is "3000".
constexpr ErrorRow kRows[] = {
    {ErrInvalidProcedureCall, "Invalid procedure call or argument"},
    {ErrOverflow, "Overflow"},
    {ErrTypeMismatch, "Type mismatch"},
    {ErrBadFileNumber, "Bad file name or number"},
    {ErrFileNotFound, "File not found"},
    {ErrFileAlreadyOpen, "File already open"},
    {ErrFileAlreadyExists, "File already exists"},
    {ErrDiskFull, "Disk full"},
    {ErrInputPastEnd, "Input past end of file"},
    {ErrTooManyFiles, "Too many files"},
    {ErrPermissionDenied, "Permission denied"},
    {ErrPathFileAccess, "Path/File access error"},
    {ErrPathNotFound, "Path not found"},
    {ErrObjectNotSet, "Object variable or With block variable not set"},
    {ErrInvalidUseOfNull, "Invalid use of Null"},
    {ErrObjectUnloaded, "Object was unloaded"},
    {ErrNoSuchPropertyOrMethod, "Object doesn't support this property or method"},
    {ErrInvalidPicture, "Invalid picture"},
    {ErrPrinterNotReady, "Printer error"},
    {ErrEngine, "|"},
    {ErrInvalidArgument, "Invalid argument."},
    {ErrNotAnIndex, "'|' isn't an index in this table."},
    {ErrNoCurrentIndex, "Operation invalid without a current index."},
    {ErrUpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit."},
    {ErrNoCurrentRecord, "No current record."},
    {ErrDuplicateKey,
     "The changes you requested to the table were not successful because they would create "
     "duplicate values in the index, primary key, or relationship.  Change the data in the field "
     "or fields that contain duplicate data, remove the index, or redefine the index to permit "
     "duplicate entries and try again."},
    {ErrDatabaseNotFound, "Couldn't find file '|'."},
    {ErrNotEnoughSpace, "Not enough space on disk."},
    {ErrReadOnly, "Cannot update.  Database or object is read-only."},
    {ErrNoTransaction,
     "You tried to commit or rollback a transaction without first beginning a transaction."},
    {ErrDiskIo, "Disk or network error."},
    {ErrInvalidPath,
     "'|' isn't a valid path.  Make sure that the path name is spelled correctly and that you are "
     "connected to the server on which the file resides."},
    {ErrCannotOpen,
     "Cannot open database '|'.  It may not be a database that your application recognizes, or "
     "the file may be corrupt."},
    {ErrCouldNotLock, "Could not lock file."},
    {ErrEmptyIndexField, "Index or primary key cannot contain a Null value."},
    {ErrTooFewParameters, "Too few parameters. Expected |."},
    {ErrUnknownName, "The database engine does not recognize '|' as a valid field name or expression."},
    {ErrSyntaxInQuery, "| in query expression '|'."},
    {ErrTableNotFound,
     "The database engine cannot find the input table or query '|'.  Make sure it exists and that "
     "its name is spelled correctly."},
    {ErrAmbiguousField,
     "The specified field '|' could refer to more than one table listed in the FROM clause of "
     "your SQL statement."},
    {ErrUndefinedFunction, "Undefined function '|' in expression."},
    {ErrParentMissing,
     "The database engine can't find a record in the table '|' with key matching the related "
     "field(s)."},
    {ErrInvalidBookmark, "Not a valid bookmark."},
    {ErrFieldTooLong,
     "The field is too small to accept the amount of data you attempted to add.  Try inserting "
     "or pasting less data."},
    {ErrFieldNotUpdatable, "Field can't be updated."},
    {ErrRecordDeleted, "Record is deleted."},
    {ErrRowReferenced, "The record cannot be deleted or changed because table '|' includes related records."},
    {ErrRelatedRecord,
     "You cannot add or change a record because a related record is required in table '|'."},
    {ErrFileExists, "Database already exists."},
    {ErrInvalidOperation, "Invalid operation."},
    {ErrNotSupported, "Operation is not supported for this type of object."},
    {ErrItemNotFound, "Item not found in this collection."},
    {ErrValidationRule, "One or more values are prohibited by the validation rule set for the table."},
    {ErrUnrecognizedFormat, "Unrecognized database format '|'."},
    {ErrDatabaseOpen, "The database '|' is open.  Close it and try again."},
    {ErrObjectClosed, "Object invalid or no longer set."},
    {ErrCannotOpenReport, "Cannot open report: |"},
    {ErrBadFormula, "Error in formula: |"},
};

const ErrorRow *row_of(int number)
{
    // Linear scan that returns the first row with the number, so a second row for the same number
    // would never be reached.
    for (const ErrorRow &row : kRows)
        if (row.number == number)
            return &row;
    // A null result makes error_text use the reserved text instead.
    return nullptr;
}

// Each character is appended through QLatin1Char, so patterns must be Latin-1. Details beyond the
// number of '|' marks are ignored. For example, ErrTooFewParameters with {"2"} gives "Too few
// parameters. Expected 2.", and with no details gives "Expected 3061.".
QString fill(const char *pattern, int number, std::initializer_list<QString> details)
{
    QString text;
    auto next = details.begin();
    for (const char *c = pattern; *c; ++c) {
        if (*c != '|') {
            text += QLatin1Char(*c);
            continue;
        }
        // A null detail still uses up its slot but prints the number, while an empty non-null one
        // prints nothing. For example, ErrSyntaxInQuery with {QString(), "x"} gives "3075 in query
        // expression 'x'.".
        const QString *detail = next != details.end() ? next++ : nullptr;
        text += detail && !detail->isNull() ? *detail : QString::number(number);
    }
    return text;
}

} // namespace

std::span<const ErrorRow> error_rows()
{
    // The span views the static array, so it stays valid for the whole run.
    return kRows;
}

QString error_text(int number, std::initializer_list<QString> details)
{
    const ErrorRow *row = row_of(number);
    // An unknown number drops its details, since the reserved text takes none.
    return row ? fill(row->text, number, details) : reserved_text(number);
}

QString reserved_text(int number)
{
    // With no details, the '|' takes the number: 9999 gives "Reserved error (9999); there is no
    // message for this error.".
    return fill("Reserved error (|); there is no message for this error.", number, {});
}

void raise(int number, std::initializer_list<QString> details)
{
    // Throws and never returns, as the header's [[noreturn]] requires; the Error carries the
    // number alongside the filled text.
    throw Error(number, error_text(number, details));
}

} // namespace basic
