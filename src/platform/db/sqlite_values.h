#pragma once
// Values between the form SQLite stores and the form callers see.

#include <QString>
#include <QVariant>

namespace dao::detail {

// How a column's stored value is read and written.
enum class ColumnKind { Text, Integer, Real, Numeric, Date, Bool, Blob };
ColumnKind kind_from_decltype(const QString &declared);

// Stored value -> the value callers see (ISO text -> QDate, 1/0 -> bool).
QVariant decode(QVariant raw, ColumnKind kind);
// A caller's value -> what is stored; throws DbError 13 when it cannot be converted.
QVariant encode(const QVariant &value, ColumnKind kind);

// A number of any of Qt's numeric types, and one of its whole-number types.
bool is_number(const QVariant &v);
bool is_integral(const QVariant &v);

// A name written as an SQLite identifier.
QString quote_identifier(const QString &name);

} // namespace dao::detail
