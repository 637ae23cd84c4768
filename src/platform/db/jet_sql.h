#pragma once
// The desktop-engine SQL dialect, translated to SQLite. Query texts and Find criteria are
// written in the code as the windows have always written them; this is the one place
// that knows the difference.

#include <QDate>
#include <QString>

namespace jet {

// A whole SELECT statement in the desktop dialect -> SQLite. Throws dao::DbError 3075 on
// text it cannot read.
QString translate_query(const QString &jetSql);

// A Find criterion ("SITE_NAME ='x'", "DATE = #7/4/1999#", "SPECIES_ID =  12") -> an
// SQLite expression usable after WHERE.
QString translate_criterion(const QString &criterion);

// The one quoting helper: a typed text as a quoted literal ('O''Brien').
QString quote(const QString &text);

// A typed text made literal inside a LIKE pattern: its *, ?, # and [ match themselves
// ([*], [?], [#], [[]). The pattern still goes through quote():
//   "REMARKS LIKE " + quote("*" + like_escape(typed) + "*")
QString like_escape(const QString &text);

// Date <-> the stored ISO form and the desktop literal.
QString date_literal(const QDate &date);   // #7/4/1999#; an invalid date gives Null

} // namespace jet
