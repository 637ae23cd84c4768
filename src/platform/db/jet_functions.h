#pragma once
// The SQL functions the translated queries call: FORMAT$ on dates and the dialect's LIKE.

#include <QDate>
#include <QString>

struct sqlite3;

namespace jet {

// FORMAT$ of a date with a desktop pattern ("YYYY", "MMM", "MM/DD", "M/D/YYYY",
// "dd mmmm"...): letters case-insensitive, English month and day names. The queries'
// FORMAT$ calls run through this.
QString format_date(const QDate &date, const QString &pattern);

// Registers the functions the translated queries call (FORMAT$, the LIKE matcher, ...).
void register_functions(sqlite3 *db);

} // namespace jet
