#include "db/dao_internal.h"
#include "db/file_use.h"
#include "db/rebuild.h"
#include "db/sole_use.h"
#include "db/sqlite_backup.h"
#include "sys/file_swap.h"
#include "sys/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dao {

using detail::Op;
using detail::Statement;
using detail::raise;

namespace {

QString canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

QString savepoint(int level)
{
    return QStringLiteral("brel_") + QString::number(level);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Workspace

std::shared_ptr<detail::Connection> Workspace::Impl::connection_for(const QString &canonicalPath)
{
    if (auto it = connections.find(canonicalPath); it != connections.end())
        if (auto c = it->second.lock())
            return c;
    auto c = detail::Connection::open(canonicalPath, false);
    // A file opened inside a transaction joins it, so Rollback covers it too.
    for (int level = 1; level <= depth; ++level)
        c->exec(QStringLiteral("SAVEPOINT ") + savepoint(level));
    if (depth > 0)
        inTransaction.push_back(c);
    connections[canonicalPath] = c;
    return c;
}

bool Workspace::Impl::is_open(const QString &canonicalPath) const
{
    auto it = connections.find(canonicalPath);
    return it != connections.end() && !it->second.expired();
}

Workspace::Workspace() : d(std::make_unique<Impl>())
{
    d->self = this;
}

Workspace::~Workspace()
{
    Close();
}

Workspace &Workspace::Default()
{
    static Workspace ws;
    return ws;
}

std::unique_ptr<Database> Workspace::OpenDatabase(const QString &path, bool readOnly)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir())
        raise(ErrDatabaseNotFound, path);
    auto impl = std::make_unique<Database::Impl>();
    impl->ws = d.get();
    impl->path = path;
    impl->conn = d->connection_for(canonical(path));
    impl->readOnly = readOnly || impl->conn->readOnly();
    Database::Impl *raw = impl.get();
    auto db = std::make_unique<Database>(std::move(impl));
    raw->self = db.get();
    d->databases.push_back(raw);
    return db;
}

int Workspace::OpenDatabaseCount() const
{
    return int(d->databases.size());
}

void Workspace::BeginTrans()
{
    ++d->depth;
    for (auto &[path, weak] : d->connections) {
        auto c = weak.lock();
        if (!c)
            continue;
        c->exec(QStringLiteral("SAVEPOINT ") + savepoint(d->depth));
        if (std::find(d->inTransaction.begin(), d->inTransaction.end(), c) == d->inTransaction.end())
            d->inTransaction.push_back(c);
    }
}

void Workspace::CommitTrans()
{
    if (d->depth == 0)
        raise(ErrNoTransaction);
    for (auto &c : d->inTransaction)
        c->exec(QStringLiteral("RELEASE ") + savepoint(d->depth));
    if (--d->depth == 0)
        d->inTransaction.clear();
}

void Workspace::Rollback()
{
    if (d->depth == 0)
        raise(ErrNoTransaction);
    for (auto &c : d->inTransaction) {
        c->before_change();
        c->exec(QStringLiteral("ROLLBACK TO ") + savepoint(d->depth));
        try {
            c->exec(QStringLiteral("RELEASE ") + savepoint(d->depth));
        } catch (const DbError &) {
            // Releasing the outermost savepoint is a commit, which another reader of the file
            // can hold off (as it held off the commit that failed): end it as a rollback.
            if (d->depth != 1)
                throw;
            c->exec(QStringLiteral("ROLLBACK"));
        }
    }
    if (--d->depth == 0)
        d->inTransaction.clear();
}

bool Workspace::InTransaction() const
{
    return d->depth > 0;
}

void Workspace::Close()
{
    const auto open = d->databases;
    for (Database::Impl *db : open) {
        db->close();
        db->ws = nullptr;
    }
    while (d->depth > 0) {
        try {
            Rollback();
        } catch (const DbError &) {
            d->depth = 0;
            d->inTransaction.clear();
        }
    }
}

namespace {

// Not this database at all (3343), or one without tables no repair brings back (3078).
void check_holds(detail::Connection &c, const QStringList &tables, const QString &path)
{
    if (tables.isEmpty())
        return;
    const QStringList held = c.table_names();
    QStringList missing;
    for (const QString &t : tables)
        if (!held.contains(t, Qt::CaseInsensitive))
            missing << t;
    if (missing.size() == tables.size())
        raise(ErrUnrecognizedFormat, path);
    if (!missing.isEmpty())
        raise(ErrTableNotFound, missing.front());
}

} // namespace

void Workspace::CompactDatabase(const QString &source, const QString &destination, const QStringList &tables)
{
    const QFileInfo src(source);
    if (!src.exists() || src.isDir())
        raise(ErrDatabaseNotFound, source);
    if (d->is_open(canonical(source)))
        raise(ErrDatabaseOpen, source);
    if (QFileInfo::exists(destination))
        raise(ErrFileExists);
    if (!QFileInfo(destination).absoluteDir().exists())
        raise(ErrInvalidPath, destination);
    SoleUse sole(source);
    // Read-write, so that a journal left by a crash is rolled back before copying.
    auto c = detail::Connection::open(canonical(source), false);
    check_holds(*c, tables, source);
    // Open to its owner alone while it is written, even where the database is read-only to
    // its owner too; then it takes the database's permissions.
    sys::CreatePrivate(destination);
    try {
        Statement vacuum(c->handle(), QStringLiteral("VACUUM INTO ?1"), Op::Other);
        vacuum.bind_text(1, destination);
        vacuum.step();
    } catch (const DbError &) {
        QFile::remove(destination);
        throw;
    }
    sys::TakePermissions(destination, source);
}

namespace {

RepairSteps &installed_repair_steps()
{
    static RepairSteps steps;
    return steps;
}

// A database file and the journals SQLite may have left beside it.
void remove_database_file(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

RepairSteps set_repair_steps(RepairSteps steps)
{
    RepairSteps previous = installed_repair_steps();
    installed_repair_steps() = std::move(steps);
    return previous;
}

void Workspace::RepairDatabase(const QString &path, const QStringList &tables)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        raise(ErrFileNotFound);
    const QString file = canonical(path);
    if (d->is_open(file))
        raise(ErrDatabaseOpen, path);
    SoleUse sole(file);
    // Left by a run that was stopped: the rebuilt file unchecked, the damaged one either a
    // second name of the database or the file it replaced. Neither is the database.
    const QString rebuilt = file + QStringLiteral(".rebuilt");
    const QString damaged = file + QStringLiteral(".damaged");
    remove_database_file(rebuilt);
    QFile::remove(damaged);
    // Where the damaged file is kept by a copy, not a second name: that copy, stopped part way.
    sys::remove_unfinished_writes(damaged);
    try {
        {
            auto c = detail::Connection::open(file, false);
            check_holds(*c, tables, path);
            if (detail::passes_check(*c))
                return;
            // The damaged file is only read: until the swap it stays the database as it was.
            // The new file is open to its owner alone until the swap gives it the
            // database's permissions.
            sys::CreatePrivate(rebuilt);
            detail::rebuild_database(*c, rebuilt);
        }
        auto check = detail::Connection::open(rebuilt, false);
        if (!detail::passes_check(*check))
            raise(ErrCannotOpen, path);
    } catch (const DbError &err) {
        remove_database_file(rebuilt);
        // The rebuilt file is the repair's own business: the user asked about the database.
        if (err.text().contains(rebuilt))
            raise(err.number(), path);
        throw;
    }

    // The database keeps its name throughout: a second name keeps the damaged file, then the
    // rebuilt file takes the database's name in one step.
    const RepairSteps &steps = installed_repair_steps();
    bool kept = false;
    try {
        if (steps.keep_damaged)
            steps.keep_damaged(file, damaged);
        else
            sys::KeepAs(file, damaged);
        kept = true;
        if (steps.replace_database)
            steps.replace_database(rebuilt, file);
        else
            sys::ReplaceFile(rebuilt, file);
    } catch (const DbError &) {
        remove_database_file(rebuilt);
        if (kept)
            QFile::remove(damaged);
        throw;
    }
    QFile::remove(damaged);
}

void Workspace::BackupDatabase(const QString &source, const QString &destination, const QStringList &tables)
{
    const QFileInfo info(source);
    if (!info.exists() || info.isDir())
        raise(ErrFileNotFound);
    // Read-write, so that a journal left by a crash is rolled back before anything is read:
    // the file alone holds pages of a change that never committed.
    auto from = detail::Connection::open(canonical(source), false);
    check_holds(*from, tables, source);
    auto to = detail::Connection::open(destination, false);
    detail::copy_database(*from, *to);
    if (!detail::passes_check(*to))
        raise(ErrCannotOpen, source);
}

SoleUse::SoleUse(const QString &path) : use_(detail::FileUse::alone(path))
{
    if (!use_)
        raise(ErrDatabaseOpen, path);
}

SoleUse::~SoleUse() = default;

bool open_anywhere(const QString &path)
{
    return !detail::FileUse::alone(path);
}

Transaction::Transaction(Workspace &ws) : ws_(ws)
{
    ws_.BeginTrans();
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            ws_.Rollback();
        } catch (const DbError &) {
            // the transaction is gone either way
        }
    }
}

void Transaction::commit()
{
    ws_.CommitTrans();
    done_ = true;
}

} // namespace dao
