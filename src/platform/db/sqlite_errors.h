#pragma once
// SQLite's failures as the engine's numbered errors.

#include <QString>

struct sqlite3;

namespace dao::detail {

// The engine's text for an error number; '|' in the text is replaced by arg.
QString error_text(int number, const QString &arg = {});
[[noreturn]] void raise(int number, const QString &arg = {});

// What the statement that failed was doing, so constraint failures map to the right number.
enum class Op { Query, Insert, Update, UpdateParentKey, Delete, Other };

[[noreturn]] void throw_sqlite(sqlite3 *db, int rc, Op op = Op::Other, const QString &context = {});

// The connection's last error message; empty without a connection.
QString message_of(sqlite3 *db);

} // namespace dao::detail
