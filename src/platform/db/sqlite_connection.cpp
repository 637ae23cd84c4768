#include "db/sqlite_connection.h"

#include "db/dao.h"
#include "db/file_use.h"
#include "db/jet_functions.h"

#include <sqlite3.h>

#include <QFileInfo>

#include <atomic>

namespace dao {

namespace {
// Busy timeout in milliseconds given to each connection at open; atomic so any thread may set it.
// Connections already open keep the value they were opened with.
std::atomic<int> lockWait{2000};
}

void SetLockWait(int milliseconds)
{
    lockWait = milliseconds;
}

int LockWait()
{
    return lockWait;
}

} // namespace dao

namespace dao::detail {

std::shared_ptr<Connection> Connection::open(const QString &path, bool readOnly)
{
    const QFileInfo info(path);
    // A missing path or a directory raises not-found before any handle is made.
    if (!info.exists() || info.isDir())
        raise(ErrDatabaseNotFound, path);
    std::shared_ptr<Connection> c(new Connection);
    c->use_ = FileUse::share(path);
    // A null FileUse means the file could not be shared, which raises could-not-lock.
    if (!c->use_)
        raise(ErrCouldNotLock);
    c->path_ = path;
    // A file this process cannot write opens read-only even when read-write was asked for.
    c->readOnly_ = readOnly || !info.isWritable();
    const int flags = (c->readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | SQLITE_OPEN_NOMUTEX;
    const QByteArray utf8 = path.toUtf8();
    int rc = sqlite3_open_v2(utf8.constData(), &c->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can return a handle even when it fails, so it is closed here.
        sqlite3_close(c->db_);
        c->db_ = nullptr;
        raise(ErrCouldNotLock);
    }
    // With extended codes on, results carry an extended code whose low byte is the primary one,
    // which is why callers mask with 0xff.
    sqlite3_extended_result_codes(c->db_, 1);
    sqlite3_busy_timeout(c->db_, LockWait());
    // Reading the schema is the first touch of the file: a file that is not a database
    // fails here rather than on the first query.
    // Dynasets read their rows by key, all over the file: a larger page cache and a memory
    // map keep those reads off the disk.
    rc = sqlite3_exec(c->db_, "PRAGMA foreign_keys=ON; PRAGMA cache_size=-32768; "
                              "PRAGMA mmap_size=268435456; SELECT count(*) FROM sqlite_master;",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = rc & 0xff;
        if (code == SQLITE_NOTADB)
            raise(ErrUnrecognizedFormat, path);
        if (code == SQLITE_CORRUPT)
            raise(ErrCannotOpen, path);
        // Any other failure, such as a lock still held when the busy timeout runs out, reads as
        // could-not-lock.
        raise(ErrCouldNotLock);
    }
    jet::register_functions(c->db_);
    return c;
}

Connection::~Connection()
{
    // The prepared BEGIN and COMMIT are finalized before closing; sqlite3_close_v2 would otherwise
    // keep the handle alive until they were. use_ is destroyed after this body, so the file stays
    // marked in use until it is closed.
    begin_.reset();
    commit_.reset();
    tables_.clear();
    indexes_.clear();
    sqlite3_close_v2(db_);
}

void Connection::exec(const QString &sql, Op op)
{
    const QByteArray utf8 = sql.toUtf8();
    // sqlite3_exec runs every statement in the text in turn and stops at the first failure, which
    // throws with the SQL.
    const int rc = sqlite3_exec(db_, utf8.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw_sqlite(db_, rc, op, sql);
}

qint64 Connection::last_insert_rowid() const
{
    return sqlite3_last_insert_rowid(db_);
}

void Connection::add_listener(ChangeListener *l)
{
    listeners_.push_back(l);
}

void Connection::remove_listener(ChangeListener *l)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void Connection::before_change()
{
    // The count grows before listeners detach. The list holds raw pointers it does not own, so a
    // listener must remove itself before it is destroyed.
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
    // COLLATE NOCASE makes the lookup ignore case; spelled receives the name as the schema writes
    // it.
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

Connection::ReadScope::ReadScope(Connection &c, Start start) : c_(c)
{
    // Already inside a transaction: the scope adds nothing and its destructor commits nothing.
    if (!sqlite3_get_autocommit(c.db_))
        return;
    if (!c.begin_) {
        // Prepared once per connection and reset after each use, so later scopes reuse them.
        c.begin_ = std::make_unique<Statement>(c.db_, QStringLiteral("BEGIN"), Op::Other);
        c.commit_ = std::make_unique<Statement>(c.db_, QStringLiteral("COMMIT"), Op::Other);
    }
    c.begin_->step();
    c.begin_->reset();
    began_ = true;
    if (start == LockNow)
        sqlite3_exec(c.db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
}

Connection::ReadScope::~ReadScope()
{
    // Autocommit back on means the transaction has already ended, so there is nothing to commit.
    if (!began_ || sqlite3_get_autocommit(c_.db_))
        return;
    // A failed COMMIT is rolled back so the connection is not left inside the transaction; the
    // destructor reports nothing.
    if (sqlite3_step(c_.commit_->st_) != SQLITE_DONE)
        sqlite3_exec(c_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_reset(c_.commit_->st_);
}

const TableInfo *Connection::table(const QString &name)
{
    // The upper-cased name is the cache key, so orders and ORDERS share one entry. A lookup that
    // finds nothing is not cached and queries again next time.
    const std::string key = name.toUpper().toStdString();
    if (auto it = tables_.find(key); it != tables_.end())
        return it->second.get();
    auto info = std::make_unique<TableInfo>();
    QString owner;
    if (!find_schema_object(db_, "'table','view'", name, info->name, owner))
        return nullptr;
    {
        Statement s(
            db_, QStringLiteral("SELECT name, type, \"notnull\", pk, dflt_value FROM pragma_table_info(?1)"));
        s.bind_text(1, info->name);
        int pkColumns = 0, pkColumn = -1;
        while (s.step()) {
            if (s.column_int64(3) > 0) {
                ++pkColumns;
                pkColumn = int(info->columns.size());
            }
            ColumnInfo c;
            c.name = s.column_raw(0).toString();
            c.declared = s.column_raw(1).toString();
            c.kind = kind_from_decltype(c.declared);
            c.notNull = s.column_int64(2) != 0;
            if (!s.column_is_null(4)) {
                try {
                    // The default is evaluated alone by selecting its text, so 'N/A' becomes text
                    // and 0 a number.
                    c.defaultValue =
                        Statement(db_, QStringLiteral("SELECT ") + s.column_raw(4).toString()).scalar();
                } catch (const DbError &) {
                    // a default SQLite cannot evaluate alone; the row gets it when written
                }
            }
            info->byName.insert(c.name.toUpper(), int(info->columns.size()));
            info->columns.push_back(c);
        }
        // The rowid column is set only when exactly one column forms the primary key and its
        // declared type is exactly INTEGER, as in id INTEGER PRIMARY KEY; a key declared INT or
        // spanning two columns leaves it unset.
        if (pkColumns == 1
            && info->columns[size_t(pkColumn)].declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive)
                   == 0)
            info->rowidColumn = pkColumn;
    }
    {
        Statement s(db_, QStringLiteral("SELECT id, \"table\", \"from\", \"to\", on_update, on_delete FROM "
                                        "pragma_foreign_key_list(?1) ORDER BY id, seq"));
        s.bind_text(1, info->name);
        qint64 lastId = -1;
        while (s.step()) {
            const qint64 id = s.column_int64(0);
            if (id != lastId) {
                const auto acts = [](const QVariant &action) {
                    const QString a = action.toString().toUpper();
                    // Only actions other than NO ACTION and RESTRICT, such as CASCADE or SET NULL,
                    // count as acting.
                    return a != QLatin1String("NO ACTION") && a != QLatin1String("RESTRICT");
                };
                info->foreignKeys.push_back({s.column_raw(1).toString(), {}, {}, acts(s.column_raw(5)),
                                             acts(s.column_raw(4))});
                lastId = id;
            }
            ForeignKey &fk = info->foreignKeys.back();
            fk.childColumns << s.column_raw(2).toString();
            fk.parentColumns << s.column_raw(3).toString();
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
        if (s.column_is_null(0)) // an expression index: not usable for Seek
            return nullptr;
        info->columns << s.column_raw(0).toString();
        info->collations << s.column_raw(1).toString();
    }
    return indexes_.emplace(key, std::move(info)).first->second.get();
}

void create_database(const QString &path, const QString &script)
{
    const QFileInfo info(path);
    // An existing empty regular file is accepted and filled; any other existing path raises
    // file-exists.
    if (info.exists() && (!info.isFile() || info.size() > 0))
        raise(ErrFileExists);
    sqlite3 *db = nullptr;
    const QByteArray name = path.toUtf8();
    int rc = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray sql = script.toUtf8();
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message is read before closing, while the handle still exists.
        const QString msg = message_of(db);
        sqlite3_close(db);
        // A full disk reads as it does everywhere else, not in the engine's own words.
        if ((rc & 0xff) == SQLITE_FULL)
            raise(ErrNotEnoughSpace);
        raise_engine(msg);
    }
    sqlite3_close(db);
}

QStringList Connection::table_names()
{
    QStringList names;
    // Only tables are listed, not views, and names beginning with sqlite are left out.
    Statement s(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                    "AND name NOT LIKE 'sqlite_%'"));
    while (s.step())
        names << s.column_raw(0).toString();
    return names;
}

} // namespace dao::detail
