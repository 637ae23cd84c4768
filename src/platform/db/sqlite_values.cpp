/*
 * Converts values between the form SQLite stores and the form callers pass and receive, keyed by a
 * ColumnKind derived from a column's declared type. kind_from_decltype picks the kind once per
 * column. encode turns a caller's value into a storable one and raises ErrTypeMismatch when it
 * cannot. decode turns stored values back, making ISO text into QDate and numbers into bool.
 * quote_identifier wraps names for use in SQL text.
 */
#include "db/sqlite_values.h"

#include "db/dao.h"
#include "db/sqlite_errors.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace dao::detail {

ColumnKind kind_from_decltype(const QString &declared)
{
    // The DATE/TIME and BOOL tests come before SQLite's affinity rules, so "DATETIME" and
    // "TIMESTAMP" become Date rather than Numeric. Among the affinity rules, INT wins over CHAR,
    // following SQLite's order.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return ColumnKind::Date;
    if (t.contains(QLatin1String("BOOL")) || t.contains(QLatin1String("YESNO")) || t == QLatin1String("BIT"))
        return ColumnKind::Bool;
    // SQLite's own affinity rules
    if (t.contains(QLatin1String("INT")))
        return ColumnKind::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return ColumnKind::Text;
    // An empty declared type has no affinity in SQLite and is treated as Blob, which stores values
    // unchanged.
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return ColumnKind::Blob;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return ColumnKind::Real;
    return ColumnKind::Numeric;
}

QVariant decode(QVariant raw, ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::Date:
        // Only string values are parsed. left(10) drops any time part, and text that does not
        // parse is returned unchanged.
        if (raw.isValid() && raw.typeId() == QMetaType::QString) {
            const QDate d = QDate::fromString(raw.toString().left(10), Qt::ISODate);
            if (d.isValid())
                return d;
        }
        return raw;
    case ColumnKind::Bool:
        // A number becomes false when it is zero and true otherwise; text and other types pass
        // through.
        if (raw.isValid() && (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Double))
            return QVariant(raw.toDouble() != 0);
        return raw;
    default:
        return raw;
    }
}

bool is_number(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool is_integral(const QVariant &v)
{
    return is_number(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

namespace {

// The order matters. Integers come first, bools become 1 or 0, and text is tried as an integer
// before a double, so "42" stays an integer and "4.5" becomes a double. Blank text gives null, and
// anything else raises ErrTypeMismatch.
QVariant number_value(const QVariant &v)
{
    if (is_integral(v))
        return QVariant(v.toLongLong());
    if (v.typeId() == QMetaType::Bool)
        return QVariant(qint64(v.toBool() ? 1 : 0));
    if (is_number(v))
        return QVariant(v.toDouble());
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        bool ok = false;
        const qint64 i = s.toLongLong(&ok);
        if (ok)
            return QVariant(i);
        const double d = s.toDouble(&ok);
        if (ok)
            return QVariant(d);
    }
    raise(ErrTypeMismatch);
}

QDate parse_date(const QString &text)
{
    const QString s = text.trimmed();
    // ISO text is tried first. Otherwise month/day/year is accepted with '/' or '-' separators. A
    // year of one or two digits below 30 is put in the 2000s, and other short years in the 1900s:
    // "29" gives 2029 and "30" gives 1930.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (d.isValid() && s.size() >= 10 && s[4] == QLatin1Char('-'))
        return d;
    static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{1,4})$"));
    const auto m = mdy.match(s);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() <= 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(1).toInt(), m.captured(2).toInt());
}

} // namespace

QVariant encode(const QVariant &value, ColumnKind kind)
{
    // For every kind, an invalid or null value is stored as null.
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Text:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    case ColumnKind::Integer:
    case ColumnKind::Real:
    case ColumnKind::Numeric: {
        QVariant n = number_value(value);
        // Under Integer kind, a whole-valued double is stored as an integer: the text "3.0" fails
        // the integer parse, parses as 3.0, and is stored as 3. A value such as 3.5 stays a
        // double.
        if (kind == ColumnKind::Integer && n.typeId() == QMetaType::Double) {
            const double d = n.toDouble();
            if (d == double(qint64(d)))
                n = QVariant(qint64(d));
        }
        return n;
    }
    case ColumnKind::Date: {
        // Accepts a QDate, the date part of a QDateTime, or text. Blank text is stored as null.
        // The result is always zero-padded YYYY-MM-DD text.
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString) {
            if (value.toString().trimmed().isEmpty())
                return {};
            d = parse_date(value.toString());
        } else
            raise(ErrTypeMismatch);
        if (!d.isValid())
            raise(ErrTypeMismatch);
        return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
    }
    case ColumnKind::Bool: {
        if (value.typeId() == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        if (is_number(value))
            return QVariant(qint64(value.toDouble() != 0 ? 1 : 0));
        if (value.typeId() == QMetaType::QString) {
            // The comparison is case-insensitive after trimming. Both "-1" and "1" count as true,
            // and any other text raises ErrTypeMismatch.
            const QString s = value.toString().trimmed().toUpper();
            if (s.isEmpty())
                return {};
            if (s == QLatin1String("TRUE") || s == QLatin1String("YES") || s == QLatin1String("ON")
                || s == QLatin1String("-1") || s == QLatin1String("1"))
                return QVariant(qint64(1));
            if (s == QLatin1String("FALSE") || s == QLatin1String("NO") || s == QLatin1String("OFF")
                || s == QLatin1String("0"))
                return QVariant(qint64(0));
        }
        raise(ErrTypeMismatch);
    }
    case ColumnKind::Blob:
        // Blob kind, which also covers columns with no declared type, keeps values as given,
        // except that dates become ISO text and bools become 1 or 0.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        return value;
    }
    return value;
}

QString quote_identifier(const QString &name)
{
    QString n = name;
    // Embedded double quotes are doubled before wrapping, so a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
} // namespace dao::detail
