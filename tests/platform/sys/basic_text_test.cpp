// Val, the standard number-to-text conversion, date reading and Format patterns.
#include "qstring_print.h"
#include "basic_error.h"
#include "sys/basic_text.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <functional>
#include <cstdint>

using sys::Format;
using sys::Str;
using sys::Val;

namespace {

// Runs f and expects it to raise a basic::Error carrying the given number; only basic::Error is
// caught, so any other exception leaves this function and gtest reports it as an unexpected
// exception.
void expect_error(int number, const std::function<void()> &f)
{
    try {
        f();
        // Reached only when f returned without throwing.
        ADD_FAILURE() << "expected error " << number;
    } catch (const basic::Error &e) {
        EXPECT_EQ(e.number(), number) << e.text().toStdString();
    }
}

// Every conversion must come out the same on a machine set up for another language.
class ForeignLocale : public ::testing::Test
{
protected:
    // Sets a German default locale, whose decimal comma and thousands dot differ from the point
    // and comma every expected text below uses, so a conversion that consults the default locale
    // fails here; the previous default is kept in saved_ first.
    void SetUp() override
    {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // Restores the locale saved in SetUp so tests run after this fixture see the default they
    // started with.
    void TearDown() override { QLocale::setDefault(saved_); }
    QLocale saved_;
};

} // namespace

// ---- Val ----------------------------------------------------------------------------------

struct ValCase
{
    const char *text;
    double value;
};

// Joins the foreign-locale fixture with a parameter, so each row of the table below runs as its
// own test under the German locale.
class ValTable : public ForeignLocale, public ::testing::WithParamInterface<ValCase>
{};

TEST_P(ValTable, ReadsTheNumberAtTheStart)
{
    const ValCase c = GetParam();
    // EXPECT_DOUBLE_EQ tolerates a few units in the last place, so values such as 0.5 or 2.5
    // compare equal even when parsed by another route.
    EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

// Blanks, tabs and line feeds are skipped anywhere in the number ("1 2 3 4" gives 1234), but a
// carriage return stops the reading before any digit ("\r12" gives 0) and is only tolerated after
// it. Reading stops at the first character that cannot continue the number: "12,345" gives 12,
// "1.2.3" gives 1.2, and a dangling exponent such as "1e+" is dropped. D marks an exponent as E
// does ("2D2" gives 200), and text that opens with no number gives 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValTable,
    ::testing::Values(
        ValCase{"1234", 1234}, ValCase{" 1234 ", 1234}, ValCase{"1 2 3 4", 1234},
        ValCase{"\t12\n34", 1234}, ValCase{"12\t", 12}, ValCase{"-12", -12},
        ValCase{"- 12", -12}, ValCase{"+7", 7}, ValCase{"12abc", 12}, ValCase{"abc12", 0},
        ValCase{"", 0}, ValCase{"   ", 0}, ValCase{"-", 0}, ValCase{".", 0},
        ValCase{".5", 0.5}, ValCase{"-.5", -0.5}, ValCase{"3.25", 3.25},
        ValCase{"1.2.3", 1.2}, ValCase{"12,345", 12}, ValCase{"1.5e3", 1500},
        ValCase{"1.5E+3", 1500}, ValCase{"25e-1", 2.5}, ValCase{"2D2", 200},
        ValCase{"1 e 2", 100}, ValCase{"1e", 1}, ValCase{"1e+", 1}, ValCase{"7E+x", 7},
        ValCase{"e5", 0}, ValCase{"12\r", 12}, ValCase{"\r12", 0}, ValCase{"--5", 0},
        ValCase{"00012345678", 12345678}, ValCase{" 1234 \n", 1234}));

// 1e999 lies beyond the range of a double, so Val raises error 6 instead of returning infinity.
TEST_F(ForeignLocale, ValOfAHugeNumberOverflows)
{
    expect_error(6, [] { Val(QStringLiteral("1e999")); });
}

// ---- Str ----------------------------------------------------------------------------------

TEST_F(ForeignLocale, StrOfWholeNumbers)
{
    // A non-negative number gets a leading space where a minus sign would stand; a negative one
    // starts with the minus.
    EXPECT_EQ(Str(123), QStringLiteral(" 123"));
    EXPECT_EQ(Str(-5), QStringLiteral("-5"));
    EXPECT_EQ(Str(0), QStringLiteral(" 0"));
    EXPECT_EQ(Str(12345678), QStringLiteral(" 12345678"));
    // The int32 extremes come out with every digit, so no conversion through a float loses
    // precision here.
    EXPECT_EQ(Str(std::int32_t{2147483647}), QStringLiteral(" 2147483647"));
    EXPECT_EQ(Str(std::int32_t{-2147483647 - 1}), QStringLiteral("-2147483648"));
    EXPECT_EQ(Str(qint64{99999999}), QStringLiteral(" 99999999"));
    EXPECT_EQ(Str(short{3075}), QStringLiteral(" 3075"));
}

TEST_F(ForeignLocale, StrOfRealsHasNoFloatNoise)
{
    // Reals print with the shortest digits that name the value, so 0.1 + 0.2 gives " .3" rather
    // than its binary expansion, and a float 123.1 reads the same as the double.
    EXPECT_EQ(Str(123.1), QStringLiteral(" 123.1"));
    EXPECT_EQ(Str(123.1f), QStringLiteral(" 123.1"));
    EXPECT_EQ(Str(0.1 + 0.2), QStringLiteral(" .3"));
    EXPECT_EQ(Str(1234.5678), QStringLiteral(" 1234.5678"));
    EXPECT_EQ(Str(12345678.0), QStringLiteral(" 12345678"));
    EXPECT_EQ(Str(-2.5), QStringLiteral("-2.5"));
    EXPECT_EQ(Str(0.0), QStringLiteral(" 0"));
    // Negative zero prints like zero, with the leading space and no minus.
    EXPECT_EQ(Str(-0.0), QStringLiteral(" 0"));
}

TEST_F(ForeignLocale, StrWritesFractionsAndExtremesAsBasicDoes)
{
    // A value below 1 loses its leading zero: 0.5 gives " .5".
    EXPECT_EQ(Str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(Str(-0.5), QStringLiteral("-.5"));
    EXPECT_EQ(Str(0.0001), QStringLiteral(" .0001"));
    // 0.0001 stays plain while 1.5e-5 switches to exponent form with a signed, two-digit exponent.
    EXPECT_EQ(Str(1.5e-5), QStringLiteral(" 1.5E-05"));
    // Fifteen digits still print in full; 1e15, with sixteen, switches to " 1E+15", and negatives
    // follow the same limit.
    EXPECT_EQ(Str(123456789012345.0), QStringLiteral(" 123456789012345"));
    EXPECT_EQ(Str(1e15), QStringLiteral(" 1E+15"));
    EXPECT_EQ(Str(-123456789012345.0), QStringLiteral("-123456789012345"));
    EXPECT_EQ(Str(-1e15), QStringLiteral("-1E+15"));
    // A float keeps 7 significant digits: 9999999 prints plainly, while 12345678 rounds to
    // 1.234568 and moves to exponent form.
    EXPECT_EQ(Str(9999999.f), QStringLiteral(" 9999999"));
    // a single keeps 7 significant digits, which is why ids are never held as one
    EXPECT_EQ(Str(12345678.f), QStringLiteral(" 1.234568E+07"));
}

TEST_F(ForeignLocale, StrOfFieldValues)
{
    // A variant holding a number prints like the number itself; a string holding digits (" 42 ")
    // is read as a number first, so it prints as " 42". An empty variant raises 94 and a string
    // that is no number raises 13.
    EXPECT_EQ(Str(QVariant(qint64{1234})), QStringLiteral(" 1234"));
    EXPECT_EQ(Str(QVariant(-7)), QStringLiteral("-7"));
    EXPECT_EQ(Str(QVariant(123.1)), QStringLiteral(" 123.1"));
    EXPECT_EQ(Str(QVariant(QStringLiteral(" 42 "))), QStringLiteral(" 42"));
    expect_error(94, [] { Str(QVariant()); });
    expect_error(13, [] { Str(QVariant(QStringLiteral("abc"))); });
}

// ---- Reading dates ------------------------------------------------------------------------

struct DateCase
{
    const char *text;
    // A null QDate in a row means the text must not be read as a date at all.
    QDate expected; // null: not a date
};

class ParseDateTable : public ForeignLocale, public ::testing::WithParamInterface<DateCase>
{};

TEST_P(ParseDateTable, ReadsMonthDayYear)
{
    const DateCase c = GetParam();
    // 2010 is the year used when the text gives none, as in "7/4", which becomes 2010-07-04.
    const auto d = sys::parse_date(QString::fromUtf8(c.text), 2010);
    // The failure message dereferences d, but gtest evaluates it only when the check fails, that
    // is, when d does hold a date.
    if (c.expected.isNull())
        EXPECT_FALSE(d.has_value()) << '"' << c.text << "\" read as " << d->toString().toStdString();
    else
        EXPECT_EQ(d.value_or(QDate()), c.expected) << '"' << c.text << '"';
}

// Month comes before day, and /, - and . all separate. A four-digit first part is taken as the
// year ("1999/7/4"). Two-digit years 30 to 99 fall in the 1900s and 00 to 29 in the 2000s, so
// "7/4/30" gives 1930 and "7/4/29" gives 2029. A lone month and year takes day 1. Impossible days
// (2/29/1900, 1900 being no leap year), empty parts, extra separators, five-digit years, month
// names and trailing letters are all refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTable,
    ::testing::Values(
        DateCase{"7/4/1999", QDate(1999, 7, 4)}, DateCase{"07/04/1999", QDate(1999, 7, 4)},
        DateCase{" 7/4/1999 ", QDate(1999, 7, 4)}, DateCase{"7-4-1999", QDate(1999, 7, 4)},
        DateCase{"7.4.1999", QDate(1999, 7, 4)}, DateCase{"1999/7/4", QDate(1999, 7, 4)},
        DateCase{"12/31/2077", QDate(2077, 12, 31)}, DateCase{"7/4/99", QDate(1999, 7, 4)},
        DateCase{"7/4/30", QDate(1930, 7, 4)}, DateCase{"7/4/29", QDate(2029, 7, 4)},
        DateCase{"7/4/00", QDate(2000, 7, 4)}, DateCase{"2/29/2000", QDate(2000, 2, 29)},
        DateCase{"7/4", QDate(2010, 7, 4)}, DateCase{"7/1999", QDate(1999, 7, 1)},
        DateCase{"2/30/1999", QDate()}, DateCase{"2/29/1900", QDate()},
        DateCase{"13/4/1999", QDate()}, DateCase{"0/4/1999", QDate()},
        DateCase{"7//4/1999", QDate()}, DateCase{"7/4/1999/", QDate()},
        DateCase{"7/4/12345", QDate()}, DateCase{"7/4/0099", QDate()},
        DateCase{"July 4, 1999", QDate()}, DateCase{"7/4/1999x", QDate()},
        DateCase{"", QDate()}, DateCase{"   ", QDate()}, DateCase{"1999", QDate()}));

// ---- Format -------------------------------------------------------------------------------

TEST_F(ForeignLocale, DatePatterns)
{
    const QDate d(1999, 7, 4);
    // Letter case does not matter in a date pattern. One letter prints without padding, two pad to
    // two digits, mmm and mmmm give the short and long English month name despite the German
    // locale, and yy keeps the last two digits of the year.
    EXPECT_EQ(Format(d, QStringLiteral("M/D/YYYY")), QStringLiteral("7/4/1999"));
    EXPECT_EQ(Format(d, QStringLiteral("MM/DD/YYYY")), QStringLiteral("07/04/1999"));
    EXPECT_EQ(Format(d, QStringLiteral("mm/dd/yyyy")), QStringLiteral("07/04/1999"));
    EXPECT_EQ(Format(d, QStringLiteral("MM/DD")), QStringLiteral("07/04"));
    EXPECT_EQ(Format(d, QStringLiteral("dd mmmm")), QStringLiteral("04 July"));
    EXPECT_EQ(Format(d, QStringLiteral("MMM")), QStringLiteral("Jul"));
    EXPECT_EQ(Format(d, QStringLiteral("YYYY")), QStringLiteral("1999"));
    EXPECT_EQ(Format(d, QStringLiteral("yy")), QStringLiteral("99"));
    // After the weekday name, mmm d still means month then day, so m here is the month, not
    // minutes.
    EXPECT_EQ(Format(d, QStringLiteral("dddd, mmm d")), QStringLiteral("Sunday, Jul 4"));
    EXPECT_EQ(Format(QDate(2005, 12, 25), QStringLiteral("M/D/YYYY")), QStringLiteral("12/25/2005"));
    // date_text writes M/D/YYYY with no padding: 1/9/2001.
    EXPECT_EQ(sys::date_text(QDate(2001, 1, 9)), QStringLiteral("1/9/2001"));
}

TEST_F(ForeignLocale, ClockPattern)
{
    // With AM/PM in the pattern, H is a 12-hour clock: 13:05 prints as 1:05 PM, midnight as 12 AM
    // and half past noon as 12:30 PM; NN is minutes.
    const QString clock = QStringLiteral("D MMMM YYYY H:NN:SS AM/PM");
    EXPECT_EQ(Format(QDateTime(QDate(1999, 7, 4), QTime(13, 5, 9)), clock),
              QStringLiteral("4 July 1999 1:05:09 PM"));
    EXPECT_EQ(Format(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), clock),
              QStringLiteral("1 January 2000 12:00:00 AM"));
    EXPECT_EQ(Format(QDateTime(QDate(2000, 1, 1), QTime(12, 30, 0)), clock),
              QStringLiteral("1 January 2000 12:30:00 PM"));
    // m right after an hour means minutes
    EXPECT_EQ(Format(QDateTime(QDate(2000, 1, 1), QTime(9, 7, 0)), QStringLiteral("hh:mm")),
              QStringLiteral("09:07"));
}

// A pattern is read once and kept: many patterns in turn, more than are kept at once, and a
// pattern coming back after others each still mean what they say.
TEST_F(ForeignLocale, PatternsUsedInTurnKeepTheirMeaning)
{
    // One moment serves every date row, so each expected text is fixed: a Sunday, 13:05:09.
    const QDateTime when(QDate(1999, 7, 4), QTime(13, 5, 9));
    // Quoted text prints literally ("Year"), a backslash makes the next letter literal, a/p prints
    // a lowercase half-day letter, and hh:mm with no AM/PM gives the 24-hour 13:05.
    const std::pair<const char *, const char *> dates[] = {
        {"d", "4"},           {"dd", "04"},           {"ddd", "Sun"},           {"dddd", "Sunday"},
        {"m", "7"},           {"mm", "07"},           {"mmm", "Jul"},           {"mmmm", "July"},
        {"yy", "99"},         {"yyyy", "1999"},       {"M/D/YYYY", "7/4/1999"}, {"mm/dd/yyyy", "07/04/1999"},
        {"dd mmmm", "04 July"}, {"\"Year\" yyyy", "Year 1999"}, {"hh:mm", "13:05"}, {"h:nn AM/PM", "1:05 PM"},
        {"a/p", "p"},         {"\\d d", "d 4"}};
    // 1234567.891 rounds to whole units under # and 0 patterns (1,234,568) and to two places under
    // .00. A pattern without a comma does not group, and text around the digits, such as $ and "
    // each", passes through.
    const std::pair<const char *, const char *> numbers[] = {
        {"##,###,###", "1,234,568"}, {"#,##0.00", "1,234,567.89"}, {"0", "1234568"}, {"$#,##0 each", "$1,234,568 each"}};
    // The 18 date and 4 number patterns are run three times over, so each comes back after all the
    // others have been used.
    for (int round = 0; round < 3; ++round) {
        for (const auto &[pattern, expected] : dates)
            EXPECT_EQ(Format(when, QString::fromLatin1(pattern)), QString::fromLatin1(expected)) << pattern;
        for (const auto &[pattern, expected] : numbers)
            EXPECT_EQ(Format(1234567.891, QString::fromLatin1(pattern)), QString::fromLatin1(expected)) << pattern;
    }
}

// A date that is not there (a Null field read as a date) has no month or day name: the names
// are left out instead of read from before the table.
TEST_F(ForeignLocale, AMissingDateHasNoNames)
{
    // A null date prints its numeric parts as zeros and its names as nothing: dddd gives "", dd "
    // 00", mmmm "" and yyyy " 0000", adding up to " 00  0000".
    EXPECT_EQ(Format(QDate(), QStringLiteral("dddd dd mmmm yyyy")), QStringLiteral(" 00  0000"));
    EXPECT_EQ(Format(QDate(), QStringLiteral("mm/dd/yyyy")), QStringLiteral("00/00/0000"));
    // With only names in the pattern, the space between them is all that is left.
    EXPECT_EQ(Format(QDateTime(), QStringLiteral("ddd mmm")), QStringLiteral(" "));
}

struct NumberCase
{
    double value;
    const char *pattern;
    const char *expected;
};

class NumberPatternTable : public ForeignLocale, public ::testing::WithParamInterface<NumberCase>
{};

TEST_P(NumberPatternTable, Formats)
{
    const NumberCase c = GetParam();
    EXPECT_EQ(Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected))
        << c.value << " with " << c.pattern;
}

// # prints a digit only when needed and 0 always, so 7 with "##00" gives 07, and 0 with "#,###" or
// 0.04 with "###.#" gives an empty text. A decimal point with no digit to print after it is
// dropped (24 gives "24"). 2.675 and 0.15 are stored just below their halves yet round up, so
// rounding follows the decimal value. A negative that rounds to zero loses its sign, and one comma
// in the integer part groups every three digits.
INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberPatternTable,
    ::testing::Values(
        NumberCase{1250, "##,###,###", "1,250"}, NumberCase{12345678, "##,###,###", "12,345,678"},
        NumberCase{1234567890, "##,###,###", "1,234,567,890"}, NumberCase{7, "##,###,###", "7"},
        NumberCase{999, "##,###,###", "999"}, NumberCase{1000, "##,###,###", "1,000"},
        NumberCase{999999999, "###,###,###", "999,999,999"}, NumberCase{7, "##00", "07"},
        NumberCase{123, "##00", "123"}, NumberCase{7, "000", "007"},
        NumberCase{0, "#,##0", "0"}, NumberCase{-1234, "#,##0", "-1,234"},
        NumberCase{0, "#,###", ""}, NumberCase{12, "#,###", "12"},
        NumberCase{24, "###.#", "24"}, NumberCase{24.25, "###.#", "24.3"},
        NumberCase{0.5, "###.#", ".5"}, NumberCase{0.04, "###.#", ""},
        NumberCase{1234.56, "#,###.#", "1,234.6"}, NumberCase{12345.04, "##,###.#", "12,345"},
        NumberCase{2.675, "0.00", "2.68"}, NumberCase{0.15, "0.0", "0.2"},
        NumberCase{-0.04, "0.0", "0.0"}, NumberCase{3, "0.00", "3.00"},
        // whole numbers: halves away from zero, every group of a long number
        NumberCase{2.5, "#,##0", "3"}, NumberCase{-2.5, "#,##0", "-3"}, NumberCase{-0.4, "#,##0", "0"},
        NumberCase{123456789012, "##,###,###", "123,456,789,012"}));
