/*
 * Wraps the SQLite C API for the database layer. It holds the numbered error messages and maps
 * SQLite failures onto them, converts values between Qt variants and column kinds, prepares
 * statements with binding and typed column reads, fills a compact row buffer, and provides a
 * connection that caches table and index descriptions read from the schema. A Connection is opened
 * first; Statements are prepared on its handle, stepped until they return false and reset for
 * reuse, and failures go through throw_sqlite or raise, which throw DbError. Writers call
 * before_change so registered listeners detach, and ReadScope wraps reads in a transaction only
 * when none is open.
 */
#include "sqlite_handle.h"

#include "dao.h"
#include "jet_sql.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace dao::detail {

namespace {

// Message templates for the numbered errors; each '|' marks where error_text puts the argument,
// and any number not listed gets the reserved-error template.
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

QString message_of(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

// Example: "no such table: Orders" gives "Orders"; with no colon the whole message comes back.
QString after_colon(const QString &msg)
{
    const qsizetype at = msg.indexOf(QLatin1Char(':'));
    return at < 0 ? msg : msg.mid(at + 1).trimmed();
}

} // namespace

// Replaces every '|' in the template with arg, or with the number itself when arg is null.
// Example: ErrTooFewParameters with "1" gives "Too few parameters. Expected 1."; an empty but
// non-null arg leaves the quotes empty, as in "Couldn't find file ''."
QString error_text(int number, const QString &arg)
{
    QString text = QString::fromLatin1(raw_text(number));
    text.replace(QLatin1Char('|'), arg.isNull() ? QString::number(number) : arg);
    return text;
}

// Always throws, which is why the switch cases that call it need no break.
void raise(int number, const QString &arg)
{
    throw DbError(number, error_text(number, arg));
}

void throw_sqlite(sqlite3 *db, int rc, Op op, const QString &context)
{
    // The extended code separates constraint kinds that share the primary SQLITE_CONSTRAINT; with
    // no connection only rc is known.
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
        // During a delete or a parent-key update the failure means child rows still refer to this
        // one; otherwise the row being written lacks its parent. context fills the table name in
        // the message.
        if (op == Op::Delete || op == Op::UpdateParentKey)
            raise(ErrRowReferenced, context);
        raise(ErrRelatedRecord, context);
    case SQLITE_CONSTRAINT_CHECK:
        raise(ErrFieldTooLong);
    default:
        break;
    }
    // Masking with 0xff keeps the primary code, so each extended variant lands on its family;
    // constraint kinds not matched above become a validation-rule error.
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
        // Names the main database file when a connection exists, otherwise the caller's context.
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
        // An unknown column is reported as one missing parameter, reading "Expected 1.".
        if (msg.startsWith(QLatin1String("no such column")))
            raise(ErrTooFewParameters, QStringLiteral("1"));
        if (msg.startsWith(QLatin1String("ambiguous column name")))
            raise(ErrAmbiguousField, after_colon(msg));
        if (msg.startsWith(QLatin1String("no such function")))
            raise(ErrUndefinedFunction, after_colon(msg));
        // Other SQLite errors count as syntax errors only for queries, naming the SQL text when
        // given and SQLite's message otherwise.
        if (op == Op::Query)
            raise(ErrSyntaxInQuery, context.isEmpty() ? msg : context);
        break;
    default:
        break;
    }
    // Everything unmatched keeps SQLite's own message, or the template for 3000 when the message
    // is empty.
    throw DbError(3000, msg.isEmpty() ? error_text(3000) : msg);
}

// ---------------------------------------------------------------------------------------
// Values

ColumnKind kind_from_decltype(const QString &declared)
{
    // Checks run in order and the first match wins: "DATETIME" and "TIMESTAMP" become Date before
    // the INT test, "BOOLEAN" becomes Bool, "TINYINT" Integer, "VARCHAR(40)" Text, an empty
    // declaration Blob, "DOUBLE" Real, and "DECIMAL(10,2)" falls through to Numeric. Only the
    // exact word "BIT" is Bool.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return ColumnKind::Date;
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("YESNO")) || t == QLatin1String("BIT"))
        return ColumnKind::Bool;
    // SQLite's own affinity rules
    if (t.contains(QLatin1String("INT")))
        return ColumnKind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return ColumnKind::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return ColumnKind::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return ColumnKind::Real;
    return ColumnKind::Numeric;
}

// Shapes a value read in SQLite's storage class to the column kind: text in a Date column becomes
// a QDate when its first ten characters parse as ISO, and an integer or real in a Bool column
// becomes true for any non-zero value; everything else is returned unchanged.
QVariant decode(QVariant raw, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Date:
        if (raw.isValid() && raw.typeId() == QMetaType::QString) {
            const QDate d = QDate::fromString(raw.toString().left(10), Qt::ISODate);
            if (d.isValid())
                return d;
        }
        return raw;
    case ColumnKind::Bool:
        if (raw.isValid() && (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Double))
            return QVariant(raw.toDouble() != 0);
        return raw;
    default:
        return raw;
    }
}

namespace {

// Bool is not among these types, so callers test for it separately.
bool is_number(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool is_integral(const QVariant &v)
{
    return is_number(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Reduces a value to an integer or a double for numeric columns. Strings are trimmed and tried as
// an integer first, then as a double: "  42 " gives 42, "3.5" gives 3.5, a blank string gives a
// null variant, and "abc" or any other type throws a type mismatch.
QVariant number_value(const QVariant &v)
{
    if (is_integral(v))
        return QVariant(v.toLongLong());
    if (v.typeId() == QMetaType::Bool)
        return QVariant(qint64(v.toBool() ? 1 : 0));
    if (is_number(v))
        return QVariant(v.toDouble());
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        bool ok = false;
        const qint64 i = s.toLongLong(&ok);
        if (ok)
            return QVariant(i);
        const double d = s.toDouble(&ok);
        if (ok)
            return QVariant(d);
    }
    raise(ErrTypeMismatch);
}

// Accepts ISO text, where the fifth character must be '-', or month/day/year with '/' or '-'. One-
// or two-digit years are windowed: "3/7/25" gives 2025-03-07 and "12-31-99" gives 1999-12-31.
// Anything else, or an impossible day such as "2/30/24", yields an invalid date.
QDate parse_date(const QString &text)
{
    const QString s = text.trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (d.isValid() && s.size() >= 10 && s[4] == QLatin1Char('-'))
        return d;
    static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{1,4})$"));
    const auto m = mdy.match(s);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() <= 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

} // namespace

// Converts a caller's value into what is stored for a column of the given kind; an invalid or null
// value becomes a null variant, which binds as SQL NULL.
QVariant encode(const QVariant &value, ColumnKind kind)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Text:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        // Fifteen significant digits, so 0.1 is stored as "0.1" rather than a longer binary
        // expansion.
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    case ColumnKind::Integer:
    case ColumnKind::Real:
    case ColumnKind::Numeric: {
        QVariant n = number_value(value);
        // A whole double in an Integer column is stored as an integer: 3.0 becomes 3, while 3.5
        // stays a double.
        if (kind == ColumnKind::Integer && n.typeId() == QMetaType::Double) {
            const double d = n.toDouble();
            if (d == double(qint64(d)))
                n = QVariant(qint64(d));
        }
        return n;
    }
    case ColumnKind::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString) {
            // A blank string stores NULL instead of failing as a date.
            if (value.toString().trimmed().isEmpty())
                return {};
            d = parse_date(value.toString());
        } else
            raise(ErrTypeMismatch);
        if (!d.isValid())
            raise(ErrTypeMismatch);
        // Dates are stored as zero-padded text such as 2024-03-07, the layout iso_date reads back.
        return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
    }
    case ColumnKind::Bool: {
        if (value.typeId() == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        if (is_number(value))
            return QVariant(qint64(value.toDouble() != 0 ? 1 : 0));
        // Strings are compared after trimming and upper-casing, so " yes " is true and "off"
        // false; an unrecognised string such as "maybe" falls through to the mismatch.
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toUpper();
            if (s.isEmpty())
                return {};
            if (s == QLatin1String("TRUE") || s == QLatin1String("YES") || s == QLatin1String("ON")
                || s == QLatin1String("-1") || s == QLatin1String("1"))
                return QVariant(qint64(1));
            if (s == QLatin1String("FALSE") || s == QLatin1String("NO") || s == QLatin1String("OFF")
                || s == QLatin1String("0"))
                return QVariant(qint64(0));
        }
        raise(ErrTypeMismatch);
    }
    // Untyped columns keep the value as given, except that dates are stored as ISO text and
    // booleans as 0 or 1.
    case ColumnKind::Blob:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        return value;
    }
    return value;
}

// Doubles each embedded quote before wrapping, so a"b becomes "a""b".
QString quote_identifier(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// ---------------------------------------------------------------------------------------
// Statement

Statement::Statement(sqlite3 *db, const QString &sql, Op op) : db_(db), op_(op), sql_(sql)
{
    // The byte length is passed, so SQLite reads exactly the UTF-8 text; SQLITE_PREPARE_PERSISTENT
    // tells SQLite the statement will be kept and reused.
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
    // The constructor throws here, so the destructor will not run and the handle must be finalized
    // now. Op::Query with the SQL as context makes an unrecognised error read as a syntax error
    // naming the statement.
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st_);
        st_ = nullptr;
        throw_sqlite(db, rc, Op::Query, sql);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(st_);
}

Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), st_(other.st_), op_(other.op_), sql_(std::move(other.sql_))
{
    // Only one object may finalize the handle, so the source is left empty; finalizing a null
    // handle does nothing.
    other.st_ = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The handle this object held is released before taking over the other's.
        sqlite3_finalize(st_);
        db_ = other.db_;
        st_ = other.st_;
        op_ = other.op_;
        sql_ = std::move(other.sql_);
        other.st_ = nullptr;
    }
    return *this;
}

// Picks the SQLite type from the variant's type in order: null first, then any integer type as
// int64, bool as 0 or 1, floating point as double, byte arrays as a blob, dates as ISO text, and
// everything else through toString as text.
void Statement::bind(int index, const QVariant &raw)
{
    if (!raw.isValid() || raw.isNull()) {
        sqlite3_bind_null(st_, index);
        return;
    }
    if (is_integral(raw)) {
        sqlite3_bind_int64(st_, index, raw.toLongLong());
        return;
    }
    switch (raw.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int64(st_, index, raw.toBool() ? 1 : 0);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st_, index, raw.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = raw.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is destroyed when this case ends.
        sqlite3_bind_blob64(st_, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        bind_text(index, raw.toDate().toString(Qt::ISODate));
        break;
    default:
        bind_text(index, raw.toString());
        break;
    }
}

void Statement::bind_int64(int index, qint64 v)
{
    sqlite3_bind_int64(st_, index, v);
}

void Statement::bind_text(int index, const QString &v)
{
    const QByteArray utf8 = v.toUtf8();
    // The UTF-8 buffer is local, so SQLite must copy it.
    sqlite3_bind_text64(st_, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bind_null(int index)
{
    sqlite3_bind_null(st_, index);
}

int Statement::parameter_count() const
{
    return sqlite3_bind_parameter_count(st_);
}

int Statement::parameter_index(const char *name) const
{
    return sqlite3_bind_parameter_index(st_, name);
}

// True while a row is available, false once the statement is finished. On an error the statement
// is reset before throwing so it can be stepped again; only queries pass their SQL as context.
bool Statement::step()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(st_);
    throw_sqlite(db_, rc, op_, op_ == Op::Query ? sql_ : QString());
}

namespace {
// Running total of full-table-scan steps across all statements, collected as each one is reset.
quint64 fullScanSteps = 0;
}

quint64 full_scan_steps()
{
    return fullScanSteps;
}

void Statement::reset()
{
    if (st_) {
        // The last argument clears the statement's own counter after reading it, so each step is
        // added once.
        fullScanSteps += quint64(sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1));
        sqlite3_reset(st_);
    }
}

// A moved-from statement has no handle and reports not busy.
bool Statement::busy() const
{
    return st_ && sqlite3_stmt_busy(st_);
}

int Statement::column_count() const
{
    return sqlite3_column_count(st_);
}

bool Statement::column_is_null(int i) const
{
    return sqlite3_column_type(st_, i) == SQLITE_NULL;
}

qint64 Statement::column_int64(int i) const
{
    return sqlite3_column_int64(st_, i);
}

QVariant Statement::column_raw(int i) const
{
    // Text is fetched before its byte count, the order SQLite needs for the count to describe that
    // pointer, and using the count keeps any embedded NUL.
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st_, i));
    case SQLITE_TEXT: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st_, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st_, i)));
    }
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(st_, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st_, i)));
    }
    default:
        return {};
    }
}

namespace {

// 'YYYY-MM-DD' without going through a QString.
QDate iso_date(const unsigned char *p, int n)
{
    // Only the fixed layout YYYY-MM-DD is accepted; trailing text such as a time is ignored, so
    // "2024-03-07 10:00" gives 2024-03-07. A non-digit gives an invalid date, and so does an
    // impossible one like 2024-02-30 through the QDate constructor.
    if (n < 10 || p[4] != '-' || p[7] != '-')
        return {};
    int v[3] = {0, 0, 0};
    const int from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < len[k]; ++j) {
            const unsigned char c = p[from[k] + j];
            if (c < '0' || c > '9')
                return {};
            v[k] = v[k] * 10 + (c - '0');
        }
    return QDate(v[0], v[1], v[2]);
}

} // namespace

// Like column_raw but shaped by the column kind: numbers in a Bool column become booleans, and ISO
// text in a Date column becomes a QDate, falling back to the string when it does not parse.
QVariant Statement::column_value(int i, ColumnKind kind) const
{
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(st_, i);
        return kind == ColumnKind::Bool ? QVariant(v != 0) : QVariant(v);
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(st_, i);
        return kind == ColumnKind::Bool ? QVariant(v != 0) : QVariant(v);
    }
    case SQLITE_TEXT: {
        const unsigned char *p = sqlite3_column_text(st_, i);
        const int n = sqlite3_column_bytes(st_, i);
        if (kind == ColumnKind::Date) {
            const QDate d = iso_date(p, n);
            if (d.isValid())
                return d;
        }
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(p), n));
    }
    case SQLITE_BLOB:
        return column_raw(i);
    default:
        return {};
    }
}

// Appends the current row as fixed-size cells. Text and blob bytes go into the shared text_
// buffer, and the cell keeps their offset in i and length in d. Example: a row ("ab", 5) into an
// empty buffer gives {TEXT, i=0, d=2} and {INTEGER, i=5} with text_ "ab"; the next row's text
// starts at offset 2.
void Statement::copy_row(RowBuffer &into) const
{
    // The width comes from the buffer, so clear must have been called with the statement's column
    // count first.
    const int n = into.columns_;
    for (int i = 0; i < n; ++i) {
        sqlite3_value *v = sqlite3_column_value(st_, i);
        RowBuffer::Cell c{sqlite3_value_type(v), 0, 0};
        switch (c.type) {
        case SQLITE_INTEGER:
            c.i = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            c.d = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const char *p = c.type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_value_text(v))
                                                  : static_cast<const char *>(sqlite3_value_blob(v));
            const int bytes = sqlite3_value_bytes(v);
            c.i = qint64(into.text_.size());
            c.d = bytes;
            // A zero-length value can come back as a null pointer, so an empty string is appended
            // instead with its zero length.
            into.text_.append(p ? p : "", size_t(bytes));
            break;
        }
        default:
            break;
        }
        into.cells_.push_back(c);
    }
    ++into.rows_;
}

// Sets the row width used by all later indexing and drops stored cells and bytes.
void RowBuffer::clear(int columns)
{
    columns_ = columns;
    rows_ = 0;
    cells_.clear();
    text_.clear();
}

// Cells are row-major, so row 2, column 1 of a three-column buffer is cell 7. Reals are truncated
// toward zero; text, blobs and NULL read as 0.
qint64 RowBuffer::int64(int row, int column) const
{
    const Cell &c = cells_[size_t(row * columns_ + column)];
    return c.type == SQLITE_INTEGER ? c.i : c.type == SQLITE_FLOAT ? qint64(c.d) : 0;
}

QVariant RowBuffer::raw(int row, int column) const
{
    const Cell &c = cells_[size_t(row * columns_ + column)];
    switch (c.type) {
    case SQLITE_INTEGER:
        return QVariant(c.i);
    case SQLITE_FLOAT:
        return QVariant(c.d);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(text_.data() + c.i, qsizetype(c.d)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(text_.data() + c.i, qsizetype(c.d)));
    default:
        return {};
    }
}

// Applies the same conversions as Statement::column_value to a buffered cell.
QVariant RowBuffer::value(int row, int column, ColumnKind kind) const
{
    const Cell &c = cells_[size_t(row * columns_ + column)];
    switch (c.type) {
    case SQLITE_INTEGER:
        return kind == ColumnKind::Bool ? QVariant(c.i != 0) : QVariant(c.i);
    case SQLITE_FLOAT:
        return kind == ColumnKind::Bool ? QVariant(c.d != 0) : QVariant(c.d);
    case SQLITE_TEXT: {
        const char *p = text_.data() + c.i;
        const int n = int(c.d);
        if (kind == ColumnKind::Date) {
            const QDate d = iso_date(reinterpret_cast<const unsigned char *>(p), n);
            if (d.isValid())
                return d;
        }
        return QVariant(QString::fromUtf8(p, n));
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(text_.data() + c.i, qsizetype(c.d)));
    default:
        return {};
    }
}

QString Statement::column_name(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(st_, i));
}

QString Statement::column_decltype(int i) const
{
    // SQLite gives null for expression columns, which becomes an empty string and so the Blob kind
    // in kind_from_decltype.
    return QString::fromUtf8(sqlite3_column_decltype(st_, i));
}

QString Statement::column_table(int i) const
{
    return QString::fromUtf8(sqlite3_column_table_name(st_, i));
}

QString Statement::column_origin(int i) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(st_, i));
}

// Value of the first column of the first row, or an invalid variant when there are no rows. The
// reset makes the statement reusable; if step throws it has reset already.
QVariant Statement::scalar()
{
    QVariant v;
    if (step())
        v = column_raw(0);
    reset();
    return v;
}

// ---------------------------------------------------------------------------------------
// Connection

std::shared_ptr<Connection> Connection::open(const QString &path, bool readOnly)
{
    // A missing path or a directory is reported as not found before SQLite is touched.
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        raise(ErrDatabaseNotFound, path);
    std::shared_ptr<Connection> c(new Connection);
    c->path_ = path;
    // A file the process cannot write is opened read-only even when writing was asked for.
    c->readOnly_ = readOnly || !info.isWritable();
    // SQLITE_OPEN_NOMUTEX leaves the connection unserialized, so it must not be used from two
    // threads at once.
    const int flags = (c->readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | SQLITE_OPEN_NOMUTEX;
    const QByteArray utf8 = path.toUtf8();
    int rc = sqlite3_open_v2(utf8.constData(), &c->db_, flags, nullptr);
    // SQLite may hand back a handle even when opening fails, so it is closed and cleared before
    // throwing; the shared pointer's destructor then has nothing to close.
    if (rc != SQLITE_OK) {
        sqlite3_close(c->db_);
        c->db_ = nullptr;
        raise(ErrCouldNotLock);
    }
    // Extended codes let throw_sqlite tell constraint kinds apart; a locked file is retried for up
    // to 2000 ms before SQLITE_BUSY is returned.
    sqlite3_extended_result_codes(c->db_, 1);
    sqlite3_busy_timeout(c->db_, 2000);
    // Reading the schema is the first touch of the file: a file that is not a database
    // fails here rather than on the first query.
    // Dynasets read their rows by key, all over the file: a larger page cache and a memory
    // map keep those reads off the disk.
    rc = sqlite3_exec(c->db_, "PRAGMA foreign_keys=ON; PRAGMA cache_size=-32768; "
                              "PRAGMA mmap_size=268435456; SELECT count(*) FROM sqlite_master;",
                      nullptr, nullptr, nullptr);
    // cache_size=-32768 asks for 32 MiB of cache and mmap_size maps up to 256 MiB. On failure a
    // non-database file is an unrecognised format, a corrupt one cannot be opened, and anything
    // else counts as a lock failure; c's destructor closes the handle as the exception leaves.
    if (rc != SQLITE_OK) {
        const int code = rc & 0xff;
        if (code == SQLITE_NOTADB)
            raise(ErrUnrecognizedFormat, path);
        if (code == SQLITE_CORRUPT)
            raise(ErrCannotOpen, path);
        raise(ErrCouldNotLock);
    }
    // SQL functions are registered only once the file has proven to be a readable database.
    jet::register_functions(c->db_);
    return c;
}

Connection::~Connection()
{
    // The cached BEGIN and COMMIT statements are finalized before the handle closes;
    // sqlite3_close_v2 defers the close while any statement on it is still open.
    begin_.reset();
    commit_.reset();
    tables_.clear();
    indexes_.clear();
    sqlite3_close_v2(db_);
}

void Connection::exec(const QString &sql, Op op)
{
    const QByteArray utf8 = sql.toUtf8();
    // sqlite3_exec runs each statement in the text in turn; the whole SQL becomes the error
    // context.
    const int rc = sqlite3_exec(db_, utf8.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw_sqlite(db_, rc, op, sql);
}

qint64 Connection::last_insert_rowid() const
{
    return sqlite3_last_insert_rowid(db_);
}

int Connection::changes() const
{
    return sqlite3_changes(db_);
}

void Connection::add_listener(ChangeListener *l)
{
    // Listeners are not owned; one destroyed without being removed would still be called by
    // before_change.
    listeners_.push_back(l);
}

void Connection::remove_listener(ChangeListener *l)
{
    // Removes every registration of l, not just the first.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// Counts one change in changeCount_, then calls detach on each registered listener in registration
// order.
void Connection::before_change()
{
    ++changeCount_;
    for (ChangeListener *l : listeners_)
        l->detach();
}

namespace {

// The schema's own spelling of a table or index name, and the table an index belongs to;
// false when there is no such object.
bool find_schema_object(sqlite3 *db, const char *types, const QString &name, QString &spelled,
                        QString &table)
{
    // COLLATE NOCASE finds the object whatever case the caller used, and the schema's own spelling
    // is returned. types is spliced into the SQL text, so it must be a quoted list such as
    // 'table','view'.
    Statement s(db, QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type IN (%1) "
                                   "AND name = ?1 COLLATE NOCASE").arg(QLatin1String(types)));
    s.bind_text(1, name);
    if (!s.step())
        return false;
    spelled = s.column_raw(0).toString();
    table = s.column_raw(1).toString();
    return true;
}

} // namespace

// Opens a deferred transaction only when the connection is in autocommit mode; inside an existing
// transaction the scope does nothing and its destructor leaves that transaction alone.
Connection::ReadScope::ReadScope(Connection &c, Start start) : c_(c)
{
    if (!sqlite3_get_autocommit(c.db_))
        return;
    // BEGIN and COMMIT are prepared once per connection and reused by every scope.
    if (!c.begin_) {
        c.begin_ = std::make_unique<Statement>(c.db_, QStringLiteral("BEGIN"), Op::Other);
        c.commit_ = std::make_unique<Statement>(c.db_, QStringLiteral("COMMIT"), Op::Other);
    }
    c.begin_->step();
    c.begin_->reset();
    began_ = true;
    // A deferred BEGIN takes no lock until the first read, so LockNow reads sqlite_master to take
    // the read lock at once.
    if (start == LockNow)
        sqlite3_exec(c.db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
}

Connection::ReadScope::~ReadScope()
{
    // Only the scope that began the transaction ends it, and only while it is still open.
    if (!began_ || sqlite3_get_autocommit(c_.db_))
        return;
    // The raw handle is stepped instead of Statement::step so a failure cannot throw out of the
    // destructor; a failed commit is rolled back instead.
    if (sqlite3_step(c_.commit_->st_) != SQLITE_DONE)
        sqlite3_exec(c_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_reset(c_.commit_->st_);
}

const TableInfo *Connection::table(const QString &name)
{
    // The cache is keyed by the upper-cased name, so "orders" and "ORDERS" share one entry. A name
    // that is not found is not cached and is looked up again next time.
    const std::string key = name.toUpper().toStdString();
    if (auto it = tables_.find(key); it != tables_.end())
        return it->second.get();
    auto info = std::make_unique<TableInfo>();
    QString owner;
    if (!find_schema_object(db_, "'table','view'", name, info->name, owner))
        return nullptr;
    {
        Statement s(db_, QStringLiteral("SELECT name, type, \"notnull\", pk, dflt_value FROM pragma_table_info(?1)"));
        s.bind_text(1, info->name);
        int pkColumns = 0, pkColumn = -1;
        while (s.step()) {
            // pk is the column's position in the primary key and 0 outside it; the last key column
            // seen is kept for the rowid check below.
            if (s.column_int64(3) > 0) {
                ++pkColumns;
                pkColumn = int(info->columns.size());
            }
            ColumnInfo c;
            c.name = s.column_raw(0).toString();
            c.declared = s.column_raw(1).toString();
            c.kind = kind_from_decltype(c.declared);
            c.notNull = s.column_int64(2) != 0;
            // The default expression is evaluated by selecting it alone: a dflt_value of 0 gives 0
            // and 'abc' gives abc.
            if (!s.column_is_null(4)) {
                try {
                    c.defaultValue = Statement(db_, QStringLiteral("SELECT ") + s.column_raw(4).toString()).scalar();
                } catch (const DbError &) {
                    // a default SQLite cannot evaluate alone; the row gets it when written
                }
            }
            info->byName.insert(c.name.toUpper(), int(info->columns.size()));
            info->columns.push_back(c);
        }
        // Only a single-column key declared exactly INTEGER aliases the rowid; "INT PRIMARY KEY"
        // or a two-column key leaves rowidColumn unset.
        if (pkColumns == 1 && info->columns[size_t(pkColumn)].declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            info->rowidColumn = pkColumn;
    }
    {
        // Rows come ordered by key id and position, so each new id starts a ForeignKey and further
        // rows add the columns of a composite key.
        Statement s(db_, QStringLiteral("SELECT id, \"table\", \"from\", \"to\", on_update, on_delete FROM "
                                        "pragma_foreign_key_list(?1) ORDER BY id, seq"));
        s.bind_text(1, info->name);
        qint64 lastId = -1;
        while (s.step()) {
            const qint64 id = s.column_int64(0);
            if (id != lastId) {
                // An action counts only when it does something: CASCADE, SET NULL or SET DEFAULT
                // give true, NO ACTION and RESTRICT false.
                const auto acts = [](const QVariant &action) {
                    const QString a = action.toString().toUpper();
                    return a != QLatin1String("NO ACTION") && a != QLatin1String("RESTRICT");
                };
                // The on_delete flag (column 5) is passed before the on_update flag (column 4).
                info->foreignKeys.push_back({s.column_raw(1).toString(), {}, {}, acts(s.column_raw(5)),
                                             acts(s.column_raw(4))});
                lastId = id;
            }
            ForeignKey &fk = info->foreignKeys.back();
            fk.childColumns << s.column_raw(2).toString();
            fk.parentColumns << s.column_raw(3).toString();
            // Each child column is flagged as part of a foreign key; a name the table does not
            // have is skipped.
            const int col = info->column(s.column_raw(2).toString());
            if (col >= 0)
                info->columns[size_t(col)].foreignKey = true;
        }
    }
    return tables_.emplace(key, std::move(info)).first->second.get();
}

const IndexInfo *Connection::index(const QString &name)
{
    const std::string key = name.toUpper().toStdString();
    if (auto it = indexes_.find(key); it != indexes_.end())
        return it->second.get();
    auto info = std::make_unique<IndexInfo>();
    if (!find_schema_object(db_, "'index'", name, info->name, info->table))
        return nullptr;
    Statement s(db_, QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key = 1 "
                                    "ORDER BY seqno"));
    s.bind_text(1, info->name);
    while (s.step()) {
        // The whole index is refused and not cached, so each later lookup reads the schema again.
        if (s.column_is_null(0)) // an expression index: not usable for Seek
            return nullptr;
        info->columns << s.column_raw(0).toString();
        // collations stays parallel to columns, one entry per key column.
        info->collations << s.column_raw(1).toString();
    }
    return indexes_.emplace(key, std::move(info)).first->second.get();
}

void create_database(const QString &path, const QString &script)
{
    // An existing file is never overwritten.
    if (QFileInfo::exists(path))
        raise(ErrFileExists);
    sqlite3 *db = nullptr;
    const QByteArray name = path.toUtf8();
    // SQLite can hand back a handle even when open fails, so the close below runs on every path;
    // the message is read before closing because it lives on the handle.
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray sql = script.toUtf8();
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString msg = message_of(db);
        sqlite3_close(db);
        throw DbError(3000, msg);
    }
    sqlite3_close(db);
}

QStringList Connection::table_names()
{
    QStringList names;
    // Only ordinary tables are listed; views and SQLite's internal tables are left out.
    Statement s(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                    "AND name NOT LIKE 'sqlite_%'"));
    while (s.step())
        names << s.column_raw(0).toString();
    return names;
}

} // namespace dao::detail
