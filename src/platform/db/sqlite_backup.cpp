#include "db/sqlite_backup.h"

#include "db/dao.h"
#include "db/sqlite_errors.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace dao::detail {

void copy_database(Connection &source, Connection &target)
{
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        throw_sqlite(target.handle(), sqlite3_errcode(target.handle()), Op::Other, target.path());
    // A writer of the source holds it for a moment: wait for it as any statement would.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(LockWait());
    int rc;
    while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (std::chrono::steady_clock::now() >= giveUp)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sqlite3_backup_finish(backup);
    // What cannot be read is the source's damage, not the copy's.
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        raise(ErrCannotOpen, source.path());
    if (rc != SQLITE_DONE)
        throw_sqlite(target.handle(), rc, Op::Other, target.path());
}

} // namespace dao::detail
