/*
 * Database methods forward to the Impl, whose shared connection is what "open" means. Closing
 * first closes each of the database's recordsets, then removes the database from its workspace's
 * list, and drops the connection last, so a second close returns at once. OpenRecordset sends a
 * Table request to open_table and every other type to open_query. ReadTogether keeps a lock-taking
 * read scope on the connection for as long as it lives.
 */
#include "db/dao_internal.h"

#include <algorithm>

namespace dao {

using detail::raise;

void Database::Impl::close()
{
    if (!conn)
        return;
    // The loop walks a copy of the list, so it does not depend on whether a recordset's close
    // edits `recordsets` while it runs.
    const auto open = recordsets;
    for (Recordset::Impl *rs : open)
        rs->close();
    if (ws)
        ws->databases.erase(std::remove(ws->databases.begin(), ws->databases.end(), this),
                            ws->databases.end());
    // Reset last, because open() tests conn; from here IsOpen is false and workspace() returns
    // null.
    conn.reset();
}

Database::Database(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

Database::~Database()
{
    d->close();
}

QString Database::Name() const
{
    return d->path;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString &source, RecordsetType type,
                                                   const QVariantList &params)
{
    if (!d->open())
        raise(ErrObjectClosed);
    std::unique_ptr<Recordset::Impl> impl = type == RecordsetType::Table
                                                ? open_table(d.get(), source)
                                                : open_query(d.get(), source, type, params);
    return std::make_unique<Recordset>(std::move(impl));
}

void Database::Close()
{
    d->close();
}

bool Database::IsOpen() const
{
    return d->open();
}

Workspace *Database::workspace() const
{
    return d->open() && d->ws ? d->ws->self : nullptr;
}

struct ReadTogether::Scope
{
    // The connection is kept alive until the lock is dropped, even if the database closes.
    explicit Scope(std::shared_ptr<detail::Connection> c)
        : conn(std::move(c)), read(*conn, detail::Connection::ReadScope::LockNow)
    {
    }
    std::shared_ptr<detail::Connection> conn;
    detail::Connection::ReadScope read;
};

ReadTogether::ReadTogether(Database &db)
{
    // A closed database leaves scope_ empty, so the guard does nothing.
    if (db.IsOpen())
        scope_ = std::make_unique<Scope>(db.impl()->conn);
}

ReadTogether::~ReadTogether() = default;

} // namespace dao
