/*
 * Basic's text conversions: Val reads the leading number of a text, Str writes numbers with a
 * blank in the sign's place for values not below zero, parse_date reads month/day/year style
 * dates, and Format writes dates and numbers through Basic-like patterns. Date and number patterns
 * are each compiled once into parts and kept in a small per-thread cache, so a pattern used for
 * many values is read once. Errors go through basic::raise: overflow for a value that is not
 * finite, invalid use of Null and type mismatch for Str of a variant.
 */
#include "sys/basic_text.h"

#include "sys/files.h"

#include "error_table.h"

#include <QStringList>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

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
    // unicode() < 128 keeps ASCII digits only; any other digit ends the number.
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
    // A lone sign or point, or a text that starts with a letter, reads 0: "-." and "abc" both give
    // 0, while ".5" gives 0.5.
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
        // Without exponent digits the letter is dropped: "12E" and "12E+" both read 12.
        if (expDigits)
            number.append(exponent);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!std::isfinite(value))
        basic::raise(basic::ErrOverflow);
    // -0.0 compares equal to 0.0, so "-0" gives positive zero.
    return value == 0.0 ? 0.0 : value; // no negative zero
}

// ---- Str ----------------------------------------------------------------------------------

QString str_integer(std::int64_t n)
{
    // 5 gives " 5", -5 gives "-5", 0 gives " 0".
    return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n);
}

namespace {

QString str_real(double x, int digits)
{
    // Zero, infinities and NaN all write " 0".
    if (x == 0.0 || !std::isfinite(x))
        return QStringLiteral(" 0");
    // A whole number within the precision is written in full: its digits, straight.
    if (std::fabs(x) < std::pow(10.0, digits) && x == std::trunc(x))
        return str_integer(static_cast<std::int64_t>(x));
    // Other values use G with that many significant digits: 0.25 gives "0.25", trimmed below to
    // ".25"; a whole 1e20 is past the full-digit rule and gives "1E+20".
    QString s = QString::number(x, 'G', digits);
    // Basic writes no zero before the point of a fraction.
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    // 0.25 ends as " .25", -0.25 as "-.25".
    return x < 0 ? s : QLatin1Char(' ') + s;
}

} // namespace

QString Str(double x)
{
    // 15 significant digits for a double; the float overload below uses 7.
    return str_real(x, 15);
}

QString Str(float x)
{
    return str_real(static_cast<double>(x), 7);
}

QString Str(const QVariant &v)
{
    // An invalid or null variant is Basic's Null, which Str refuses.
    if (!v.isValid() || v.isNull())
        basic::raise(basic::ErrInvalidUseOfNull);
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
        // Basic's True is -1: Str(true) gives "-1", Str(false) gives " 0".
        return str_integer(v.toBool() ? -1 : 0);
    case QMetaType::QString: {
        bool ok = false;
        // A string passes when its trimmed text parses as a number: " 3.5 " writes " 3.5"; any
        // other string falls through to type mismatch.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return Str(d);
        break;
    }
    default:
        break;
    }
    // Reached by every type not handled above and by strings that are not numbers.
    basic::raise(basic::ErrTypeMismatch);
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
    // Anything but ASCII digits and the four separators rejects the text, so "Jan 5" gives no
    // date.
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
    // A trailing separator leaves part empty: "1/2/" gives no date.
    if (part.isEmpty())
        return std::nullopt;
    parts.append(part);

    // Up to two digits pivot at 30 (29 gives 2029, 30 gives 1930); three or four digits stand as
    // written from 100 on ("099" fails); more than four fail.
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
    // A first part of three or four digits reads year-month-day ("2024-3-15"); otherwise
    // month-day-year ("3/15/24", year 2024).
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
        // A second part of one or two digits from 1 to 31 is the day in currentYear, or in this
        // year when currentYear is 0 or less; anything else is a year with day 1: "3/15" is the
        // 15th, "3/45" is the 1st of March 1945.
        if (parts[1].size() <= 2 && second >= 1 && second <= 31) {
            day = second;
            year = currentYear > 0 ? currentYear : QDate::currentDate().year();
        } else {
            day = 1;
            year = year_of(parts[1]);
        }
    } else {
        // One part, or more than three, makes no date.
        return std::nullopt;
    }
    // The -1 year_of gives for a bad year fails here too.
    if (year < 100 || year > 9999)
        return std::nullopt;
    // QDate refuses month 0 or 13 and days a month lacks, such as 2/30.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

namespace {

const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};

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

// A pattern is read once into its parts, and kept for the next values written with it:
// a report writes thousands of lines with the same few patterns.
template <class Compiled>
const Compiled &compiled(const QString &pattern, Compiled (*compile)(const QString &))
{
    // thread_local: each thread has its own cache, so none is shared and no lock is taken. It
    // holds at most 16 patterns, dropping the first added when full; a lookup is a linear scan by
    // string equality.
    thread_local std::vector<std::pair<QString, Compiled>> cache;
    for (const auto &[p, c] : cache)
        if (p == pattern)
            return c;
    if (cache.size() >= 16)
        cache.erase(cache.begin());
    cache.emplace_back(pattern, compile(pattern));
    return cache.back().second;
}

// n written with at least `width` digits (zeros in front).
void append_number(QString &out, int n, int width)
{
    // Negative numbers and those over five digits go through QString::arg; others are built by
    // hand, last digit first: 7 with width 2 gives "07", 2024 with width 2 stays "2024".
    if (n < 0 || n > 99999) {
        out += QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
        return;
    }
    char16_t digits[5];
    int k = 0;
    do {
        digits[k++] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    for (int i = k; i < width; ++i)
        out += QLatin1Char('0');
    while (k > 0)
        out += QChar(digits[--k]);
}

struct DatePart
{
    // Text is literal output; each other kind writes one field of the date or time.
    enum Kind {
        Text, Day, DayAbbr, DayName, Month, MonthAbbr, MonthName, Year2, Year4, Hour, Minute, Second, AmPm, AP
    };
    Kind kind;
    int width = 0;      // digits at least (numbers)
    bool upper = false; // AM/PM and A/P
    QString text;       // Text
};

struct DatePattern
{
    std::vector<DatePart> parts;
    // Set when AM/PM or A/P appears anywhere in the pattern: every hour field then writes 1 to 12.
    bool twelveHour = false;
};

DatePattern compile_date(const QString &pattern)
{
    DatePattern out;
    out.twelveHour = pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                     || pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    std::vector<DatePart> &parts = out.parts;
    // Literal text joins the Text part before it, so "M/D" compiles to Month, Text "/", Day.
    const auto text = [&parts](const QString &t) {
        if (!parts.empty() && parts.back().kind == DatePart::Text)
            parts.back().text += t;
        else
            parts.push_back({DatePart::Text, 0, false, t});
    };
    const auto field = [&parts](DatePart::Kind kind, int width = 0) { parts.push_back({kind, width, false, {}}); };
    bool afterHour = false; // an "m" right after an hour is minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        // A quoted run is literal; a quote with no closing one takes the rest of the pattern.
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            text(pattern.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // A backslash makes the next character literal; a backslash at the end falls to the
        // default branch and is written as itself.
        if (c == u'\\' && i + 1 < pattern.size()) {
            text(pattern[i + 1]);
            i += 2;
            continue;
        }
        if (starts_with_ci(pattern, i, QLatin1String("AM/PM"))) {
            // The case of the first letter picks the output case: "AM/PM" writes "PM", "am/pm"
            // writes "pm".
            parts.push_back({DatePart::AmPm, 0, pattern[i].isUpper(), {}});
            i += 5;
            continue;
        }
        if (starts_with_ci(pattern, i, QLatin1String("A/P"))) {
            parts.push_back({DatePart::AP, 0, pattern[i].isUpper(), {}});
            i += 3;
            continue;
        }
        // Letters are read as runs of one letter in either case, so "dddd" is one field and
        // "M/D/YYYY" reads like "m/d/yyyy".
        const qsizetype len = run_length(pattern, i);
        if (lc == u'd') {
            // d or dd is the day number with that least width, ddd the weekday's first three
            // letters, four or more its full name.
            if (len <= 2) field(DatePart::Day, int(len));
            else field(len == 3 ? DatePart::DayAbbr : DatePart::DayName);
            afterHour = false;
        } else if (lc == u'm' && afterHour && len <= 2) {
            field(DatePart::Minute, int(len));
            afterHour = false;
        } else if (lc == u'm') {
            if (len <= 2) field(DatePart::Month, int(len));
            else field(len == 3 ? DatePart::MonthAbbr : DatePart::MonthName);
        } else if (lc == u'y') {
            // y or yy writes the year's last two digits; three or more letters write four digits.
            field(len <= 2 ? DatePart::Year2 : DatePart::Year4);
            afterHour = false;
        } else if (lc == u'h') {
            // h writes the hour without padding, hh or longer with two digits.
            field(DatePart::Hour, len == 1 ? 1 : 2);
            afterHour = true;
        } else if (lc == u'n') {
            // n is minutes wherever it stands.
            field(DatePart::Minute, len == 1 ? 1 : 2);
        } else if (lc == u's') {
            field(DatePart::Second, len == 1 ? 1 : 2);
            afterHour = false;
        } else {
            // Any other character, letters included, is written as it stands; it ends the hour
            // context unless it is ':' or ' '.
            text(c);
            if (c != u':' && c != u' ')
                afterHour = false;
            i += 1;
            continue;
        }
        i += len;
    }
    return out;
}

// Month and day names exist only for a valid date.
QString name_of(const char *const names[], int count, int n, int length)
{
    // An invalid QDate gives 0 for month and weekday, so it writes no name; length -1 writes the
    // full name, otherwise its first length letters.
    if (n < 1 || n > count)
        return {};
    const QString name = QString::fromLatin1(names[n - 1]);
    return length < 0 ? name : name.left(length);
}

QString format_date(const QDate &d, const QTime &t, const QString &pattern)
{
    const DatePattern &p = compiled(pattern, compile_date);
    QString out;
    out.reserve(pattern.size() + 8);
    for (const DatePart &part : p.parts) {
        switch (part.kind) {
        case DatePart::Text: out += part.text; break;
        case DatePart::Day: append_number(out, d.day(), part.width); break;
        case DatePart::DayAbbr: out += name_of(kDays, 7, d.dayOfWeek(), 3); break;
        case DatePart::DayName: out += name_of(kDays, 7, d.dayOfWeek(), -1); break;
        case DatePart::Month: append_number(out, d.month(), part.width); break;
        case DatePart::MonthAbbr: out += name_of(kMonths, 12, d.month(), 3); break;
        case DatePart::MonthName: out += name_of(kMonths, 12, d.month(), -1); break;
        // 2007 with "yy" writes "07".
        case DatePart::Year2: append_number(out, d.year() % 100, 2); break;
        case DatePart::Year4: append_number(out, d.year(), 4); break;
        case DatePart::Hour: {
            int h = t.hour();
            if (p.twelveHour) {
                // With AM/PM or A/P in the pattern, hours 0 and 12 both write 12, and 13 writes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            append_number(out, h, part.width);
            break;
        }
        case DatePart::Minute: append_number(out, t.minute(), part.width); break;
        case DatePart::Second: append_number(out, t.second(), part.width); break;
        case DatePart::AmPm:
        case DatePart::AP: {
            // Hours 0 to 11 are AM; A/P keeps the first letter only.
            QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            if (part.kind == DatePart::AP)
                s.truncate(1);
            out += part.upper ? s : s.toLower();
            break;
        }
        }
    }
    return out;
}

} // namespace

QString Format(const QDateTime &value, const QString &pattern)
{
    return format_date(value.date(), value.time(), pattern);
}

QString Format(const QDate &value, const QString &pattern)
{
    // A date has no time zone: its clock is midnight, without consulting the zone rules.
    if (value.isValid())
        return format_date(value, QTime(0, 0), pattern);
    // An invalid date goes through the QDateTime overload with a midnight UTC clock.
    return Format(QDateTime(value, QTime(0, 0), Qt::UTC), pattern);
}

QString date_text(const QDate &d)
{
    // Month and day without padding and a four-digit year, as "3/5/2024".
    return Format(d, QStringLiteral("M/D/YYYY"));
}

// ---- Numbers ------------------------------------------------------------------------------

namespace {

struct NumberPattern
{
    QString prefix, suffix; // text before the first and after the last digit place
    int minInt = 0;         // "0" places before the point
    bool thousands = false;
    int maxFrac = 0; // digit places after the point
    int minFrac = 0; // of which always written (up to the last "0")
};

NumberPattern compile_number(const QString &pattern)
{
    // Digit places are '#', '0', '.' and ','; what stands before the first and after the last is
    // literal: "$#,##0.00 each" gives prefix "$" and suffix " each".
    const auto place = [](QChar c) { return c == u'#' || c == u'0' || c == u'.' || c == u','; };
    qsizetype first = 0;
    while (first < pattern.size() && !place(pattern[first]))
        ++first;
    qsizetype last = pattern.size() - 1;
    while (last >= first && !place(pattern[last]))
        --last;
    NumberPattern p;
    p.prefix = pattern.left(first);
    p.suffix = pattern.mid(last + 1);
    const QString body = pattern.mid(first, last - first + 1);

    const qsizetype point = body.indexOf(u'.');
    const QString intPart = point < 0 ? body : body.left(point);
    const QString fracPart = point < 0 ? QString() : body.mid(point + 1);
    // Only zeros force whole digits: with "#,##0" a zero writes "0", with "#,###" it writes
    // nothing.
    p.minInt = static_cast<int>(intPart.count(u'0'));
    // A comma anywhere before the point turns on grouping by threes.
    p.thousands = intPart.contains(u',');
    p.maxFrac = static_cast<int>(fracPart.count(u'#') + fracPart.count(u'0'));
    // zeros count from the point up to the last "0"
    const qsizetype lastZero = fracPart.lastIndexOf(u'0');
    // minFrac counts places up to and including the last '0': "0.0#" gives maxFrac 2 and minFrac
    // 1, so 1.5 writes "1.5" and 1 writes "1.0".
    for (qsizetype i = 0; i <= lastZero; ++i)
        if (fracPart[i] == u'#' || fracPart[i] == u'0')
            ++p.minFrac;
    return p;
}

// The digits of a whole number below 10^15 (exact in a double).
QString whole_digits(double whole)
{
    // Only reached with a value not below zero and below 1e15, so the int64 cast is exact; digits
    // fill the buffer from its end.
    auto n = static_cast<std::int64_t>(whole);
    char16_t digits[20];
    int k = 20;
    do {
        digits[--k] = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    return QString(reinterpret_cast<const QChar *>(digits + k), 20 - k);
}

} // namespace

QString Format(double value, const QString &pattern)
{
    const NumberPattern &p = compiled(pattern, compile_number);

    // Round half away from zero at the last place; the nudge makes 2.675 (stored as
    // 2.67499999...) round as written.
    const double scale = std::pow(10.0, p.maxFrac);
    const double rounded =
        std::round(std::fabs(value) * scale * (1.0 + 4 * std::numeric_limits<double>::epsilon()))
        / scale;
    QString whole, frac;
    // With no decimals and below 1e15 the digits come from the integer path; otherwise
    // QString::number in fixed notation with maxFrac places gives both halves.
    if (p.maxFrac == 0 && rounded < 1e15) {
        whole = whole_digits(rounded);
    } else {
        const QString digits = QString::number(rounded, 'f', p.maxFrac);
        whole = digits.section(u'.', 0, 0);
        frac = p.maxFrac > 0 ? digits.section(u'.', 1, 1) : QString();
    }

    // A zero whole part is dropped so that "#.##" writes 0.5 as ".5"; the minInt zeros are put
    // back just below.
    if (whole == QLatin1String("0"))
        whole.clear();
    if (whole.size() < p.minInt)
        whole.prepend(QString(p.minInt - whole.size(), u'0'));
    // "1234567" becomes "1,234,567": a comma goes after each digit that has a multiple of three
    // digits still to its right.
    if (p.thousands && whole.size() > 3) {
        QString grouped;
        const qsizetype n = whole.size();
        grouped.reserve(n + n / 3);
        for (qsizetype i = 0; i < n; ++i) {
            grouped += whole[i];
            const qsizetype left = n - 1 - i;
            if (left > 0 && left % 3 == 0)
                grouped += u',';
        }
        whole = grouped;
    }
    // Zeros at the end beyond minFrac are dropped: with "0.##", 2.50 becomes "2.5".
    while (frac.size() > p.minFrac && frac.endsWith(u'0'))
        frac.chop(1);

    QString out;
    out.reserve(p.prefix.size() + whole.size() + frac.size() + p.suffix.size() + 2);
    out += p.prefix;
    // The minus goes after the prefix, and only when something not zero survives rounding: -0.004
    // with "0.00" writes "0.00", not "-0.00".
    if (value < 0 && rounded != 0.0)
        out += u'-';
    out += whole;
    // The point is written only when fraction digits remain: 3 with "0.##" writes "3".
    if (!frac.isEmpty())
        out += u'.' + frac;
    out += p.suffix;
    return out;
}

} // namespace sys
