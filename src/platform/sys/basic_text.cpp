#include "sys/basic_text.h"

#include "sys/files.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace sys {

// ---- Val ----------------------------------------------------------------------------------

double Val(const QString &text)
{
    // Keep only what Basic reads, skipping blanks, tabs and line feeds anywhere.
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            cleaned.append(c);

    qsizetype i = 0;
    const qsizetype n = cleaned.size();
    QString number;
    if (i < n && (cleaned[i] == u'+' || cleaned[i] == u'-'))
        number.append(cleaned[i++]);
    bool digits = false;
    while (i < n && cleaned[i].isDigit() && cleaned[i].unicode() < 128) {
        number.append(cleaned[i++]);
        digits = true;
    }
    if (i < n && cleaned[i] == u'.') {
        number.append(cleaned[i++]);
        while (i < n && cleaned[i].isDigit() && cleaned[i].unicode() < 128) {
            number.append(cleaned[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < n && (cleaned[i].toUpper() == u'E' || cleaned[i].toUpper() == u'D')) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("E");
        if (j < n && (cleaned[j] == u'+' || cleaned[j] == u'-'))
            exponent.append(cleaned[j++]);
        bool expDigits = false;
        while (j < n && cleaned[j].isDigit() && cleaned[j].unicode() < 128) {
            exponent.append(cleaned[j++]);
            expDigits = true;
        }
        if (expDigits)
            number.append(exponent);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!std::isfinite(value))
        throw dao::DbError(6, QStringLiteral("Overflow"));
    return value == 0.0 ? 0.0 : value; // no negative zero
}

// ---- Str ----------------------------------------------------------------------------------

QString str_integer(std::int64_t n)
{
    return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n);
}

namespace {

QString str_real(double x, int digits)
{
    if (x == 0.0 || !std::isfinite(x))
        return QStringLiteral(" 0");
    QString s = QString::number(x, 'G', digits);
    // Basic writes no zero before the point of a fraction.
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return x < 0 ? s : QLatin1Char(' ') + s;
}

} // namespace

QString Str(double x)
{
    return str_real(x, 15);
}

QString Str(float x)
{
    return str_real(static_cast<double>(x), 7);
}

QString Str(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        throw dao::DbError(94, QStringLiteral("Invalid use of Null"));
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return str_integer(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return str_integer(static_cast<std::int64_t>(v.toULongLong()));
    case QMetaType::Float:
        return Str(v.toFloat());
    case QMetaType::Double:
        return Str(v.toDouble());
    case QMetaType::Bool:
        return str_integer(v.toBool() ? -1 : 0);
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return Str(d);
        break;
    }
    default:
        break;
    }
    throw dao::DbError(13, QStringLiteral("Type mismatch"));
}

// ---- Dates --------------------------------------------------------------------------------

std::optional<QDate> parse_date(const QString &text, int currentYear)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Split at single separators; two separators in a row make no date.
    QStringList parts;
    QString part;
    for (QChar c : t) {
        if (c == u'/' || c == u'-' || c == u'.' || c == u' ') {
            if (part.isEmpty())
                return std::nullopt;
            parts.append(part);
            part.clear();
        } else if (c.isDigit() && c.unicode() < 128) {
            part.append(c);
        } else {
            return std::nullopt;
        }
    }
    if (part.isEmpty())
        return std::nullopt;
    parts.append(part);

    auto year_of = [](const QString &digits) -> int {
        if (digits.size() > 4)
            return -1;
        const int y = digits.toInt();
        if (digits.size() <= 2)
            return y < 30 ? 2000 + y : 1900 + y;
        return (y >= 100) ? y : -1;
    };
    for (const QString &p : parts)
        if (p.size() > 4)
            return std::nullopt;

    int year = -1, month = 0, day = 0;
    if (parts.size() == 3) {
        if (parts[0].size() >= 3) {
            year = year_of(parts[0]);
            month = parts[1].toInt();
            day = parts[2].toInt();
        } else {
            month = parts[0].toInt();
            day = parts[1].toInt();
            year = year_of(parts[2]);
        }
    } else if (parts.size() == 2) {
        month = parts[0].toInt();
        const int second = parts[1].toInt();
        if (parts[1].size() <= 2 && second >= 1 && second <= 31) {
            day = second;
            year = currentYear > 0 ? currentYear : QDate::currentDate().year();
        } else {
            day = 1;
            year = year_of(parts[1]);
        }
    } else {
        return std::nullopt;
    }
    if (year < 100 || year > 9999)
        return std::nullopt;
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool IsDate(const QString &text)
{
    return parse_date(text).has_value();
}

namespace {

const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Length of the run of the same letter (case-insensitive) starting at i.
qsizetype run_length(const QString &p, qsizetype i)
{
    const QChar c = p[i].toLower();
    qsizetype j = i;
    while (j < p.size() && p[j].toLower() == c)
        ++j;
    return j - i;
}

bool starts_with_ci(const QString &p, qsizetype i, QLatin1String what)
{
    return p.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

} // namespace

QString Format(const QDateTime &value, const QString &pattern)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const bool twelveHour = pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                            || pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false; // an "m" right after an hour is minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (starts_with_ci(pattern, i, QLatin1String("AM/PM"))) {
            const bool upper = pattern[i].isUpper();
            const QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? s : s.toLower();
            i += 5;
            continue;
        }
        if (starts_with_ci(pattern, i, QLatin1String("A/P"))) {
            const bool upper = pattern[i].isUpper();
            const QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += upper ? s : s.toLower();
            i += 3;
            continue;
        }
        const qsizetype len = run_length(pattern, i);
        if (lc == u'd') {
            if (len == 1) out += QString::number(d.day());
            else if (len == 2) out += two(d.day());
            else if (len == 3) out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]).left(3);
            else out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]);
            afterHour = false;
        } else if (lc == u'm' && afterHour && len <= 2) {
            out += len == 1 ? QString::number(t.minute()) : two(t.minute());
            afterHour = false;
        } else if (lc == u'm') {
            if (len == 1) out += QString::number(d.month());
            else if (len == 2) out += two(d.month());
            else if (len == 3) out += QString::fromLatin1(kMonths[d.month() - 1]).left(3);
            else out += QString::fromLatin1(kMonths[d.month() - 1]);
        } else if (lc == u'y') {
            if (len <= 2) out += two(d.year() % 100);
            else out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            afterHour = false;
        } else if (lc == u'h') {
            int h = t.hour();
            if (twelveHour) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += len == 1 ? QString::number(h) : two(h);
            afterHour = true;
            i += len;
            continue;
        } else if (lc == u'n') {
            out += len == 1 ? QString::number(t.minute()) : two(t.minute());
        } else if (lc == u's') {
            out += len == 1 ? QString::number(t.second()) : two(t.second());
            afterHour = false;
        } else {
            out += c;
            if (c != u':' && c != u' ')
                afterHour = false;
            i += 1;
            continue;
        }
        i += len;
    }
    return out;
}

QString Format(const QDate &value, const QString &pattern)
{
    // A date has no time zone; a local midnight would consult the zone rules (a file look-up)
    // for every date written.
    return Format(QDateTime(value, QTime(0, 0), Qt::UTC), pattern);
}

QString date_text(const QDate &d)
{
    return Format(d, QStringLiteral("M/D/YYYY"));
}

// ---- Numbers ------------------------------------------------------------------------------

QString Format(double value, const QString &pattern)
{
    const qsizetype first = [&] {
        for (qsizetype i = 0; i < pattern.size(); ++i)
            if (pattern[i] == u'#' || pattern[i] == u'0' || pattern[i] == u'.' || pattern[i] == u',')
                return i;
        return pattern.size();
    }();
    qsizetype last = pattern.size() - 1;
    while (last >= first && !(pattern[last] == u'#' || pattern[last] == u'0'
                              || pattern[last] == u'.' || pattern[last] == u','))
        --last;
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);

    const qsizetype point = body.indexOf(u'.');
    const QString intPart = point < 0 ? body : body.left(point);
    const QString fracPart = point < 0 ? QString() : body.mid(point + 1);
    const int minInt = static_cast<int>(intPart.count(u'0'));
    const bool thousands = intPart.contains(u',');
    const int maxFrac = static_cast<int>(fracPart.count(u'#') + fracPart.count(u'0'));
    const int minFrac = [&] {
        // zeros count from the point up to the last "0"
        const qsizetype lastZero = fracPart.lastIndexOf(u'0');
        if (lastZero < 0)
            return 0;
        int n = 0;
        for (qsizetype i = 0; i <= lastZero; ++i)
            if (fracPart[i] == u'#' || fracPart[i] == u'0')
                ++n;
        return n;
    }();

    // Round half away from zero at the last place; the nudge makes 2.675 (stored as
    // 2.67499999...) round as written.
    const double scale = std::pow(10.0, maxFrac);
    const double rounded =
        std::round(std::fabs(value) * scale * (1.0 + 4 * std::numeric_limits<double>::epsilon()))
        / scale;
    const QString digits = QString::number(rounded, 'f', maxFrac);
    QString whole = digits.section(u'.', 0, 0);
    QString frac = maxFrac > 0 ? digits.section(u'.', 1, 1) : QString();

    if (whole == QLatin1String("0"))
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    if (thousands && whole.size() > 3) {
        QString grouped;
        const qsizetype n = whole.size();
        for (qsizetype i = 0; i < n; ++i) {
            grouped += whole[i];
            const qsizetype left = n - 1 - i;
            if (left > 0 && left % 3 == 0)
                grouped += u',';
        }
        whole = grouped;
    }
    while (frac.size() > minFrac && frac.endsWith(u'0'))
        frac.chop(1);

    QString out = whole;
    if (!frac.isEmpty())
        out += u'.' + frac;
    const bool nonZero = rounded != 0.0;
    if (value < 0 && nonZero)
        out.prepend(u'-');
    return prefix + out + suffix;
}

} // namespace sys
