#pragma once
// The one error type of the program: a number the callers tell apart and the text shown
// with it. Header only and at the platform's root, so the settings, file and printer layers
// raise numbered errors without depending on the database engine. Its namespace is the
// engine's, whose numbers most of them are.

#include <QString>
#include <stdexcept>

namespace dao {

// Error numbers callers tell apart.
enum ErrorNumber : int {
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrPermissionDenied = 70,
    ErrInvalidArgument = 3001,
    ErrNotAnIndex = 3015,       // SetIndex with a name that is no index of the table
    ErrNoCurrentIndex = 3019,   // Seek before SetIndex
    ErrUpdateWithoutEdit = 3020,
    ErrNoCurrentRecord = 3021,
    ErrDuplicateKey = 3022,
    ErrDatabaseNotFound = 3024,
    ErrDiskFull = 3026,
    ErrReadOnly = 3027,
    ErrNoTransaction = 3034,    // Rollback/CommitTrans without BeginTrans
    ErrDiskIo = 3043,
    ErrInvalidPath = 3044,      // a folder that does not exist
    ErrCannotOpen = 3049,       // damaged file
    ErrCouldNotLock = 3050,     // file in use / cannot be opened shared
    ErrEmptyIndexField = 3058,
    ErrTooFewParameters = 3061, // unknown name in a query, or a parameter left unbound
    ErrUnknownName = 3070,      // unknown name in a Find criterion
    ErrSyntaxInQuery = 3075,
    ErrTableNotFound = 3078,
    ErrAmbiguousField = 3079,
    ErrUndefinedFunction = 3085,
    ErrParentMissing = 3101,
    ErrInvalidBookmark = 3159,
    ErrFieldTooLong = 3163,
    ErrFieldNotUpdatable = 3164,
    ErrRecordDeleted = 3167,    // the current row was deleted elsewhere
    ErrRowReferenced = 3200,    // a row still referred to by another table
    ErrRelatedRecord = 3201,    // a row whose parent is missing
    ErrFileExists = 3204,       // CompactDatabase onto an existing file
    ErrInvalidOperation = 3219,
    ErrNotSupported = 3251,     // e.g. Seek on a dynaset, Find on a table
    ErrItemNotFound = 3265,     // unknown field name
    ErrValidationRule = 3317,
    ErrUnrecognizedFormat = 3343,
    ErrDatabaseOpen = 3356,     // maintenance on a file that is open
    ErrObjectClosed = 3420,
};

class DbError : public std::runtime_error
{
public:
    DbError(int number, const QString &text)
        : std::runtime_error(text.toStdString()), number_(number), text_(text)
    {
    }
    int number() const { return number_; }
    QString text() const { return text_; }

private:
    int number_;
    QString text_;
};

} // namespace dao
