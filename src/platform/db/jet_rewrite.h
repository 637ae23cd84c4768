#pragma once
// The rewrites that reshape a token list before it is written out in SQLite form.

#include "db/jet_tokens.h"

namespace jet::detail {

// The functions the rewritten text calls; jet_functions.cpp registers them by these names.
inline const char *const kLikeFunction = "JETLIKE";
inline const char *const kFormatFunction = "JET_FORMAT";

// "x LIKE p" and "x NOT LIKE p" -> "JETLIKE(x, p)" and "NOT JETLIKE(x, p)".
void rewrite_like(Tokens &t, const QString &source);

// a & b -> (a || b) COLLATE NOCASE. & binds looser than arithmetic here but || binds
// tighter in SQLite, so each arithmetic piece gets its own parentheses; and the joined text
// compares without regard to case, as text always does in this dialect.
void rewrite_concat(Tokens &t, const QString &source);

// FORMAT$(x, "pattern") -> JET_FORMAT(x, 'pattern') COLLATE NOCASE: the result of a
// function has no collation of its own, and "Jan" must equal 'jan' as text does. A pattern
// of digits needs no such collation, and a million-row grouping sorts faster without it.
void rewrite_format(Tokens &t);

// DISTINCT(col), col2 is DISTINCT over all the columns: the parentheses only group the
// first column's name, so they go.
void rewrite_distinct(Tokens &t);

} // namespace jet::detail
