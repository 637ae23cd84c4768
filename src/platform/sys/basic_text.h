#pragma once
// Basic's conversions between numbers, dates and text, the same on every machine whatever
// its locale: "." decimal point, "," thousands separator, "/" date separator, English
// month and day names, dates read in month/day/year order.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <concepts>
#include <cstdint>
#include <optional>

namespace sys {

// ---- Val ----------------------------------------------------------------------------------

// The number at the start of a text. Blanks, tabs and line feeds are skipped wherever they
// stand; a sign, digits, one decimal point and an exponent (E or D) are read; reading stops
// at the first other character; a text with no number gives 0. Too large: error 6.
double Val(const QString &text);

// ---- Str: the standard number-to-text conversion ------------------------------------------

// A blank before a number that is not negative, "-" before a negative one. Whole numbers are
// written in full (never an exponent); a double with up to 15 significant digits, a float
// with up to 7, so 123.1 is "123.1" and never "123.09999". As Basic writes it, a fraction
// has no zero before its point (" .5") and very large or small reals take an exponent
// (" 1E+15", " 1.5E-05").
QString str_integer(std::int64_t n);
QString Str(double x);
QString Str(float x);
template <std::integral T>
QString Str(T n)
{
    return str_integer(static_cast<std::int64_t>(n));
}
// A field value: whole numbers, reals and numeric texts; Null is error 94, other texts 13.
QString Str(const QVariant &v);

// ---- Dates --------------------------------------------------------------------------------

// A text read as a date in month/day/year order, as Basic's date conversion reads it:
// blanks around it are ignored; the parts are separated by "/", "-", "." or a blank;
// M/D/Y, or Y/M/D when the first part has three or four digits; a two-digit year is
// 1930-2029; two parts are month/day of the current year, or month/year (day 1) when the
// second part cannot be a day. Anything else, or an impossible date, gives nothing.
// currentYear 0 means this year.
std::optional<QDate> parse_date(const QString &text, int currentYear = 0);

// Format with a date pattern, case-insensitive: d dd ddd dddd, m mm mmm mmmm (minutes right
// after h), n nn, yy yyyy, h hh, s ss, AM/PM am/pm A/P; "/" and ":" are written as they are,
// other characters literally, "..." quoted literally.
QString Format(const QDateTime &value, const QString &pattern);
QString Format(const QDate &value, const QString &pattern);

// The default date text, "M/D/YYYY" (7/4/1999): dates in messages and between # in queries.
QString date_text(const QDate &d);

// ---- Numbers ------------------------------------------------------------------------------

// Format with a number pattern: "0" always writes a digit, "#" only a significant one,
// "," between digit places asks for thousands separators, "." marks the decimal places.
// Rounds half away from zero. A point with no digit after it is left out ("###.#" of 24 is
// "24"); text before the first or after the last digit place is kept.
QString Format(double value, const QString &pattern);

// ---- Text ---------------------------------------------------------------------------------

// The text without its trailing blanks (stored names and codes are padded with them). Inline,
// so the window platform uses it without linking this layer.
inline QString RTrim(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

} // namespace sys
