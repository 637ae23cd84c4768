// The shipped databases' schema: every index, the columns of every table in order, the
// declared types the engine reads by, and the files themselves.

#include "data/database_tables.h"
#include "schema_db.h"

#include <QFile>

#include <algorithm>

#include <iterator>
#include <string>

namespace {

struct NamedIndex
{
    const char *name;
    const char *table;
    // Key columns in the order of seqno, for example "SITE_ID,DATE" for a key on SITE_ID and then
    // DATE.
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

// The reference book reuses some index names of the sighting databases with other keys (its
// SPECIESX is on KEY_ID, not SPECIES_ID); each table is only checked against its own file.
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

// For each entry, makes three separate checks: the owning table, the key columns and the unique
// flag. A missing index fails all three: the table reads "<no row>", the columns join to an empty
// string and the flag reads "<no row>".
void expect_indexes(Db &db, const NamedIndex *begin, const NamedIndex *end)
{
    for (const NamedIndex *ix = begin; ix != end; ++ix) {
        // Names the index in every failure below, since all three checks compare bare strings.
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

// Column names in cid order, which is the declared order; a table that does not exist yields an
// empty string.
std::string columns_of(Db &db, const std::string &table)
{
    return join(db.column("SELECT name FROM pragma_table_info('" + table + "') ORDER BY cid"));
}


// ---------------------------------------------------------------------------------------
// Schema

TEST(ShippedSchema, EveryNamedIndexExistsWithItsKeyAndUniqueness)
{
    // Both sighting databases must carry the same indexes.
    for (const char *file : {"BRELMOND.DTB", "TUTORIAL.DTB"}) {
        SCOPED_TRACE(file);
        // Opened read-only so no check can change a shipped file.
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
        // Counting the user tables catches an extra table that the per-table loop, which only
        // visits the listed names, would never see; the LIKE pattern leaves out SQLite's own
        // tables such as sqlite_stat1.
        EXPECT_EQ(db.number("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                            "AND name NOT LIKE 'sqlite%'"),
                  long(expected.size()));
        for (const auto &[table, columns] : expected) {
            SCOPED_TRACE(table);
            EXPECT_EQ(columns_of(db, table), columns);
        }
    }

    // For the reference book only the column order of each table is checked, not how many tables
    // it has.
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
    // Each key is split at its first dot into table and column, for example "SPECIES.CLO" into
    // SPECIES and CLO.
    for (const auto &[qualified, type] : types) {
        SCOPED_TRACE(qualified);
        const auto dot = qualified.find('.');
        EXPECT_EQ(db.value("SELECT type FROM pragma_table_info('" + qualified.substr(0, dot)
                           + "') WHERE name = '" + qualified.substr(dot + 1) + "'"),
                  type);
    }
    // Exactly one column must be both the first primary-key column and declared INTEGER; for a
    // single-column key that column is the rowid.
    for (const char *counter : {"CENSUS", "DOCUMENTATION", "SPECIES", "MINOR_AREA", "MAJOR_AREA"}) {
        SCOPED_TRACE(counter);
        EXPECT_EQ(db.number(std::string("SELECT count(*) FROM pragma_table_info('") + counter
                            + "') WHERE pk = 1 AND type = 'INTEGER'"),
                  1);
    }
    Db ref(shipped("BMREF.MDB"), true);
    // BOOLEAN is only a declared type to SQLite, so the check is on the declared text itself.
    EXPECT_EQ(ref.value("SELECT type FROM pragma_table_info('SPECIES') WHERE name = 'COMMON'"),
              "BOOLEAN");
}

TEST(ShippedFiles, AreWholeAndConsistent)
{
    for (const char *file : {"BRELMOND.DTB", "TUTORIAL.DTB", "BMREF.MDB"}) {
        SCOPED_TRACE(file);
        Db db(shipped(file), true);
        // integrity_check gives a single row reading "ok" when it finds nothing; value takes the
        // first column of the first row.
        EXPECT_EQ(db.value("PRAGMA integrity_check"), "ok");
        // foreign_key_check returns one row per violation, so an empty result means every
        // reference resolves.
        EXPECT_TRUE(db.rows("PRAGMA foreign_key_check").empty());
        // the sighting databases carry the planner statistics of a lifetime of records,
        // never those of their own near-empty tables
        const bool sightings = QString(file) != "BMREF.MDB";
        EXPECT_EQ(db.number("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"),
                  sightings ? 1 : 0);
        if (sightings) {
            // The stat text holds the table's row count and then, for each prefix of the key, the
            // average number of rows sharing it: one million sightings, about 20 per CENSUS_ID,
            // and one per longer prefix.
            EXPECT_EQ(db.value("SELECT stat FROM sqlite_stat1 WHERE idx = 'SIGHTINGX'"),
                      "1000000 20 1 1");
        }
    }
}

// The tables that tell the program's two databases from any other file (checked before a
// repair, a compaction or a backup) are those the schema scripts make, no more and no fewer.
TEST(ShippedSchema, TheDatabasesAreKnownByEveryTableOfTheirScripts)
{
    // Pairs a schema script with the list of table names that the program uses to recognise that
    // kind of database.
    struct Case
    {
        const char *script;
        QStringList tables;
    };
    const Case cases[] = {
        {"brelmond_schema.sql", BRELMOND::sighting_database_tables()},
        {"bmref_schema.sql", BRELMOND::reference_book_tables()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        // The scripts are read from the source tree, not the installed program, so the test checks
        // the scripts the build itself uses.
        QFile script(QStringLiteral(BRELMONDE_SOURCE_DIR "/assets/sql/") + QString::fromLatin1(c.script));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        // A fresh in-memory database holds only what the script makes.
        Db db(QStringLiteral(":memory:"));
        char *error = nullptr;
        // sqlite3_exec runs every statement of the script in turn, where Db::exec would prepare
        // only the first; on failure the engine's message is printed.
        ASSERT_EQ(sqlite3_exec(db.handle(), script.readAll().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
        std::vector<std::string> made = db.column(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        std::vector<std::string> named;
        for (const QString &t : c.tables)
            named.push_back(t.toStdString());
        // Both lists are sorted, so the order of the script and of the list does not matter, but a
        // duplicate name on either side still shows as a difference.
        std::sort(made.begin(), made.end());
        std::sort(named.begin(), named.end());
        // Compared as joined strings so that a failure prints both whole lists.
        EXPECT_EQ(join(named), join(made));
    }
}

} // namespace
