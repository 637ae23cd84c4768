// IS_MDY_DATE and FIX_DATE: the check and conversion of dates typed by the user.
#include "data/services.h"
#include "qstring_print.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace BRELMOND;

namespace {

// One input text and whether IS_MDY_DATE must accept it.
struct MdyCase
{
    const char *text;
    bool accepted;
};

class IsMdyDate : public ::testing::TestWithParam<MdyCase>
{
protected:
    // The answer must not depend on the machine's language.
    void SetUp() override
    {
        // The default locale is saved before being set to French, whose dates put the day first,
        // and TearDown restores it so later tests keep the machine's locale.
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    void TearDown() override { QLocale::setDefault(saved_); }
    QLocale saved_;
};

} // namespace

TEST_P(IsMdyDate, AcceptsOnlyItsOwnMdyForm)
{
    const MdyCase c = GetParam();
    // The message quotes the text, so leading or trailing blanks show in a failure.
    EXPECT_EQ(IS_MDY_DATE(QString::fromUtf8(c.text)), c.accepted) << '"' << c.text << '"';
}

// Only a month and day without leading zeros and a four-digit year pass, e.g. "7/4/1999" but not
// "07/04/1999" or "7/4/99"; 2000 is a leap year and 1900 is not, since a century year must divide
// by 400.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsMdyDate,
    ::testing::Values(
        MdyCase{"7/4/1999", true}, MdyCase{"12/31/1999", true}, MdyCase{"1/1/2000", true},
        MdyCase{"10/10/2010", true}, MdyCase{"07/04/1999", false}, MdyCase{"7/04/1999", false},
        MdyCase{"07/4/1999", false}, MdyCase{"7/4/99", false}, MdyCase{" 7/4/1999", false},
        MdyCase{"7/4/1999 ", false}, MdyCase{"7-4-1999", false}, MdyCase{"7.4.1999", false},
        MdyCase{"1999/7/4", false}, MdyCase{"2/30/1999", false}, MdyCase{"13/1/1999", false},
        MdyCase{"0/1/1999", false}, MdyCase{"7/4", false}, MdyCase{"", false},
        MdyCase{"July 4, 1999", false}, MdyCase{"7/4/1999x", false},
        // leap days
        MdyCase{"2/29/2000", true}, MdyCase{"2/29/2004", true}, MdyCase{"2/29/1999", false},
        MdyCase{"2/29/1900", false}, MdyCase{"2/28/1900", true}));

// ---- FIX_DATE -----------------------------------------------------------------------------

namespace {

// kThisYear - 50 = 1975 starts the window, so two-digit years map into 1975 to 2074.
constexpr int kThisYear = 2025; // pivot with the callers' -50: 1975

struct FixCase
{
    const char *text;
    QDate expected;
    bool changed;
};

class FixDate : public ::testing::TestWithParam<FixCase>
{};

} // namespace

TEST_P(FixDate, MovesOnlyYearsTheTextDoesNotHold)
{
    const FixCase c = GetParam();
    // changed starts at the opposite of the expected value, so the test fails unless fix_date
    // writes it.
    bool changed = !c.changed;
    // The current year is passed in, so the expected dates do not drift with the clock.
    EXPECT_EQ(fix_date(QString::fromUtf8(c.text), -50, changed, kThisYear), c.expected) << c.text;
    EXPECT_EQ(changed, c.changed) << c.text;
}

// Four-digit years stay as written even outside the window (1850, 2077) and leave changed false;
// "75" gives 1975 and "74" gives 2074, the two ends of the window.
INSTANTIATE_TEST_SUITE_P(
    Texts, FixDate,
    ::testing::Values(
        // what every caller passes: M/D/YYYY, returned as written
        FixCase{"7/4/1999", QDate(1999, 7, 4), false}, FixCase{"2/29/2000", QDate(2000, 2, 29), false},
        FixCase{"1/1/1850", QDate(1850, 1, 1), false}, FixCase{"12/31/2077", QDate(2077, 12, 31), false},
        // two-digit years go into 1975-2074
        FixCase{"7/4/99", QDate(1999, 7, 4), true}, FixCase{"7/4/75", QDate(1975, 7, 4), true},
        FixCase{"7/4/74", QDate(2074, 7, 4), true}, FixCase{"7/4/25", QDate(2025, 7, 4), true},
        FixCase{"7/4/00", QDate(2000, 7, 4), true},
        // not a date, but one once "00" becomes "2000"
        FixCase{"00/7/4", QDate(2000, 7, 4), true}));

TEST(FixDateValues, DatesAndNumbersComeBackAsDates)
{
    bool changed = true;
    EXPECT_EQ(FIX_DATE(QDate(1999, 7, 4), -50, changed), QDate(1999, 7, 4));
    EXPECT_FALSE(changed);
    changed = true;
    // The number is a serial day counted from 30 December 1899, which is day 0 below; 36345 days
    // later is 4 July 1999, and the .75 of a day is dropped.
    EXPECT_EQ(FIX_DATE(36345.75, -50, changed), QDate(1999, 7, 4)); // serial day, time dropped
    EXPECT_FALSE(changed);
    EXPECT_EQ(FIX_DATE(QVariant(0.0f), -50, changed), QDate(1899, 12, 30));
    EXPECT_EQ(FIX_DATE(QDateTime(QDate(2001, 2, 3), QTime(4, 5)), -50, changed), QDate(2001, 2, 3));
}

TEST(FixDateValues, APivotInAnotherCenturyRollsAnImpossibleLeapDayOver)
{
    bool changed = false;
    // 2/29/00 is 2000; moved to 1900 by a pivot of 1850 it becomes 1 March 1900
    EXPECT_EQ(fix_date(QStringLiteral("2/29/00"), -175, changed, kThisYear), QDate(1900, 3, 1));
    EXPECT_TRUE(changed);
}

TEST(FixDateValues, AnythingElseIsATypeMismatch)
{
    // Invalid date text, an empty string, a null QVariant, an int and a bool all fail, while the
    // double in the test above is accepted.
    for (const QVariant &v : {QVariant(QStringLiteral("abc")), QVariant(QString()),
                              QVariant(QStringLiteral("2/30/1999")), QVariant(QStringLiteral("13/00/1999")),
                              QVariant(), QVariant(42), QVariant(true)}) {
        bool changed = true;
        try {
            fix_date(v, -50, changed, kThisYear);
            ADD_FAILURE() << "no error for " << v.toString().toStdString();
        } catch (const dao::DbError &e) {
            // Only DbError is caught, so any other exception also fails the test; its number must
            // be 13.
            EXPECT_EQ(e.number(), 13) << v.toString().toStdString();
        }
        // changed was set true before the call, so fix_date must clear it even when it throws.
        EXPECT_FALSE(changed);
    }
}
