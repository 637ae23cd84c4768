// The shipped databases: their schema, the rules they enforce on their own, and the rows
// they ship with. Written against the raw SQLite C library, the way the build makes them.

#include "program_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QRegularExpression>
#include <QString>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A connection with foreign keys on, as the program opens every database.
class Db
{
public:
    explicit Db(const QString &path, bool readOnly = false)
    {
        const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
        sqlite3_extended_result_codes(db_, 1);
        exec("PRAGMA foreign_keys = ON");
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    // Runs one statement, optionally with one bound text; returns the extended result code
    // (SQLITE_OK when it ran to its end).
    int exec(const std::string &sql, const std::string *text = nullptr)
    {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        if (text)
            sqlite3_bind_text(stmt, 1, text->data(), int(text->size()), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db_);
    }

    // Every row of a query, each column as text ("NULL" for Null).
    std::vector<std::vector<std::string>> rows(const std::string &sql)
    {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return result;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const auto *text = sqlite3_column_text(stmt, i);
                row.push_back(text ? reinterpret_cast<const char *>(text) : "NULL");
            }
            result.push_back(row);
        }
        sqlite3_finalize(stmt);
        return result;
    }

    std::vector<std::string> column(const std::string &sql)
    {
        std::vector<std::string> result;
        for (const auto &row : rows(sql))
            result.push_back(row.at(0));
        return result;
    }

    std::string value(const std::string &sql)
    {
        const auto all = rows(sql);
        return all.empty() ? "<no row>" : all.front().at(0);
    }

    long long number(const std::string &sql) { return std::stoll(value(sql)); }

private:
    sqlite3 *db_ = nullptr;
};

std::string join(const std::vector<std::string> &parts)
{
    std::string text;
    for (const auto &p : parts)
        text += (text.empty() ? "" : ",") + p;
    return text;
}

struct NamedIndex
{
    const char *name;
    const char *table;
    const char *columns;
    bool unique;
};

// Every index the windows seek on or the reports rely on, with its key and uniqueness.
const NamedIndex kSightingIndexes[] = {
    {"CENSUSX", "CENSUS", "CENSUS_ID", true},
    {"CENSUSX2", "CENSUS", "SITE_ID,DATE", false},
    {"CENSUSX3", "CENSUS", "DATE", false},
    {"SIGHTINGX", "SIGHTING", "CENSUS_ID,SPECIES_ID,MINOR_AREA_ID", true},
    {"SIGHTINGX2", "SIGHTING", "SPECIES_ID", false},
    {"SIGHTINGX3", "SIGHTING", "MINOR_AREA_ID,SPECIES_ID", false},
    {"SPECIESX", "SPECIES", "SPECIES_ID", true},
    {"SPECIESX2", "SPECIES", "CLO", false},
    {"SPECIESX3", "SPECIES", "LIFER,CLO", false},
    {"SPECIESX4", "SPECIES", "FAMILY_ID", false},
    {"FAMILYX", "FAMILY", "FAMILY_ID", true},
    {"LISTX", "LIST_NAME", "LIST_ID", true},
    {"SLX", "SPECIES_LIST", "LIST_ID,SPECIES_ID", true},
    {"SLX2", "SPECIES_LIST", "SPECIES_ID", false},
    {"SITEX", "SITE", "SITE_ID", true},
    {"SITE_LX", "SITE_LOCATION", "SITE_ID,MINOR_AREA_ID", true},
    {"SITE_LX2", "SITE_LOCATION", "MINOR_AREA_ID", false},
    {"LINKX", "LINK", "SITE1,SITE2", true},
    {"LINKX2", "LINK", "SITE2", false},
    {"MINX", "MINOR_AREA", "MINOR_AREA_ID", true},
    {"MINX2", "MINOR_AREA", "MAJ_AREA_ID,MIN_AREA_NAME", false},
    {"MNTX", "MINOR_AREA_TYPE", "MIN_TYPE", true},
    {"MAJX", "MAJOR_AREA", "MAJ_AREA_ID", true},
    {"MAJX2", "MAJOR_AREA", "COUNTRY_ID,MAJ_AREA_NAME", false},
    {"MATX", "MAJOR_AREA_TYPE", "MAJ_TYPE", true},
    {"COUNTRYX", "COUNTRY", "COUNTRY_ID", true},
    {"CONTINENTX", "CONTINENT", "CONTINENT_ID", true},
    {"DOCUMENTATIONX", "DOCUMENTATION", "SPECIES_ID,DATE", false},
};

const NamedIndex kReferenceIndexes[] = {
    {"SPECIESX", "SPECIES", "KEY_ID", true},
    {"SPECIESX2", "SPECIES", "CLO", false},
    {"FAMILYX", "FAMILY", "FAMILY_ID", true},
    {"STATEX", "STATE", "STATE_ID", true},
    {"SSX", "SPECIES_STATE", "KEY_ID,STATE_ID", true},
    {"SSX2", "SPECIES_STATE", "STATE_ID,KEY_ID", false},
    {"IMX", "IMAGE_INDEX", "KEY_ID", false},
    {"SOX", "SONG_INDEX", "KEY_ID", false},
    {"MIX2", "MAP_INDEX", "KEY_ID", false},
};

void expect_indexes(Db &db, const NamedIndex *begin, const NamedIndex *end)
{
    for (const NamedIndex *ix = begin; ix != end; ++ix) {
        SCOPED_TRACE(ix->name);
        EXPECT_EQ(db.value(std::string("SELECT tbl_name FROM sqlite_master WHERE type = 'index' "
                                       "AND name = '") + ix->name + "'"),
                  ix->table);
        EXPECT_EQ(join(db.column(std::string("SELECT name FROM pragma_index_info('") + ix->name
                                 + "') ORDER BY seqno")),
                  ix->columns);
        EXPECT_EQ(db.value(std::string("SELECT \"unique\" FROM pragma_index_list('") + ix->table
                           + "') WHERE name = '" + ix->name + "'"),
                  ix->unique ? "1" : "0");
    }
}

std::string columns_of(Db &db, const std::string &table)
{
    return join(db.column("SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid"));
}

QString shipped(const char *name)
{
    return TestProgramFolder::shipped(name);
}

// ---------------------------------------------------------------------------------------
// Schema

TEST(ShippedSchema, EveryNamedIndexExistsWithItsKeyAndUniqueness)
{
    for (const char *file : {"BRELMOND.DTB", "TUTORIAL.DTB"}) {
        SCOPED_TRACE(file);
        Db db(shipped(file), true);
        expect_indexes(db, std::begin(kSightingIndexes), std::end(kSightingIndexes));
    }
    Db ref(shipped("BMREF.MDB"), true);
    expect_indexes(ref, std::begin(kReferenceIndexes), std::end(kReferenceIndexes));
}

TEST(ShippedSchema, ColumnOrderOfEveryTable)
{
    // Lookups read the parent's name by position: column 1 of the code tables, column 2
    // of COUNTRY and column 3 of MAJOR_AREA.
    const std::map<std::string, std::string> expected = {
        {"CONTINENT", "CONTINENT_ID,NAME_OF_CONTINENT"},
        {"COUNTRY", "COUNTRY_ID,CONTINENT_ID,NAME_OF_COUNTRY"},
        {"MAJOR_AREA_TYPE", "MAJ_TYPE,TYPE_DESC"},
        {"MAJOR_AREA", "MAJ_AREA_ID,COUNTRY_ID,MAJ_TYPE,MAJ_AREA_NAME"},
        {"MINOR_AREA_TYPE", "MIN_TYPE,TYPE_DESC"},
        {"MINOR_AREA", "MINOR_AREA_ID,MIN_AREA_NAME,MAJ_AREA_ID,MIN_TYPE"},
        {"SITE", "SITE_ID,SITE_NAME"},
        {"SITE_LOCATION", "SITE_ID,MINOR_AREA_ID"},
        {"LINK", "SITE1,SITE2"},
        {"FAMILY", "FAMILY_ID,FAMILY_NAME"},
        {"SPECIES", "SPECIES_ID,CLO,LIFER,SPEC_NAME,LATINNAME,FAMILY_ID"},
        {"LIST_NAME", "LIST_ID,LIST_NAME"},
        {"SPECIES_LIST", "LIST_ID,SPECIES_ID"},
        {"CENSUS", "CENSUS_ID,SITE_ID,DATE,WEATHER,OBSERVERS"},
        {"SIGHTING", "CENSUS_ID,SPECIES_ID,MINOR_AREA_ID,NUMBER,REMARKS"},
        {"DOCUMENTATION",
         "RECORD_NO,SPECIES_ID,DATE,DATE_RANGE,NUMBER_AGE_SEX,LOCATION,TIME_FOUND,DURATION,"
         "HABITAT,DESCRIPTION,VOCAL_BEHAVIOR,SIMILAR_SPECIES,OTHER_OBS,EXPERIENCE,REFERENCES,"
         "OPTICS,DISTANCE,LIGHT_WEATHER,NAME,PHONE,ADDRESS,E_MAIL"},
    };
    for (const char *file : {"BRELMOND.DTB", "TUTORIAL.DTB"}) {
        SCOPED_TRACE(file);
        Db db(shipped(file), true);
        EXPECT_EQ(db.number("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                            "AND name NOT LIKE 'sqlite%'"),
                  long(expected.size()));
        for (const auto &[table, columns] : expected) {
            SCOPED_TRACE(table);
            EXPECT_EQ(columns_of(db, table), columns);
        }
    }

    Db ref(shipped("BMREF.MDB"), true);
    EXPECT_EQ(columns_of(ref, "SPECIES"),
              "KEY_ID,SPECIES_ID,SPEC_NAME,LATINNAME,FAMILY_ID,CLO,COMMON,ALTERNATE_NAME,BBS,"
              "DESCRIPTION,STATUS,SECRETS");
    EXPECT_EQ(columns_of(ref, "FAMILY"), "FAMILY_ID,FAMILY_NAME,FAMILY_DESC");
    EXPECT_EQ(columns_of(ref, "STATE"), "STATE_ID,STATE_NAME");
    EXPECT_EQ(columns_of(ref, "SPECIES_STATE"), "KEY_ID,STATE_ID");
    EXPECT_EQ(columns_of(ref, "IMAGE_INDEX"), "KEY_ID,FILENAME,COMMENT,COPYRIGHT");
    EXPECT_EQ(columns_of(ref, "SONG_INDEX"), "KEY_ID,FILENAME,COPYRIGHT");
    EXPECT_EQ(columns_of(ref, "MAP_INDEX"), "KEY_ID,FILENAME");
}

TEST(ShippedSchema, DeclaredTypesTheEngineReadsBy)
{
    Db db(shipped("BRELMOND.DTB"), true);
    // table.column -> declared type; counters are the rowid (pk = 1)
    const std::map<std::string, std::string> types = {
        {"CENSUS.CENSUS_ID", "INTEGER"},     {"CENSUS.DATE", "DATE"},
        {"DOCUMENTATION.RECORD_NO", "INTEGER"}, {"DOCUMENTATION.DATE", "DATE"},
        {"SPECIES.SPECIES_ID", "INTEGER"},   {"SPECIES.CLO", "REAL"},
        {"SIGHTING.NUMBER", "INTEGER"},      {"SIGHTING.SPECIES_ID", "INTEGER"},
        {"MINOR_AREA.MINOR_AREA_ID", "INTEGER"}, {"MAJOR_AREA.MAJ_AREA_ID", "INTEGER"},
        {"SPECIES.SPEC_NAME", "TEXT"},       {"SITE.SITE_ID", "TEXT"},
    };
    for (const auto &[qualified, type] : types) {
        SCOPED_TRACE(qualified);
        const auto dot = qualified.find('.');
        EXPECT_EQ(db.value("SELECT type FROM pragma_table_info('" + qualified.substr(0, dot)
                           + "') WHERE name = '" + qualified.substr(dot + 1) + "'"),
                  type);
    }
    for (const char *counter : {"CENSUS", "DOCUMENTATION", "SPECIES", "MINOR_AREA", "MAJOR_AREA"}) {
        SCOPED_TRACE(counter);
        EXPECT_EQ(db.number(std::string("SELECT count(*) FROM pragma_table_info('") + counter
                            + "') WHERE pk = 1 AND type = 'INTEGER'"),
                  1);
    }
    Db ref(shipped("BMREF.MDB"), true);
    EXPECT_EQ(ref.value("SELECT type FROM pragma_table_info('SPECIES') WHERE name = 'COMMON'"),
              "BOOLEAN");
}

TEST(ShippedFiles, AreWholeAndConsistent)
{
    for (const char *file : {"BRELMOND.DTB", "TUTORIAL.DTB", "BMREF.MDB"}) {
        SCOPED_TRACE(file);
        Db db(shipped(file), true);
        EXPECT_EQ(db.value("PRAGMA integrity_check"), "ok");
        EXPECT_TRUE(db.rows("PRAGMA foreign_key_check").empty());
        // the sighting databases carry the planner statistics of a lifetime of records,
        // never those of their own near-empty tables
        const bool sightings = QString(file) != "BMREF.MDB";
        EXPECT_EQ(db.number("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"),
                  sightings ? 1 : 0);
        if (sightings) {
            EXPECT_EQ(db.value("SELECT stat FROM sqlite_stat1 WHERE idx = 'SIGHTINGX'"),
                      "1000000 20 1 1");
        }
    }
}

// ---------------------------------------------------------------------------------------
// The rules the database enforces, on a copy of the tutorial (it has a row in every table).

class DatabaseRules : public ::testing::Test
{
protected:
    TestProgramFolder folder;
    Db db{folder.file("TUTORIAL.DTB")};

    // Runs one case in a transaction of its own and undoes it, so cases stay independent.
    int attempt(const std::string &sql, const std::string *text = nullptr)
    {
        EXPECT_EQ(db.exec("BEGIN"), SQLITE_OK);
        const int rc = db.exec(sql, text);
        EXPECT_EQ(db.exec("ROLLBACK"), SQLITE_OK);
        return rc;
    }
};

struct StatementCase
{
    const char *what;
    const char *sql;
};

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
    const std::map<std::string, std::string> tables = {
        {"CENSUS_ID", "CENSUS"}, {"MINOR_AREA_ID", "MINOR_AREA"}, {"MAJ_AREA_ID", "MAJOR_AREA"},
        {"RECORD_NO", "DOCUMENTATION"}, {"SPECIES_ID", "SPECIES"}};
    for (const StatementCase &c : counters) {
        SCOPED_TRACE(c.what);
        const std::string table = tables.at(c.what);
        ASSERT_EQ(db.exec(c.sql), SQLITE_OK);
        const long long first = db.number("SELECT last_insert_rowid()");
        ASSERT_EQ(db.exec("DELETE FROM " + table + " WHERE rowid = " + std::to_string(first)), SQLITE_OK);
        ASSERT_EQ(db.exec(c.sql), SQLITE_OK);
        EXPECT_EQ(db.number("SELECT last_insert_rowid()"), first + 1);
    }
}

TEST_F(DatabaseRules, DeletingACensusDeletesItsSightingsOnly)
{
    const long long census = db.number("SELECT CENSUS_ID FROM SIGHTING GROUP BY CENSUS_ID "
                                       "ORDER BY count(*) DESC LIMIT 1");
    const long long all = db.number("SELECT count(*) FROM SIGHTING");
    const long long own = db.number("SELECT count(*) FROM SIGHTING WHERE CENSUS_ID = "
                                    + std::to_string(census));
    ASSERT_GT(own, 1);

    ASSERT_EQ(db.exec("DELETE FROM CENSUS WHERE CENSUS_ID = " + std::to_string(census)), SQLITE_OK);
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING WHERE CENSUS_ID = " + std::to_string(census)), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING"), all - own);
    EXPECT_EQ(db.value("PRAGMA foreign_key_check"), "<no row>");
}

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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(attempt(c.sql), SQLITE_CONSTRAINT_FOREIGNKEY);
    }
}

TEST_F(DatabaseRules, ARowStillReferredToCannotBeDeleted)
{
    // The first species with a sighting, and one whose only use is list membership.
    const std::string seen = db.value("SELECT min(SPECIES_ID) FROM SIGHTING");
    const std::string listed = db.value("SELECT min(SPECIES_ID) FROM SPECIES WHERE SPECIES_ID "
                                        "NOT IN (SELECT SPECIES_ID FROM SIGHTING)");
    const std::string documented = db.value("SELECT SPECIES_ID FROM DOCUMENTATION");
    const struct
    {
        const char *what;
        std::string sql;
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db.exec("BEGIN"), SQLITE_OK);
        EXPECT_EQ(db.exec(c.sql), SQLITE_CONSTRAINT_FOREIGNKEY);
        EXPECT_EQ(db.number(c.survivor), 1); // the refused statement changed nothing
        ASSERT_EQ(db.exec("ROLLBACK"), SQLITE_OK);
    }
}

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
    ASSERT_EQ(db.exec("DELETE FROM SPECIES_LIST WHERE SPECIES_ID = (SELECT max(SPECIES_ID) FROM SPECIES)"),
              SQLITE_OK);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(attempt(c.sql), SQLITE_OK);
    }
}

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
    const long long otherLinks = db.number("SELECT count(*) FROM LINK") - 3;
    const long long otherPlaces = db.number("SELECT count(*) FROM SITE_LOCATION") - 2;

    ASSERT_EQ(db.exec("DELETE FROM SITE WHERE SITE_ID = 'dune'"), SQLITE_OK); // any case
    EXPECT_EQ(db.number("SELECT count(*) FROM SITE_LOCATION WHERE SITE_ID = 'DUNE'"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM LINK WHERE 'DUNE' IN (SITE1, SITE2)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM LINK"), otherLinks);
    EXPECT_EQ(db.number("SELECT count(*) FROM SITE_LOCATION"), otherPlaces);
    EXPECT_EQ(db.number("SELECT count(*) FROM MINOR_AREA WHERE MINOR_AREA_ID IN (1, 2)"), 2);
}

TEST_F(DatabaseRules, AChangedCodeIsCarriedIntoTheRowsThatUseIt)
{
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.update);
        ASSERT_EQ(db.exec("BEGIN"), SQLITE_OK);
        const long long before = db.number(c.stale);
        ASSERT_GT(before, 0);
        EXPECT_EQ(db.exec(c.update), SQLITE_OK);
        EXPECT_EQ(db.number(c.uses), before);
        EXPECT_EQ(db.number(c.stale), 0);
        ASSERT_EQ(db.exec("ROLLBACK"), SQLITE_OK);
    }
}

TEST_F(DatabaseRules, UniqueKeysRefuseRepeatsWhateverTheCase)
{
    const std::string sighting = "SELECT CENSUS_ID, SPECIES_ID, MINOR_AREA_ID, 5, NULL FROM SIGHTING "
                                 "WHERE rowid = (SELECT min(rowid) FROM SIGHTING)";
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(attempt(c.sql), c.code);
    }
}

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
        EXPECT_EQ(attempt(c.sql), SQLITE_CONSTRAINT_NOTNULL);
    }
}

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
    const std::map<std::string, std::string> keys = {
        {"CENSUS", "CENSUS_ID"}, {"SPECIES", "SPECIES_ID"}, {"MINOR_AREA", "MINOR_AREA_ID"},
        {"MAJOR_AREA", "MAJ_AREA_ID"}, {"DOCUMENTATION", "RECORD_NO"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string key = keys.at(c.what);
        const long long last = db.number("SELECT max(" + key + ") FROM " + c.what);
        ASSERT_EQ(db.exec(c.sql), SQLITE_OK);
        EXPECT_EQ(db.number("SELECT max(" + key + ") FROM " + c.what), last + 1);
    }
    // A new species takes the default: not on the life list.
    EXPECT_EQ(db.value("SELECT LIFER FROM SPECIES WHERE SPEC_NAME = 'New Duck'"), "N");
}

TEST_F(DatabaseRules, TextLongerThanItsFieldIsRefused)
{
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
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const std::string sql = std::string("UPDATE ") + c.table + " SET \"" + c.column
                                + "\" = ?1 WHERE rowid = (SELECT min(rowid) FROM " + c.table + ")";
        // Letters that no shipped code uses, so a full-length code stays unique.
        const std::string fits(size_t(c.limit), 'Q');
        const std::string tooLong(size_t(c.limit) + 1, 'Q');
        EXPECT_EQ(attempt(sql, &fits), SQLITE_OK);
        EXPECT_EQ(attempt(sql, &tooLong), SQLITE_CONSTRAINT_CHECK);
    }
    // Length is counted in characters, not bytes: 35 characters, 45 bytes.
    std::string accented(25, 'a');
    for (int i = 0; i < 10; ++i)
        accented += "\xc3\xa9";
    EXPECT_EQ(attempt("UPDATE SITE SET SITE_NAME = ?1 WHERE SITE_ID = 'HAWK'", &accented), SQLITE_OK);
    accented += "a";
    EXPECT_EQ(attempt("UPDATE SITE SET SITE_NAME = ?1 WHERE SITE_ID = 'HAWK'", &accented),
              SQLITE_CONSTRAINT_CHECK);
}

TEST_F(DatabaseRules, DatesAreIsoDaysWithoutATime)
{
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
    EXPECT_EQ(db.value("SELECT SPEC_NAME FROM SPECIES WHERE SPEC_NAME = 'BALD EAGLE'"), "Bald Eagle");
    EXPECT_EQ(join(db.column("SELECT SITE_NAME FROM SITE WHERE SITE_NAME BETWEEN 'c' AND 'd' "
                             "ORDER BY SITE_NAME")),
              "Cape May Peninsula,Cape May Point State Park");
}

TEST_F(DatabaseRules, ReferenceBookPointerMayBeEmptyAndCommonIsYesOrNo)
{
    Db ref(folder.file("BMREF.MDB"));
    ASSERT_EQ(ref.exec("INSERT INTO FAMILY VALUES ('TSTF', 'Testidae', NULL)"), SQLITE_OK);
    EXPECT_EQ(ref.exec("INSERT INTO SPECIES (SPECIES_ID, SPEC_NAME, LATINNAME, FAMILY_ID, CLO, "
                       "COMMON) VALUES (NULL, 'Test bird', 'Avis probata', 'TSTF', 9000, 1)"),
              SQLITE_OK);
    const std::string key = ref.value("SELECT KEY_ID FROM SPECIES WHERE SPEC_NAME = 'Test bird'");
    EXPECT_EQ(key, ref.value("SELECT max(KEY_ID) FROM SPECIES"));
    EXPECT_EQ(ref.exec("UPDATE SPECIES SET SPECIES_ID = 21 WHERE KEY_ID = " + key), SQLITE_OK);
    EXPECT_EQ(ref.exec("UPDATE SPECIES SET COMMON = 2 WHERE KEY_ID = " + key), SQLITE_CONSTRAINT_CHECK);
    EXPECT_EQ(ref.exec("INSERT INTO MAP_INDEX VALUES (999999, 'X.BMP')"), SQLITE_CONSTRAINT_FOREIGNKEY);
    EXPECT_EQ(ref.exec("INSERT INTO SPECIES_STATE VALUES (" + key + ", 'XX')"), SQLITE_CONSTRAINT_FOREIGNKEY);
}

// ---------------------------------------------------------------------------------------
// Shipped rows of the sighting database

class ShippedRows : public ::testing::Test
{
protected:
    Db db{shipped("BRELMOND.DTB"), true};
};

TEST_F(ShippedRows, ReservedListsAndContinents)
{
    EXPECT_EQ(join(db.column("SELECT LIST_ID FROM LIST_NAME ORDER BY LIST_ID")), "LF,NA");
    const auto continents = db.column("SELECT NAME_OF_CONTINENT FROM CONTINENT");
    const std::set<std::string> names(continents.begin(), continents.end());
    for (const char *name : {"Africa", "Antarctica", "Asia", "Australia", "Europe",
                             "North America", "South America"})
        EXPECT_TRUE(names.count(name)) << name;
    EXPECT_GT(db.number("SELECT count(*) FROM MINOR_AREA_TYPE"), 3);
    EXPECT_GT(db.number("SELECT count(*) FROM MAJOR_AREA_TYPE"), 2);
    EXPECT_EQ(db.value("SELECT TYPE_DESC FROM MINOR_AREA_TYPE WHERE MIN_TYPE = 'CTY'"), "County");
    EXPECT_EQ(db.value("SELECT TYPE_DESC FROM MAJOR_AREA_TYPE WHERE MAJ_TYPE = 'ST'"), "State");
}

// Report titles and the default-list messages add " List" to a list's name, so a shipped
// list that may be the default is not itself named "... List" ("on North American List List").
TEST_F(ShippedRows, DefaultListNamesDoNotEndInList)
{
    EXPECT_EQ(db.number("SELECT count(*) FROM LIST_NAME WHERE LIST_ID <> 'LF' "
                        "AND upper(rtrim(LIST_NAME)) LIKE '% LIST'"),
              0);
}

TEST_F(ShippedRows, NoPersonalRecords)
{
    for (const char *table : {"MINOR_AREA", "SITE", "SITE_LOCATION", "LINK", "CENSUS", "SIGHTING",
                              "DOCUMENTATION"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(db.number(std::string("SELECT count(*) FROM ") + table), 0);
    }
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES WHERE LIFER <> 'N'"), 0);
}

TEST_F(ShippedRows, TheWorldsCountriesAndTheNorthAmericanStatesAndProvinces)
{
    // Every country on its continent, under a code of three letters.
    EXPECT_GT(db.number("SELECT count(*) FROM COUNTRY"), 240);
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
    EXPECT_EQ(db.number("SELECT count(DISTINCT MAJ_AREA_NAME) FROM MAJOR_AREA"), 64);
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
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES_LIST WHERE LIST_ID = 'NA'"), species);
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES_LIST WHERE LIST_ID <> 'NA'"), 0);

    // CLO runs 1, 2, 3 ... in the order of the codes: unique, whole and increasing.
    const auto sequence = db.rows("SELECT SPECIES_ID, CLO FROM SPECIES ORDER BY SPECIES_ID");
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
    EXPECT_EQ(db.number("SELECT count(*) FROM FAMILY WHERE FAMILY_ID NOT IN "
                        "(SELECT FAMILY_ID FROM SPECIES)"), 0);
    // A family's species stand together in the sequence.
    EXPECT_EQ(db.number("SELECT count(*) FROM (SELECT FAMILY_ID, max(CLO) - min(CLO) + 1 AS span, "
                        "count(*) AS n FROM SPECIES GROUP BY FAMILY_ID) WHERE span <> n"), 0);
    // Family names are the scientific names of families.
    const QRegularExpression familyName("^[A-Z][a-z]+idae$");
    for (const auto &name : db.column("SELECT FAMILY_NAME FROM FAMILY"))
        EXPECT_TRUE(familyName.match(QString::fromStdString(name)).hasMatch()) << name;
}

TEST_F(ShippedRows, NamesAreWellFormedAndFitTheirFields)
{
    EXPECT_LE(db.number("SELECT max(length(SPEC_NAME)) FROM SPECIES"), 35);
    EXPECT_LE(db.number("SELECT max(length(LATINNAME)) FROM SPECIES"), 36);
    EXPECT_LE(db.number("SELECT max(length(FAMILY_NAME)) FROM FAMILY"), 20);
    EXPECT_LE(db.number("SELECT max(length(FAMILY_ID)) FROM FAMILY"), 4);
    EXPECT_EQ(db.number("SELECT count(*) FROM (SELECT SPEC_NAME FROM SPECIES GROUP BY SPEC_NAME "
                        "HAVING count(*) > 1)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM (SELECT LATINNAME FROM SPECIES GROUP BY LATINNAME "
                        "HAVING count(*) > 1)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM FAMILY WHERE FAMILY_ID <> upper(FAMILY_ID)"), 0);

    const QRegularExpression binomial("^[A-Z][a-z]+ [a-z]+$");
    const QRegularExpression common("^[A-Z][A-Za-z'-]*( [A-Za-z][A-Za-z'-]*)*$");
    for (const auto &row : db.rows("SELECT SPEC_NAME, LATINNAME FROM SPECIES")) {
        EXPECT_TRUE(common.match(QString::fromStdString(row[0])).hasMatch()) << row[0];
        EXPECT_TRUE(binomial.match(QString::fromStdString(row[1])).hasMatch()) << row[1];
    }
    // A few anchors of the sequence: ducks first, the order's landmarks, cardinals last.
    EXPECT_EQ(db.value("SELECT SPEC_NAME FROM SPECIES WHERE CLO = 1"), "Black-bellied Whistling-Duck");
    EXPECT_EQ(db.value("SELECT FAMILY_ID FROM SPECIES ORDER BY CLO DESC LIMIT 1"), "CARD");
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
    Db db{shipped("TUTORIAL.DTB"), true};
};

TEST_F(TutorialRows, CarriesTheSameReferenceRowsAsTheShippedDatabase)
{
    Db shippedDb(shipped("BRELMOND.DTB"), true);
    for (const char *sql : {"SELECT SPECIES_ID, CLO, SPEC_NAME, LATINNAME, FAMILY_ID FROM SPECIES ORDER BY 1",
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
    EXPECT_GE(db.number("SELECT count(DISTINCT substr(DATE, 1, 4)) FROM CENSUS"), 2);
    EXPECT_LE(db.number("SELECT count(DISTINCT substr(DATE, 1, 4)) FROM CENSUS"), 3);
    EXPECT_EQ(db.number("SELECT count(*) FROM CENSUS WHERE CENSUS_ID NOT IN "
                        "(SELECT CENSUS_ID FROM SIGHTING)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING WHERE NUMBER IS NULL OR NUMBER < 1"), 0);
}

// A birder reads the visits' weather with their dates: no hot day in December, no frost
// in July.
TEST_F(TutorialRows, WeatherSuitsTheSeasonOfTheVisit)
{
    EXPECT_EQ(db.number("SELECT count(*) FROM CENSUS WHERE WEATHER NOT GLOB '*, [0-9]*F'"), 0);
    // The temperature closes the text: "..., 55F".
    const std::string degrees =
        "CAST(rtrim(substr(WEATHER, length(rtrim(WEATHER, '0123456789F')) + 1), 'F') AS INTEGER)";
    const std::string month = "CAST(substr(DATE, 6, 2) AS INTEGER)";
    EXPECT_EQ(db.number("SELECT count(*) FROM CENSUS WHERE " + month + " IN (12, 1, 2) AND "
                        + degrees + " > 45"),
              0);
    EXPECT_EQ(db.number("SELECT count(*) FROM CENSUS WHERE " + month + " IN (6, 7, 8) AND "
                        + degrees + " < 60"),
              0);
}

// Counts a birder believes: only birds that gather in flocks (waterfowl, gulls, shorebirds,
// swallows, blackbirds and the like, and the hawks that migrate in kettles) are counted by
// the dozen; no 120 Golden Eagles or Carolina Wrens.
TEST_F(TutorialRows, OnlyFlockingBirdsAreCountedByTheDozen)
{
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
    EXPECT_EQ(db.number("SELECT count(*) FROM SIGHTING JOIN CENSUS USING (CENSUS_ID) "
                        "WHERE NOT EXISTS (SELECT 1 FROM SITE_LOCATION L "
                        "WHERE L.SITE_ID = CENSUS.SITE_ID AND L.MINOR_AREA_ID = SIGHTING.MINOR_AREA_ID)"),
              0);
}

TEST_F(TutorialRows, LifeListMatchesTheSightings)
{
    EXPECT_GT(db.number("SELECT count(*) FROM SPECIES WHERE LIFER = 'Y'"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES WHERE LIFER = 'Y' AND SPECIES_ID NOT IN "
                        "(SELECT SPECIES_ID FROM SIGHTING)"), 0);
    EXPECT_EQ(db.number("SELECT count(*) FROM SPECIES WHERE LIFER <> 'Y' AND SPECIES_ID IN "
                        "(SELECT SPECIES_ID FROM SIGHTING)"), 0);
}

TEST_F(TutorialRows, DocumentationRecordsASightingOfThatDay)
{
    ASSERT_EQ(db.number("SELECT count(*) FROM DOCUMENTATION"), 1);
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
        EXPECT_GT(db.number(std::string("SELECT length(trim(\"") + column + "\")) FROM DOCUMENTATION"), 0);
    }
}

// The sample book holds every case the book's windows have to handle.
TEST(ReferenceBook, ShippedSampleCoversTheBooksCases)
{
    Db ref(shipped("BMREF.MDB"), true);
    for (const char *table : {"SPECIES", "FAMILY", "STATE", "SPECIES_STATE", "IMAGE_INDEX",
                              "SONG_INDEX", "MAP_INDEX"}) {
        SCOPED_TRACE(table);
        EXPECT_GT(ref.number(std::string("SELECT count(*) FROM ") + table), 0);
    }
    const auto count = [&ref](const char *where) {
        return ref.number(std::string("SELECT count(*) FROM ") + where);
    };
    EXPECT_GT(count("SPECIES WHERE COMMON = 1"), 0);
    EXPECT_GT(count("SPECIES WHERE COMMON = 0"), 0);
    EXPECT_EQ(count("SPECIES WHERE SPECIES_ID IS NULL"), 1);
    EXPECT_GT(count("SPECIES WHERE SPEC_NAME LIKE '%''%'"), 1);
    EXPECT_GT(count("SPECIES WHERE CLO <> round(CLO)"), 0);
    EXPECT_GT(count("SPECIES WHERE BBS = 'N/A'"), 0);
    EXPECT_GT(count("SPECIES WHERE SECRETS IS NULL"), 0);
    EXPECT_EQ(count("STATE WHERE STATE_NAME = 'Hawaii'"), 1);
    EXPECT_GT(count("STATE WHERE STATE_ID NOT IN (SELECT STATE_ID FROM SPECIES_STATE)"), 0);
    EXPECT_GT(count("FAMILY WHERE FAMILY_ID NOT IN (SELECT FAMILY_ID FROM SPECIES)"), 0);
    EXPECT_GT(count("SPECIES WHERE KEY_ID NOT IN (SELECT KEY_ID FROM MAP_INDEX)"), 0);
}

} // namespace
