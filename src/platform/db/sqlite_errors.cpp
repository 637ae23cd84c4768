#include "db/sqlite_errors.h"

#include "basic_error.h"

#include <sqlite3.h>

namespace dao::detail {

namespace {

const char *raw_text(int number)
{
    switch (number) {
    case ErrTypeMismatch: return "Type mismatch";
    case ErrFileNotFound: return "File not found";
    case ErrFileAlreadyOpen: return "File already open";
    case ErrPermissionDenied: return "Permission denied";
    case ErrInvalidArgument: return "Invalid argument.";
    case ErrNotAnIndex: return "'|' isn't an index in this table.";
    case ErrNoCurrentIndex: return "Operation invalid without a current index.";
    case ErrUpdateWithoutEdit: return "Update or CancelUpdate without AddNew or Edit.";
    case ErrNoCurrentRecord: return "No current record.";
    case ErrDuplicateKey:
        return "The changes you requested to the table were not successful because they would "
               "create duplicate values in the index, primary key, or relationship.  Change the "
               "data in the field or fields that contain duplicate data, remove the index, or "
               "redefine the index to permit duplicate entries and try again.";
    case ErrDatabaseNotFound: return "Couldn't find file '|'.";
    case ErrDiskFull: return "Not enough space on disk.";
    case ErrReadOnly: return "Cannot update.  Database or object is read-only.";
    case ErrNoTransaction:
        return "You tried to commit or rollback a transaction without first beginning a "
               "transaction.";
    case ErrDiskIo: return "Disk or network error.";
    case ErrInvalidPath: return "'|' isn't a valid path.  Make sure that the path name is spelled correctly and that you are connected to the server on which the file resides.";
    case ErrCannotOpen:
        return "Cannot open database '|'.  It may not be a database that your application "
               "recognizes, or the file may be corrupt.";
    case ErrCouldNotLock: return "Could not lock file.";
    case ErrEmptyIndexField: return "Index or primary key cannot contain a Null value.";
    case ErrTooFewParameters: return "Too few parameters. Expected |.";
    case ErrUnknownName:
        return "The database engine does not recognize '|' as a valid field name or expression.";
    case ErrSyntaxInQuery: return "Syntax error in query expression '|'.";
    case ErrTableNotFound:
        return "The database engine cannot find the input table or query '|'.  Make sure it "
               "exists and that its name is spelled correctly.";
    case ErrAmbiguousField:
        return "The specified field '|' could refer to more than one table listed in the FROM "
               "clause of your SQL statement.";
    case ErrUndefinedFunction: return "Undefined function '|' in expression.";
    case ErrParentMissing:
        return "The database engine can't find a record in the table '|' with key matching the "
               "related field(s).";
    case ErrInvalidBookmark: return "Not a valid bookmark.";
    case ErrFieldTooLong:
        return "The field is too small to accept the amount of data you attempted to add.  Try "
               "inserting or pasting less data.";
    case ErrFieldNotUpdatable: return "Field can't be updated.";
    case ErrRecordDeleted: return "Record is deleted.";
    case ErrRowReferenced:
        return "The record cannot be deleted or changed because table '|' includes related "
               "records.";
    case ErrRelatedRecord:
        return "You cannot add or change a record because a related record is required in "
               "table '|'.";
    case ErrFileExists: return "Database already exists.";
    case ErrInvalidOperation: return "Invalid operation.";
    case ErrNotSupported: return "Operation is not supported for this type of object.";
    case ErrItemNotFound: return "Item not found in this collection.";
    case ErrValidationRule:
        return "One or more values are prohibited by the validation rule set for the table.";
    case ErrUnrecognizedFormat: return "Unrecognized database format '|'.";
    case ErrDatabaseOpen: return "The database '|' is open.  Close it and try again.";
    case ErrObjectClosed: return "Object invalid or no longer set.";
    default: return "Reserved error (|); there is no message for this error.";
    }
}

} // namespace

QString message_of(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

namespace {

QString after_colon(const QString &msg)
{
    const qsizetype at = msg.indexOf(QLatin1Char(':'));
    return at < 0 ? msg : msg.mid(at + 1).trimmed();
}

} // namespace

QString error_text(int number, const QString &arg)
{
    QString text = QString::fromLatin1(raw_text(number));
    text.replace(QLatin1Char('|'), arg.isNull() ? QString::number(number) : arg);
    return text;
}

void raise(int number, const QString &arg)
{
    throw DbError(number, error_text(number, arg));
}

void throw_sqlite(sqlite3 *db, int rc, Op op, const QString &context)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = message_of(db);
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        raise(ErrDuplicateKey);
    case SQLITE_CONSTRAINT_NOTNULL:
        raise(ErrEmptyIndexField);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        if (op == Op::Delete || op == Op::UpdateParentKey)
            raise(ErrRowReferenced, context);
        raise(ErrRelatedRecord, context);
    case SQLITE_CONSTRAINT_CHECK:
        raise(ErrFieldTooLong);
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        raise(ErrValidationRule);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(ErrCouldNotLock);
    case SQLITE_READONLY:
        raise(ErrReadOnly);
    case SQLITE_MISMATCH:
        raise(ErrTypeMismatch);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        raise(ErrCannotOpen, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : context);
    case SQLITE_CANTOPEN:
        raise(ErrCouldNotLock);
    case SQLITE_FULL:
        raise(ErrDiskFull);
    case SQLITE_IOERR:
        raise(ErrDiskIo);
    case SQLITE_ERROR:
        if (msg.startsWith(QLatin1String("no such table")))
            raise(ErrTableNotFound, after_colon(msg));
        if (msg.startsWith(QLatin1String("no such column")))
            raise(ErrTooFewParameters, QStringLiteral("1"));
        if (msg.startsWith(QLatin1String("ambiguous column name")))
            raise(ErrAmbiguousField, after_colon(msg));
        if (msg.startsWith(QLatin1String("no such function")))
            raise(ErrUndefinedFunction, after_colon(msg));
        if (op == Op::Query)
            raise(ErrSyntaxInQuery, context.isEmpty() ? msg : context);
        break;
    default:
        break;
    }
    throw DbError(3000, msg.isEmpty() ? error_text(3000) : msg);
}
} // namespace dao::detail
