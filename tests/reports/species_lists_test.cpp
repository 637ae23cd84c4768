// The species-list reports on the shared report fixture: each code to a report file byte for
// byte, page breaks on 60 more species, the printer's headers, the screen lists, and the edge
// cases of their queries and totals.
#include "reports/frmreportsmenu.h"
#include "reports/species/species_lists.h"

#include "chosen_report.h"
#include "report_fixture.h"

#include "data/brelmond.h"
#include "ui/grid_list.h"
#include "ui/list_box.h"

#include <QDir>
#include <QFile>
#include <QLabel>

using namespace BRELMOND;
using print::RecordedDocument;
using reports::FRMREPORTSMENU;

namespace {

QByteArray expected(const QString &name)
{
    QFile f(QStringLiteral(BRELMONDE_SOURCE_DIR "/tests/reports/expected/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

QDate day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

Chosen period(const char *code, const char *from, const char *to, int major = 0, int minor = 0)
{
    Chosen s;
    s.REPORT_CODE = QString::fromLatin1(code);
    s.BEGIN_DATE = day(from);
    s.END_DATE = day(to);
    s.SEL_MAJOR_AREA_ID = major;
    s.SEL_MINOR_AREA_ID = minor;
    return s;
}

Chosen area(const char *code, int id, const char *date = "")
{
    Chosen s;
    s.REPORT_CODE = QString::fromLatin1(code);
    (s.REPORT_CODE.startsWith(QLatin1String("SPECMIN")) ? s.SEL_MINOR_AREA_ID : s.SEL_MAJOR_AREA_ID) = id;
    s.SINGLE_DATE = day(date);
    return s;
}

Chosen place(const char *code, const char *key)
{
    Chosen s;
    s.REPORT_CODE = QString::fromLatin1(code);
    s.SEL_KEY = QString::fromLatin1(key);
    return s;
}

Chosen site(const char *code, const char *id, const char *name, const char *date = "")
{
    Chosen s;
    s.REPORT_CODE = QString::fromLatin1(code);
    s.SEL_SITE_ID = QString::fromLatin1(id);
    s.SEL_SITE_NAME = QString::fromLatin1(name);
    s.SINGLE_DATE = day(date);
    return s;
}

Chosen on_day(const char *code, const char *date)
{
    Chosen s;
    s.REPORT_CODE = QString::fromLatin1(code);
    s.SINGLE_DATE = day(date);
    return s;
}

class SpeciesLists : public ReportFixture
{
protected:
    SpeciesLists() { DEFAULT_LIST_ID = QStringLiteral("NA"); }
    ~SpeciesLists() override
    {
        if (w && w->loaded())
            w->Unload();
        DEFAULT_LIST_ID.clear();
    }
    FRMREPORTSMENU &window()
    {
        if (!w) {
            w = new FRMREPORTSMENU;
            EXPECT_TRUE(w->Load());
        }
        return *w;
    }
    // Runs the code's generator from the catalogue, as Run calls it.
    void run(const Chosen &sel, const char *dest)
    {
        const reports::ReportEntry *e = reports::find_report(sel.REPORT_CODE);
        ASSERT_TRUE(e && e->generate) << sel.REPORT_CODE.toStdString();
        // What the last run left on the screen goes, as Esc or Run's epilogue would take it.
        window().CLOSE_PLAIN_LIST();
        window().CLOSE_GRID_LIST();
        window().REPORT_CODE = sel.REPORT_CODE;
        OUTPUT_DEST = QString::fromLatin1(dest);
        window().selection = sel;
        generate(sel.REPORT_CODE, window().selection, &window());
    }
    QByteArray to_file(const Chosen &sel, const QString &total, const char *totalTitle = "REPORT TOTAL")
    {
        const QString path = report_path(sel.REPORT_CODE + QStringLiteral(".REP"));
        dialogs().answer_file(path).expect(total, QString::fromLatin1(totalTitle), ui::vbOK);
        run(sel, "F");
        EXPECT_EQ(dialogs().pending(), 0) << sel.REPORT_CODE.toStdString();
        return read_file(path);
    }
    QStringList plain_list() const
    {
        QStringList rows;
        for (int i = 0; i < w->LSTREP1->ListCount(); ++i)
            rows << w->LSTREP1->List(i);
        return rows;
    }
    // 60 species with a sighting each at Cape May County on 2022-01-08 (Cape May Peninsula),
    // all on the life list and on the default list.
    void add_sighted_species()
    {
        add_life_species(60);
        exec("INSERT INTO SIGHTING SELECT 4, SPECIES_ID, 1, SPECIES_ID, NULL FROM SPECIES WHERE SPECIES_ID > 1000;"
             "INSERT INTO SPECIES_LIST SELECT 'NA', SPECIES_ID FROM SPECIES WHERE SPECIES_ID > 1000");
        reopen();
    }
    FRMREPORTSMENU *w = nullptr;
};

// ---- Every code to a file -------------------------------------------------------------------

struct FileCase
{
    const char *file;
    Chosen selection;
    const char *total;
    const char *totalTitle = "REPORT TOTAL";
};

class SpeciesListFiles : public SpeciesLists, public ::testing::WithParamInterface<FileCase>
{
};

TEST_P(SpeciesListFiles, WriteTheExpectedFile)
{
    // Mallard and Wood Duck share a CLO: their order is free except in the day list.
    exec("UPDATE SPECIES SET CLO = 25 WHERE SPECIES_ID = 3");
    reopen();
    const FileCase &c = GetParam();
    const QByteArray got = to_file(c.selection, QString::fromLatin1(c.total), c.totalTitle);
    EXPECT_EQ(got, expected(QString::fromLatin1(c.file)));
}

INSTANTIATE_TEST_SUITE_P(
    EveryCode, SpeciesListFiles,
    ::testing::Values(
        // Both ends of the period count: the Chickadee of the first day, the Owl of the last.
        FileCase{"period1.rep", period("PERIOD1", "2021-05-15", "2022-01-08"),
                 "The number of species recorded during this period is: 4."},
        FileCase{"period2.rep", period("PERIOD2", "2021-01-09", "2021-12-31", 1),
                 "The number of species recorded during this period in New Jersey is: 3."},
        FileCase{"period3.rep", period("PERIOD3", "2021-01-01", "2024-12-31", 0, 2),
                 "The number of species recorded during this period in Atlantic County, New Jersey is: 3."},
        FileCase{"specmaj.rep", area("SPECMAJ", 1), "The number of species seen in New Jersey is 4.",
                 "MAJOR AREA LIST TOTAL"},
        // "<" leaves the date itself out: the Owl of 01/08/2022 is not listed.
        FileCase{"specmaj2.rep", area("SPECMAJ2", 1, "2022-01-08"),
                 "The number of species seen in New Jersey before 01/08/2022 is 3.", "MAJOR AREA LIST TOTAL"},
        // ">" too: the Owl and the Chickadee of 05/11/2024 are not listed.
        FileCase{"specmaj3.rep", area("SPECMAJ3", 1, "2024-05-11"),
                 "The number of species seen in New Jersey after 05/11/2024 is 1.", "MAJOR AREA LIST TOTAL"},
        FileCase{"specmin.rep", area("SPECMIN", 1), "The number of species seen in Cape May County, New Jersey is 4.",
                 "MINOR AREA LIST TOTAL"},
        FileCase{"specmin2.rep", area("SPECMIN2", 4, "2022-03-19"),
                 "The number of species seen in Berks County, Pennsylvania before 03/19/2022 is 1.",
                 "MINOR AREA LIST TOTAL"},
        FileCase{"specmin3.rep", area("SPECMIN3", 2, "2022-01-08"),
                 "The number of species seen in Atlantic County, New Jersey after 01/08/2022 is 1.",
                 "MINOR AREA LIST TOTAL"},
        FileCase{"country.rep", place("COUNTRY", "USA"), "The number of species seen in United States of America is 5."},
        FileCase{"continent.rep", place("CONTINENT", "NA"), "The number of species seen in North America is 5."},
        // Cape May Peninsula encloses Higbee Beach: the Chickadees of Higbee Beach count.
        FileCase{"sitelist1.rep", site("SITELIST1", "CAPE", "Cape May Peninsula"),
                 "The number of species recorded at Cape May Peninsula is: 4."},
        FileCase{"sitelist2.rep", site("SITELIST2", "CAPE", "Cape May Peninsula", "2022-01-08"),
                 "The number of species recorded at Cape May Peninsula before 01/08/2022 is: 3."},
        FileCase{"sitelist3.rep", site("SITELIST3", "BLUE", "Blue Marsh Lake", "2022-03-19"),
                 "The number of species recorded at Blue Marsh Lake after 03/19/2022 is: 1."},
        FileCase{"specday1.rep", on_day("SPECDAY1", "2022-01-08"), "2 different bird species were seen on this date."},
        FileCase{"specday2.rep", on_day("SPECDAY2", "2024-05-11"), "2 different bird species were seen on this date."},
        FileCase{"target.rep", on_day("TARGET", ""),
                 "Of 4 species on list North American List, you have not seen 1 species!"}),
    [](const ::testing::TestParamInfo<FileCase> &info) {
        return std::string(info.param.file).substr(0, std::string(info.param.file).find('.'));
    });

// ---- Page breaks --------------------------------------------------------------------------

struct PageCase
{
    Chosen selection;
    int firstPageRows; // rows under the header of the first page
    int headerLines;
    const char *firstRow;
};

class SpeciesListPages : public SpeciesLists, public ::testing::WithParamInterface<PageCase>
{
};

TEST_P(SpeciesListPages, BreakAtTheirLineCountWithAFormFeedBeforeTheRepeatedHeader)
{
    add_sighted_species();
    const PageCase &c = GetParam();
    const std::string code = c.selection.REPORT_CODE.toStdString();
    const QString path = report_path(QStringLiteral("PAGES.REP"));
    dialogs().answer_file(path).answer(ui::vbOK);
    run(c.selection, "F");
    const QByteArray file = read_file(path);
    const QList<QByteArray> pages = file.split('\f');
    ASSERT_EQ(pages.size(), 2) << code;
    const QList<QByteArray> first = pages[0].split('\n');
    // The last line end leaves an empty piece.
    EXPECT_EQ(first.size() - 1, c.headerLines + c.firstPageRows) << code;
    // The second page starts with the same header, then the next row.
    const QList<QByteArray> second = pages[1].split('\n');
    for (int i = 0; i < c.headerLines; ++i)
        EXPECT_EQ(second[i], first[i]) << code << " line " << i;
    EXPECT_TRUE(second[c.headerLines].trimmed().startsWith(c.firstRow)) << code << ": " << second[c.headerLines].constData();
}

INSTANTIATE_TEST_SUITE_P(
    SixtyMoreSpecies, SpeciesListPages,
    ::testing::Values(
        // Snow Goose, Snowy Owl and 53 new species fill the first page of 55 names.
        PageCase{period("PERIOD1", "2022-01-08", "2022-01-08"), 55, 2, "Bird 1054"},
        PageCase{area("SPECMAJ", 1), 55, 2, "Bird 1052"},
        // The two-line header leaves room for 54.
        PageCase{area("SPECMIN", 1), 54, 3, "Bird 1051"},
        PageCase{place("COUNTRY", "USA"), 55, 2, "Bird 1051"},
        PageCase{site("SITELIST1", "CAPE", "Cape May Peninsula"), 55, 2, "Bird 1052"},
        // One-line rows: 50 under the four header lines.
        PageCase{on_day("SPECDAY2", "2022-01-08"), 50, 4, "Bird 1049"},
        PageCase{on_day("TARGET", ""), 55, 2, "Bird 1052"}),
    [](const ::testing::TestParamInfo<PageCase> &info) { return info.param.selection.REPORT_CODE.toStdString(); });

TEST_F(SpeciesLists, DayListRowsThatWrapCountEveryLineTowardThePage)
{
    // Under SPECDAY1 every row takes two lines: a row starts while fewer than 54 lines stand.
    add_sighted_species();
    const QString path = report_path(QStringLiteral("DAY.REP"));
    dialogs().answer_file(path).expect("62 different bird species were seen on this date.", ui::vbOK);
    run(on_day("SPECDAY1", "2022-01-08"), "F");
    const QList<QByteArray> pages = read_file(path).split('\f');
    ASSERT_EQ(pages.size(), 3);
    // The Snowy Owl's remark takes a third line: 25 rows carry the first page to 55 lines.
    EXPECT_EQ(pages[0].count('\n'), 4 + 24 * 2 + 3);
    EXPECT_EQ(pages[1].count('\n'), 4 + 25 * 2);
    EXPECT_EQ(pages[2].count('\n'), 4 + 12 * 2);
}

// ---- Edge cases of the queries and totals --------------------------------------------------

TEST_F(SpeciesLists, PeriodEndsAreIncludedAndTheDayBeforeIsNot)
{
    // The Chickadee is seen on 05/15/2021 and 09/24/2022 and 05/11/2024.
    const auto names = [&](const char *from, const char *to) {
        dialogs().answer(ui::vbOK);
        run(period("PERIOD1", from, to), "S");
        return plain_list();
    };
    EXPECT_TRUE(names("2021-05-15", "2021-05-15").contains("Carolina Chickadee"));
    EXPECT_FALSE(names("2021-05-16", "2022-09-23").contains("Carolina Chickadee"));
    EXPECT_TRUE(names("2021-05-16", "2022-09-24").contains("Carolina Chickadee"));
    // Seen on many days of the period, listed once.
    EXPECT_EQ(names("2021-01-01", "2024-12-31").count("Carolina Chickadee"), 1);
}

TEST_F(SpeciesLists, ASpeciesSeenInTwoCountriesOfAContinentIsListedOnce)
{
    exec("INSERT INTO COUNTRY VALUES ('CAN', 'NA', 'Canada');"
         "INSERT INTO COUNTRY VALUES ('FRA', 'EU', 'France');"
         "INSERT INTO MAJOR_AREA VALUES (3, 'CAN', 'ST', 'Ontario');"
         "INSERT INTO MAJOR_AREA VALUES (4, 'FRA', 'ST', 'Bretagne');"
         "INSERT INTO MINOR_AREA VALUES (5, 'Essex', 3, 'CTY');"
         "INSERT INTO MINOR_AREA VALUES (6, 'Finistere', 4, 'CTY');"
         "INSERT INTO SIGHTING VALUES (4, 4, 5, 2, NULL);"
         "INSERT INTO SIGHTING VALUES (8, 3, 6, 1, NULL);");
    reopen();
    dialogs().expect("The number of species seen in Canada is 1.", ui::vbOK);
    run(place("COUNTRY", "CAN"), "S");
    EXPECT_EQ(plain_list(), QStringList{"Snowy Owl"});
    // North America: the Owl of Ontario and of New Jersey once.
    dialogs().expect("The number of species seen in North America is 5.", ui::vbOK);
    run(place("CONTINENT", "NA"), "S");
    EXPECT_EQ(plain_list().count("Snowy Owl"), 1);
    EXPECT_EQ(window().LBLREP->text(), "TORVEL Brelmonde: List of Species Seen in North America");
    dialogs().expect("The number of species seen in Europe is 1.", ui::vbOK);
    run(place("CONTINENT", "EU"), "S");
    EXPECT_EQ(plain_list(), QStringList{"Wood Duck"});
    // A continent whose countries hold no sightings: the no-records message, the panel stays.
    exec("INSERT INTO CONTINENT VALUES ('AF', 'Africa');"
         "INSERT INTO COUNTRY VALUES ('KEN', 'AF', 'Kenya');");
    reopen();
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    NO_RECORDS_FOUND = false;
    run(place("CONTINENT", "AF"), "S");
    EXPECT_TRUE(NO_RECORDS_FOUND);
}

TEST_F(SpeciesLists, LinkedSitesAreReadOneLevelDeepAndAMemberSiteAlone)
{
    // HIGBE stands as a member of CAPE's links and has only its self-link: it is read alone.
    EXPECT_TRUE(reports::site_is_linked(*SIGHTING_DB, "CAPE"));
    EXPECT_FALSE(reports::site_is_linked(*SIGHTING_DB, "HIGBE"));
    dialogs().expect("The number of species recorded at Higbee Beach is: 2.", ui::vbOK);
    run(site("SITELIST1", "HIGBE", "Higbee Beach"), "S");
    EXPECT_EQ(plain_list(), QStringList({"Mallard", "Carolina Chickadee"}));
    EXPECT_EQ(window().LBLREP->text(), "TORVEL Brelmonde: Species List for Higbee Beach");

    // HIGBE now encloses BLUE: CAPE still reads only its own members, one level deep.
    exec("INSERT INTO LINK VALUES ('HIGBE', 'BLUE')");
    reopen();
    dialogs().expect("The number of species recorded at Cape May Peninsula is: 4.", ui::vbOK);
    run(site("SITELIST1", "CAPE", "Cape May Peninsula"), "S");
    EXPECT_FALSE(plain_list().contains("Wood Duck"));
    dialogs().expect("The number of species recorded at Higbee Beach is: 3.", ui::vbOK);
    run(site("SITELIST1", "HIGBE", "Higbee Beach"), "S");
    EXPECT_TRUE(plain_list().contains("Wood Duck"));

    // A site with no LINK row at all is read alone too.
    exec("DELETE FROM LINK WHERE SITE1 = 'BLUE'");
    reopen();
    EXPECT_FALSE(reports::site_is_linked(*SIGHTING_DB, "BLUE"));
    dialogs().expect("The number of species recorded at Blue Marsh Lake is: 2.", ui::vbOK);
    run(site("SITELIST1", "BLUE", "Blue Marsh Lake"), "S");
}

TEST_F(SpeciesLists, ASiteVisitedOnlyOnTheDateHasNoRowsBeforeOrAfterIt)
{
    exec("INSERT INTO SITE VALUES ('POND', 'Mill Pond');"
         "INSERT INTO LINK VALUES ('POND', 'POND');"
         "INSERT INTO CENSUS VALUES (12, 'POND', '2023-06-01', NULL, NULL);"
         "INSERT INTO SIGHTING VALUES (12, 2, 4, 5, NULL);");
    reopen();
    for (const char *code : {"SITELIST2", "SITELIST3"}) {
        NO_RECORDS_FOUND = false;
        dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
        run(site(code, "POND", "Mill Pond", "2023-06-01"), "F");
        EXPECT_EQ(dialogs().pending(), 0) << code; // no save dialog
        EXPECT_TRUE(NO_RECORDS_FOUND) << code;
    }
}

TEST_F(SpeciesLists, TwoSpeciesSharingACloEachAtTwoMinorAreasAreTwoSpeciesOfTheDay)
{
    // Mallard and Wood Duck share CLO 20, and both are seen on two visits of the day. Ordered
    // by CLO alone, the rows of the two visits would alternate and count as four runs.
    exec("INSERT INTO CENSUS VALUES (12, 'CAPE', '2023-06-01', NULL, NULL);"
         "INSERT INTO CENSUS VALUES (13, 'HIGBE', '2023-06-01', NULL, NULL);"
         "INSERT INTO SIGHTING VALUES (12, 2, 1, 1, NULL);"
         "INSERT INTO SIGHTING VALUES (12, 3, 1, 2, NULL);"
         "INSERT INTO SIGHTING VALUES (13, 2, 2, 3, NULL);"
         "INSERT INTO SIGHTING VALUES (13, 3, 2, 4, NULL);");
    reopen();
    dialogs().expect("2 different bird species were seen on this date.", ui::vbOK);
    run(on_day("SPECDAY2", "2023-06-01"), "S");
    const ui::GridList &grid = *window().LSTREP;
    ASSERT_EQ(grid.ListCount(), 4);
    QStringList species;
    for (int r = 0; r < 4; ++r)
        species << grid.Cell(r, 0);
    EXPECT_EQ(species, QStringList({"Mallard", "Mallard", "Wood Duck", "Wood Duck"}));
}

TEST_F(SpeciesLists, OneSpeciesOnTheDayIsOneBirdWhateverTheNumbers)
{
    exec("DELETE FROM SIGHTING WHERE CENSUS_ID = 1 AND SPECIES_ID = 1;"
         "INSERT INTO SIGHTING VALUES (1, 2, 1, 5000, NULL);");
    reopen();
    dialogs().expect("One bird was seen on this date.", "REPORT TOTAL", ui::vbOK);
    run(on_day("SPECDAY1", "2021-01-09"), "S");
    EXPECT_EQ(window().LSTREP->ListCount(), 2);
}

TEST_F(SpeciesLists, DayListOnTheScreenIsAGridWithTheWholeLocation)
{
    // Names and a remark at their limits: the location under SPECDAY1 is 279
    // characters, whole in the grid, wrapped at column 48 in a file.
    exec(QStringLiteral("UPDATE MINOR_AREA SET MIN_AREA_NAME = '%1' WHERE MINOR_AREA_ID = 1;"
                        "UPDATE MINOR_AREA_TYPE SET TYPE_DESC = '%2' WHERE MIN_TYPE = 'CTY';"
                        "UPDATE MAJOR_AREA SET MAJ_AREA_NAME = '%3' WHERE MAJ_AREA_ID = 1;"
                        "UPDATE SITE SET SITE_NAME = '%4' WHERE SITE_ID = 'CAPE';"
                        "UPDATE SIGHTING SET REMARKS = '%5' WHERE CENSUS_ID = 9;"
                        "INSERT INTO SIGHTING VALUES (9, 1, 1, 1234567, NULL);")
             .arg(QString(30, 'm'), QString(15, 't'), QString(30, 'j'), QString(35, 's'),
                  QString(70, 'r') + ' ' + QString(89, 'e')));
    reopen();
    dialogs().expect("3 different bird species were seen on this date.", ui::vbOK);
    run(on_day("SPECDAY1", "2024-05-11"), "S");
    const ui::GridList &grid = *window().LSTREP;
    EXPECT_EQ(grid.Caption(), "TORVEL Brelmonde: Species List for 05/11/2024");
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_EQ(grid.ColumnHeader(0), "Name of Species");
    EXPECT_EQ(grid.ColumnHeader(1), "Number Seen");
    EXPECT_EQ(grid.ColumnHeader(2), "Location, Remarks, Etc.");
    ASSERT_EQ(grid.ListCount(), 2 + 1); // Snow Goose, Snowy Owl, Carolina Chickadee (Higbee Beach)
    EXPECT_EQ(grid.Cell(0, 0), "Snow Goose");
    EXPECT_EQ(grid.Cell(0, 1), "1,234,567");
    const QString owl = grid.Cell(1, 2);
    EXPECT_EQ(owl.size(), 279);
    EXPECT_TRUE(owl.endsWith(QString(89, 'e')));

    const QString path = report_path(QStringLiteral("LONG.REP"));
    dialogs().answer_file(path).answer(ui::vbOK);
    run(on_day("SPECDAY1", "2024-05-11"), "F");
    const QList<QByteArray> lines = read_file(path).split('\n');
    EXPECT_EQ(lines[4].left(47), QByteArray("Snow Goose").leftJustified(36, ' ') + QByteArray("1,234,567  "));
    // The owl's row: its pieces at column 48, none longer than 38, together its whole text.
    qsizetype i = 5;
    while (i < lines.size() && !lines[i].startsWith("Snowy Owl"))
        ++i;
    ASSERT_LT(i, lines.size());
    QByteArray joined;
    int pieces = 0;
    for (qsizetype k = i; k < lines.size() && (k == i || lines[k].startsWith(QByteArray(47, ' '))); ++k) {
        const QByteArray piece = lines[k].chopped(1).mid(47);
        EXPECT_LE(piece.size(), 38) << piece.constData();
        joined += piece;
        ++pieces;
    }
    EXPECT_GE(pieces, 279 / 38);
    EXPECT_TRUE(joined.endsWith(QByteArray(89 - 38 * 2, 'e'))) << joined.constData();
}

// ---- Missing places and the refusals -------------------------------------------------------

TEST_F(SpeciesLists, AMissingAreaIsALookupFailureWithNoDialogAndNoOutput)
{
    NO_RECORDS_FOUND = false;
    dialogs().expect("Major Area Lookup Failed", "ZUD25", ui::vbOK);
    run(area("SPECMAJ", 99), "F");
    dialogs().expect("Minor Area Lookup Failed", "ZUD26", ui::vbOK);
    run(area("SPECMIN2", 99, "2022-01-01"), "F");
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(NO_RECORDS_FOUND);
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
}

TEST_F(SpeciesLists, APlaceWhoseTypeOrMajorAreaIsMissingIsNamedWithAQuestionMark)
{
    // The minor area's type and major area are gone: the list is still written and the total
    // names what is left.
    exec("PRAGMA foreign_keys = OFF; DELETE FROM MINOR_AREA_TYPE WHERE MIN_TYPE = 'NWR';"
         "INSERT INTO SIGHTING VALUES (4, 2, 3, 7, NULL);"
         "UPDATE MINOR_AREA SET MAJ_AREA_ID = 77 WHERE MINOR_AREA_ID = 3;");
    reopen();
    dialogs().expect("The number of species recorded during this period in Forsythe ?, ? is: 1.", ui::vbOK);
    run(period("PERIOD3", "2022-01-01", "2022-12-31", 0, 3), "S");
    EXPECT_EQ(plain_list(), QStringList{"Mallard"});
    dialogs().expect("The number of species seen in Forsythe ?, ? is 1.", "MINOR AREA LIST TOTAL", ui::vbOK);
    run(area("SPECMIN", 3), "S");
    EXPECT_EQ(window().LBLREP->text(), "TORVEL Brelmonde: List of Species Seen in Forsythe ?, ?");
    // The major area of PERIOD2 is looked up after the list: gone, it is named "?".
    exec("PRAGMA foreign_keys = OFF; DELETE FROM MAJOR_AREA WHERE MAJ_AREA_ID = 2");
    reopen();
    dialogs().expect("The number of species recorded during this period in ? is: 1.", ui::vbOK);
    run(period("PERIOD2", "2021-01-01", "2021-12-31", 2), "S");
    EXPECT_EQ(plain_list(), QStringList{"Mallard"});
}

TEST_F(SpeciesLists, NotYetSeen)
{
    // The life list as the default list: refused, nothing read or written.
    DEFAULT_LIST_ID = "LF";
    NO_RECORDS_FOUND = false;
    dialogs().expect("Your Default List is currently your Life List.  You have logically seen all of the species "
                     "on your Life List.",
                     "REQUEST CANCELLED", ui::vbOK);
    run(on_day("TARGET", ""), "F");
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(NO_RECORDS_FOUND);

    // Species off the life list are marked and counted.
    DEFAULT_LIST_ID = "NA";
    exec("UPDATE SPECIES SET LIFER = 'N' WHERE SPECIES_ID = 5");
    reopen();
    dialogs().expect("Of 4 species on list North American List, you have not seen 2 species!", ui::vbOK);
    run(on_day("TARGET", ""), "S");
    EXPECT_EQ(plain_list().filter("*").size(), 2);
    EXPECT_TRUE(plain_list().contains("*Carolina Chickadee"));
    EXPECT_EQ(window().LBLREP->text(), "TORVEL Brelmonde: Species I Have Not Yet Seen on North American List List");

    exec("UPDATE SPECIES SET LIFER = 'Y'");
    reopen();
    dialogs().expect("You have seen all 4 species on list North American List.", ui::vbOK);
    run(on_day("TARGET", ""), "S");
    EXPECT_TRUE(plain_list().filter("*").isEmpty());

    // A list without members: no rows, and the window resets (NO_RECORDS_FOUND stays false).
    exec("INSERT INTO LIST_NAME VALUES ('EM', 'Empty')");
    reopen();
    DEFAULT_LIST_ID = "EM";
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    run(on_day("TARGET", ""), "S");
    EXPECT_FALSE(NO_RECORDS_FOUND);
}

TEST_F(SpeciesLists, AListIdWithAnApostropheIsAValueNotSql)
{
    exec("INSERT INTO LIST_NAME VALUES ('O''', 'Odd');"
         "INSERT INTO SPECIES_LIST VALUES ('O''', 3);");
    reopen();
    DEFAULT_LIST_ID = "O'";
    dialogs().expect("Of 1 species on list Odd, you have not seen 1 species!", ui::vbOK);
    run(on_day("TARGET", ""), "S");
    EXPECT_EQ(plain_list(), QStringList{"*Wood Duck"});
}

// ---- The printer ----------------------------------------------------------------------------

TEST_F(SpeciesLists, MinorAreaListPrintsBothTitleLinesCentredAndUnderlinedNamesAtColumn10)
{
    dialogs().answer(ui::vbOK);
    run(area("SPECMIN", 1), "P");
    ASSERT_EQ(printed().documents().size(), 1u);
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Ended);
    const QStringList lines = printed().lines(0, 1);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0].trimmed(), "TORVEL Brelmonde: List of Species Seen in");
    EXPECT_EQ(lines[1].trimmed(), "Cape May County, New Jersey");
    EXPECT_EQ(lines[2], "         Snow Goose");
    const auto &items = printed().printed();
    EXPECT_TRUE(items[0].font.underline);
    EXPECT_TRUE(items[1].font.underline);
    EXPECT_FALSE(items.back().font.underline);
    EXPECT_EQ(items[0].x, (11520 - 41 * 120) / 2);
    EXPECT_EQ(items[1].x, (11520 - 27 * 120) / 2);
}

TEST_F(SpeciesLists, DayListOnPaperUnderlinesTheHeadingsAndBreaksAt80PercentOfThePage)
{
    add_sighted_species();
    dialogs().answer(ui::vbOK);
    run(on_day("SPECDAY2", "2022-01-08"), "P");
    const RecordedDocument &doc = printed().documents().at(0);
    EXPECT_EQ(doc.end, RecordedDocument::End::Ended);
    const QStringList page1 = printed().lines(0, 1);
    EXPECT_EQ(page1[0].trimmed(), "TORVEL Brelmonde: Species List for 01/08/2022");
    EXPECT_EQ(page1[1].simplified(), "Name of Species No. Seen Location, Remarks, Etc.");
    EXPECT_EQ(page1[2].left(47), QString("Snow Goose").leftJustified(36) + QString("1,200").leftJustified(11));
    EXPECT_EQ(doc.pages, 2);
    EXPECT_EQ(printed().lines(0, 2)[0], page1[0]);
    for (const auto &t : printed().printed()) {
        if (t.text.contains("Name of Species") || t.text.contains("TORVEL")) {
            EXPECT_TRUE(t.font.underline);
        }
        if (t.text.startsWith("Bird")) {
            EXPECT_FALSE(t.font.underline);
            // Rows start only while the position is within 0.8 of the page.
            EXPECT_LE(t.y, 0.8 * 15120 + 240) << t.text.toStdString();
        }
    }
}

TEST_F(SpeciesLists, PeriodAndSiteListsIndentNamesByFiveBlanksOnPaper)
{
    int doc = 0;
    for (const Chosen &sel : {period("PERIOD1", "2024-11-30", "2024-11-30"),
                              site("SITELIST3", "CAPE", "Cape May Peninsula", "2024-05-11")}) {
        dialogs().answer(ui::vbOK);
        run(sel, "P");
        const QStringList lines = printed().lines(doc++, 1);
        ASSERT_EQ(lines.size(), 2) << sel.REPORT_CODE.toStdString();
        EXPECT_EQ(lines[1], "     Snow Goose") << sel.REPORT_CODE.toStdString();
    }
}

} // namespace
