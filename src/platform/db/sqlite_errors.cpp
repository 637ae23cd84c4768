/*
 * Turns a failed SQLite call into one of the engine's numbered errors and throws it. throw_sqlite
 * first matches the connection's extended result code against specific constraint kinds. It then
 * falls back to the primary code in the low byte. For a generic SQLITE_ERROR it reads the message
 * text. Anything still unmatched ends in raise_engine, which carries SQLite's own message.
 */
#include "db/sqlite_errors.h"

#include "db/dao.h"

#include <sqlite3.h>

namespace dao::detail {

QString message_of(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

namespace {

QString after_colon(const QString &msg)
{
    const qsizetype at = msg.indexOf(QLatin1Char(':'));
    // Example: "no such table: Orders" gives "Orders"; a message with no colon is returned whole.
    return at < 0 ? msg : msg.mid(at + 1).trimmed();
}

} // namespace

void raise_syntax(const QString &expression, const QString &what)
{
    raise(ErrSyntaxInQuery, {what, expression});
}

void raise_engine(const QString &message)
{
    raise(ErrEngine, message.isEmpty() ? basic::reserved_text(ErrEngine) : message);
}

void throw_sqlite(sqlite3 *db, int rc, Op op, const QString &context)
{
    // Without a connection there is no extended code to read, so rc drives both switches.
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
        // A foreign-key failure while deleting or changing a parent key means children still point
        // at the row; for any other statement the written row is missing its parent.
        if (op == Op::Delete || op == Op::UpdateParentKey)
            raise(ErrRowReferenced, context);
        raise(ErrRelatedRecord, context);
    case SQLITE_CONSTRAINT_CHECK:
        raise(ErrFieldTooLong);
    default:
        break;
    }
    // Masking with 0xff keeps the primary result code, so every extended variant, such as an I/O
    // read error, lands on its family.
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
        raise(ErrNotEnoughSpace);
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
            raise_syntax(context.isEmpty() ? msg : context);
        break;
    default:
        break;
    }
    raise_engine(msg);
}
} // namespace dao::detail
