#pragma once
// The one owner of the raw SQLite handle. Only the engine's sqlite_*.cpp files touch the C
// API (the dialect's SQL functions aside).

#include "db/sqlite_schema.h"
#include "db/sqlite_statement.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace dao::detail {

class FileUse;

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
    // Opens an existing file; never creates one, and marks it as in use for other copies of
    // the program. Throws DbError 3024/3050/3343 (3050 too while another copy holds the file
    // alone).
    static std::shared_ptr<Connection> open(const QString &path, bool readOnly);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return db_; }
    QString path() const { return path_; }
    bool readOnly() const { return readOnly_; }

    void exec(const QString &sql, Op op = Op::Other);
    qint64 last_insert_rowid() const;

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
    std::shared_ptr<FileUse> use_; // let go of after the file is closed
    sqlite3 *db_ = nullptr;
    QString path_;
    bool readOnly_ = false;
    std::vector<ChangeListener *> listeners_;
    quint64 changeCount_ = 0;
    std::unique_ptr<Statement> begin_, commit_;
    std::unordered_map<std::string, std::unique_ptr<TableInfo>> tables_;
    std::unordered_map<std::string, std::unique_ptr<IndexInfo>> indexes_;
};

// Creates a new database file, or fills an empty one made ready for it, and runs a script
// in it (test fixtures, build tools and repair; the program itself never creates tables).
// Throws DbError when a file with contents is there or the script fails.
void create_database(const QString &path, const QString &script);

} // namespace dao::detail
