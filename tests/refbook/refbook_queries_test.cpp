// The book's queries and file formats, without the window.
#include "refbook_fixture.h"

#include "data/sighting_text.h"
#include "error_of.h"
#include "read_only_folder.h"
#include "refbook/refbook_queries.h"
#include "refdata/species_lists.h"
#include "sys/whole_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace refbook;

// Each mode appends its filter to the shared join of SPECIES and FAMILY and ends with ORDER BY
// CLO.
TEST(RefBookQueries, RecordSourcesOfTheFiveModes)
{
    const QString head = QStringLiteral(
        "SELECT SPECIES.*, FAMILY_NAME FROM SPECIES, FAMILY WHERE FAMILY.FAMILY_ID=SPECIES.FAMILY_ID");
    EXPECT_EQ(record_source(AllSpecies), head + " ORDER BY CLO");
    EXPECT_EQ(record_source(CommonSpecies), head + " AND COMMON = TRUE ORDER BY CLO");
    // A species key goes in unquoted, while family and state keys are quoted strings.
    EXPECT_EQ(record_source(OneSpecies, "1024"), head + " AND SPECIES.KEY_ID = 1024 ORDER BY CLO");
    EXPECT_EQ(record_source(OneFamily, "ACCI"), head + " AND FAMILY.FAMILY_ID = 'ACCI' ORDER BY CLO");
    // A stored key holding an apostrophe stays one quoted value.
    EXPECT_EQ(record_source(OneFamily, "O'X"), head + " AND FAMILY.FAMILY_ID = 'O''X' ORDER BY CLO");
    // Only the end of the state source is checked, since that mode joins SPECIES_STATE.
    EXPECT_TRUE(record_source(OneState, "N'J").endsWith("SPECIES_STATE.STATE_ID = 'N''J' ORDER BY CLO"));
    // A family caption adds "Family", a state adds nothing, and one species reads "Record" in the
    // singular.
    EXPECT_EQ(set_caption(OneFamily, "Laridae - Gulls and Terns"),
              "Records for Family Laridae - Gulls and Terns");
    EXPECT_EQ(set_caption(OneState, "Ontario"), "Records for Ontario");
    EXPECT_EQ(set_caption(OneSpecies, "Osprey"), "Record for Osprey");
}

TEST(RefBookQueries, FindCriteriaKeepTypedTextLiteral)
{
    EXPECT_EQ(exact_name_criterion("Cooper's Hawk"), "SPEC_NAME = 'Cooper''s Hawk'");
    // Apostrophes are doubled and the text is wrapped in * wildcards, so "'s" gives '*''s*'.
    EXPECT_EQ(partial_name_criterion("'s"), "SPEC_NAME like '*''s*'");
    // Typed wildcards match themselves.
    EXPECT_EQ(partial_name_criterion("*"), "SPEC_NAME like '*[*]*'");
}

TEST(RefBookQueries, SelectionFormulaHasTheSignPlace)
{
    // The space before the number is its sign place, so a positive key leaves two spaces after
    // "=".
    EXPECT_EQ(selection_formula(42), "{SPECIES.KEY_ID} =  42");
}

TEST(RefBookQueries, LocationTextByRemarks)
{
    struct Case
    {
        QVariant remarks;
        const char *expected;
    };
    // Parts and remarks are trimmed. Null remarks add nothing, remarks add a space and their text,
    // and empty remarks leave the trailing space.
    const Case cases[] = {
        {QVariant(), "Cape May County, New Jersey at Higbee Beach."},
        {QString("Two adults.  "), "Cape May County, New Jersey at Higbee Beach. Two adults."},
        {QString(""), "Cape May County, New Jersey at Higbee Beach. "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(data::location_text("Cape May  ", "County ", "New Jersey   ", "Higbee Beach ", c.remarks),
                  QString::fromLatin1(c.expected));
}

TEST(RefBookQueries, SpeciesCodeLinesAreExactAndSkipNullCodes)
{
    int skipped = -1;
    // Each code becomes a space, the number, a space and CRLF. Duplicates are kept, and the one
    // null is skipped and counted.
    const QByteArray bytes = species_code_lines({123, QVariant(), 7, 123}, &skipped);
    EXPECT_EQ(bytes, QByteArray(" 123 \r\n 7 \r\n 123 \r\n"));
    EXPECT_EQ(skipped, 1);
    // The same single line as raw bytes, pinning the exact encoding.
    EXPECT_EQ(species_code_lines({123}), QByteArray::fromHex("20313233200d0a"));
}

TEST(RefBookQueries, TheListImportReadsWhatTheExportWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TBEXPORT.TXT");
    sys::write_whole_file(path, species_code_lines({123, 4, 684}));
    // Export and import agree: three lines back, each parsed to the code written.
    const QStringList lines = refdata::read_species_code_lines(path);
    ASSERT_EQ(lines.size(), 3);
    std::vector<int> codes;
    for (const QString &line : lines)
        codes.push_back(*refdata::species_code(refdata::species_code_value(line)));
    EXPECT_EQ(codes, (std::vector<int>{123, 4, 684}));
}

TEST(RefBookQueries, AFailedWriteLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TBEXPORT.TXT");
    sys::write_whole_file(path, species_code_lines({1, 2}));
    sys::write_whole_file(path, species_code_lines({3}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(" 3 \r\n")); // the second run replaced the first completely
    f.close();

    // error_of gives the error number raised: 76 when the target folder does not exist.
    EXPECT_EQ(error_of([&] {
                  sys::write_whole_file(dir.filePath("missing/TBEXPORT.TXT"), species_code_lines({1}));
              }),
              76);

    // A folder where nothing can be written: the old file stays as it was, nothing else appears.
    {
        const ReadOnlyFolder readOnly(dir.path());
        // Skipped where the folder cannot be made read-only, with the reason reported.
        if (!readOnly.ok())
            GTEST_SKIP() << readOnly.why().toStdString();
        // A refused write raises 70.
        EXPECT_EQ(error_of([&] { sys::write_whole_file(path, species_code_lines({9, 9, 9})); }), 70);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(" 3 \r\n"));
    // Hidden files are listed too, so no leftover temporary file can go unseen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"TBEXPORT.TXT"});
}

// The shipped sample book points into the shipped checklist by name.
TEST_F(RefBookTest, EverySamplePointerNamesTheSameSpeciesInTheChecklist)
{
    // The checklist database is attached past the engine, and MISMATCH collects sample rows whose
    // SPECIES_ID has no checklist row with the same name.
    exec("BMREF.MDB", "ATTACH '" + folder_.file("BRELMOND.DTB") + "' AS b; "
                      "CREATE TABLE MISMATCH AS SELECT r.KEY_ID FROM SPECIES r LEFT JOIN b.SPECIES s "
                      "ON s.SPECIES_ID = r.SPECIES_ID AND s.SPEC_NAME = r.SPEC_NAME "
                      "WHERE r.SPECIES_ID IS NOT NULL AND s.SPECIES_ID IS NULL");
    EXPECT_EQ(value_in("BMREF.MDB", "SELECT COUNT(*) FROM MISMATCH").toInt(), 0);
    // Exactly one sample row carries no pointer, so the join above does not skip them all.
    EXPECT_EQ(value_in("BMREF.MDB", "SELECT COUNT(*) FROM SPECIES WHERE SPECIES_ID IS NULL").toInt(), 1);
}
