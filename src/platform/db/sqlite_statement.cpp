/*
 * Wraps one prepared SQLite statement: binding caller values, stepping, reading columns either raw
 * or already converted for a ColumnKind, and copying rows into a RowBuffer. A caller prepares
 * once, binds, steps until false, and calls reset before binding again; reset also adds the
 * statement's full-scan count to the process-wide total that full_scan_steps returns. A Statement
 * owns its sqlite3_stmt and can only be moved. A RowBuffer is laid out by clear, which sets its
 * column count, and filled by copy_row; each text or blob cell points into one shared byte string.
 */
#include "db/sqlite_statement.h"

#include "db/dao.h"

#include <sqlite3.h>

#include <QDate>

#include <algorithm>

namespace dao::detail {

// SQLITE_PREPARE_PERSISTENT tells SQLite that the statement will be kept and reused. Every prepare
// error is reported as Op::Query with the SQL text as context, whatever op was passed.
Statement::Statement(sqlite3 *db, const QString &sql, Op op) : db_(db), op_(op), sql_(sql)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &st_, nullptr);
    if (rc != SQLITE_OK) {
        // A throwing constructor runs no destructor, so the handle is finalized here before the
        // throw.
        sqlite3_finalize(st_);
        st_ = nullptr;
        throw_sqlite(db, rc, Op::Query, sql);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(st_);
}

// Clearing only other.st_ is enough: the moved-from destructor then finalizes a null handle, which
// SQLite treats as a no-op.
Statement::Statement(Statement &&other) noexcept
    : db_(other.db_), st_(other.st_), op_(other.op_), sql_(std::move(other.sql_))
{
    other.st_ = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    // Without this guard, a self-move would finalize the statement it is about to keep.
    if (this != &other) {
        sqlite3_finalize(st_);
        db_ = other.db_;
        st_ = other.st_;
        op_ = other.op_;
        sql_ = std::move(other.sql_);
        other.st_ = nullptr;
    }
    return *this;
}

void Statement::bind(int index, const QVariant &raw)
{
    // An invalid or null QVariant binds SQL NULL. Integral types are checked before the switch, so
    // every integer width takes one int64 path. Bool is not in is_integral's list, so it reaches
    // its own case and is stored as 1 or 0.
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
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is a local that dies when the
        // case ends.
        sqlite3_bind_blob64(st_, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        // Dates are bound as YYYY-MM-DD text, the form that iso_date reads back.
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
    // The UTF-8 buffer is a temporary, so SQLite must copy it (SQLITE_TRANSIENT).
    sqlite3_bind_text64(st_, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::bind_null(int index)
{
    sqlite3_bind_null(st_, index);
}

bool Statement::step()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The reset comes before the throw so that the statement can be rebound and stepped again. The
    // SQL text goes into the error only for queries.
    sqlite3_reset(st_);
    throw_sqlite(db_, rc, op_, op_ == Op::Query ? sql_ : QString());
}

namespace {
// Changed only by reset, which adds each statement's own counter.
quint64 fullScanSteps = 0;
}

quint64 full_scan_steps()
{
    return fullScanSteps;
}

void Statement::reset()
{
    if (st_) {
        // The final argument 1 zeroes the statement's counter as it is read, so each reset adds
        // only the steps taken since the previous reset.
        fullScanSteps += quint64(sqlite3_stmt_status(st_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1));
        sqlite3_reset(st_);
    }
}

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
    // Maps the storage class of the value: integer to qint64, float to double, text to QString
    // decoded from UTF-8 with its byte length, blob to QByteArray, and NULL to an invalid
    // QVariant.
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
    // Reads only the first ten bytes, so a value with a time part after the date still gives the
    // date. Digits are accumulated per field: year from bytes 0–3, month from 5–6, day from 8–9. A
    // short value, a missing '-' or a non-digit gives an invalid QDate, and so does an
    // out-of-range month or day through QDate.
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

QVariant Statement::column_value(int i, ColumnKind kind) const
{
    // Reads straight from the statement without first building a raw QVariant. Under Bool kind,
    // any nonzero integer or real becomes true. Under Date kind, text that iso_date rejects is
    // returned as a string.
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

void Statement::copy_row(RowBuffer &into) const
{
    // Copies into.columns_ columns, the count that clear set, not the statement's own count.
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
            // Text and blob bytes are appended to text_; the cell keeps their offset in i and
            // their length in d. For example, with 5 bytes already stored, a 3-byte text gets i =
            // 5 and d = 3, and text_ grows to 8. A null pointer with zero bytes appends nothing.
            const char *p = c.type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_value_text(v))
                                                  : static_cast<const char *>(sqlite3_value_blob(v));
            const int bytes = sqlite3_value_bytes(v);
            c.i = qint64(into.text_.size());
            c.d = bytes;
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

void RowBuffer::clear(int columns)
{
    // Keeps no rows. Every later index is computed with this column count.
    columns_ = columns;
    rows_ = 0;
    cells_.clear();
    text_.clear();
}

qint64 RowBuffer::int64(int row, int column) const
{
    // Cells are row-major: with 3 columns, row 2 column 1 is cell 7. A real is truncated toward
    // zero by the cast, and text, blob or null give 0.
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

QVariant RowBuffer::value(int row, int column, ColumnKind kind) const
{
    // Follows the same Bool and Date rules as column_value, but reads from the copied cells
    // instead of a live statement.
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
    // Each name comes from SQLite as UTF-8. The table and origin names are unavailable for
    // expression columns.
    return QString::fromUtf8(sqlite3_column_name(st_, i));
}

QString Statement::column_decltype(int i) const
{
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

QVariant Statement::scalar()
{
    // Steps once only. The reset right after means no read stays open. When there is no row, the
    // result is an invalid QVariant.
    QVariant v;
    if (step())
        v = column_raw(0);
    reset();
    return v;
}
} // namespace dao::detail
