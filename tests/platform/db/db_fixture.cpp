/*
 * Builds a small SQLite database in a per-test temporary directory and opens it through the dao
 * layer, so each test starts from the same known rows. SetUp checks the directory, sets the lock
 * wait, creates the workspace, writes the file from kSchema and kRows, and opens it at the default
 * path. The table, query, column and count_rows helpers all go through that one open database,
 * db_. TearDown drops the database before the workspace, and the temporary directory goes with the
 * fixture.
 */
#include "db_fixture.h"

#include "db/sqlite_connection.h"
#include "raw_database.h"

namespace dbtest {

// Every text column uses NOCASE collation and a length check, and foreign keys are on. Deleting a
// SITE removes its SITE_LOCATION rows and deleting a CENSUS removes its SIGHTING rows. Tests open
// tables through the named indexes, for example SITEX and SIGHTINGX2.
const char *const kSchema = R"SQL(
PRAGMA foreign_keys = ON;
CREATE TABLE FAMILY (
  FAMILY_ID TEXT COLLATE NOCASE NOT NULL CHECK(length(FAMILY_ID) <= 4),
  FAMILY_NAME TEXT COLLATE NOCASE CHECK(length(FAMILY_NAME) <= 30));
CREATE UNIQUE INDEX FAMILYX ON FAMILY(FAMILY_ID);
CREATE TABLE SPECIES (
  SPECIES_ID INTEGER PRIMARY KEY,
  SPEC_NAME TEXT COLLATE NOCASE CHECK(length(SPEC_NAME) <= 35),
  LATINNAME TEXT COLLATE NOCASE CHECK(length(LATINNAME) <= 36),
  FAMILY_ID TEXT COLLATE NOCASE REFERENCES FAMILY(FAMILY_ID),
  CLO REAL,
  LIFER TEXT COLLATE NOCASE NOT NULL DEFAULT 'N' CHECK(length(LIFER) <= 1));
CREATE UNIQUE INDEX SPECIESX ON SPECIES(SPECIES_ID);
CREATE TABLE SITE (
  SITE_ID TEXT COLLATE NOCASE NOT NULL CHECK(length(SITE_ID) <= 6),
  SITE_NAME TEXT COLLATE NOCASE CHECK(length(SITE_NAME) <= 40));
CREATE UNIQUE INDEX SITEX ON SITE(SITE_ID);
CREATE TABLE MINOR_AREA (
  MINOR_AREA_ID INTEGER PRIMARY KEY,
  MIN_AREA_NAME TEXT COLLATE NOCASE CHECK(length(MIN_AREA_NAME) <= 30));
CREATE UNIQUE INDEX MINX ON MINOR_AREA(MINOR_AREA_ID);
CREATE TABLE SITE_LOCATION (
  SITE_ID TEXT COLLATE NOCASE NOT NULL REFERENCES SITE(SITE_ID) ON DELETE CASCADE,
  MINOR_AREA_ID INTEGER NOT NULL REFERENCES MINOR_AREA(MINOR_AREA_ID));
CREATE UNIQUE INDEX SITE_LX ON SITE_LOCATION(SITE_ID, MINOR_AREA_ID);
CREATE TABLE CENSUS (
  CENSUS_ID INTEGER PRIMARY KEY,
  SITE_ID TEXT COLLATE NOCASE NOT NULL REFERENCES SITE(SITE_ID),
  DATE DATE NOT NULL,
  OBSERVERS TEXT COLLATE NOCASE CHECK(length(OBSERVERS) <= 50),
  COMPLETE BOOLEAN);
CREATE UNIQUE INDEX CENSUSX ON CENSUS(CENSUS_ID);
CREATE INDEX CENSUSX3 ON CENSUS(DATE);
CREATE INDEX CENSUS_SITE ON CENSUS(SITE_ID);
CREATE TABLE SIGHTING (
  CENSUS_ID INTEGER NOT NULL REFERENCES CENSUS(CENSUS_ID) ON DELETE CASCADE,
  SPECIES_ID INTEGER NOT NULL REFERENCES SPECIES(SPECIES_ID),
  MINOR_AREA_ID INTEGER NOT NULL REFERENCES MINOR_AREA(MINOR_AREA_ID),
  NUMBER INTEGER,
  REMARKS TEXT COLLATE NOCASE CHECK(length(REMARKS) <= 60));
CREATE UNIQUE INDEX SIGHTINGX ON SIGHTING(CENSUS_ID, SPECIES_ID, MINOR_AREA_ID);
CREATE INDEX SIGHTINGX2 ON SIGHTING(SPECIES_ID);
CREATE INDEX SIGHTING_MINOR ON SIGHTING(MINOR_AREA_ID);
)SQL";

// The rows are picked to hit edge cases: apostrophes in MARSH's name, lower-case 'alpha pond' and
// 'wood duck' for case-blind ordering, a null name for GAMMA, empty versus null OBSERVERS in
// census 2 and 3, and two censuses on 1999-07-04. Ordered by CLO, species run wood duck (1),
// Gadwall (2), Mallard (3), Great Blue Heron (10.5), American Robin (123.1).
const char *const kRows = R"SQL(
INSERT INTO FAMILY VALUES ('ANAT', 'Ducks'), ('ARDE', 'Herons'), ('TURD', 'Thrushes');
INSERT INTO SPECIES VALUES
  (10, 'Mallard', 'Anas platyrhynchos', 'ANAT', 3, 'Y'),
  (11, 'Gadwall', 'Mareca strepera', 'ANAT', 2, 'N'),
  (12, 'Great Blue Heron', 'Ardea herodias', 'ARDE', 10.5, 'Y'),
  (13, 'American Robin', 'Turdus migratorius', 'TURD', 123.1, 'Y'),
  (14, 'wood duck', 'Aix sponsa', 'ANAT', 1, 'N');
INSERT INTO SITE VALUES ('MARSH', 'O''Brien''s Marsh'), ('ALPHA', 'alpha pond'),
  ('BETA', 'Beta Woods'), ('GAMMA', NULL);
INSERT INTO MINOR_AREA VALUES (1, 'North'), (2, 'South'), (3, 'East');
INSERT INTO SITE_LOCATION VALUES ('MARSH', 3), ('ALPHA', 2), ('MARSH', 1), ('BETA', 1),
  ('ALPHA', 1);
INSERT INTO CENSUS VALUES
  (1, 'MARSH', '1999-07-04', 'Ann', 1),
  (2, 'ALPHA', '1998-05-01', '', 0),
  (3, 'MARSH', '2001-01-15', NULL, 1),
  (4, 'BETA', '1999-07-04', 'Bob', 0);
INSERT INTO SIGHTING VALUES
  (1, 13, 1, 4, 'by the gate'), (1, 10, 1, 2, NULL), (1, 12, 3, 1, ''),
  (2, 11, 2, 7, NULL), (3, 10, 1, 1, NULL), (4, 14, 1, 3, 'pair');
)SQL";

void DbTest::SetUp()
{
    // A fatal failure here stops SetUp, and the test body does not run against a path in a
    // directory that does not exist.
    ASSERT_TRUE(dir_.isValid());
    dao::SetLockWait(kTestLockWait);
    ws_ = std::make_unique<dao::Workspace>();
    // The file has to exist with its schema and rows before OpenDatabase is called on the same
    // default name that make_database writes.
    make_database();
    db_ = ws_->OpenDatabase(path());
}

void DbTest::TearDown()
{
    // The database is released before the workspace it came from, and both go while the temporary
    // directory and its file still exist.
    db_.reset();
    ws_.reset();
}

QString DbTest::path(const QString &name) const
{
    // Each fixture has its own QTemporaryDir, so the same default name in two tests never points
    // to the same file.
    return dir_.filePath(name);
}

QString DbTest::make_database(const QString &name, bool withRows)
{
    // With withRows false the script holds only the schema. The returned path lets a test open a
    // second database on the same file.
    const QString file = path(name);
    // One transaction for the whole script: one commit, not one a statement. The foreign keys
    // go on first, as a transaction ignores that setting.
    dao::detail::create_database(
        file, QStringLiteral("PRAGMA foreign_keys = ON; BEGIN;") + QString::fromUtf8(kSchema)
                  + (withRows ? QString::fromUtf8(kRows) : QString()) + QStringLiteral("COMMIT;"));
    return file;
}

std::unique_ptr<dao::Recordset> DbTest::table(const QString &name, const QString &index)
{
    // This always opens a Table-type recordset. An empty index leaves SetIndex uncalled, so a test
    // can read the table without choosing an index.
    auto rs = db_->OpenRecordset(name, dao::RecordsetType::Table);
    if (!index.isEmpty())
        rs->SetIndex(index);
    return rs;
}

std::unique_ptr<dao::Recordset> DbTest::query(const QString &sql, dao::RecordsetType type)
{
    return db_->OpenRecordset(sql, type);
}

// The recordset is left at Eof afterwards. A null reads as "<null>", so it stays distinct from the
// empty string.
QStringList DbTest::column(dao::Recordset &rs, const QString &field)
{
    QStringList out;
    // On an empty recordset MoveFirst raises ErrNoCurrentRecord, so this early return is what
    // gives an empty list instead of an error.
    if (rs.BOF() && rs.Eof())
        return out;
    // Rewinding first makes the result independent of where the caller left the recordset. On a
    // forward-only recordset this reruns the query.
    rs.MoveFirst();
    while (!rs.Eof()) {
        const QVariant v = rs.Field(field);
        out << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
        rs.MoveNext();
    }
    return out;
}

// The table name is appended to the SQL as given, and the default recordset type is used. The
// single result column is read by ordinal 0, so after one extra SITE row this returns 5.
long DbTest::count_rows(const QString &table)
{
    auto rs = db_->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return rs->Field(0).toLongLong();
}

} // namespace dbtest
