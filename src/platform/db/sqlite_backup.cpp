#include "db/sqlite_backup.h"

#include "db/dao.h"
#include "db/sqlite_errors.h"

#include <sqlite3.h>

namespace dao::detail {

void copy_database(Connection &source, Connection &target)
{
    sqlite3_backup *backup = sqlite3_backup_init(target.handle(), "main", source.handle(), "main");
    if (!backup)
        throw_sqlite(target.handle(), sqlite3_errcode(target.handle()), Op::Other, target.path());
    // A writer of the source holds it for a moment: both connections' busy timeouts wait for
    // it as for any statement.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    // What cannot be read is the source's damage, not the copy's.
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        raise(ErrCannotOpen, source.path());
    if (rc != SQLITE_DONE)
        throw_sqlite(target.handle(), rc, Op::Other, target.path());
}

} // namespace dao::detail
