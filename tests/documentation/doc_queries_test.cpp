// The documentation window's query texts, without a window.

#include "documentation/doc_queries.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace documentation;

// The criterion's date literal is always M/D/YYYY with no leading zeros, whatever the default
// locale is.
TEST(DocQueries, TheSightingsCriterionWritesTheDateMdyWhateverTheLocale)
{
    // A default-constructed QLocale copies the current default, so it can be put back at the end.
    const QLocale before;
    for (const QLocale &locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::Japanese, QLocale::Japan)}) {
        QLocale::setDefault(locale);
        // There are two spaces after "SPECIES_ID =" in the expected text.
        EXPECT_EQ(sighting_criterion(315, QDate(2024, 5, 11)), QStringLiteral("SPECIES_ID =  315 AND DATE = #5/11/2024#"))
            << locale.name().toStdString();
    }
    // EXPECT failures do not return early, so the default locale is always restored here.
    QLocale::setDefault(before);
}

// Parsing skips surrounding blanks and leading zeros, stops at the first non-digit ("12ab" gives
// 12), and gives 0 for empty text or text that starts with a letter.
TEST(DocQueries, SpeciesCodesAreWholeNumbersUpToEightDigits)
{
    EXPECT_EQ(species_criterion(98765432), QStringLiteral("SPECIES_ID =  98765432"));
    struct Case
    {
        const char *text;
        int code;
    };
    for (const Case &c : {Case{"315", 315}, Case{" 00042 ", 42}, Case{"98765432", 98765432}, Case{"", 0},
                          Case{"0", 0}, Case{"12ab", 12}, Case{"ab12", 0}})
        EXPECT_EQ(species_code(QString::fromLatin1(c.text)), c.code) << c.text;
}
