// The query texts and the number-seen rule, checked on their own and against the fixture.

#include "entry_fixture.h"

#include "entry/entry_queries.h"

#include <optional>

using namespace entry;

TEST(NumberSeen, IsAWholeNumberFromOneToNinetyNineMillion)
{
    struct Case
    {
        const char *answer;
        std::optional<int> taken;
    };
    const Case cases[] = {
        {"1", 1},
        {"99999999", 99999999},
        {"100000000", std::nullopt},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"2.5", std::nullopt},      // a fraction is refused
        {"2.0", 2},                 // the value is whole
        {"12 birds", 12},           // the number at the start
        {"1,000", 1},
        {"about ten", std::nullopt},
        {" 7 ", 7},
        {"1e3", 1000},
        {"1e400", std::nullopt},    // too large to read
    };
    for (const Case &c : cases)
        EXPECT_EQ(number_seen(QString::fromLatin1(c.answer)), c.taken) << c.answer;
}

TEST(PlainWholeNumber, AcceptsDigitsOnly)
{
    EXPECT_EQ(plain_whole_number(QStringLiteral("12")), 12);
    EXPECT_EQ(plain_whole_number(QStringLiteral(" 3 ")), 3);
    EXPECT_EQ(plain_whole_number(QStringLiteral("12abc")), std::nullopt);
    EXPECT_EQ(plain_whole_number(QStringLiteral("1.5")), std::nullopt);
    EXPECT_EQ(plain_whole_number(QString()), std::nullopt);
    EXPECT_EQ(plain_whole_number(QStringLiteral("-4")), std::nullopt);
}

class EntryQueriesTest : public EntryTest
{
protected:
    QStringList column(const QString &sql, int field)
    {
        auto rs = database().OpenRecordset(sql, dao::RecordsetType::Dynaset);
        QStringList values;
        while (!rs->Eof()) {
            values << rs->Field(field).toString();
            rs->MoveNext();
        }
        rs->Close();
        return values;
    }
};

TEST_F(EntryQueriesTest, PickListQueryGivesTheListOrTheLifeListInCloOrder)
{
    EXPECT_EQ(column(pick_list_query(QStringLiteral("TST")), 0),
              (QStringList{"1", "3", "5", "7", "9"}));
    EXPECT_EQ(column(pick_list_query(QStringLiteral("LF")), 0), (QStringList{"1", "5", "9"}));
    // A list code with an apostrophe still gives a valid query (and no rows).
    EXPECT_TRUE(column(pick_list_query(QStringLiteral("O'B")), 0).isEmpty());
}

TEST_F(EntryQueriesTest, SpeciesChoiceQueriesFollowTheModes)
{
    const QString tst = QStringLiteral("TST");
    // Common names of the default list in name order.
    EXPECT_EQ(column(species_choice_query(QStringLiteral("S"), QStringLiteral("D"), tst), 1),
              (QStringList{"Black-bellied Whistling-Duck", "Brant", "Canada Goose", "Emperor Goose",
                           "Ross's Goose"}));
    // Latin names of the life list.
    EXPECT_EQ(column(species_choice_query(QStringLiteral("L"), QStringLiteral("D"), QStringLiteral("LF")), 1),
              (QStringList{"Anser rossii", "Branta canadensis", "Dendrocygna autumnalis"}));
    // Every species, whatever the list.
    EXPECT_EQ(column(species_choice_query(QStringLiteral("S"), QStringLiteral("W"), tst), 0).size(),
              count(QStringLiteral("SPECIES")));
    EXPECT_TRUE(column(species_choice_query(QStringLiteral("L"), QStringLiteral("D"), QStringLiteral("it's")), 0)
                    .isEmpty());
}

TEST_F(EntryQueriesTest, SightingRecordSourceListsTheCensusInCloOrderOfExistingSpecies)
{
    const int c = add_census(QStringLiteral("ONE"), QStringLiteral("2023-05-13"));
    add_sighting(c, 9, 1, 1);
    add_sighting(c, 3, 1, 2);
    add_sighting(c, 5, 1, 3);
    EXPECT_EQ(column(sighting_record_source(c), 1), (QStringList{"3", "5", "9"}));
    EXPECT_TRUE(column(sighting_record_source(c + 1), 1).isEmpty());
}
