#include "db/dao_internal.h"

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

void Workspace::CompactDatabase(const QString &source, const QString &destination)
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
    // Read-write, so that a journal left by a crash is rolled back before copying.
    auto c = detail::Connection::open(canonical(source), false);
    try {
        Statement vacuum(c->handle(), QStringLiteral("VACUUM INTO ?1"), Op::Other);
        vacuum.bind_text(1, destination);
        vacuum.step();
    } catch (const DbError &) {
        QFile::remove(destination);
        throw;
    }
}

void Workspace::RepairDatabase(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        raise(ErrFileNotFound);
    const QString file = canonical(path);
    if (d->is_open(file))
        raise(ErrDatabaseOpen, path);
    const QString rebuilt = file + QStringLiteral(".rebuilt");
    {
        auto c = detail::Connection::open(file, false);
        auto healthy = [&] {
            Statement check(c->handle(), QStringLiteral("PRAGMA integrity_check"), Op::Other);
            return check.scalar().toString() == QLatin1String("ok");
        };
        try {
            if (healthy())
                return;
            // Damaged indexes are the usual case and REINDEX mends them in place.
            c->exec(QStringLiteral("REINDEX"));
            if (healthy())
                return;
        } catch (const DbError &) {
            // fall through to a full rebuild
        }
        QFile::remove(rebuilt);
        Statement vacuum(c->handle(), QStringLiteral("VACUUM INTO ?1"), Op::Other);
        vacuum.bind_text(1, rebuilt);
        try {
            vacuum.step();
        } catch (const DbError &) {
            QFile::remove(rebuilt);
            throw;
        }
    }
    const QString old = file + QStringLiteral(".damaged");
    QFile::remove(old);
    if (!QFile::rename(file, old)) {
        QFile::remove(rebuilt);
        raise(ErrPermissionDenied);
    }
    if (!QFile::rename(rebuilt, file)) {
        QFile::rename(old, file);
        raise(ErrPermissionDenied);
    }
    QFile::remove(old);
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
