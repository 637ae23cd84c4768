// The reference-data list files: byte for byte on the report fixture, their failure
// messages, the site list's pages and missing areas, and a write that gives up.
#include "reports/lists/reference_lists.h"

#include "report_fixture.h"

#include "data/brelmond.h"
#include "sys/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace BRELMOND;
using output::RunResult;

namespace {

class ListFiles : public ReportFixture
{
protected:
    // The list written to REPORTS/<name> through the save dialog.
    QByteArray write(RunResult (*click)(dao::Database &), const char *name = "LIST.REP")
    {
        dialogs().answer_file(report_path(QString::fromLatin1(name)));
        EXPECT_EQ(click(*SIGHTING_DB), RunResult::Done);
        EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
        EXPECT_TRUE(!REPORT_RS || !REPORT_RS->IsOpen());
        return read_file(report_path(QString::fromLatin1(name)));
    }
    bool no_report_written() const { return QDir(folder() + "/REPORTS").isEmpty(); }
    // The lines of a file, without their CR LF.
    static QList<QByteArray> lines_of(const QByteArray &file)
    {
        QList<QByteArray> lines = file.split('\n');
        EXPECT_TRUE(lines.last().isEmpty());
        lines.removeLast();
        for (QByteArray &line : lines) {
            EXPECT_TRUE(line.endsWith('\r')) << line.constData();
            line.chop(1);
        }
        return lines;
    }
};

TEST_F(ListFiles, EachListOnTheFixtureIsWrittenByteForByte)
{
    // A fractional sequence number keeps its decimal point.
    exec("UPDATE SPECIES SET CLO = 20.5 WHERE SPECIES_ID = 3");
    const struct
    {
        RunResult (*click)(dao::Database &);
        const char *expected;
    } lists[] = {
        {reports::MNUCOUNTRIES_Click, "countries_fixture.rep"},
        {reports::MNUMAJOR_Click, "areas_fixture.rep"},
        {reports::MNUSPECIES_Click, "species_fixture.rep"},
        {reports::MNUSITES_Click, "sites_fixture.rep"},
    };
    for (const auto &list : lists) {
        SCOPED_TRACE(list.expected);
        EXPECT_EQ(write(list.click), expected_file(list.expected));
    }
    EXPECT_EQ(sys::OpenFileCount(), 0);
}

TEST_F(ListFiles, ACountryOrAreaListWithNothingToListSaysSoAndAsksForNoFile)
{
    // No country whose continent exists (the rows are there, their continent is not), and no
    // minor area with a complete chain of types.
    exec("PRAGMA foreign_keys = OFF; UPDATE COUNTRY SET CONTINENT_ID = 'XX'; DELETE FROM MINOR_AREA_TYPE;");
    dialogs().expect("Country Lookup Failed.", "ZUD23", ui::vbOK);
    EXPECT_EQ(reports::MNUCOUNTRIES_Click(*SIGHTING_DB), RunResult::NoRows);
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbCritical);
    dialogs().expect("Major and Minor Area Lookups Failed.", "ZUD24", ui::vbOK);
    EXPECT_EQ(reports::MNUMAJOR_Click(*SIGHTING_DB), RunResult::NoRows);
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(dialogs().shown().size(), 2u); // no save dialog
    EXPECT_TRUE(no_report_written());
    EXPECT_FALSE(NO_RECORDS_FOUND);
}

TEST_F(ListFiles, AnEmptySpeciesListIsAMessageNotAnError)
{
    // No species joins a family row.
    exec("PRAGMA foreign_keys = OFF; UPDATE SPECIES SET FAMILY_ID = 'NONE';");
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    EXPECT_EQ(reports::MNUSPECIES_Click(*SIGHTING_DB), RunResult::NoRows);
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(no_report_written());
}

TEST_F(ListFiles, ACancelledSaveDialogWritesNothingAndLeavesNothingOpen)
{
    for (RunResult (*click)(dao::Database &) : {reports::MNUCOUNTRIES_Click, reports::MNUMAJOR_Click,
                                 reports::MNUSPECIES_Click, reports::MNUSITES_Click}) {
        dialogs().answer_file(QString());
        EXPECT_EQ(click(*SIGHTING_DB), RunResult::Cancelled);
        EXPECT_TRUE(!REPORT_RS || !REPORT_RS->IsOpen());
    }
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
    EXPECT_TRUE(no_report_written());
    EXPECT_EQ(sys::OpenFileCount(), 0);
}

TEST_F(ListFiles, CountriesOfTheSameNameThatFollowEachOtherShareOneCountryLine)
{
    exec("INSERT INTO COUNTRY VALUES ('USB', 'NA', 'United States of America');"
         "INSERT INTO COUNTRY VALUES ('CAN', 'NA', 'Canada');"
         "INSERT INTO MAJOR_AREA VALUES (3, 'USB', 'ST', 'Delaware');"
         "INSERT INTO MINOR_AREA VALUES (5, 'Sussex', 3, 'CTY');"
         "INSERT INTO MAJOR_AREA VALUES (4, 'CAN', 'ST', 'Ontario');"
         "INSERT INTO MINOR_AREA VALUES (6, 'Essex', 4, 'CTY');");
    const QList<QByteArray> lines = lines_of(write(reports::MNUMAJOR_Click));
    // By COUNTRY_ID: CAN, USA, USB; the last two share the name and so the country line.
    ASSERT_EQ(lines.size(), 4 + 2 + 1 + 5);
    EXPECT_EQ(lines[4], "Canada");
    EXPECT_TRUE(lines[5].startsWith("  Ontario"));
    EXPECT_EQ(lines[6], "United States of America");
    EXPECT_TRUE(lines[10].startsWith("  Pennsylvania"));
    EXPECT_TRUE(lines[11].startsWith("  Delaware"));
    EXPECT_TRUE(lines[11].endsWith(" 5"));
}

class SiteList : public ListFiles
{
protected:
    // n sites "S001".. named "Site 001".., each in `areas` minor areas (1 to 4).
    void add_sites(int n, int areas)
    {
        QString sql = QStringLiteral("DELETE FROM SIGHTING; DELETE FROM CENSUS; DELETE FROM LINK; "
                                     "DELETE FROM SITE_LOCATION; DELETE FROM SITE;");
        for (int i = 1; i <= n; ++i) {
            const QString id = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
            sql += QStringLiteral("INSERT INTO SITE VALUES ('%1', 'Site %2');").arg(id, id.mid(1));
            for (int a = 1; a <= areas; ++a)
                sql += QStringLiteral("INSERT INTO SITE_LOCATION VALUES ('%1', %2);").arg(id).arg(a);
        }
        exec(sql);
    }
    // The pages of a file, split at its form feeds.
    static QList<QByteArray> pages_of(const QByteArray &file) { return file.split('\f'); }
};

TEST_F(SiteList, PagesHoldAtMost58LinesAndBreakAmongASitesAreasWithoutRepeatingTheSite)
{
    // Each site takes 5 lines (site, 3 areas, empty line): the first page holds the 4 heading
    // lines and sites up to line 54; the 11th site's line is line 55, its areas 56, 57, then
    // the page breaks before the third area.
    add_sites(30, 3);
    const QByteArray file = write(reports::MNUSITES_Click);
    const QList<QByteArray> pages = pages_of(file);
    ASSERT_GE(pages.size(), 3);
    const QList<QByteArray> first = lines_of(pages[0]);
    ASSERT_EQ(first.size(), 57);
    EXPECT_EQ(first[54], "Site ID & Name: S011   Site 011");
    EXPECT_EQ(first[56], "  United States of America: Atlantic County, New Jersey");
    const QList<QByteArray> second = lines_of(pages[1]);
    EXPECT_EQ(second[0], "Name of Country, Major, and Minor Area(s) for Each Site");
    EXPECT_EQ(second[1], QByteArray(75, '_'));
    EXPECT_EQ(second[2], "  United States of America: Forsythe Refuge, New Jersey");
    EXPECT_EQ(second[3], "");
    EXPECT_EQ(second[4], "Site ID & Name: S012   Site 012");
    for (const QByteArray &page : pages) {
        EXPECT_LE(lines_of(page).size(), 58);
        EXPECT_EQ(page.count("TORVEL Brelmonde: Site Names"), &page == &pages[0] ? 1 : 0);
    }
    EXPECT_EQ(file.count("Site ID & Name: "), 30);
    EXPECT_EQ(file.count("Forsythe Refuge"), 30);
}

TEST_F(SiteList, APageThatEndsWithASitesLastAreaAtLine57TakesItsEmptyLineAsLine58)
{
    // With one area a site takes 3 lines: the 18th site's line is line 56, its area 57 and its
    // empty line, counted without a test, 58; the 19th site starts the next page.
    add_sites(40, 1);
    const QList<QByteArray> pages = pages_of(write(reports::MNUSITES_Click));
    const QList<QByteArray> first = lines_of(pages[0]);
    ASSERT_EQ(first.size(), 58);
    EXPECT_EQ(first[55], "Site ID & Name: S018   Site 018");
    EXPECT_EQ(first[57], "");
    const QList<QByteArray> second = lines_of(pages[1]);
    EXPECT_EQ(second[2], "Site ID & Name: S019   Site 019");
}

TEST_F(SiteList, ASiteWithoutAreasIsItsLineAndAnAreaThatIsGoneShowsQuestionMarks)
{
    exec("PRAGMA foreign_keys = OFF;"
         "DELETE FROM SITE_LOCATION WHERE SITE_ID = 'BLUE';"
         "INSERT INTO SITE_LOCATION VALUES ('HIGBE', 99);"      // no such minor area
         "INSERT INTO MINOR_AREA VALUES (7, 'Lost', 77, 'ZZ');" // no major area, no type
         "INSERT INTO SITE_LOCATION VALUES ('HIGBE', 7);");
    const QList<QByteArray> lines = lines_of(write(reports::MNUSITES_Click));
    const int blue = static_cast<int>(lines.indexOf("Site ID & Name: BLUE   Blue Marsh Lake"));
    ASSERT_GE(blue, 0);
    EXPECT_EQ(lines[blue + 1], "");
    const int higbe = static_cast<int>(lines.indexOf("Site ID & Name: HIGBE   Higbee Beach"));
    ASSERT_GE(higbe, 0);
    EXPECT_EQ(lines[higbe + 1], "  United States of America: Cape May County, New Jersey");
    EXPECT_EQ(lines[higbe + 2], "  ?: Lost ?, ?");
    EXPECT_EQ(lines[higbe + 3], "  ?: ? ?, ?");
    EXPECT_EQ(lines[higbe + 4], "");
    EXPECT_EQ(lines.size(), higbe + 5);
}

TEST_F(SiteList, AWriteThatGivesUpLeavesNoPartialFile)
{
    add_sites(600, 4);
    const QString path = report_path("SITES.REP");
    dialogs().answer_file(path);
    dialogs().answer(ui::vbOK);
    // A file-size limit makes the disk refuse the list part way through.
    RunResult result = RunResult::Done;
    with_file_size_limit(4096, [&] { result = reports::MNUSITES_Click(*SIGHTING_DB); });

    EXPECT_EQ(result, RunResult::GaveUp);
    EXPECT_EQ(dialogs().last().text, "ERROR:  61 Disk full");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(sys::OpenFileCount(), 0);
    EXPECT_TRUE(!REPORT_RS || !REPORT_RS->IsOpen());
}

// The list of species names, wider than a piece, on a REPORTS folder that is a full disk of
// its own: the message, and nothing of the list left behind.
TEST_F(ListFiles, ASpeciesListOnAFullDiskLeavesNoPartialFile)
{
    add_life_species(600);
    const QString path = report_path("SPECIES.REP");
    RunResult result = RunResult::Done;
    const QString cannot = with_full_disk(folder() + "/REPORTS", 16 * 1024, 0, [&] {
        dialogs().answer_file(path);
        dialogs().expect("ERROR:  61 Disk full", "UNABLE TO COMPLETE REPORT", ui::vbOK);
        result = reports::MNUSPECIES_Click(*SIGHTING_DB);
        EXPECT_FALSE(QFile::exists(path)) << QFileInfo(path).size() << " bytes left";
        EXPECT_TRUE(no_report_written());
    });
    if (!cannot.isEmpty())
        GTEST_SKIP() << "no full disk to write on: " << cannot.toStdString();
    EXPECT_EQ(result, RunResult::GaveUp);
    EXPECT_EQ(sys::OpenFileCount(), 0);
    EXPECT_FALSE(dialogs().unexpected());
}

} // namespace
