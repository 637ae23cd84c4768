// The table modes as data, the species views and the Find criteria, without a window.

#include "db/dao.h"
#include "program_folder.h"
#include "refdata/ref_tables.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace refdata;

TEST(RefTables, TenModesInMenuOrderWithTheirGroups)
{
    QStringList words;
    for (const TableMode &m : table_modes())
        words << QString::fromLatin1(m.word);
    EXPECT_EQ(words, (QStringList{"FAMILY", "SPECIES", "NLIST", "SLIST", "MAJOR", "MAJORT", "MINOR",
                                  "MINORT", "SITE", "COUNTRY"}));
    EXPECT_EQ(table_mode("SPECIES1"), table_mode("SPECIES"));
    EXPECT_EQ(table_mode("PLACES"), nullptr);

    for (const TableMode &m : table_modes()) {
        const QString w = QString::fromLatin1(m.word);
        // A mode is code-keyed, a list mode, or both (countries); two-field modes have no lists.
        EXPECT_TRUE(is_code_keyed(w) || is_list_mode(w)) << m.word;
        EXPECT_EQ(is_two_field(w), is_code_keyed(w) && !is_list_mode(w)) << m.word;
        EXPECT_EQ(m.lbl1Field != nullptr, is_list_mode(w)) << m.word;
        EXPECT_EQ(m.lbl2Field != nullptr, has_type_list(w)) << m.word;
        EXPECT_EQ(m.list1.query != nullptr, has_type_list(w)) << m.word;
        EXPECT_FALSE(find_prompt(w).isEmpty()) << m.word;
    }
}

// Every record source, look-up and list query of the modes runs on the shipped database, and
// every field they bind or show is there.
TEST(RefTables, EveryQueryAndFieldExistsInTheShippedDatabase)
{
    TestProgramFolder folder;
    auto db = dao::Workspace::Default().OpenDatabase(folder.file("TUTORIAL.DTB"));
    for (const TableMode &m : table_modes()) {
        const QString source = m.recordSource ? QString::fromLatin1(m.recordSource)
                                              : species_view_source(true, "NA");
        auto rs = db->OpenRecordset(source, dao::RecordsetType::Dynaset);
        for (const BoxSpec &box : m.boxes) {
            if (box.field) {
                EXPECT_TRUE(rs->HasField(box.field)) << m.word << " " << box.field;
            }
        }
        for (const char *f : {m.lbl1Field, m.lbl2Field}) {
            if (f) {
                EXPECT_TRUE(rs->HasField(f)) << m.word << " " << f;
            }
        }
        rs->Close();
        for (const LookupSpec &l : {m.lookup, m.lookup1}) {
            if (!l.table)
                continue;
            auto t = db->OpenRecordset(l.table, dao::RecordsetType::Table);
            EXPECT_NO_THROW(t->SetIndex(l.index)) << l.index;
            EXPECT_TRUE(t->HasField(l.nameField)) << l.nameField;
            t->Close();
        }
        for (const ListSpec &l : {m.list, m.list1}) {
            if (!l.query)
                continue;
            auto q = db->OpenRecordset(l.query, dao::RecordsetType::Dynaset);
            EXPECT_TRUE(q->HasField(l.nameField) && q->HasField(l.codeField)) << l.query;
            EXPECT_FALSE(q->Eof()) << l.query;
            q->Close();
        }
    }
    db->Close();
}

TEST(RefTables, FindCriteriaQuoteTheAnswer)
{
    const struct
    {
        const char *word;
        const char *answer;
        const char *criterion;
    } cases[] = {
        {"SITE", "Higbee Beach", "SITE_NAME ='Higbee Beach'"},
        {"SPECIES", "Ross's Goose", "SPEC_NAME = 'Ross''s Goose'"},
        {"COUNTRY", "Cote d'Ivoire", "NAME_OF_COUNTRY = 'Cote d''Ivoire'"},
        {"MAJOR", "O'Higgins", "MAJ_AREA_NAME ='O''Higgins'"},
        {"MINOR", "Cape May", "MIN_AREA_NAME ='Cape May'"},
        {"NLIST", "My List", "LIST_NAME ='My List'"},
        {"FAMILY", "Anatidae", "FAMILY_NAME ='Anatidae'"},
        {"MINORT", "County", "TYPE_DESC ='County'"},
        {"MAJORT", "State", "TYPE_DESC ='State'"},
        // The member code is searched by its value, written with the blank of its sign.
        {"SLIST", "12", "SPECIES_ID =  12"},
        {"SLIST", " 7abc", "SPECIES_ID =  7"},
        // Every digit of a long code, never a rounded or exponent form of it.
        {"SLIST", "87654321", "SPECIES_ID =  87654321"},
        {"SLIST", "123456789", "SPECIES_ID =  123456789"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(find_criterion(c.word, c.answer), QString::fromLatin1(c.criterion)) << c.word;
}

TEST(RefTables, SpeciesViews)
{
    EXPECT_EQ(species_view_source(true, "LF"), "SELECT SPECIES.* FROM SPECIES ORDER BY CLO");
    EXPECT_EQ(species_view_source(false, "LF"),
              "SELECT SPECIES.* FROM SPECIES WHERE LIFER = 'Y' ORDER BY CLO");
    // A list code with a quote stays one literal.
    EXPECT_TRUE(species_view_source(false, "O'K").contains("LIST_ID = 'O''K')"));
}
