#pragma once
// SQLite's failures as the engine's numbered errors.

#include "error_table.h"

#include <QString>

struct sqlite3;

namespace dao::detail {

using basic::raise;

// A query expression the engine cannot read; what says what is wrong with it.
[[noreturn]] void raise_syntax(const QString &expression,
                               const QString &what = QStringLiteral("Syntax error"));
// A failure the engine has no number for, with SQLite's message.
[[noreturn]] void raise_engine(const QString &message);

// What the statement that failed was doing, so constraint failures map to the right number.
enum class Op { Query, Insert, Update, UpdateParentKey, Delete, Other };

[[noreturn]] void throw_sqlite(sqlite3 *db, int rc, Op op = Op::Other, const QString &context = {});

// The connection's last error message; empty without a connection.
QString message_of(sqlite3 *db);

} // namespace dao::detail
