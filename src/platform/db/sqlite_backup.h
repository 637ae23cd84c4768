#pragma once
// A page-by-page copy of a whole database through SQLite's online backup.

#include "db/sqlite_connection.h"

namespace dao::detail {

// Copies every page of source's database over target's, in one step under source's read
// lock, so the copy is one committed state of source. Throws DbError.
void copy_database(Connection &source, Connection &target);

} // namespace dao::detail
