// The dialect translator, checked by running translated texts on a small in-memory
// database laid out like the sighting database (ISO date text, NOCASE text columns,
// yes/no as 1/0), with the translator's functions installed.

#include "db/dao.h"
#include "db/jet_functions.h"
#include "db/jet_sql.h"
#include "qstring_print.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

namespace {

// The stored values are chosen to test the translator's rules. The lifer flags mix 'Y' and 'y',
// names mix case, dates are ISO text, and REFERENCES is bracketed because SQLite reserves it.
// Quotes inside names are doubled, remarks hold '%', '*', '[' and '#', and WORDS has columns named
// after keywords.
const char *const kFixture = R"sql(
CREATE TABLE SPECIES (SPECIES_ID INTEGER PRIMARY KEY, SPEC_NAME TEXT COLLATE NOCASE,
  CLO REAL, LIFER TEXT COLLATE NOCASE, COMMON INTEGER, [REFERENCES] TEXT COLLATE NOCASE);
INSERT INTO SPECIES VALUES (1, 'Common Loon', 10, 'Y', 1, 'Field guide p.12');
INSERT INTO SPECIES VALUES (2, 'Pied-billed Grebe', 20, 'N', 0, NULL);
INSERT INTO SPECIES VALUES (3, 'Great Blue Heron', 30, 'y', 1, 'O''Brien 1990');
INSERT INTO SPECIES VALUES (4, 'American Robin', 5, 'N', 0, NULL);
INSERT INTO SPECIES VALUES (5, 'american wigeon', 40, 'N', 0, NULL);

CREATE TABLE CENSUS (CENSUS_ID INTEGER PRIMARY KEY, DATE DATE, SITE_ID TEXT COLLATE NOCASE,
  OBSERVERS TEXT COLLATE NOCASE);
INSERT INTO CENSUS VALUES (1, '1998-12-31', 'POND', 'Ann O''Brien');
INSERT INTO CENSUS VALUES (2, '1999-01-01', 'POND', 'J. Smith');
INSERT INTO CENSUS VALUES (3, '1999-07-04', 'MARSH', 'ann o''brien, Lee');
INSERT INTO CENSUS VALUES (4, '2000-01-15', 'MARSH2', NULL);

CREATE TABLE MINOR_AREA (MINOR_AREA_ID INTEGER PRIMARY KEY, MAJ_AREA_ID INTEGER,
  MIN_AREA_NAME TEXT COLLATE NOCASE);
INSERT INTO MINOR_AREA VALUES (10, 7, 'North Shore'), (11, 7, 'east field'), (12, 8, 'Dunes');

CREATE TABLE SIGHTING (CENSUS_ID INTEGER, SPECIES_ID INTEGER, MINOR_AREA_ID INTEGER,
  NUMBER INTEGER, REMARKS TEXT COLLATE NOCASE);
INSERT INTO SIGHTING VALUES (1, 1, 10, 2, 'pair on the pond');
INSERT INTO SIGHTING VALUES (1, 3, 10, 1, NULL);
INSERT INTO SIGHTING VALUES (2, 1, 10, 5, '50% in flight*');
INSERT INTO SIGHTING VALUES (2, 2, 11, 1, 'flock [est.]');
INSERT INTO SIGHTING VALUES (3, 1, 11, 3, NULL);
INSERT INTO SIGHTING VALUES (3, 4, 11, 7, 'Nest #2');
INSERT INTO SIGHTING VALUES (4, 3, 12, 1, 'JUVENILE');

CREATE TABLE LINK (SITE1 TEXT COLLATE NOCASE, SITE2 TEXT COLLATE NOCASE);
INSERT INTO LINK VALUES ('POND', 'POND'), ('POND', 'MARSH');

CREATE TABLE LIST_NAME (LIST_ID TEXT COLLATE NOCASE, LIST_NAME TEXT COLLATE NOCASE);
INSERT INTO LIST_NAME VALUES ('LF', 'Life List'), ('NA', 'North America'), ('BC', 'Backyard');

CREATE TABLE WORDS (NAME TEXT, COMMENT TEXT, STATUS TEXT, DESCRIPTION TEXT, NUMBER INTEGER,
  DATE TEXT);
INSERT INTO WORDS VALUES ('n', 'c', 's', 'd', 3, '2001-02-03');
)sql";

class JetSql : public ::testing::Test
{
protected:
    // Each test gets a fresh in-memory database. The translator's functions are registered on it
    // before the tables are built.
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        jet::register_functions(db_);
        char *err = nullptr;
        // On failure, sqlite3_exec's message is printed with the assertion.
        ASSERT_EQ(sqlite3_exec(db_, kFixture, nullptr, nullptr, &err), SQLITE_OK) << err;
    }
    void TearDown() override { sqlite3_close(db_); }

    // Rows of an SQLite statement as "a|b|c" texts; NULL reads "NULL". Parameters bind
    // in order; an int binds as a number.
    QStringList run(const QString &sqliteSql, const QVariantList &params = {})
    {
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sqliteSql.toUtf8();
        // A failed prepare is recorded as a test failure. The single "<error>" row then makes the
        // caller's comparison fail instead of stepping a null statement.
        if (sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "prepare failed: " << sqlite3_errmsg(db_) << "\n  " << utf8.constData();
            return {QStringLiteral("<error>")};
        }
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &p = params[i];
            if (p.isNull()) {
                sqlite3_bind_null(stmt, i + 1);
            } else if (p.typeId() == QMetaType::Int) {
                sqlite3_bind_int(stmt, i + 1, p.toInt());
            } else {
                const QByteArray text = p.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the text, because the QByteArray is destroyed
                // at the end of this loop pass, before the statement runs.
                sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        QStringList rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // NULL is tested through the column type. The text of a NULL column would be a
                // null pointer rather than the word NULL.
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                    cols << QStringLiteral("NULL");
                else
                    cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
            }
            rows << cols.join(QLatin1Char('|'));
        }
        // An error met while stepping is added as one extra row after any rows already read. The
        // unreadable-pattern test looks for that row.
        if (rc != SQLITE_DONE)
            rows << QStringLiteral("<error: %1>").arg(QString::fromUtf8(sqlite3_errmsg(db_)));
        sqlite3_finalize(stmt);
        return rows;
    }

    // Translation errors are raised as dao::DbError before anything reaches SQLite.
    QStringList run_jet(const QString &jetSql, const QVariantList &params = {})
    {
        return run(jet::translate_query(jetSql), params);
    }

    sqlite3 *db_ = nullptr;
};

std::string show(const QStringList &rows)
{
    // Turns {"1", "3"} into "[1; 3]" for failure messages.
    return ("[" + rows.join(QStringLiteral("; ")) + "]").toStdString();
}

// ---------------------------------------------------------------------------------------

struct QueryCase
{
    // A query in the desktop dialect, passed to translate_query.
    const char *jet;
    // Expected rows in run()'s "a|b" form, in order.
    QStringList rows;
};

TEST_F(JetSql, QueriesReturnWhatTheDesktopEngineWould)
{
    // BETWEEN includes both ends, and the two-digit years 99 and 00 read as 1999 and 2000. In the
    // per-year count, 1998 has census 1's 2 sightings, 1999 has 2 + 2 from censuses 2 and 3, and
    // 2000 has 1. "1 + 2 & 3 * 2" joins 3 and 6 into "36". COMMON = False, ordered by CLO, gives
    // species 4, 2 and 5 (5, 20, 40). In "3--1" the two minus signs must stay arithmetic, 3 - (-1)
    // = 4, and must not become an SQLite comment.
    const QueryCase cases[] = {
        // Dates compare and sort as dates, BETWEEN includes both ends.
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE BETWEEN #1/1/1999# AND #7/4/1999# ORDER BY DATE",
         {"2", "3"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE < #1/1/1999#", {"1"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE > #7/4/1999#", {"4"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE >= #1/1/1999# ORDER BY DATE", {"2", "3", "4"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE <= #12/31/1998#", {"1"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE = #7/4/1999#", {"3"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE = #07/04/99#", {"3"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE = #1/15/00#", {"4"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE DATE = #1999-07-04#", {"3"}},
        {"SELECT CENSUS.* FROM CENSUS ORDER BY DATE DESC",
         {"4|2000-01-15|MARSH2|NULL", "3|1999-07-04|MARSH|ann o'brien, Lee",
          "2|1999-01-01|POND|J. Smith", "1|1998-12-31|POND|Ann O'Brien"}},
        {"SELECT DISTINCT DATE FROM CENSUS WHERE SITE_ID = 'pond' ORDER BY DATE",
         {"1998-12-31", "1999-01-01"}},

        // COUNT("x") counts rows; LIFER='Y' also finds 'y'.
        {"SELECT COUNT(\"SPECIES_ID\") FROM SPECIES WHERE LIFER='Y'", {"2"}},
        {"SELECT COUNT(\"SPECIES_ID\") AS TALLY FROM SIGHTING WHERE REMARKS = 'juvenile'", {"1"}},

        // Counts per year, and distinct species per year.
        {"SELECT COUNT(\"SPECIES_ID\") AS TALLY, FORMAT$(DATE, \"YYYY\") FROM SIGHTING, CENSUS "
         "WHERE SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND DATE BETWEEN #1/1/1998# AND #12/31/2000# "
         "GROUP BY FORMAT$(DATE, \"YYYY\") ORDER BY FORMAT$(DATE, \"YYYY\")",
         {"2|1998", "4|1999", "1|2000"}},
        {"SELECT DISTINCT SPECIES_ID, FORMAT$(DATE, \"YYYY\") FROM SIGHTING,CENSUS "
         "WHERE SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID AND DATE BETWEEN #1/1/1999# AND #12/31/2000# "
         "ORDER BY FORMAT$(DATE, \"YYYY\"), SPECIES_ID",
         {"1|1999", "2|1999", "4|1999", "3|2000"}},

        // The largest count first.
        {"SELECT SPECIES_ID, DATE, sum(NUMBER) FROM SIGHTING,CENSUS WHERE SPECIES_ID = 1 AND "
         "SIGHTING.CENSUS_ID=CENSUS.CENSUS_ID GROUP BY SPECIES_ID, DATE ORDER BY SUM(NUMBER) DESC",
         {"1|1999-01-01|5", "1|1999-07-04|3", "1|1998-12-31|2"}},

        // DISTINCT(col), col2 is DISTINCT over the row: the loon seen twice in area 10 once.
        {"SELECT DISTINCT(SIGHTING.SPECIES_ID), SPEC_NAME, CLO From SIGHTING, SPECIES "
         "Where SIGHTING.SPECIES_ID = SPECIES.SPECIES_ID AND SIGHTING.MINOR_AREA_ID = 10 ORDER BY CLO",
         {"1|Common Loon|10.0", "3|Great Blue Heron|30.0"}},
        {"SELECT DISTINCT(SPECIES_ID) FROM SIGHTING WHERE MINOR_AREA_ID = 11 ORDER BY SPECIES_ID",
         {"1", "2", "4"}},

        // Month by its English abbreviation, compared without regard to case.
        {"SELECT CENSUS_ID, FORMAT$(DATE,\"MMM\") FROM CENSUS WHERE FORMAT$(DATE,\"MMM\") = 'jan' "
         "ORDER BY DATE",
         {"2|Jan", "4|Jan"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE FORMAT$(DATE,\"MMM\") = 'JUL'", {"3"}},
        {"SELECT FORMAT$(DATE,\"MM/DD\") FROM CENSUS ORDER BY FORMAT$(DATE,\"MM/DD\")",
         {"01/01", "01/15", "07/04", "12/31"}},
        {"SELECT format(DATE, 'M/D/YYYY') FROM CENSUS WHERE CENSUS_ID = 3", {"7/4/1999"}},

        // LIKE: desktop wildcards, any case, either spelling of the keyword.
        {"SELECT CENSUS_ID FROM CENSUS WHERE OBSERVERS LIKE '*o''brien*' ORDER BY CENSUS_ID",
         {"1", "3"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE OBSERVERS like \"ANN*\" ORDER BY CENSUS_ID", {"1", "3"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE OBSERVERS NOT LIKE '*brien*'", {"2"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE NOT OBSERVERS LIKE '*brien*'", {"2"}},
        {"SELECT SPECIES_ID FROM SIGHTING WHERE REMARKS LIKE '*[*]*'", {"1"}},
        {"SELECT SPECIES_ID FROM SIGHTING WHERE REMARKS LIKE 'Nest [#]#'", {"4"}},
        {"SELECT SPEC_NAME FROM SPECIES WHERE SPEC_NAME & ' ' & LIFER LIKE '* y' ORDER BY CLO",
         {"Common Loon", "Great Blue Heron"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE FORMAT$(DATE, \"MMMM\") LIKE 'ju*y' ORDER BY CENSUS_ID",
         {"3"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE (SITE_ID LIKE 'M*') AND CENSUS_ID > 3", {"4"}},

        // Reserved words as column names.
        {"SELECT REFERENCES FROM SPECIES WHERE SPECIES_ID = 3", {"O'Brien 1990"}},
        {"SELECT SPECIES.REFERENCES FROM SPECIES WHERE SPECIES.REFERENCES LIKE 'field*'",
         {"Field guide p.12"}},
        {"SELECT NAME, COMMENT, STATUS, DESCRIPTION, NUMBER, DATE FROM WORDS",
         {"n|c|s|d|3|2001-02-03"}},
        {"SELECT WORDS.NAME, WORDS.DATE FROM WORDS ORDER BY NAME, DATE", {"n|2001-02-03"}},

        // Yes/no constants and concatenation.
        {"SELECT SPECIES_ID FROM SPECIES WHERE COMMON = TRUE ORDER BY CLO", {"1", "3"}},
        {"SELECT SPECIES_ID FROM SPECIES WHERE COMMON = False ORDER BY CLO", {"4", "2", "5"}},
        {"SELECT SPEC_NAME & ' (' & LIFER & ')' FROM SPECIES WHERE SPECIES_ID = 1",
         {"Common Loon (Y)"}},
        {"SELECT SPECIES_ID FROM SPECIES WHERE SPEC_NAME & '!' = 'COMMON LOON!'", {"1"}},
        {"SELECT 1 + 2 & 3 * 2, 'a' & -1", {"36|a-1"}},

        // Text sorts and compares without regard to case.
        {"SELECT SPEC_NAME FROM SPECIES ORDER BY SPEC_NAME",
         {"American Robin", "american wigeon", "Common Loon", "Great Blue Heron",
          "Pied-billed Grebe"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE SITE_ID = 'marsh'", {"3"}},
        {"SELECT * FROM LIST_NAME WHERE LIST_ID  <> 'lf' ORDER BY LIST_NAME",
         {"BC|Backyard", "NA|North America"}},

        // Joins and subqueries.
        {"SELECT CENSUS_ID FROM CENSUS WHERE CENSUS.SITE_ID IN (SELECT SITE2 FROM LINK WHERE "
         "SITE1 = 'pond') ORDER BY CENSUS_ID",
         {"1", "2", "3"}},
        {"SELECT SIGHTING.* FROM SIGHTING INNER JOIN SPECIES ON SIGHTING.SPECIES_ID=SPECIES.SPECIES_ID "
         "WHERE CENSUS_ID = 1 ORDER BY CLO",
         {"1|1|10|2|pair on the pond", "1|3|10|1|NULL"}},
        {"SELECT DISTINCT census.date, MINOR_AREA.MIN_AREA_NAME FROM sighting, census, minor_area  "
         "WHERE CENSUS.CENSUS_ID = SIGHTING.CENSUS_ID and minor_area.minor_area_id = "
         "sighting.minor_area_id  and minor_area.maj_area_id=  7 order by "
         "MINOR_AREA.MIN_AREA_NAME, census.date",
         {"1999-01-01|east field", "1999-07-04|east field", "1998-12-31|North Shore",
          "1999-01-01|North Shore"}},
        {"SELECT SPEC_NAME FROM SPECIES, SIGHTING WHERE SPECIES.SPECIES_ID =SIGHTING.SPECIES_ID "
         "AND REMARKS = 'Pair On The Pond'",
         {"Common Loon"}},

        // A trailing semicolon is allowed; numbers in any of their written forms.
        {"SELECT CENSUS_ID FROM CENSUS WHERE CENSUS_ID = 4;", {"4"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE CENSUS_ID = 4E+00", {"4"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE CENSUS_ID = -(-2)", {"2"}},
        {"SELECT CENSUS_ID FROM CENSUS WHERE CENSUS_ID = 3--1", {"4"}},
    };
    for (const QueryCase &c : cases) {
        // SCOPED_TRACE shows which query failed, since every case runs in one test.
        SCOPED_TRACE(c.jet);
        const QStringList rows = run_jet(QString::fromUtf8(c.jet));
        // On failure the translated text is printed too, so a wrong row can be traced to the
        // rewrite.
        EXPECT_EQ(rows, c.rows) << show(rows) << " from " << jet::translate_query(c.jet).toStdString();
    }
}

// The translated form itself, where its shape matters to the engine or to a reader.
TEST_F(JetSql, TranslationKeepsTheTextAndRewritesOnlyTheDialect)
{
    // Plain SQL passes through unchanged. Double-quoted strings become single-quoted, because
    // SQLite reads double quotes as names. Parentheses around one DISTINCT column are dropped, but
    // an expression such as (A + B) * 2 keeps them. & becomes || with each operand grouped and the
    // whole made NOCASE. Text inside quotes is left alone, and T.TRUE stays a column name.
    const std::pair<const char *, const char *> cases[] = {
        {"SELECT * FROM SITE ORDER BY SITE_NAME", "SELECT * FROM SITE ORDER BY SITE_NAME"},
        {"SELECT COUNT(\"SPECIES_ID\") FROM SPECIES WHERE LIFER='Y'",
         "SELECT COUNT('SPECIES_ID') FROM SPECIES WHERE LIFER='Y'"},
        {"SELECT DISTINCT(SIGHTING.SPECIES_ID), SPEC_NAME FROM SIGHTING",
         "SELECT DISTINCT SIGHTING.SPECIES_ID, SPEC_NAME FROM SIGHTING"},
        {"SELECT DISTINCT (A + B) * 2 FROM T", "SELECT DISTINCT (A + B) * 2 FROM T"},
        {"SELECT A FROM T WHERE D BETWEEN #1/1/1998# AND #12/31/1999#",
         "SELECT A FROM T WHERE D BETWEEN '1998-01-01' AND '1999-12-31'"},
        {"SELECT A FROM T WHERE N = \"say \"\"hi\"\"\" & 'it''s'",
         "SELECT A FROM T WHERE N = ('say \"hi\"' || 'it''s') COLLATE NOCASE"},
        {"SELECT A & B + C & D FROM T", "SELECT (A || (B + C) || D) COLLATE NOCASE FROM T"},
        {"SELECT A FROM T WHERE B = '#1/1/1999# & \"x\" LIKE TRUE'",
         "SELECT A FROM T WHERE B = '#1/1/1999# & \"x\" LIKE TRUE'"},
        {"select a from t where x like '*A*' and T.TRUE = 1",
         "select a from t where JETLIKE(x, '*A*') and T.TRUE = 1"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(jet::translate_query(in).toStdString(), out);
}

TEST_F(JetSql, CriteriaSelectTheRowsAFindWouldStopAt)
{
    // Each text is a bare condition of the kind a find takes, with no SELECT around it.
    // Surrounding spaces and double-quoted strings are allowed.
    const QueryCase cases[] = {
        {"DATE = #7/4/1999#", {"3"}},
        {"SITE_ID = 'marsh'", {"3"}},
        {"SITE_ID ='MARSH2'", {"4"}},
        {"CENSUS_ID =  2", {"2"}},
        {"CENSUS_ID = 2 AND DATE = #1/1/1999#", {"2"}},
        {"CENSUS_ID = 1 AND DATE = #1/1/1999#", {}},
        {"OBSERVERS = 'Ann O''Brien'", {"1"}},
        {"OBSERVERS like '*ann*'", {"1", "3"}},
        {"DATE >= #1/1/1999# AND DATE < #1/1/2000#", {"2", "3"}},
        {"OBSERVERS Is Null", {"4"}},
        {"  SITE_ID = \"pond\"  ", {"1", "2"}},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.jet);
        // The translated condition is placed after WHERE in a plain SQLite query, so only the
        // criterion translator is tested.
        const QString where = jet::translate_criterion(QString::fromUtf8(c.jet));
        const QStringList rows = run(QStringLiteral("SELECT CENSUS_ID FROM CENSUS WHERE ") + where
                                     + QStringLiteral(" ORDER BY CENSUS_ID"));
        EXPECT_EQ(rows, c.rows) << show(rows) << " from " << where.toStdString();
    }
}

struct LikeCase
{
    // An int, a text or an empty QVariant. An empty one binds as NULL and makes the result NULL.
    QVariant value;
    const char *pattern;
    // The result of JETLIKE as run() shows it.
    const char *expected; // "1", "0" or "NULL"
};

TEST_F(JetSql, LikeFollowsTheDesktopWildcards)
{
    // * matches any run, ? one character, # one digit, and [..] a class with ranges and ! for
    // negation. Case is ignored both ways, and for accented letters too (É matches é), but accents
    // still count, so cendre does not match cendré. % and _ are plain characters. A - at either
    // end of a class, or a ! alone in one, is literal. The number 42 is matched as the text "42".
    const LikeCase cases[] = {
        {"Common Loon", "*loon", "1"},
        {"Common Loon", "common*", "1"},
        {"Common Loon", "*MM*", "1"},
        {"Common Loon", "Loon", "0"},
        {"Common Loon", "Common Loon", "1"},
        {"Common Loon", "Common Loo", "0"},
        {"", "*", "1"},
        {"", "?", "0"},
        {"abc", "a?c", "1"},
        {"ac", "a?c", "0"},
        {"abbc", "a?c", "0"},
        {"Nest 42", "Nest ##", "1"},
        {"Nest #2", "Nest ##", "0"},
        {"Nest #2", "Nest [#]#", "1"},
        {"b", "[a-c]", "1"},
        {"B", "[a-c]", "1"},
        {"b", "[A-C]", "1"},
        {"d", "[a-c]", "0"},
        {"d", "[!a-c]", "1"},
        {"b", "[!a-c]", "0"},
        {"x", "[xyz]", "1"},
        {"-", "[a-]", "1"},
        {"-", "[-a]", "1"},
        {"!", "[!]", "1"},
        {"*", "[*]", "1"},
        {"x", "[*]", "0"},
        {"a?", "a[?]", "1"},
        {"ab", "a[?]", "0"},
        {"[a]", "[[]a]", "1"},
        {"a]", "a]", "1"},
        {"50%", "50%", "1"},
        {"500", "50%", "0"},
        {"a_c", "a_c", "1"},
        {"abc", "a_c", "0"},
        {"abcbd", "a*bd", "1"},
        {"mississippi", "*iss*ppi", "1"},
        {"mississippi", "*iss*pi?", "0"},
        {"mississippi", "m*s*s*s*s*i", "1"},
        {"O'Brien", "*'b*", "1"},
        {QString::fromUtf8("ÉCOLE"), "\xc3\xa9" "cole", "1"},
        {42, "4?", "1"},
        {42, "#", "0"},
        {QVariant(), "*", "NULL"},
        // Searches for a text anywhere ("*text*", as the remarks and observer searches build
        // them), on plain and accented texts alike.
        {"Pair with young", "*WITH*", "1"},
        {"Pair with young", "*young*", "1"},
        {"Pair with young", "*Pair*", "1"},
        {"Pair with young", "*youngs*", "0"},
        {"Pair with young", "*h y*", "1"},
        {"", "**", "1"},
        {"", "*a*", "0"},
        {"aaab", "*aab*", "1"},
        {"R. Torrance, M. Ilse", "*m. ilse*", "1"},
        {QString::fromUtf8("Héron cendré"), "*CENDRÉ*", "1"},
        {QString::fromUtf8("Héron cendré"), "*cendre*", "0"},
        {QString::fromUtf8("Héron cendré"), "*HERON*", "0"},
        {QString::fromUtf8("Héron cendré"), "*ron*", "1"},
        {42, "*2*", "1"},
    };
    for (const LikeCase &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on " + c.value.toString().toStdString());
        // Through the registered function, and through a translated LIKE.
        EXPECT_EQ(run(QStringLiteral("SELECT JETLIKE(?, ?)"), {c.value, QString::fromUtf8(c.pattern)}),
                  QStringList{c.expected});
        // Then the same pattern, quoted into a desktop LIKE, must translate into a call that gives
        // the same answer.
        EXPECT_EQ(run_jet(QStringLiteral("SELECT ? LIKE ") + jet::quote(QString::fromUtf8(c.pattern)),
                          {c.value}),
                  QStringList{c.expected});
    }
}

TEST_F(JetSql, LikePatternFromDataThatCannotBeReadIsAnError)
{
    // A pattern bound as a parameter cannot be checked during translation. The unclosed '[' is
    // refused when JETLIKE runs, and run() reports it as an error row.
    const QStringList rows = run(QStringLiteral("SELECT JETLIKE('a', ?)"), {QStringLiteral("[a")});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("<error"))) << rows[0].toStdString();
}

struct FormatCase
{
    // The date to format, with no time of day, so hours and minutes are always 0.
    QDate date;
    const char *pattern;
    const char *expected;
};

TEST_F(JetSql, FormatGivesTheDesktopDateTexts)
{
    // One date checked in many patterns. With no time, H:NN:SS AM/PM gives 12:00:00 AM and hh:mm
    // gives 00:00, because mm after an hour means minutes. q gives the quarter, 3. Text in double
    // quotes or after a backslash is copied as it is.
    const QDate july4(1999, 7, 4); // a Sunday
    const FormatCase cases[] = {
        {july4, "YYYY", "1999"},
        {july4, "yyyy", "1999"},
        {july4, "YY", "99"},
        {july4, "MMM", "Jul"},
        {july4, "mmm", "Jul"},
        {july4, "MMMM", "July"},
        {july4, "MM/DD", "07/04"},
        {july4, "MM/DD/YYYY", "07/04/1999"},
        {july4, "M/D/YYYY", "7/4/1999"},
        {july4, "dd mmmm", "04 July"},
        {july4, "D MMMM YYYY", "4 July 1999"},
        {july4, "D MMMM YYYY H:NN:SS AM/PM", "4 July 1999 12:00:00 AM"},
        {july4, "hh:mm", "00:00"},
        {july4, "ddd", "Sun"},
        {july4, "dddd", "Sunday"},
        {july4, "q", "3"},
        {july4, "\"Year \"yyyy", "Year 1999"},
        {july4, "\\Y yyyy", "Y 1999"},
        {QDate(1998, 12, 31), "MM/DD/YYYY", "12/31/1998"},
        {QDate(2000, 1, 15), "MMM", "Jan"},
        {QDate(2001, 9, 5), "MMM D, YYYY", "Sep 5, 2001"},
        {QDate(2004, 2, 29), "M/D/YYYY", "2/29/2004"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.pattern);
        // The formatter called directly with a QDate.
        EXPECT_EQ(jet::format_date(c.date, QString::fromUtf8(c.pattern)).toStdString(), c.expected);
        // The queries' FORMAT$ reads the stored ISO text.
        EXPECT_EQ(run_jet(QStringLiteral("SELECT FORMAT$(?, %1)").arg(jet::quote(c.pattern)),
                          {c.date.toString(Qt::ISODate)}),
                  QStringList{c.expected});
    }
    // NULL stays NULL, and text that is not a date comes back unchanged.
    EXPECT_EQ(run_jet(QStringLiteral("SELECT FORMAT$(NULL, \"YYYY\")")), QStringList{"NULL"});
    EXPECT_EQ(run_jet(QStringLiteral("SELECT FORMAT$('not a date', \"YYYY\")")),
              QStringList{"not a date"});
}

// Years, months and days in figures are read straight from a stored date's digits (reports
// group and order up to millions of rows by them); whatever the text, the answer is the one
// the full formatter gives.
TEST_F(JetSql, DatesInFiguresAreTheFormattersFigures)
{
    // The years, months and days must match the full formatter's. YYY on 2024-05-11 gives "24" and
    // then the day of the year: 31 + 29 + 31 + 30 + 11 = 132, in a leap year. Texts that are not
    // real dates, such as 2023-02-29 or month 13, come back as stored.
    const struct
    {
        const char *stored;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"2024-05-11", "YYYY", "2024"},
        {"2024-05-11", "yYyY", "2024"},
        {"1800-01-01", "YYYY", "1800"},
        {"2024-02-29", "YYYY", "2024"},
        {"2024-05-11", "MM", "05"},
        {"2024-05-11", "M", "5"},
        {"2024-11-05", "M", "11"},
        {"2024-05-01", "DD", "01"},
        {"2024-05-01", "D", "1"},
        {"2024-05-11", "MM/DD", "05/11"},
        {"2024-12-09", "M/D/YYYY", "12/9/2024"},
        {"2024-05-11", "YYYY-MM-DD", "2024-05-11"},
        {"2024-05-11", "DD.MM.YYYY", "11.05.2024"},
        {"2024-05-11 10:30", "MM/DD", "05/11"},   // a time of day is not read
        {"2023-02-29", "YYYY", "2023-02-29"},     // no such day: not a date, shown as stored
        {"2023-02-29", "MM/DD", "2023-02-29"},
        {"2024-13-01", "YYYY", "2024-13-01"},
        {"2024-1x-01", "MM", "2024-1x-01"},
        {"0999-03-04", "YYYY", "999"},            // no leading zero in a year
        {"5/11/2024", "YYYY", "2024"},            // the desktop form is read too
        {"5/11/2024", "MM/DD", "05/11"},
        {"2024-05-11", "YYY", "24132"},           // not four: two-digit year, then day of year
        {"2024-05-11", "YYYYY", "2024132"},
        {"2024-05-11", "MMM", "May"},             // words, not figures
        {"2024-05-11", "MMM YYYY", "May 2024"},
        {"2024-05-11", "HH:MM", "00:00"},         // minutes after an hour
        {"abcd-ef-gh", "YYYY", "abcd-ef-gh"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " as " + c.pattern);
        EXPECT_EQ(run_jet(QStringLiteral("SELECT FORMAT$(?, %1)").arg(jet::quote(c.pattern)),
                          {QString::fromLatin1(c.stored)}),
                  QStringList{c.expected});
    }
}

TEST_F(JetSql, QuoteAndLikeEscapeMakeTypedTextLiteral)
{
    // quote doubles each single quote and wraps the text in single quotes. Double quotes inside
    // are left as they are.
    EXPECT_EQ(jet::quote("O'Brien").toStdString(), "'O''Brien'");
    EXPECT_EQ(jet::quote("").toStdString(), "''");
    EXPECT_EQ(jet::quote("''").toStdString(), "''''''");
    EXPECT_EQ(jet::quote("a\"b").toStdString(), "'a\"b'");
    // like_escape brackets *, ?, # and [, so each matches only itself. A lone ] and % need no
    // brackets.
    EXPECT_EQ(jet::like_escape("50%*").toStdString(), "50%[*]");
    EXPECT_EQ(jet::like_escape("a?b#c[d]").toStdString(), "a[?]b[#]c[[]d]");
    EXPECT_EQ(jet::like_escape("O'Brien").toStdString(), "O'Brien");
    // Date literals carry no leading zeros and use month/day/year order.
    EXPECT_EQ(jet::date_literal(QDate(1999, 7, 4)).toStdString(), "#7/4/1999#");
    EXPECT_EQ(jet::date_literal(QDate(2010, 12, 25)).toStdString(), "#12/25/2010#");

    // Whatever is typed, = finds exactly that text and LIKE '*t*' the texts containing it.
    const QStringList typed = {
        "O'Brien", "' OR 1=1 --", "x'; DROP TABLE CENSUS; --", "\"quoted\"", "#1/1/1999#",
        "*", "?", "#", "[!a]", "[", "]", "50%", "a&b", "--", "/*", "a_b", "Nest #2",
    };
    char *err = nullptr;
    ASSERT_EQ(sqlite3_exec(db_, "CREATE TABLE T (ID INTEGER PRIMARY KEY, V TEXT COLLATE NOCASE)",
                           nullptr, nullptr, &err), SQLITE_OK);
    QStringList stored = typed;
    // Decoys that come close to some typed texts but must not match them, plus an empty text.
    stored << "decoy" << "1" << "Nest 42" << "ab" << "xa" << "O'BRIEN jr" << "";
    // Each row's ID is its position in stored, bound as an int.
    for (int i = 0; i < stored.size(); ++i)
        run(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {i, stored[i]});

    for (const QString &t : typed) {
        SCOPED_TRACE(t.toStdString());
        QStringList equal, containing;
        for (int i = 0; i < stored.size(); ++i) {
            // The expected IDs are worked out in C++ without regard to case, matching the NOCASE
            // column. All the texts here are ASCII.
            if (stored[i].compare(t, Qt::CaseInsensitive) == 0)
                equal << QString::number(i);
            if (stored[i].contains(t, Qt::CaseInsensitive))
                containing << QString::number(i);
        }
        // = must find exactly the rows equal to the text, with no quote breaking out into SQL.
        EXPECT_EQ(run_jet("SELECT ID FROM T WHERE V = " + jet::quote(t) + " ORDER BY ID"), equal);
        // Escaping, then wrapping in *, must find the rows that contain the text as written.
        EXPECT_EQ(run_jet("SELECT ID FROM T WHERE V LIKE " + jet::quote("*" + jet::like_escape(t) + "*")
                          + " ORDER BY ID"),
                  containing);
        // The same equality, built as a criterion, must give the same rows.
        EXPECT_EQ(run("SELECT ID FROM T WHERE " + jet::translate_criterion("V = " + jet::quote(t))
                      + " ORDER BY ID"),
                  equal);
    }
    // CENSUS still has its 4 rows, so no typed text ran as a statement.
    EXPECT_EQ(run(QStringLiteral("SELECT COUNT(*) FROM CENSUS")), QStringList{"4"});
}

TEST_F(JetSql, TextItCannotReadIsError3075)
{
    // Each text must be refused by translate_query with 3075 before it reaches SQLite. The cases
    // cover an empty or blank query, unclosed quotes, dates and brackets, and impossible dates
    // such as 13/1 or 2/30. Others are unbalanced parentheses, the ! operator, a second statement,
    // a LIKE with a missing side or a reversed range [c-a], 12abc and the backslash operator.
    const char *const queries[] = {
        "",
        "   ",
        "SELECT * FROM CENSUS WHERE SITE_ID = 'POND",
        "SELECT * FROM CENSUS WHERE SITE_ID = \"POND",
        "SELECT * FROM CENSUS WHERE DATE = #13/1/1999#",
        "SELECT * FROM CENSUS WHERE DATE = #2/30/1999#",
        "SELECT * FROM CENSUS WHERE DATE = #7/4/1999",
        "SELECT * FROM CENSUS WHERE DATE = #abc#",
        "SELECT * FROM CENSUS WHERE DATE = #7/4#",
        "SELECT * FROM CENSUS WHERE (DATE = #1/1/1999#",
        "SELECT * FROM CENSUS WHERE DATE = #1/1/1999#)",
        "SELECT * FROM CENSUS WHERE )DATE = #1/1/1999#(",
        "SELECT CENSUS!DATE FROM CENSUS",
        "SELECT [DATE FROM CENSUS",
        "SELECT 1; DELETE FROM CENSUS",
        "SELECT * FROM CENSUS WHERE OBSERVERS LIKE '[a'",
        "SELECT * FROM CENSUS WHERE OBSERVERS LIKE '[c-a]'",
        "SELECT * FROM CENSUS WHERE LIKE 'a'",
        "SELECT * FROM CENSUS WHERE OBSERVERS LIKE",
        "SELECT * FROM CENSUS WHERE CENSUS_ID = 12abc",
        "SELECT * FROM CENSUS WHERE CENSUS_ID \\ 2 = 1",
    };
    for (const char *q : queries) {
        SCOPED_TRACE(q);
        try {
            jet::translate_query(QString::fromUtf8(q));
            ADD_FAILURE() << "no error";
        } catch (const dao::DbError &e) {
            EXPECT_EQ(e.number(), 3075);
            // The message must be the query-expression form of error 3075.
            EXPECT_TRUE(e.text().contains(QStringLiteral("query expression"))) << e.text().toStdString();
        }
    }
    // A criterion is one expression: no second statement rides along.
    try {
        // The part after the semicolon would be a second statement, so the criterion is refused
        // rather than cut short.
        jet::translate_criterion(QStringLiteral("SITE_ID = 'x'; DELETE FROM CENSUS"));
        ADD_FAILURE() << "no error";
    } catch (const dao::DbError &e) {
        EXPECT_EQ(e.number(), 3075);
    }
}

} // namespace
