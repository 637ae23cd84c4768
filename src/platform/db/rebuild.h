#pragma once
// Rebuilding a damaged database into a new file from its rows.

#include "db/sqlite_connection.h"

namespace dao::detail {

// Whether the file passes SQLite's full check (structure, indexes, the tables' own rules).
bool passes_check(Connection &c);

// Writes a new database at target with the schema and settings of damaged, each table's rows
// read straight from the table (never through an index, which is what damage usually hits),
// and every index built anew from them. Rows that break a rule of their table fail it, as
// does a table that cannot be read to its end. Throws DbError; target may be left behind.
void rebuild_database(Connection &damaged, const QString &target);

} // namespace dao::detail
