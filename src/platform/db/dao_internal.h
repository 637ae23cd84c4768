#pragma once
// What the engine's pieces share: the workspace, database and recordset internals. Only
// the engine's own .cpp files include this.

#include "db/dao.h"
#include "db/sql_shape.h"
#include "db/sqlite_connection.h"

#include <map>
#include <unordered_map>
#include <unordered_set>

namespace dao {

struct FieldInfo
{
    QString name;   // as the query names it
    QString table;  // origin table, empty for expressions
    QString origin; // origin column
    detail::ColumnKind kind = detail::ColumnKind::Blob;
    int baseColumn = -1; // column of the updatable table, or -1
};

struct Workspace::Impl
{
    Workspace *self = nullptr;
    std::map<QString, std::weak_ptr<detail::Connection>> connections; // by canonical path
    std::vector<Database::Impl *> databases;
    int depth = 0; // open BeginTrans levels
    std::vector<std::shared_ptr<detail::Connection>> inTransaction;

    std::shared_ptr<detail::Connection> connection_for(const QString &canonicalPath);
    bool is_open(const QString &canonicalPath) const;
};

struct Database::Impl
{
    Workspace::Impl *ws = nullptr;
    Database *self = nullptr;
    std::shared_ptr<detail::Connection> conn;
    QString path;
    bool readOnly = false;
    std::vector<Recordset::Impl *> recordsets;
    bool open() const { return conn != nullptr; }
    void close();
};

enum class FindHow { First, Next, Previous, Last };

struct Recordset::Impl : detail::ChangeListener
{
    Impl(Database::Impl *owner, RecordsetType kind);
    ~Impl() override;

    RecordsetType type;
    Database::Impl *db;
    std::shared_ptr<detail::Connection> conn;
    bool readOnly = false;
    quint32 serial;
    quint32 generation = 0;

    const detail::TableInfo *base = nullptr; // the table written through
    std::vector<FieldInfo> fields;
    QHash<QString, int> byName;

    int editMode = dbEditNone;
    std::vector<QVariant> buffer; // stored form, one per base column
    std::vector<char> dirty;
    qint64 editRowid = 0;
    Bookmark lastModified;
    bool noMatch = false;
    bool bof = true;
    bool eof = true;

    std::unordered_map<QString, std::unique_ptr<detail::Statement>> statements;
    detail::Statement &cached(const QString &sql, detail::Op op = detail::Op::Query);

    void check_open() const
    {
        if (!conn)
            detail::raise(ErrObjectClosed);
    }
    void index_names(const QHash<QString, QString> &aliases = {});
    // The query text prepared whole (its errors are the caller's, a syntax error naming the
    // text as the caller wrote it), and the fields it names.
    detail::Statement prepare_query(const detail::QueryShape &shape, const QString &source);
    void name_fields(const detail::Statement &whole, const detail::QueryShape &shape);
    int ordinal(const QString &name) const; // throws 3265
    QVariant field(int i);
    void set_field(int i, const QVariant &value);
    void add_new();
    void edit();
    void update();
    void cancel_update();
    void remove();
    void leave_edit() { editMode = dbEditNone; } // a move throws a pending edit away
    void close();

    Bookmark make_bookmark(qint64 value) const;
    qint64 read_bookmark(const Bookmark &b) const; // throws 3159

    // What each kind does its own way.
    virtual bool has_current() const = 0;
    virtual QVariant current_value(int ordinal) = 0; // throws 3021/3167
    virtual qint64 current_rowid() const = 0;        // the updatable table's rowid; throws 3021
    virtual void move_first() = 0;
    virtual void move_last() = 0;
    virtual void move_next() = 0;
    virtual void move_previous() = 0;
    virtual void move(int rows, const Bookmark &start) = 0;
    virtual long record_count() = 0;
    virtual long absolute_position();
    virtual void set_absolute_position(long pos);
    virtual Bookmark bookmark() = 0;
    virtual void set_bookmark(const Bookmark &b) = 0;
    virtual void find(const QString &criterion, FindHow how);
    virtual void set_index(const QString &name);
    virtual QString index_name() const { return {}; }
    virtual void seek(const QString &op, const QVariantList &keys);
    virtual void requery() = 0;
    virtual void before_delete() {}
    virtual void after_insert(qint64 rowid) = 0;
    virtual void after_update(qint64 rowid) = 0;
    virtual void after_delete() = 0;
    virtual void release() {} // lets go of every statement

private:
    void write_failed(const DbError &e, detail::Op op, qint64 rowid);
};

// Opens a table-type recordset on a table of the database.
std::unique_ptr<Recordset::Impl> open_table(Database::Impl *db, const QString &table);
// Opens a dynaset or snapshot over a table name or a query text.
std::unique_ptr<Recordset::Impl> open_query(Database::Impl *db, const QString &source,
                                            RecordsetType type, const QVariantList &params);

// Opens a forward-only recordset over a translated query text.
std::unique_ptr<Recordset::Impl> open_forward(Database::Impl *db, const QString &source, const QString &sql,
                                              const QVariantList &params);

} // namespace dao
