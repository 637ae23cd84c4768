#pragma once
// A prepared statement, and the rows copied out of one.

#include "db/sqlite_errors.h"
#include "db/sqlite_values.h"

#include <QString>
#include <QVariant>

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// Rows copied out of a statement, so that no statement stays open between calls (an open
// statement would hold the file's read lock and keep other connections from writing).
class RowBuffer
{
public:
    void clear(int columns);
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    QVariant value(int row, int column, ColumnKind kind) const;
    QVariant raw(int row, int column) const;
    qint64 int64(int row, int column) const;

private:
    friend class Statement;
    struct Cell
    {
        int type;
        qint64 i;   // integer, or offset into text_ for text and blobs
        double d;   // real, or length of a text or blob
    };
    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::string text_;
};

// Rows SQLite has stepped through in full scans, over all statements (how tests tell an
// index walk from a scan).
quint64 full_scan_steps();

class Statement
{
public:
    Statement() = default;
    Statement(sqlite3 *db, const QString &sql, Op op = Op::Query); // throws DbError
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool valid() const { return st_ != nullptr; }
    QString sql() const { return sql_; }

    void bind(int index, const QVariant &raw); // null, integers, double, text, blob
    void bind_int64(int index, qint64 v);
    void bind_text(int index, const QString &v);
    void bind_null(int index);

    bool step();  // true while a row is there; throws DbError on failure (and resets)
    void reset(); // keeps the bindings
    bool busy() const;

    int column_count() const;
    bool column_is_null(int i) const;
    qint64 column_int64(int i) const;
    QVariant column_raw(int i) const;
    QVariant column_value(int i, ColumnKind kind) const; // column_raw then decode, in one step
    QString column_name(int i) const;
    QString column_decltype(int i) const;
    QString column_table(int i) const;  // origin table, empty for expressions
    QString column_origin(int i) const; // origin column, empty for expressions

    // Copies the current row into the buffer, as its last row.
    void copy_row(RowBuffer &into) const;

    // Runs the statement to its end and returns the first column of the first row.
    QVariant scalar();

private:
    friend class Connection;
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *st_ = nullptr;
    Op op_ = Op::Query;
    QString sql_;
};

} // namespace dao::detail
