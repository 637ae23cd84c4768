// The rules the shipped databases enforce on their own, on a copy of the tutorial.

#include "schema_db.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Fixture for every test below; googletest builds a fresh one for each test, so changes one test
// leaves behind are never seen by another.
class DatabaseRules : public ::testing::Test
{
protected:
    // Declared before db on purpose: members are built in declaration order, and db's initializer
    // reads the tutorial file from this folder.
    TestProgramFolder folder;
    // Each test works on the tutorial database in this folder, and the tests that do not go
    // through attempt change it for the rest of that test.
    Db db{folder.file("TUTORIAL.DTB")};

    // Runs one case in a transaction of its own and undoes it, so cases stay independent.
    int attempt(const std::string &sql, const std::string *text = nullptr)
    {
        // If BEGIN fails, the EXPECT records it but the statement still runs, so the case is
        // reported rather than skipped.
        EXPECT_EQ(db.exec("BEGIN"), SQLITE_OK);
        // A constraint failure undoes only this statement and leaves the transaction open, so the
        // ROLLBACK below still has a transaction to end.
        const int rc = db.exec(sql, text);
        // Rolling back even after a success is what keeps one case's inserted or deleted rows from
        // making the next case pass or fail.
        EXPECT_EQ(db.exec("ROLLBACK"), SQLITE_OK);
        // The caller gets the statement's own result code, never the ROLLBACK's, so tests can
        // expect specific constraint codes.
        return rc;
    }
};

// One labelled statement: what names the case in SCOPED_TRACE output and sql is run as given.
struct StatementCase
{
    const char *what;
    const char *sql;
};

// Without AUTOINCREMENT, SQLite gives a new row max(rowid)+1, so deleting the newest row would
// hand its number out again; deleting exactly that row is what tests the rule.
TEST_F(DatabaseRules, CountersNeverHandOutAnIdUsedBefore)
{
    // The newest row deleted, then a new one: the deleted row's number stays retired, so a
    // report, a printout or a note naming it never comes to mean another row.
    const StatementCase counters[] = {
        {"CENSUS_ID", "INSERT INTO CENSUS (SITE_ID, DATE) VALUES ('HAWK', '2025-10-01')"},
        {"MINOR_AREA_ID", "INSERT INTO MINOR_AREA (MIN_AREA_NAME, MAJ_AREA_ID, MIN_TYPE) "
                          "VALUES ('Test County', 1, 'CTY')"},
        {"MAJ_AREA_ID", "INSERT INTO MAJOR_AREA (COUNTRY_ID, MAJ_TYPE, MAJ_AREA_NAME) "
                        "VALUES ('USA', 'ST', 'Test State')"},
        {"RECORD_NO", "INSERT INTO DOCUMENTATION (SPECIES_ID, DATE) VALUES (1, '2025-10-01')"},
        {"SPECIES_ID", "INSERT INTO SPECIES (CLO, SPEC_NAME, LATINNAME, FAMILY_ID) "
                       "SELECT 9999, 'Test Bird', 'Testus avis', FAMILY_ID FROM FAMILY LIMIT 1"},
    };
    // Maps each counter column to its table so the DELETE below can name the table.
    const std::map<std::string, std::string> tables = {
        {"CENSUS_ID", "CENSUS"}, {"MINOR_AREA_ID", "MINOR_AREA"}, {"MAJ_AREA_ID", "MAJOR_AREA"},
        {"RECORD_NO", "DOCUMENTATION"}, {"SPECIES_ID", "SPECIES"}};
    // These cases run directly, not through attempt, so each table keeps one extra row afterwards;
    // nothing later in this test depends on those rows.
    for (const StatementCase &c : counters) {
        SCOPED_TRACE(c.what);
        const std::string table = tables.at(c.what);
        ASSERT_EQ(db.exec(c.sql), SQLITE_OK);
        // The test takes the rowid as the counter's value, so last_insert_rowid is the number just
        // handed out.
        const long long first = db.number("SELECT last_insert_rowid()");
        ASSERT_EQ(db.exec("DELETE FROM " + table + " WHERE rowid = " + std::to_string(first)), SQLITE_OK);
        ASSERT_EQ(db.exec(c.sql), SQLITE_OK);
        // Worked example: if the insert got 120 and row 120 is then deleted, the next insert must
        // get 121, not 120 again.
        EXPECT_EQ(db.number("SELECT last_insert_rowid()"), first + 1);
    }
}

TEST_F(DatabaseRules, DeletingACensusDeletesItsSightingsOnly)
{
    // Takes the census with the most sightings, so the cascade has several rows to remove.
    const long long census = db.number("SELECT CENSUS_ID FROM SIGHTING GROUP BY CENSUS_ID "
                                       "ORDER BY count(*) DESC LIMIT 1");
    // The total before the delete lets the test prove that sightings of other censuses survive.
    const long long all = db.number("SELECT count(*) FROM SIGHTING");
    const long long own = db.number("SELECT count(*) FROM SIGHTING WHERE CENSUS_ID = "
                                    + std::to_string(census));
    // With a single sighting, a delete that removed only one row would look the same as a cascade,
    // so at least two are required.
    ASSERT_GT(own, 1);

    ASSERT_EQ(db.exec("DELETE FROM CENSUS WHERE CENSUS_ID = " + std::to_string(census)), SQLITE_OK);
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING WHERE CENSUS_ID = " + std::to_string(census)), 0);
    // Example: 500 sightings with 12 on this census must leave exactly 488, so the cascade took
    // nothing more.
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING"), all - own);
    // foreign_key_check returns a row for each dangling reference; the test expects value to yield
    // "<no row>" when the query returns nothing.
    EXPECT_EQ(db.value("PRAGMA foreign_key_check"), "<no row>");
}

// Keys such as 999999, 999, 'ZZ', 'ZZZ' and 'NOSIT' are taken to be absent from the tutorial, so
// each statement points at a parent that does not exist.
TEST_F(DatabaseRules, ARowNeedsItsParent)
{
    const StatementCase cases[] = {
        {"list member of a missing species", "INSERT INTO SPECIES_LIST VALUES ('NA', 999999)"},
        {"list member of a missing list", "INSERT INTO SPECIES_LIST VALUES ('ZZ', 1)"},
        {"documentation of a missing species",
         "INSERT INTO DOCUMENTATION (SPECIES_ID, DATE) VALUES (999999, '2024-05-11')"},
        {"site location in a missing minor area", "INSERT INTO SITE_LOCATION VALUES ('HAWK', 999)"},
        {"site location of a missing site", "INSERT INTO SITE_LOCATION VALUES ('NOSIT', 1)"},
        {"sighting on a missing census", "INSERT INTO SIGHTING VALUES (99999, 1, 1, 1, NULL)"},
        {"sighting of a missing species", "INSERT INTO SIGHTING VALUES (1, 999999, 1, 1, NULL)"},
        {"sighting in a missing minor area", "INSERT INTO SIGHTING VALUES (1, 1, 999, 1, NULL)"},
        {"census at a missing site",
         "INSERT INTO CENSUS (SITE_ID, DATE) VALUES ('NOSIT', '2024-01-01')"},
        {"minor area in a missing major area",
         "INSERT INTO MINOR_AREA (MIN_AREA_NAME, MAJ_AREA_ID, MIN_TYPE) VALUES ('X', 999, 'CTY')"},
        {"minor area of a missing type",
         "INSERT INTO MINOR_AREA (MIN_AREA_NAME, MAJ_AREA_ID, MIN_TYPE) VALUES ('X', 1, 'ZZZ')"},
        {"major area in a missing country",
         "INSERT INTO MAJOR_AREA (COUNTRY_ID, MAJ_TYPE, MAJ_AREA_NAME) VALUES ('ZZZ', 'ST', 'X')"},
        {"major area of a missing type",
         "INSERT INTO MAJOR_AREA (COUNTRY_ID, MAJ_TYPE, MAJ_AREA_NAME) VALUES ('USA', 'ZZZ', 'X')"},
        {"country on a missing continent", "INSERT INTO COUNTRY VALUES ('ZZZ', 'ZZ', 'Nowhere')"},
        {"species of a missing family",
         "INSERT INTO SPECIES (CLO, LIFER, SPEC_NAME, LATINNAME, FAMILY_ID) "
         "VALUES (9999, 'N', 'Dodo', 'Raphus cucullatus', 'ZZZZ')"},
        {"link from a missing site", "INSERT INTO LINK VALUES ('NOSIT', 'HAWK')"},
        {"link to a missing site", "INSERT INTO LINK VALUES ('HAWK', 'NOSIT')"},
        {"sighting re-pointed to a missing species",
         "UPDATE SIGHTING SET SPECIES_ID = 999999 WHERE rowid = (SELECT min(rowid) FROM SIGHTING)"},
        {"minor area moved to a missing major area",
         "UPDATE MINOR_AREA SET MAJ_AREA_ID = 999 WHERE MINOR_AREA_ID = 1"},
    };
    // Each case goes through attempt, so an insert that wrongly succeeded is rolled back and
    // cannot supply a parent for a later case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The extended code, not a bare SQLITE_CONSTRAINT, is required, so another kind of refusal
        // such as NOT NULL or CHECK fails the case.
        EXPECT_EQ(attempt(c.sql), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
}

TEST_F(DatabaseRules, ARowStillReferredToCannotBeDeleted)
{
    // The first species with a sighting, and one whose only use is list membership.
    const std::string seen = db.value("SELECT min(SPECIES_ID) FROM SIGHTING");
    const std::string listed = db.value("SELECT min(SPECIES_ID) FROM SPECIES WHERE SPECIES_ID "
                                        "NOT IN (SELECT SPECIES_ID FROM SIGHTING)");
    // The documentation case uses the first row's species, whatever it is, as the documented one.
    const std::string documented = db.value("SELECT SPECIES_ID FROM DOCUMENTATION");
    // Each case pairs a delete that must be refused with a query proving the referenced data is
    // still present.
    const struct
    {
        const char *what;
        std::string sql;
        // For the two site cases the survivor is a child row, not the site: a cascade started by
        // the refused delete must be undone along with it.
        std::string survivor; // counts 1 while the row is still there
    } cases[] = {
        {"species with sightings", "DELETE FROM SPECIES WHERE SPECIES_ID = " + seen,
         "SELECT count(*) FROM SPECIES WHERE SPECIES_ID = " + seen},
        {"species on a list", "DELETE FROM SPECIES WHERE SPECIES_ID = " + listed,
         "SELECT count(*) FROM SPECIES WHERE SPECIES_ID = " + listed},
        {"documented species", "DELETE FROM SPECIES WHERE SPECIES_ID = " + documented,
         "SELECT count(*) FROM SPECIES WHERE SPECIES_ID = " + documented},
        {"family with species", "DELETE FROM FAMILY WHERE FAMILY_ID = 'ANAT'",
         "SELECT count(*) FROM FAMILY WHERE FAMILY_ID = 'ANAT'"},
        {"list with members", "DELETE FROM LIST_NAME WHERE LIST_ID = 'NA'",
         "SELECT count(*) FROM LIST_NAME WHERE LIST_ID = 'NA'"},
        {"site with a census", "DELETE FROM SITE WHERE SITE_ID = 'HAWK'",
         "SELECT count(*) FROM SITE_LOCATION WHERE SITE_ID = 'HAWK'"},
        {"census of a site behind a cascade", "DELETE FROM SITE WHERE SITE_ID = 'CAPE'",
         "SELECT count(*) FROM LINK WHERE SITE1 = 'CAPE' AND SITE2 = 'CMPT'"},
        {"minor area with sightings and sites", "DELETE FROM MINOR_AREA WHERE MINOR_AREA_ID = 6",
         "SELECT count(*) FROM MINOR_AREA WHERE MINOR_AREA_ID = 6"},
        {"major area with minor areas", "DELETE FROM MAJOR_AREA WHERE MAJ_AREA_ID = 1",
         "SELECT count(*) FROM MAJOR_AREA WHERE MAJ_AREA_ID = 1"},
        {"country with major areas", "DELETE FROM COUNTRY WHERE COUNTRY_ID = 'USA'",
         "SELECT count(*) FROM COUNTRY WHERE COUNTRY_ID = 'USA'"},
        {"continent with countries", "DELETE FROM CONTINENT WHERE CONTINENT_ID = 'NA'",
         "SELECT count(*) FROM CONTINENT WHERE CONTINENT_ID = 'NA'"},
        {"minor area type in use", "DELETE FROM MINOR_AREA_TYPE WHERE MIN_TYPE = 'CTY'",
         "SELECT count(*) FROM MINOR_AREA_TYPE WHERE MIN_TYPE = 'CTY'"},
        {"major area type in use", "DELETE FROM MAJOR_AREA_TYPE WHERE MAJ_TYPE = 'ST'",
         "SELECT count(*) FROM MAJOR_AREA_TYPE WHERE MAJ_TYPE = 'ST'"},
    };
    // BEGIN and ROLLBACK are written out here rather than using attempt because the survivor count
    // must be read before the rollback; after it, the row would be back in any case.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // ASSERT stops the test on a failed BEGIN, since the survivor check would then read
        // outside a transaction.
        ASSERT_EQ(db.exec("BEGIN"), SQLITE_OK);
        EXPECT_EQ(db.exec(c.sql), SQLITE_CONSTRAINT_FOREIGNKEY);
        EXPECT_EQ(db.number(c.survivor), 1); // the refused statement changed nothing
        ASSERT_EQ(db.exec("ROLLBACK"), SQLITE_OK);
    }
}

// Each statement deletes a row that nothing refers to and must succeed, the counterpart of the
// refusals above.
TEST_F(DatabaseRules, UnreferencedRowsCanBeDeleted)
{
    const StatementCase cases[] = {
        {"species of no list, sighting or report",
         "DELETE FROM SPECIES WHERE SPECIES_ID = (SELECT max(SPECIES_ID) FROM SPECIES)"},
        {"unused area type", "DELETE FROM MINOR_AREA_TYPE WHERE MIN_TYPE = 'PEL'"},
        {"list member", "DELETE FROM SPECIES_LIST WHERE LIST_ID = 'NA' AND SPECIES_ID = 1"},
        {"unused continent", "DELETE FROM CONTINENT WHERE CONTINENT_ID = 'AN'"},
        {"documentation record", "DELETE FROM DOCUMENTATION"},
    };
    // Runs outside any transaction and stays for the whole test, so the highest-numbered species
    // is on no list before the first case tries to delete it; the case's label takes it as having
    // no sightings or reports either.
    ASSERT_EQ(db.exec("DELETE FROM SPECIES_LIST WHERE SPECIES_ID = (SELECT max(SPECIES_ID) FROM SPECIES)"),
              SQLITE_OK);
    // Every case is rolled back, so the lines deleted at the start remain the only lasting change.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(attempt(c.sql), SQLITE_OK);
    }
}

// DUNE is built here so that its deletion can be checked against rows whose exact number is known.
TEST_F(DatabaseRules, DeletingASiteTakesItsLocationsAndLinks)
{
    // A finished site with no census: its own areas, its self-link, a link into the
    // peninsula and one enclosing another site.
    for (const char *sql : {"INSERT INTO SITE VALUES ('DUNE', 'Dune Trail')",
                            "INSERT INTO SITE_LOCATION VALUES ('DUNE', 1)",
                            "INSERT INTO SITE_LOCATION VALUES ('DUNE', 2)",
                            "INSERT INTO LINK VALUES ('DUNE', 'DUNE')",
                            "INSERT INTO LINK VALUES ('CAPE', 'DUNE')",
                            "INSERT INTO LINK VALUES ('DUNE', 'CMPT')"})
        ASSERT_EQ(db.exec(sql), SQLITE_OK) << sql;
    // The three links just added all name DUNE, so removing them leaves this many links.
    const long long otherLinks = db.number("SELECT count(*) FROM LINK") - 3;
    // The two DUNE locations just added are subtracted, giving the locations other sites must
    // keep.
    const long long otherPlaces = db.number("SELECT count(*) FROM SITE_LOCATION") - 2;

    // The code is written in lower case to show that the delete still finds 'DUNE'.
    ASSERT_EQ(db.exec("DELETE FROM SITE WHERE SITE_ID = 'dune'"), SQLITE_OK); // any case
    EXPECT_EQ(db.number("SELECT count(*) FROM SITE_LOCATION WHERE SITE_ID = 'DUNE'"), 0);
    // Covers the self-link and links naming DUNE as either the first or the second site.
    EXPECT_EQ(db.number("SELECT count(*) FROM LINK WHERE 'DUNE' IN (SITE1, SITE2)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM LINK"), otherLinks);
    EXPECT_EQ(db.number("SELECT count(*) FROM SITE_LOCATION"), otherPlaces);
    // The cascade runs only from parent to child: the minor areas DUNE sat in are still there.
    EXPECT_EQ(db.number("SELECT count(*) FROM MINOR_AREA WHERE MINOR_AREA_ID IN (1, 2)"), 2);
}

// Renaming a code must rewrite every row that used it, leaving no row behind under the old code.
TEST_F(DatabaseRules, AChangedCodeIsCarriedIntoTheRowsThatUseIt)
{
    // uses and stale are count queries read before and after the update.
    const struct
    {
        const char *update;
        const char *uses; // rows still carrying the new code afterwards
        const char *stale; // rows left with the old code
    } cases[] = {
        {"UPDATE SITE SET SITE_ID = 'CMAY' WHERE SITE_ID = 'CAPE'",
         "SELECT (SELECT count(*) FROM CENSUS WHERE SITE_ID = 'CMAY') "
         "+ (SELECT count(*) FROM SITE_LOCATION WHERE SITE_ID = 'CMAY') "
         "+ (SELECT count(*) FROM LINK WHERE 'CMAY' IN (SITE1, SITE2))",
         "SELECT (SELECT count(*) FROM CENSUS WHERE SITE_ID = 'CAPE') "
         "+ (SELECT count(*) FROM SITE_LOCATION WHERE SITE_ID = 'CAPE') "
         "+ (SELECT count(*) FROM LINK WHERE 'CAPE' IN (SITE1, SITE2))"},
        {"UPDATE FAMILY SET FAMILY_ID = 'DUCK' WHERE FAMILY_ID = 'ANAT'",
         "SELECT count(*) FROM SPECIES WHERE FAMILY_ID = 'DUCK'",
         "SELECT count(*) FROM SPECIES WHERE FAMILY_ID = 'ANAT'"},
        {"UPDATE LIST_NAME SET LIST_ID = 'ABA' WHERE LIST_ID = 'NA'",
         "SELECT count(*) FROM SPECIES_LIST WHERE LIST_ID = 'ABA'",
         "SELECT count(*) FROM SPECIES_LIST WHERE LIST_ID = 'NA'"},
        {"UPDATE COUNTRY SET COUNTRY_ID = 'US' WHERE COUNTRY_ID = 'USA'",
         "SELECT count(*) FROM MAJOR_AREA WHERE COUNTRY_ID = 'US'",
         "SELECT count(*) FROM MAJOR_AREA WHERE COUNTRY_ID = 'USA'"},
        {"UPDATE MINOR_AREA_TYPE SET MIN_TYPE = 'CO' WHERE MIN_TYPE = 'CTY'",
         "SELECT count(*) FROM MINOR_AREA WHERE MIN_TYPE = 'CO'",
         "SELECT count(*) FROM MINOR_AREA WHERE MIN_TYPE = 'CTY'"},
        {"UPDATE MAJOR_AREA_TYPE SET MAJ_TYPE = 'STA' WHERE MAJ_TYPE = 'ST'",
         "SELECT count(*) FROM MAJOR_AREA WHERE MAJ_TYPE = 'STA'",
         "SELECT count(*) FROM MAJOR_AREA WHERE MAJ_TYPE = 'ST'"},
        {"UPDATE CONTINENT SET CONTINENT_ID = 'NAM' WHERE CONTINENT_ID = 'NA'",
         "SELECT count(*) FROM COUNTRY WHERE CONTINENT_ID = 'NAM'",
         "SELECT count(*) FROM COUNTRY WHERE CONTINENT_ID = 'NA'"},
    };
    // A transaction per case keeps the renames apart; for example, renaming NA on the list table
    // and NA on the continent table do not interfere.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.update);
        ASSERT_EQ(db.exec("BEGIN"), SQLITE_OK);
        const long long before = db.number(c.stale);
        // A code that no row uses would pass trivially, so each case must start with at least one
        // user.
        ASSERT_GT(before, 0);
        EXPECT_EQ(db.exec(c.update), SQLITE_OK);
        // Example: if 4 species were under ANAT, exactly 4 must now be under DUCK; for a site, the
        // counts across the census, location and link tables are summed.
        EXPECT_EQ(db.number(c.uses), before);
        EXPECT_EQ(db.number(c.stale), 0);
        ASSERT_EQ(db.exec("ROLLBACK"), SQLITE_OK);
    }
}

TEST_F(DatabaseRules, UniqueKeysRefuseRepeatsWhateverTheCase)
{
    // Repeats the first sighting's census, species and minor area with other values in the rest,
    // so the insert repeats only the key.
    const std::string sighting = "SELECT CENSUS_ID, SPECIES_ID, MINOR_AREA_ID, 5, NULL FROM SIGHTING "
                                 "WHERE rowid = (SELECT min(rowid) FROM SIGHTING)";
    // The code field names the exact refusal: UNIQUE for code and composite keys, PRIMARYKEY when
    // a counter value is given again.
    const struct
    {
        const char *what;
        std::string sql;
        int code;
    } cases[] = {
        {"family code", "INSERT INTO FAMILY VALUES ('anat', 'Ducks')", SQLITE_CONSTRAINT_UNIQUE},
        {"list code", "INSERT INTO LIST_NAME VALUES ('na', 'Another')", SQLITE_CONSTRAINT_UNIQUE},
        {"site code", "INSERT INTO SITE VALUES ('Cape', 'Another')", SQLITE_CONSTRAINT_UNIQUE},
        {"country code", "INSERT INTO COUNTRY VALUES ('usa', 'NA', 'Again')", SQLITE_CONSTRAINT_UNIQUE},
        {"continent code", "INSERT INTO CONTINENT VALUES ('eu', 'Again')", SQLITE_CONSTRAINT_UNIQUE},
        {"major area type", "INSERT INTO MAJOR_AREA_TYPE VALUES ('st', 'Again')", SQLITE_CONSTRAINT_UNIQUE},
        {"minor area type", "INSERT INTO MINOR_AREA_TYPE VALUES ('cty', 'Again')", SQLITE_CONSTRAINT_UNIQUE},
        {"list member", "INSERT INTO SPECIES_LIST VALUES ('na', 1)", SQLITE_CONSTRAINT_UNIQUE},
        {"link", "INSERT INTO LINK VALUES ('cape', 'cmpt')", SQLITE_CONSTRAINT_UNIQUE},
        {"site location", "INSERT INTO SITE_LOCATION VALUES ('hawk', 6)", SQLITE_CONSTRAINT_UNIQUE},
        {"sighting key", "INSERT INTO SIGHTING " + sighting, SQLITE_CONSTRAINT_UNIQUE},
        {"sighting re-pointed onto another of its census",
         "UPDATE SIGHTING SET SPECIES_ID = (SELECT SPECIES_ID FROM SIGHTING s WHERE "
         "s.CENSUS_ID = SIGHTING.CENSUS_ID AND s.MINOR_AREA_ID = SIGHTING.MINOR_AREA_ID AND "
         "s.rowid <> SIGHTING.rowid LIMIT 1) WHERE rowid = (SELECT min(a.rowid) FROM SIGHTING a "
         "JOIN SIGHTING b ON a.CENSUS_ID = b.CENSUS_ID AND a.MINOR_AREA_ID = b.MINOR_AREA_ID "
         "AND a.rowid <> b.rowid)",
         SQLITE_CONSTRAINT_UNIQUE},
        {"species counter", "INSERT INTO SPECIES VALUES (1, 1, 'N', 'X', 'Y z', 'ANAT')",
         SQLITE_CONSTRAINT_PRIMARYKEY},
        {"census counter", "INSERT INTO CENSUS VALUES (1, 'HAWK', '2024-01-01', NULL, NULL)",
         SQLITE_CONSTRAINT_PRIMARYKEY},
        {"minor area counter", "INSERT INTO MINOR_AREA VALUES (1, 'X', 1, 'CTY')",
         SQLITE_CONSTRAINT_PRIMARYKEY},
        {"major area counter", "INSERT INTO MAJOR_AREA VALUES (1, 'USA', 'ST', 'X')",
         SQLITE_CONSTRAINT_PRIMARYKEY},
        {"documentation counter",
         "INSERT INTO DOCUMENTATION (RECORD_NO, SPECIES_ID, DATE) VALUES (1, 1, '2024-01-01')",
         SQLITE_CONSTRAINT_PRIMARYKEY},
    };
    // Run through attempt so that an insert which wrongly succeeds does not turn a later case into
    // a duplicate.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(attempt(c.sql), c.code);
    }
}

// Each statement leaves one key or required field NULL and must fail on NOT NULL, not on a foreign
// key.
TEST_F(DatabaseRules, IndexFieldsRefuseNull)
{
    const StatementCase cases[] = {
        {"census site", "INSERT INTO CENSUS (SITE_ID, DATE) VALUES (NULL, '2024-01-01')"},
        {"census date", "INSERT INTO CENSUS (SITE_ID, DATE) VALUES ('HAWK', NULL)"},
        {"sighting census", "INSERT INTO SIGHTING VALUES (NULL, 1, 6, 1, NULL)"},
        {"sighting species", "INSERT INTO SIGHTING VALUES (1, NULL, 6, 1, NULL)"},
        {"sighting minor area", "INSERT INTO SIGHTING VALUES (1, 1, NULL, 1, NULL)"},
        {"family code", "INSERT INTO FAMILY VALUES (NULL, 'X')"},
        {"list code", "INSERT INTO LIST_NAME VALUES (NULL, 'X')"},
        {"list member species", "INSERT INTO SPECIES_LIST VALUES ('NA', NULL)"},
        {"list member list", "INSERT INTO SPECIES_LIST VALUES (NULL, 1)"},
        {"site code", "INSERT INTO SITE VALUES (NULL, 'X')"},
        {"site location site", "INSERT INTO SITE_LOCATION VALUES (NULL, 1)"},
        {"site location area", "INSERT INTO SITE_LOCATION VALUES ('HAWK', NULL)"},
        {"link enclosing site", "INSERT INTO LINK VALUES (NULL, 'HAWK')"},
        {"link member site", "INSERT INTO LINK VALUES ('HAWK', NULL)"},
        {"minor area type code", "INSERT INTO MINOR_AREA_TYPE VALUES (NULL, 'X')"},
        {"major area type code", "INSERT INTO MAJOR_AREA_TYPE VALUES (NULL, 'X')"},
        {"country code", "INSERT INTO COUNTRY VALUES (NULL, 'NA', 'X')"},
        {"continent code", "INSERT INTO CONTINENT VALUES (NULL, 'X')"},
        {"species sequence", "INSERT INTO SPECIES (CLO, SPEC_NAME, LATINNAME, FAMILY_ID) "
                             "VALUES (NULL, 'X', 'Y z', 'ANAT')"},
        {"documentation species",
         "INSERT INTO DOCUMENTATION (SPECIES_ID, DATE) VALUES (NULL, '2024-01-01')"},
        {"documentation date", "INSERT INTO DOCUMENTATION (SPECIES_ID, DATE) VALUES (1, NULL)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Parents that do exist, such as HAWK, species 1 and area 6, are used elsewhere so that
        // only the NULL can cause the refusal.
        EXPECT_EQ(attempt(c.sql), SQLITE_CONSTRAINT_NOTNULL);
    }
}

// These inserts are not rolled back, so the next case in the loop works on a table that already
// holds this test's own earlier rows.
TEST_F(DatabaseRules, CountersGiveTheNextNumber)
{
    const StatementCase cases[] = {
        {"CENSUS", "INSERT INTO CENSUS (SITE_ID, DATE) VALUES ('HAWK', '2025-10-01')"},
        {"SPECIES", "INSERT INTO SPECIES (CLO, SPEC_NAME, LATINNAME, FAMILY_ID) "
                    "VALUES (1.5, 'New Duck', 'Anas nova', 'ANAT')"},
        {"MINOR_AREA", "INSERT INTO MINOR_AREA (MIN_AREA_NAME, MAJ_AREA_ID, MIN_TYPE) "
                       "VALUES ('Cumberland', 1, 'CTY')"},
        {"MAJOR_AREA", "INSERT INTO MAJOR_AREA (COUNTRY_ID, MAJ_TYPE, MAJ_AREA_NAME) "
                       "VALUES ('USA', 'ST', 'Delaware')"},
        {"DOCUMENTATION", "INSERT INTO DOCUMENTATION (SPECIES_ID, DATE) VALUES (1, '2025-01-01')"},
    };
    // Maps each table to its counter column so the max queries can be built.
    const std::map<std::string, std::string> keys = {
        {"CENSUS", "CENSUS_ID"}, {"SPECIES", "SPECIES_ID"}, {"MINOR_AREA", "MINOR_AREA_ID"},
        {"MAJOR_AREA", "MAJ_AREA_ID"}, {"DOCUMENTATION", "RECORD_NO"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = keys.at(c.what);
        // The counter is compared with the highest existing value: if the highest CENSUS_ID is 57,
        // the new census must get 58.
        const long long last = db.number("SELECT max(" + key + ") FROM " + c.what);
        ASSERT_EQ(db.exec(c.sql), SQLITE_OK);
        EXPECT_EQ(db.number("SELECT max(" + key + ") FROM " + c.what), last + 1);
    }
    // A new species takes the default: not on the life list.
    EXPECT_EQ(db.value("SELECT LIFER FROM SPECIES WHERE SPEC_NAME = 'New Duck'"), "N");
}

TEST_F(DatabaseRules, TextLongerThanItsFieldIsRefused)
{
    // Each case gives a column and its longest allowed text length.
    const struct
    {
        const char *table;
        const char *column;
        int limit;
    } cases[] = {
        {"CENSUS", "WEATHER", 50},          {"CENSUS", "OBSERVERS", 50},
        {"SIGHTING", "REMARKS", 160},       {"SPECIES", "SPEC_NAME", 35},
        {"SPECIES", "LATINNAME", 36},       {"SPECIES", "LIFER", 1},
        {"FAMILY", "FAMILY_ID", 4},         {"FAMILY", "FAMILY_NAME", 20},
        {"LIST_NAME", "LIST_ID", 4},        {"LIST_NAME", "LIST_NAME", 25},
        {"SITE", "SITE_ID", 5},             {"SITE", "SITE_NAME", 35},
        {"MINOR_AREA", "MIN_AREA_NAME", 30}, {"MINOR_AREA_TYPE", "MIN_TYPE", 3},
        {"MINOR_AREA_TYPE", "TYPE_DESC", 15}, {"MAJOR_AREA", "MAJ_AREA_NAME", 30},
        {"MAJOR_AREA_TYPE", "MAJ_TYPE", 3}, {"MAJOR_AREA_TYPE", "TYPE_DESC", 15},
        {"COUNTRY", "COUNTRY_ID", 3},       {"COUNTRY", "NAME_OF_COUNTRY", 35},
        {"DOCUMENTATION", "DATE_RANGE", 255}, {"DOCUMENTATION", "NUMBER_AGE_SEX", 255},
        {"DOCUMENTATION", "LOCATION", 255}, {"DOCUMENTATION", "TIME_FOUND", 255},
        {"DOCUMENTATION", "DURATION", 255}, {"DOCUMENTATION", "HABITAT", 255},
        {"DOCUMENTATION", "DESCRIPTION", 65535}, {"DOCUMENTATION", "VOCAL_BEHAVIOR", 255},
        {"DOCUMENTATION", "SIMILAR_SPECIES", 65535}, {"DOCUMENTATION", "OTHER_OBS", 255},
        {"DOCUMENTATION", "EXPERIENCE", 255}, {"DOCUMENTATION", "REFERENCES", 255},
        {"DOCUMENTATION", "OPTICS", 255},   {"DOCUMENTATION", "DISTANCE", 255},
        {"DOCUMENTATION", "LIGHT_WEATHER", 255}, {"DOCUMENTATION", "NAME", 255},
        {"DOCUMENTATION", "PHONE", 255},    {"DOCUMENTATION", "ADDRESS", 255},
        {"DOCUMENTATION", "E_MAIL", 255},
    };
    // Each column is tested on the table's row with the lowest rowid, once at the limit and once
    // just past it.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // The column is quoted because some names, such as REFERENCES, are SQL keywords.
        const std::string sql = std::string("UPDATE ") + c.table + " SET \"" + c.column
                                + "\" = ?1 WHERE rowid = (SELECT min(rowid) FROM " + c.table + ")";
        // Letters that no shipped code uses, so a full-length code stays unique.
        const std::string fits(size_t(c.limit), 'Q');
        // Example: SITE_ID allows 5, so "QQQQQ" must pass and "QQQQQQ" must be refused by the
        // CHECK.
        const std::string tooLong(size_t(c.limit) + 1, 'Q');
        // A fitting value must succeed outright; a one-character LIFER of 'Q' passing shows this
        // check is about length alone.
        EXPECT_EQ(attempt(sql, &fits), SQLITE_OK);
        EXPECT_EQ(attempt(sql, &tooLong), SQLITE_CONSTRAINT_CHECK);
    }
    // Length is counted in characters, not bytes: 35 characters, 45 bytes.
    std::string accented(25, 'a');
    // Each pass adds one two-byte character, giving 25 plus 10 characters.
    for (int i = 0; i < 10; ++i)
        accented += "\xc3\xa9";
    // SITE_NAME allows 35, so this passes only when characters, not bytes, are counted.
    EXPECT_EQ(attempt("UPDATE SITE SET SITE_NAME = ?1 WHERE SITE_ID = 'HAWK'", &accented), SQLITE_OK);
    // One more character makes 36, one past the limit.
    accented += "a";
    EXPECT_EQ(attempt("UPDATE SITE SET SITE_NAME = ?1 WHERE SITE_ID = 'HAWK'", &accented),
              SQLITE_CONSTRAINT_CHECK);
}

// Each date is tried in both CENSUS and DOCUMENTATION, and both tables must give the same result.
TEST_F(DatabaseRules, DatesAreIsoDaysWithoutATime)
{
    // "2024-13-01" has the right shape, so its refusal shows the month's range is checked, not
    // just the pattern.
    const struct
    {
        const char *date;
        int code;
    } cases[] = {
        {"2024-05-11", SQLITE_OK},
        {"1800-01-01", SQLITE_OK},
        {"2024-5-11", SQLITE_CONSTRAINT_CHECK},
        {"5/11/2024", SQLITE_CONSTRAINT_CHECK},
        {"2024-05-11 10:15:00", SQLITE_CONSTRAINT_CHECK},
        {"2024-13-01", SQLITE_CONSTRAINT_CHECK},
        {"yesterday", SQLITE_CONSTRAINT_CHECK},
    };
    // Every case goes through attempt, so an accepted date leaves no row behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date);
        const std::string date = c.date;
        EXPECT_EQ(attempt("INSERT INTO CENSUS (SITE_ID, DATE) VALUES ('HAWK', ?1)", &date), c.code);
        EXPECT_EQ(attempt("INSERT INTO DOCUMENTATION (SPECIES_ID, DATE) VALUES (1, ?1)", &date), c.code);
    }
}

TEST_F(DatabaseRules, CodesAndNamesCompareWithoutRegardToCase)
{
    // A census typed with a lower-case site code finds its site.
    EXPECT_EQ(attempt("INSERT INTO CENSUS (SITE_ID, DATE) VALUES ('hawk', '2025-10-01')"), SQLITE_OK);
    // The comparison ignores case, but the value comes back as stored.
    EXPECT_EQ(db.value("SELECT SPEC_NAME FROM SPECIES WHERE SPEC_NAME = 'BALD EAGLE'"), "Bald Eagle");
    // Under plain binary comparison upper-case 'C' sorts before 'c', so names starting "Cape"
    // would fall outside this range; here they fall inside, and join is expected to give them
    // separated by commas.
    EXPECT_EQ(join(db.column("SELECT SITE_NAME FROM SITE WHERE SITE_NAME BETWEEN 'c' AND 'd' "
                             "ORDER BY SITE_NAME")),
              "Cape May Peninsula,Cape May Point State Park");
}

TEST_F(DatabaseRules, ReferenceBookPointerMayBeEmptyAndCommonIsYesOrNo)
{
    // A second database from the same folder, opened alongside the tutorial.
    Db ref(folder.file("BMREF.MDB"));
    // A new family gives the test species below a parent; its third field is left NULL.
    ASSERT_EQ(ref.exec("INSERT INTO FAMILY VALUES ('TSTF', 'Testidae', NULL)"), SQLITE_OK);
    // SPECIES_ID is left NULL, showing the species may be added without a pointer.
    EXPECT_EQ(ref.exec("INSERT INTO SPECIES (SPECIES_ID, SPEC_NAME, LATINNAME, FAMILY_ID, CLO, "
                       "COMMON) VALUES (NULL, 'Test bird', 'Avis probata', 'TSTF', 9000, 1)"),
              SQLITE_OK);
    // KEY_ID is not given in the insert, so it is the value the table assigned.
    const std::string key = ref.value("SELECT KEY_ID FROM SPECIES WHERE SPEC_NAME = 'Test bird'");
    // The new row must hold the highest KEY_ID, so the assigned key follows the existing ones.
    EXPECT_EQ(key, ref.value("SELECT max(KEY_ID) FROM SPECIES"));
    // The same pointer can be filled in later.
    EXPECT_EQ(ref.exec("UPDATE SPECIES SET SPECIES_ID = 21 WHERE KEY_ID = " + key), SQLITE_OK);
    // COMMON accepted 1 at insert; 2 must be refused by the CHECK.
    EXPECT_EQ(ref.exec("UPDATE SPECIES SET COMMON = 2 WHERE KEY_ID = " + key), SQLITE_CONSTRAINT_CHECK);
    // 999999 is taken to be no species key, so the map entry has no parent.
    EXPECT_EQ(ref.exec("INSERT INTO MAP_INDEX VALUES (999999, 'X.BMP')"), SQLITE_CONSTRAINT_FOREIGNKEY);
    // The key was just created and is valid, so this refusal can only come from the 'XX'
    // reference.
    EXPECT_EQ(ref.exec("INSERT INTO SPECIES_STATE VALUES (" + key + ", 'XX')"), SQLITE_CONSTRAINT_FOREIGNKEY);
}

} // namespace
