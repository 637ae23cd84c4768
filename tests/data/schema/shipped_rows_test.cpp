// The rows the databases ship with: the sighting database's reference rows, the tutorial's
// worked example and the sample reference book.

#include "schema_db.h"

#include <QRegularExpression>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------
// Shipped rows of the sighting database

class ShippedRows : public ::testing::Test
{
protected:
    // Each test gets its own fixture, so every test opens BRELMOND.DTB afresh through shipped();
    // the tests here only issue SELECT statements against it.
    Db db{shipped("BRELMOND.DTB"), true};
};

TEST_F(ShippedRows, ReservedListsAndContinents)
{
    // The ordered join must be exactly "LF,NA", so the shipped database holds these two lists and
    // no third one.
    EXPECT_EQ(join(db.column("SELECT LIST_ID FROM LIST_NAME ORDER BY LIST_ID")), "LF,NA");
    const auto continents = db.column("SELECT NAME_OF_CONTINENT FROM CONTINENT");
    const std::set<std::string> names(continents.begin(), continents.end());
    // Only presence is checked, so further continents may exist, such as the one coded OC that
    // holds New Zealand in the country checks below.
    for (const char *name : {"Africa", "Antarctica", "Asia", "Australia", "Europe",
                             "North America", "South America"})
        EXPECT_TRUE(names.count(name)) << name;
    // Lower bounds only, so adding area types keeps passing; the two lookups pin the codes CTY and
    // ST to their descriptions.
    EXPECT_GT(db.number("SELECT count(*) FROM MINOR_AREA_TYPE"), 3);
    EXPECT_GT(db.number("SELECT count(*) FROM MAJOR_AREA_TYPE"), 2);
    EXPECT_EQ(db.value("SELECT TYPE_DESC FROM MINOR_AREA_TYPE WHERE MIN_TYPE = 'CTY'"), "County");
    EXPECT_EQ(db.value("SELECT TYPE_DESC FROM MAJOR_AREA_TYPE WHERE MAJ_TYPE = 'ST'"), "State");
}

// Report titles and the default-list messages add " List" to a list's name, so a shipped
// list that may be the default is not itself named "... List" ("on North American List List").
TEST_F(ShippedRows, DefaultListNamesDoNotEndInList)
{
    // rtrim drops trailing blanks before the match, and the space in '% LIST' keeps a single word
    // such as "Checklist" from matching; LF is left out of the check.
    EXPECT_EQ(db.number("SELECT count(*) FROM LIST_NAME WHERE LIST_ID <> 'LF' "
                        "AND upper(rtrim(LIST_NAME)) LIKE '% LIST'"),
              0);
}

TEST_F(ShippedRows, NoPersonalRecords)
{
    // SCOPED_TRACE names the table in any failure message, since the loop runs the same assertion
    // for seven tables.
    for (const char *table : {"MINOR_AREA", "SITE", "SITE_LOCATION", "LINK", "CENSUS", "SIGHTING",
                              "DOCUMENTATION"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(db.number(std::string("SELECT count(*) FROM ") + table), 0);
    }
    // A NULL LIFER is not counted here, because LIFER <> 'N' is not true for NULL.
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES WHERE LIFER <> 'N'"), 0);
}

TEST_F(ShippedRows, TheWorldsCountriesAndTheNorthAmericanStatesAndProvinces)
{
    // Every country on its continent, under a code of three letters.
    EXPECT_GT(db.number("SELECT count(*) FROM COUNTRY"), 240);
    // Together with the next check, every country points at a listed continent and every continent
    // has at least one country.
    EXPECT_EQ(db.number("SELECT count(*) FROM COUNTRY WHERE CONTINENT_ID NOT IN "
                        "(SELECT CONTINENT_ID FROM CONTINENT)"),
              0);
    EXPECT_EQ(db.number("SELECT count(DISTINCT CONTINENT_ID) FROM COUNTRY"),
              db.number("SELECT count(*) FROM CONTINENT"));
    const struct
    {
        const char *code, *continent, *name;
    } countries[] = {
        {"USA", "NA", "United States of America"}, {"CAN", "NA", "Canada"}, {"MEX", "NA", "Mexico"},
        {"BRA", "SA", "Brazil"}, {"GBR", "EU", "United Kingdom"}, {"KEN", "AF", "Kenya"},
        {"IND", "AS", "India"}, {"AUS", "AU", "Australia"}, {"NZL", "OC", "New Zealand"},
        {"ATA", "AN", "Antarctica"}, {"CIV", "AF", "Cote d'Ivoire"},
    };
    for (const auto &c : countries) {
        SCOPED_TRACE(c.code);
        // Continent and name come back as one string, so one comparison checks both, e.g. "NA
        // United States of America" for USA.
        EXPECT_EQ(db.value(std::string("SELECT CONTINENT_ID || ' ' || NAME_OF_COUNTRY FROM COUNTRY "
                                       "WHERE COUNTRY_ID = '") + c.code + "'"),
                  std::string(c.continent) + " " + c.name);
    }
    // The states (and the District of Columbia), the provinces and the territories; nothing
    // below them, so a new user's first site needs only a minor area.
    const struct
    {
        const char *country, *type;
        int areas;
    } majors[] = {{"USA", "ST", 50}, {"USA", "DIS", 1}, {"CAN", "PRV", 10}, {"CAN", "TER", 3}};
    for (const auto &m : majors) {
        SCOPED_TRACE(std::string(m.country) + " " + m.type);
        EXPECT_EQ(db.number(std::string("SELECT count(*) FROM MAJOR_AREA WHERE COUNTRY_ID = '")
                            + m.country + "' AND MAJ_TYPE = '" + m.type + "'"),
                  m.areas);
    }
    EXPECT_EQ(db.number("SELECT count(*) FROM MAJOR_AREA"), 64);
    // 64 distinct names for 64 rows means no name appears twice.
    EXPECT_EQ(db.number("SELECT count(DISTINCT MAJ_AREA_NAME) FROM MAJOR_AREA"), 64);
    // Each name is spliced into the SQL between single quotes, so a name holding an apostrophe
    // would need it doubled.
    for (const char *name : {"New Jersey", "Pennsylvania", "Alaska", "Hawaii", "Ontario", "Quebec",
                             "Yukon", "Nunavut", "District of Columbia"})
        EXPECT_EQ(db.number(std::string("SELECT count(*) FROM MAJOR_AREA WHERE MAJ_AREA_NAME = '")
                            + name + "'"),
                  1)
            << name;
}

TEST_F(ShippedRows, ChecklistIsOnTheNorthAmericanListInSequence)
{
    const long long species = db.number("SELECT count(*) FROM SPECIES");
    EXPECT_GE(species, 300);
    // Rows on NA must equal the species count, and the next check allows no row on any other list.
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES_LIST WHERE LIST_ID = 'NA'"), species);
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES_LIST WHERE LIST_ID <> 'NA'"), 0);

    // CLO runs 1, 2, 3 ... in the order of the codes: unique, whole and increasing.
    const auto sequence = db.rows("SELECT SPECIES_ID, CLO FROM SPECIES ORDER BY SPECIES_ID");
    // ASSERT ends the test when the sizes differ, so a short or long result fails once instead of
    // in every later comparison.
    ASSERT_EQ(long(sequence.size()), species);
    for (size_t i = 0; i < sequence.size(); ++i) {
        EXPECT_EQ(std::stoll(sequence[i][0]), long(i + 1));
        EXPECT_EQ(std::stod(sequence[i][1]), double(i + 1)) << sequence[i][0];
    }
    EXPECT_EQ(db.number("SELECT count(DISTINCT CLO) FROM SPECIES"), species);
}

TEST_F(ShippedRows, EverySpeciesHasAFamilyAndEveryFamilyItsSpecies)
{
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES WHERE FAMILY_ID NOT IN "
                        "(SELECT FAMILY_ID FROM FAMILY)"), 0);
    // NOT IN runs in both directions: no species without its family, no family without species;
    // the span check after it needs each family's CLO values to be consecutive, e.g. CLO 10 to 14
    // with five species gives span 5 = n, while another family's bird at 12 would leave span 5
    // with n 4.
    EXPECT_EQ(db.number("SELECT count(*) FROM FAMILY WHERE FAMILY_ID NOT IN "
                        "(SELECT FAMILY_ID FROM SPECIES)"), 0);
    // A family's species stand together in the sequence.
    EXPECT_EQ(db.number("SELECT count(*) FROM (SELECT FAMILY_ID, max(CLO) - min(CLO) + 1 AS span, "
                        "count(*) AS n FROM SPECIES GROUP BY FAMILY_ID) WHERE span <> n"), 0);
    // Family names are the scientific names of families.
    const QRegularExpression familyName("^[A-Z][a-z]+idae$");
    // The pattern needs a capital, lower-case letters and the ending "idae", so "Anatidae" passes
    // while "ANATIDAE" or a name ending in "inae" fails.
    for (const auto &name : db.column("SELECT FAMILY_NAME FROM FAMILY"))
        EXPECT_TRUE(familyName.match(QString::fromStdString(name)).hasMatch()) << name;
}

TEST_F(ShippedRows, NamesAreWellFormedAndFitTheirFields)
{
    // Upper bounds on the longest value in each column: 35, 36, 20 and 4 characters.
    EXPECT_LE(db.number("SELECT max(length(SPEC_NAME)) FROM SPECIES"), 35);
    EXPECT_LE(db.number("SELECT max(length(LATINNAME)) FROM SPECIES"), 36);
    EXPECT_LE(db.number("SELECT max(length(FAMILY_NAME)) FROM FAMILY"), 20);
    EXPECT_LE(db.number("SELECT max(length(FAMILY_ID)) FROM FAMILY"), 4);
    // GROUP BY with HAVING count(*) > 1 lists each name used more than once; none may exist, for
    // common or Latin names.
    EXPECT_EQ(db.number("SELECT count(*) FROM (SELECT SPEC_NAME FROM SPECIES GROUP BY SPEC_NAME "
                        "HAVING count(*) > 1)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM (SELECT LATINNAME FROM SPECIES GROUP BY LATINNAME "
                        "HAVING count(*) > 1)"), 0);
    // Family codes are all upper case, e.g. CARD.
    EXPECT_EQ(db.number("SELECT count(*) FROM FAMILY WHERE FAMILY_ID <> upper(FAMILY_ID)"), 0);

    // Exactly two words, a capitalised genus and a lower-case epithet, so a three-part subspecies
    // name fails.
    const QRegularExpression binomial("^[A-Z][a-z]+ [a-z]+$");
    // Words are joined by single spaces, the first capitalised, using letters, apostrophes and
    // hyphens only; "Black-bellied Whistling-Duck" passes, while a double space or a digit fails.
    const QRegularExpression common("^[A-Z][A-Za-z'-]*( [A-Za-z][A-Za-z'-]*)*$");
    for (const auto &row : db.rows("SELECT SPEC_NAME, LATINNAME FROM SPECIES")) {
        EXPECT_TRUE(common.match(QString::fromStdString(row[0])).hasMatch()) << row[0];
        EXPECT_TRUE(binomial.match(QString::fromStdString(row[1])).hasMatch()) << row[1];
    }
    // A few anchors of the sequence: ducks first, the order's landmarks, cardinals last.
    EXPECT_EQ(db.value("SELECT SPEC_NAME FROM SPECIES WHERE CLO = 1"), "Black-bellied Whistling-Duck");
    // The species with the highest CLO must belong to family CARD.
    EXPECT_EQ(db.value("SELECT FAMILY_ID FROM SPECIES ORDER BY CLO DESC LIMIT 1"), "CARD");
    // Each pair compares two CLO values, so these checks fix the relative order in the sequence,
    // not exact positions.
    EXPECT_LT(db.number("SELECT CLO FROM SPECIES WHERE SPEC_NAME = 'Mallard'"),
              db.number("SELECT CLO FROM SPECIES WHERE SPEC_NAME = 'Rock Pigeon'"));
    EXPECT_LT(db.number("SELECT CLO FROM SPECIES WHERE SPEC_NAME = 'Killdeer'"),
              db.number("SELECT CLO FROM SPECIES WHERE SPEC_NAME = 'Common Loon'"));
    EXPECT_LT(db.number("SELECT CLO FROM SPECIES WHERE SPEC_NAME = 'Peregrine Falcon'"),
              db.number("SELECT CLO FROM SPECIES WHERE SPEC_NAME = 'Eastern Phoebe'"));
}

// ---------------------------------------------------------------------------------------
// The tutorial's worked example

class TutorialRows : public ::testing::Test
{
protected:
    // Same pattern as the shipped fixture, on the tutorial database.
    Db db{shipped("TUTORIAL.DTB"), true};
};

TEST_F(TutorialRows, CarriesTheSameReferenceRowsAsTheShippedDatabase)
{
    // Opened inside the test, so both databases stay open for all the comparisons.
    Db shippedDb(shipped("BRELMOND.DTB"), true);
    // SPECIES is compared without its LIFER column, which differs: the tutorial marks lifers while
    // the shipped database has none; each query has an ORDER BY so both sides list their rows in
    // the same order.
    for (const char *sql :
         {"SELECT SPECIES_ID, CLO, SPEC_NAME, LATINNAME, FAMILY_ID FROM SPECIES ORDER BY 1",
          "SELECT * FROM FAMILY ORDER BY 1", "SELECT * FROM LIST_NAME ORDER BY 1",
          "SELECT * FROM SPECIES_LIST ORDER BY 1, 2", "SELECT * FROM CONTINENT ORDER BY 1",
          "SELECT * FROM MINOR_AREA_TYPE ORDER BY 1", "SELECT * FROM MAJOR_AREA_TYPE ORDER BY 1"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(db.rows(sql), shippedDb.rows(sql));
    }
}

TEST_F(TutorialRows, EverySiteIsFinished)
{
    EXPECT_GE(db.number("SELECT count(*) FROM SITE"), 3);
    // Every site needs a link to itself (SITE1 = SITE2) and, by the next check, at least one
    // SITE_LOCATION row.
    EXPECT_EQ(db.number("SELECT count(*) FROM SITE WHERE SITE_ID NOT IN "
                        "(SELECT SITE1 FROM LINK WHERE SITE1 = SITE2)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM SITE WHERE SITE_ID NOT IN "
                        "(SELECT SITE_ID FROM SITE_LOCATION)"), 0);
    // One site encloses at least two others.
    EXPECT_GE(db.number("SELECT max(n) FROM (SELECT count(*) AS n FROM LINK WHERE SITE1 <> SITE2 "
                        "GROUP BY SITE1)"), 2);
    // Some site lies in more than one minor area.
    EXPECT_GE(db.number("SELECT max(n) FROM (SELECT count(*) AS n FROM SITE_LOCATION GROUP BY SITE_ID)"), 2);
}

TEST_F(TutorialRows, VisitsSpanSeveralYears)
{
    EXPECT_GE(db.number("SELECT count(*) FROM CENSUS"), 24);
    // The first four characters of DATE are taken as the year, so two or three distinct years
    // pass.
    EXPECT_GE(db.number("SELECT count(DISTINCT substr(DATE, 1, 4)) FROM CENSUS"), 2);
    EXPECT_LE(db.number("SELECT count(DISTINCT substr(DATE, 1, 4)) FROM CENSUS"), 3);
    // Every visit has at least one sighting, and each sighting counts at least one bird.
    EXPECT_EQ(db.number("SELECT count(*) FROM CENSUS WHERE CENSUS_ID NOT IN "
                        "(SELECT CENSUS_ID FROM SIGHTING)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING WHERE NUMBER IS NULL OR NUMBER < 1"), 0);
}

// A birder reads the visits' weather with their dates: no hot day in December, no frost
// in July.
TEST_F(TutorialRows, WeatherSuitsTheSeasonOfTheVisit)
{
    // Each text must end in a comma, a space, a digit and later an F, as in "Clear, 55F".
    EXPECT_EQ(db.number("SELECT count(*) FROM CENSUS WHERE WEATHER NOT GLOB '*, [0-9]*F'"), 0);
    // The temperature closes the text: "..., 55F".
    const std::string degrees =
        "CAST(rtrim(substr(WEATHER, length(rtrim(WEATHER, '0123456789F')) + 1), 'F') AS INTEGER)";
    // degrees strips the trailing digits and F, starts just after what is left and drops the F:
    // "Clear, 55F" has length 10, rtrim leaves "Clear, " of length 7, substr from 8 gives "55F"
    // and the cast gives 55; month reads characters 6 and 7 of DATE, so "1999-07-04" gives 7.
    const std::string month = "CAST(substr(DATE, 6, 2) AS INTEGER)";
    // No visit in December, January or February may be above 45 degrees.
    EXPECT_EQ(db.number("SELECT count(*) FROM CENSUS WHERE " + month + " IN (12, 1, 2) AND "
                        + degrees + " > 45"),
              0);
    // No visit in June, July or August may be below 60 degrees.
    EXPECT_EQ(db.number("SELECT count(*) FROM CENSUS WHERE " + month + " IN (6, 7, 8) AND "
                        + degrees + " < 60"),
              0);
}

// Counts a birder believes: only birds that gather in flocks (waterfowl, gulls, shorebirds,
// swallows, blackbirds and the like, and the hawks that migrate in kettles) are counted by
// the dozen; no 120 Golden Eagles or Carolina Wrens.
TEST_F(TutorialRows, OnlyFlockingBirdsAreCountedByTheDozen)
{
    // NUMBER > 12 means more than a dozen; such counts are allowed only in the listed families and
    // for Broad-winged Hawk.
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING JOIN SPECIES USING (SPECIES_ID) "
                        "JOIN FAMILY USING (FAMILY_ID) WHERE NUMBER > 12 AND FAMILY_NAME NOT IN "
                        "('Anatidae', 'Laridae', 'Scolopacidae', 'Charadriidae', 'Hirundinidae', "
                        "'Icteridae', 'Sturnidae', 'Sulidae', 'Phalacrocoracidae', 'Bombycillidae', "
                        "'Threskiornithidae', 'Cathartidae', 'Pelecanidae') "
                        "AND SPEC_NAME <> 'Broad-winged Hawk'"),
              0);
    // The flocks are still there: the reports show some large counts.
    EXPECT_GT(db.number("SELECT count(*) FROM SIGHTING WHERE NUMBER >= 35"), 5);
}

TEST_F(TutorialRows, SightingsLieInTheirSitesMinorAreas)
{
    // NOT EXISTS finds sightings whose minor area is not one of the visited site's minor areas;
    // none may exist.
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING JOIN CENSUS USING (CENSUS_ID) "
                        "WHERE NOT EXISTS (SELECT 1 FROM SITE_LOCATION L "
                        "WHERE L.SITE_ID = CENSUS.SITE_ID AND L.MINOR_AREA_ID = SIGHTING.MINOR_AREA_ID)"),
              0);
}

TEST_F(TutorialRows, LifeListMatchesTheSightings)
{
    EXPECT_GT(db.number("SELECT count(*) FROM SPECIES WHERE LIFER = 'Y'"), 0);
    // With the next check, a species is marked 'Y' exactly when it has a sighting.
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES WHERE LIFER = 'Y' AND SPECIES_ID NOT IN "
                        "(SELECT SPECIES_ID FROM SIGHTING)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES WHERE LIFER <> 'Y' AND SPECIES_ID IN "
                        "(SELECT SPECIES_ID FROM SIGHTING)"), 0);
}

TEST_F(TutorialRows, DocumentationRecordsASightingOfThatDay)
{
    // ASSERT stops the test unless there is exactly one row, since the checks below read that
    // single row.
    ASSERT_EQ(db.number("SELECT count(*) FROM DOCUMENTATION"), 1);
    // The one document must match a sighting of the same species on a visit of the same date.
    EXPECT_EQ(db.number("SELECT count(*) FROM DOCUMENTATION D WHERE EXISTS (SELECT 1 FROM SIGHTING "
                        "JOIN CENSUS USING (CENSUS_ID) WHERE SIGHTING.SPECIES_ID = D.SPECIES_ID "
                        "AND CENSUS.DATE = D.DATE)"),
              1);
    // Every field a save requires is filled in.
    for (const char *column : {"DATE_RANGE", "NUMBER_AGE_SEX", "LOCATION", "TIME_FOUND", "DURATION",
                               "HABITAT", "DESCRIPTION", "VOCAL_BEHAVIOR", "SIMILAR_SPECIES",
                               "OTHER_OBS", "EXPERIENCE", "REFERENCES", "NAME", "ADDRESS",
                               "OPTICS", "DISTANCE", "LIGHT_WEATHER"}) {
        SCOPED_TRACE(column);
        // Column names are put in double quotes, which SQL needs for a name such as REFERENCES;
        // trim means a field of blanks still fails.
        EXPECT_GT(db.number(std::string("SELECT length(trim(\"") + column + "\")) FROM DOCUMENTATION"), 0);
    }
}

// The sample book holds every case the book's windows have to handle.
TEST(ReferenceBook, ShippedSampleCoversTheBooksCases)
{
    // Not a fixture: this test alone reads the reference book.
    Db ref(shipped("BMREF.MDB"), true);
    for (const char *table : {"SPECIES", "FAMILY", "STATE", "SPECIES_STATE", "IMAGE_INDEX",
                              "SONG_INDEX", "MAP_INDEX"}) {
        SCOPED_TRACE(table);
        // Every table must hold at least one row.
        EXPECT_GT(ref.number(std::string("SELECT count(*) FROM ") + table), 0);
    }
    // count prefixes "SELECT count(*) FROM ", so each check below names only its table and
    // condition.
    const auto count = [&ref](const char *where) {
        return ref.number(std::string("SELECT count(*) FROM ") + where);
    };
    EXPECT_GT(count("SPECIES WHERE COMMON = 1"), 0);
    EXPECT_GT(count("SPECIES WHERE COMMON = 0"), 0);
    // Exactly one species has no SPECIES_ID.
    EXPECT_EQ(count("SPECIES WHERE SPECIES_ID IS NULL"), 1);
    // '' inside an SQL literal is one apostrophe, so this counts names holding an apostrophe; more
    // than one must.
    EXPECT_GT(count("SPECIES WHERE SPEC_NAME LIKE '%''%'"), 1);
    // Some CLO is not a whole number.
    EXPECT_GT(count("SPECIES WHERE CLO <> round(CLO)"), 0);
    EXPECT_GT(count("SPECIES WHERE BBS = 'N/A'"), 0);
    EXPECT_GT(count("SPECIES WHERE SECRETS IS NULL"), 0);
    EXPECT_EQ(count("STATE WHERE STATE_NAME = 'Hawaii'"), 1);
    // These three checks need rows with no partner: a state without species, a family without
    // species and a species whose KEY_ID has no map.
    EXPECT_GT(count("STATE WHERE STATE_ID NOT IN (SELECT STATE_ID FROM SPECIES_STATE)"), 0);
    EXPECT_GT(count("FAMILY WHERE FAMILY_ID NOT IN (SELECT FAMILY_ID FROM SPECIES)"), 0);
    EXPECT_GT(count("SPECIES WHERE KEY_ID NOT IN (SELECT KEY_ID FROM MAP_INDEX)"), 0);
}

} // namespace
