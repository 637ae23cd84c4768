#pragma once
// The one owner of the raw SQLite handle and its prepared statements. Nothing outside this
// file and its .cpp touches the C API (the dialect's function registration aside).

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// How a column's stored value is read and written.
enum class ColumnKind { Text, Integer, Real, Numeric, Date, Bool, Blob };
ColumnKind kind_from_decltype(const QString &declared);

// Stored value -> the value callers see (ISO text -> QDate, 1/0 -> bool).
QVariant decode(QVariant raw, ColumnKind kind);
// A caller's value -> what is stored; throws DbError 13 when it cannot be converted.
QVariant encode(const QVariant &value, ColumnKind kind);

// The engine's text for an error number; '|' in the text is replaced by arg.
QString error_text(int number, const QString &arg = {});
[[noreturn]] void raise(int number, const QString &arg = {});

// What the statement that failed was doing, so constraint failures map to the right number.
enum class Op { Query, Insert, Update, UpdateParentKey, Delete, Other };

[[noreturn]] void throw_sqlite(sqlite3 *db, int rc, Op op = Op::Other, const QString &context = {});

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
    int parameter_count() const;
    int parameter_index(const char *name) const;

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

struct ForeignKey
{
    QString parent;
    QStringList childColumns;
    QStringList parentColumns;
    bool deleteCascades = false; // ON DELETE does something other than refuse
    bool updateCascades = false;
};

struct ColumnInfo
{
    QString name;
    QString declared;
    ColumnKind kind = ColumnKind::Numeric;
    bool notNull = false;
    bool foreignKey = false; // a child column of a foreign key
    QVariant defaultValue;   // what a new row gets when the column is not set
};

struct TableInfo
{
    QString name; // as the schema spells it
    std::vector<ColumnInfo> columns;
    QHash<QString, int> byName; // upper-case name -> ordinal
    std::vector<ForeignKey> foreignKeys;
    int rowidColumn = -1; // the INTEGER PRIMARY KEY column, which is the rowid itself
    int column(const QString &name) const { return byName.value(name.toUpper(), -1); }
};

struct IndexInfo
{
    QString name;
    QString table;
    QStringList columns;    // key columns in order
    QStringList collations; // one per column
};

// Told before the connection's data changes (a write, a rollback), so that every cursor can
// let go of the statement it holds positioned on a row.
class ChangeListener
{
public:
    virtual ~ChangeListener() = default;
    virtual void detach() = 0;
};

class Connection
{
public:
    // Opens an existing file; never creates one. Throws DbError 3024/3050/3343.
    static std::shared_ptr<Connection> open(const QString &path, bool readOnly);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return db_; }
    QString path() const { return path_; }
    bool readOnly() const { return readOnly_; }

    void exec(const QString &sql, Op op = Op::Other);
    qint64 last_insert_rowid() const;
    int changes() const;

    void add_listener(ChangeListener *l);
    void remove_listener(ChangeListener *l);
    void before_change(); // detaches every listener
    quint64 change_count() const { return changeCount_; } // grows with every before_change

    // Several reads that take the file's read lock once between them (outside a transaction
    // every statement takes and drops it).
    class ReadScope
    {
    public:
        // A transaction takes the lock at its first read; LockNow takes it at once, so that
        // every read of the scope's life sees the same file.
        enum Start { AtFirstRead, LockNow };
        explicit ReadScope(Connection &c, Start start = AtFirstRead);
        ~ReadScope();
        ReadScope(const ReadScope &) = delete;
        ReadScope &operator=(const ReadScope &) = delete;

    private:
        Connection &c_;
        bool began_ = false;
    };

    // Schema knowledge, read once per connection (the program never alters tables).
    const TableInfo *table(const QString &name); // nullptr when there is no such table
    const IndexInfo *index(const QString &name); // nullptr when there is no such index
    QStringList table_names();

private:
    Connection() = default;
    sqlite3 *db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    std::vector<ChangeListener *> listeners_;
    quint64 changeCount_ = 0;
    std::unique_ptr<Statement> begin_, commit_;
    std::unordered_map<std::string, std::unique_ptr<TableInfo>> tables_;
    std::unordered_map<std::string, std::unique_ptr<IndexInfo>> indexes_;
};

// Creates a new database file and runs a script in it (test fixtures and build tools; the
// program itself never creates tables). Throws DbError when the file exists or the
// script fails.
void create_database(const QString &path, const QString &script);

// A name written as an SQLite identifier.
QString quote_identifier(const QString &name);

} // namespace dao::detail
