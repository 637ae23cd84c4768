// The statistical reports on the report fixture: the per-year and per-area tallies byte for
// byte in the report file, on the printer and in the grid, and the one-number answers.
#include "reports/report_queries.h"
#include "reports/stats/one_number.h"
#include "reports/stats/per_year.h"

#include "chosen_report.h"
#include "reports_window_fixture.h"

#include "print/printer.h"

#include <QDir>
#include <QRegularExpression>

using namespace BRELMOND;

namespace {

QByteArray at(int column, const QString &text)
{
    return QByteArray(column - 1, ' ') + text.toLatin1();
}

// A file of CR LF lines.
QByteArray crlf(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &l : lines)
        out += l + "\r\n";
    return out;
}

// The five-line page header of a tally.
QList<QByteArray> header(int indent, const char *title, int column, const char *heading, const char *rule)
{
    return {QByteArray(indent, ' ') + title, "", "", at(column, heading), at(column, rule)};
}

QList<QByteArray> records_header()
{
    return header(18, "TORVEL Brelmonde: Number of Records Per Year", 22, "YEAR NUMBER OF RECORDS",
                  "____ _________________");
}

// A name at its column and the count at column 60.
QByteArray area_row(int column, const char *name, const char *count)
{
    return at(column, name) + QByteArray(59 - (column - 1 + int(strlen(name))), ' ') + count;
}

QByteArray year_row(int year, const char *count)
{
    return at(22, QString::number(year)) + QByteArray(33 - 26, ' ') + count;
}

class Stats : public ReportsWindow
{
protected:
    Stats() { open(); }
    ~Stats() override { reports::set_report_today({}); }

    // Runs a report code as Run does, from the chosen selection, to a destination.
    void run(const QString &code, const QString &dest)
    {
        OUTPUT_DEST = dest;
        NO_RECORDS_FOUND = false;
        w->REPORT_CODE = code;
        generate(code, w->selection, w);
    }
    void years(int first, int last)
    {
        w->selection.BEGIN_DATE = QDate(first, 1, 1);
        w->selection.END_DATE = QDate(last, 12, 31);
    }
    QByteArray to_file(const QString &code, const QString &total = {})
    {
        const QString path = report_path(code + ".REP");
        dialogs().answer_file(path);
        run(code, "F");
        EXPECT_TRUE(dialogs().shown().size() == 1 || !total.isEmpty());
        return read_file(path);
    }
    // Sightings of the given (census id, date, species, minor area, number).
    void sight(int census, const char *date, int species, int minor, int number)
    {
        exec(QStringLiteral("INSERT OR IGNORE INTO CENSUS VALUES (%1, 'CAPE', '%2', NULL, NULL)")
                 .arg(census)
                 .arg(date));
        exec(QStringLiteral("INSERT INTO SIGHTING VALUES (%1, %2, %3, %4, NULL)")
                 .arg(census)
                 .arg(species)
                 .arg(minor)
                 .arg(number));
        changed();
    }
    // The database changed under the window: open both again.
    void changed()
    {
        reopen();
        w->Unload();
        open();
    }
    // Only what the test adds.
    void empty_sightings()
    {
        exec("DELETE FROM SIGHTING");
        exec("DELETE FROM CENSUS");
        changed();
    }
    QStringList grid() const
    {
        QStringList rows;
        for (int r = 0; r < w->LSTREP->ListCount(); ++r)
            rows << w->LSTREP->Cell(r, 0) + " | " + w->LSTREP->Cell(r, 1);
        return rows;
    }
};

// ---- Records and species per year ----------------------------------------------------------

TEST_F(Stats, RecordsPerYearListOnlyTheYearsWithSightingsAndAverageOverThem)
{
    empty_sightings();
    // 1 January of the first year and 31 December of the last year count.
    sight(100, "1998-01-01", 1, 1, 5);
    sight(100, "1998-01-01", 1, 2, 7); // one species on one census in two minor areas: two records
    sight(101, "1998-06-01", 2, 1, 1);
    sight(102, "2000-12-31", 2, 1, 1);
    sight(103, "2002-01-01", 2, 1, 1); // outside the range
    years(1997, 2001);
    const QByteArray file = to_file("NUMRECSYR");
    QList<QByteArray> lines = records_header();
    lines << year_row(1998, "3") << year_row(2000, "1") << ""
          << "Grand Total for this report: 4"
          << "For this 2-year period, the average records per year is 2";
    EXPECT_EQ(file, crlf(lines));
}

TEST_F(Stats, SpeciesPerYearCountsEachSpeciesOnceAYearAndOnceInEveryYearItWasSeen)
{
    empty_sightings();
    sight(100, "1998-03-01", 1, 1, 5);
    sight(101, "1998-04-01", 1, 2, 5);
    sight(101, "1998-04-01", 2, 2, 5);
    sight(102, "2000-05-01", 1, 1, 1);
    years(1997, 2001);
    const QByteArray file = to_file("NUMSPECYR");
    QList<QByteArray> lines = header(15, "TORVEL Brelmonde: Number of Species Seen in a Year", 22,
                                     "YEAR NUMBER OF SPECIES", "____ _________________");
    lines << year_row(1998, "2") << year_row(2000, "1") << ""
          << "Grand Total for this report: 3"
          << "For this 2-year period, the average species per year is 1.5";
    EXPECT_EQ(file, crlf(lines));
}

// The widest range the year check lets through is counted year by year to its two ends.
TEST_F(Stats, SpeciesPerYearOverTheWidestRangeCountsItsFirstAndLastYears)
{
    empty_sightings();
    sight(100, "1800-01-01", 1, 1, 1);
    sight(100, "1800-01-01", 2, 1, 1);
    sight(101, "1950-06-15", 1, 1, 1);
    sight(102, "2077-12-31", 2, 2, 1);
    years(1800, 2077);
    const QByteArray file = to_file("NUMSPECYR");
    QList<QByteArray> lines = header(15, "TORVEL Brelmonde: Number of Species Seen in a Year", 22,
                                     "YEAR NUMBER OF SPECIES", "____ _________________");
    lines << year_row(1800, "2") << year_row(1950, "1") << year_row(2077, "1") << ""
          << "Grand Total for this report: 4"
          << "For this 3-year period, the average species per year is 1.3";
    EXPECT_EQ(file, crlf(lines));
}

// The ending year may be any later year: a range of centuries gives the years with sightings,
// row for row as the narrow range of those years does.
TEST_F(Stats, SpeciesPerYearOverCenturiesListsTheSameYearsAsTheNarrowRange)
{
    years(2021, 2024);
    const QByteArray narrow = to_file("NUMSPECYR");
    ASSERT_TRUE(narrow.contains(year_row(2021, "3"))) << narrow.toStdString();
    for (const auto &[first, last] : {std::pair{1800, 9999}, {1800, 2400}, {2000, 2500}, {2021, 2077}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(first).arg(last).toStdString());
        dialogs().forget();
        years(first, last);
        EXPECT_EQ(to_file("NUMSPECYR"), narrow); // the save dialog the only box
    }
}

// Sightings spread far apart, a visit without sightings and years cut by the range's ends.
TEST_F(Stats, SpeciesPerYearOverAWideRangeSkipsEmptyYearsAndKeepsToItsEnds)
{
    empty_sightings();
    exec("INSERT INTO CENSUS VALUES (200, 'CAPE', '2500-06-01', NULL, NULL)"); // no sightings
    sight(201, "1799-12-31", 1, 1, 1); // before the range
    sight(202, "1800-01-01", 1, 1, 1);
    sight(202, "1800-01-01", 2, 1, 1);
    sight(203, "2400-07-04", 2, 1, 1);
    sight(204, "9999-12-31", 1, 1, 1);
    sight(205, "9999-12-31", 2, 2, 1);
    years(1800, 9999);
    QList<QByteArray> lines = header(15, "TORVEL Brelmonde: Number of Species Seen in a Year", 22,
                                     "YEAR NUMBER OF SPECIES", "____ _________________");
    lines << year_row(1800, "2") << year_row(2400, "1") << year_row(9999, "2") << ""
          << "Grand Total for this report: 5"
          << "For this 3-year period, the average species per year is 1.7";
    EXPECT_EQ(to_file("NUMSPECYR"), crlf(lines));

    years(1801, 2500);
    dialogs().expect("Grand Total for this report: 1" + NL
                         + "For this 1-year period, the average species per year is 1",
                     "REPORT TOTAL", ui::vbOK);
    run("NUMSPECYR", "S");
    EXPECT_EQ(grid(), QStringList({"2400 | 1"}));
    EXPECT_FALSE(dialogs().unexpected());
}

// More years with sightings than any one compound query of single years could hold.
TEST_F(Stats, SpeciesPerYearListsSixHundredYearsOfSightings)
{
    empty_sightings();
    QString rows;
    for (int y = 1800; y < 2400; ++y) {
        rows += QStringLiteral("INSERT INTO CENSUS VALUES (%1, 'CAPE', '%1-05-01', NULL, NULL);"
                               "INSERT INTO SIGHTING VALUES (%1, %2, 1, 1, NULL);")
                    .arg(y)
                    .arg(y % 2 + 1);
        if (y % 3 == 0)
            rows += QStringLiteral("INSERT INTO SIGHTING VALUES (%1, 3, 1, 1, NULL);").arg(y);
    }
    exec(rows);
    changed();
    years(1800, 9999);
    const QByteArray file = to_file("NUMSPECYR");
    // Header, 600 rows in 12 pages of 50 with their own headers, and the closing lines.
    EXPECT_EQ(file.count('\f'), 11);
    EXPECT_TRUE(file.contains(year_row(1800, "2") + "\r\n" + year_row(1801, "1")));
    EXPECT_TRUE(file.contains(year_row(2399, "1") + "\r\n\r\n"));
    EXPECT_TRUE(file.endsWith("Grand Total for this report: 800\r\n"
                              "For this 600-year period, the average species per year is 1.3\r\n"));
}

TEST_F(Stats, RecordsPerYearOnTheScreenShowTheGridThenTheTotals)
{
    years(2021, 2024);
    dialogs().expect("Grand Total for this report: 15" + NL
                         + "For this 3-year period, the average records per year is 5",
                     "REPORT TOTAL", ui::vbOK);
    run("NUMRECSYR", "S");
    EXPECT_EQ(grid(), QStringList({"2021 | 5", "2022 | 6", "2024 | 4"}));
    EXPECT_EQ(w->LSTREP->Caption(), "TORVEL Brelmonde: Number of Records Per Year");
    EXPECT_EQ(w->LSTREP->ColumnHeader(1), "Number of Records");
    EXPECT_FALSE(w->LSTREP->isHidden());
    EXPECT_FALSE(dialogs().unexpected());
}

TEST_F(Stats, TheFiftyFirstYearStartsASecondPageAfterAFormFeed)
{
    empty_sightings();
    for (int y = 1900; y < 1951; ++y)
        exec(QStringLiteral("INSERT INTO CENSUS VALUES (%1, 'CAPE', '%2-07-01', NULL, NULL)").arg(y).arg(y));
    exec("INSERT INTO SIGHTING SELECT CENSUS_ID, 1, 1, 1, NULL FROM CENSUS");
    changed();
    years(1900, 1950);
    const QByteArray file = to_file("NUMRECSYR");
    const QList<QByteArray> pages = file.split('\f');
    ASSERT_EQ(pages.size(), 2);
    QList<QByteArray> first = records_header();
    for (int y = 1900; y < 1950; ++y)
        first << year_row(y, "1");
    EXPECT_EQ(pages[0], crlf(first));
    QList<QByteArray> second = records_header();
    second << year_row(1950, "1") << ""
           << "Grand Total for this report: 51"
           << "For this 51-year period, the average records per year is 1";
    EXPECT_EQ(pages[1], crlf(second));
}

TEST_F(Stats, RecordsPerYearPrintTheTitleCentredAndTheHeadingUnderlined)
{
    years(2021, 2022);
    run("NUMRECSYR", "P");
    ASSERT_EQ(printed().documents().size(), 1u);
    const QStringList lines = printed().lines(0, 1);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0].trimmed(), "TORVEL Brelmonde: Number of Records Per Year");
    const qsizetype heading = lines.indexOf(QString(21, ' ') + "YEAR NUMBER OF RECORDS");
    ASSERT_GT(heading, 0);
    EXPECT_EQ(lines.mid(heading + 1).filter(QRegularExpression("\\S")),
              QStringList({QString(21, ' ') + "2021       5", QString(21, ' ') + "2022       6",
                           "Grand Total for this report: 11",
                           "For this 2-year period, the average records per year is 5.5"}));
    bool underlined = false, titleUnderlined = true;
    for (const print::PrintedText &p : printed().printed()) {
        if (p.text.contains("YEAR"))
            underlined = p.font.underline;
        if (p.text.contains("TORVEL"))
            titleUnderlined = p.font.underline;
    }
    EXPECT_TRUE(underlined);
    EXPECT_FALSE(titleUnderlined);
    EXPECT_EQ(printed().documents()[0].end, print::RecordedDocument::End::Ended);
    // The totals are on paper: no message box.
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(Stats, AYearRangeWithoutSightingsKeepsThePanel)
{
    years(1990, 1995);
    for (const char *code : {"NUMRECSYR", "NUMSPECYR", "DAYS"}) {
        dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
        run(code, "F");
        EXPECT_TRUE(NO_RECORDS_FOUND) << code;
    }
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
}

// ---- Days birded -------------------------------------------------------------------------------

TEST_F(Stats, DaysPerYearListEveryYearOfTheCensusesWithAGapYearAsZero)
{
    // 2021: 3 days; 2022: 4; 2023: none; 2024: two censuses on 11 May are one day, so 3.
    years(2019, 2026);
    const QByteArray file = to_file("DAYS");
    QList<QByteArray> lines = header(16, "TORVEL Brelmonde: Number of Days Birded Per Year", 22,
                                     "YEAR NUMBER OF DAYS", "____ ______________");
    lines << year_row(2021, "3") << year_row(2022, "4") << year_row(2023, "0") << year_row(2024, "3") << ""
          << "Grand Total for this report: 10"
          << "For this 4-year period, the average days per year is 2.5";
    EXPECT_EQ(file, crlf(lines));
    // The range stays narrowed to the census dates.
    EXPECT_EQ(w->selection.BEGIN_DATE, QDate(2021, 1, 9));
    EXPECT_EQ(w->selection.END_DATE, QDate(2024, 11, 30));
}

TEST_F(Stats, DaysPerYearClipsToTheCensusDates)
{
    struct Case
    {
        int first, last;
        QStringList rows;
    };
    for (const Case &c :
         {Case{2022, 2022, {"2022 | 4"}}, Case{2023, 2030, {"2024 | 3"}}, Case{2000, 2021, {"2021 | 3"}}}) {
        years(c.first, c.last);
        dialogs().answer(ui::vbOK);
        run("DAYS", "S");
        EXPECT_EQ(grid(), c.rows) << c.first;
        w->LSTREP->Clear();
    }
    for (const auto &[first, last] : {std::pair{2025, 2030}, std::pair{2010, 2020}}) {
        years(first, last);
        dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
        run("DAYS", "S");
        EXPECT_TRUE(NO_RECORDS_FOUND);
    }
}

TEST_F(Stats, DaysPerYearBreakAfterFortyNineRows)
{
    empty_sightings();
    for (int y = 1900; y < 1950; ++y)
        exec(QStringLiteral("INSERT INTO CENSUS VALUES (%1, 'CAPE', '%2-07-01', NULL, NULL)").arg(y).arg(y));
    changed();
    years(1900, 1949);
    const QList<QByteArray> pages = to_file("DAYS").split('\f');
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].count("\r\n"), 54);
    EXPECT_TRUE(pages[1].contains(year_row(1949, "1") + "\r\n\r\nGrand Total for this report: 50"));
}

TEST_F(Stats, DaysByMinorAreaCountEachDateOncePerMinorArea)
{
    // Cape May (1): 9 Jan 2021 twice over (two species) and 15 May 2021, 8 Jan 2022, 24 Sep
    // 2022, and 11 May 2024 from two censuses: 5 days. Atlantic (2): 4 days. Forsythe: none.
    w->selection.SEL_MAJOR_AREA_ID = 1;
    const QByteArray file = to_file("DAYS2");
    QList<QByteArray> lines = header(14, "TORVEL Brelmonde: Number of Days Birded by Minor Area", 22,
                                     "       MINOR AREA NAME         NUMBER OF DAYS",
                                     "______________________________ ______________");
    lines << area_row(22, "Atlantic", "4") << area_row(22, "Cape May", "5");
    EXPECT_EQ(file, crlf(lines));
}

TEST_F(Stats, TwoMinorAreasOfOneNameShareOneRow)
{
    exec("INSERT INTO MINOR_AREA VALUES (5, 'Cape May', 1, 'NWR')");
    exec("INSERT INTO SIGHTING VALUES (9, 2, 5, 3, NULL)"); // 11 May 2024: already a Cape May day
    exec("INSERT INTO SIGHTING VALUES (3, 2, 5, 3, NULL)"); // 2 Oct 2021: a new one
    changed();
    w->selection.SEL_MAJOR_AREA_ID = 1;
    run("DAYS2", "S");
    EXPECT_EQ(grid(), QStringList({"Atlantic | 4", "Cape May | 6"}));
    EXPECT_TRUE(dialogs().shown().empty()); // no total
}

// ---- Species per major area ------------------------------------------------------------------

TEST_F(Stats, SpeciesPerMajorAreaCountEachSpeciesInEveryMajorAreaItWasSeenIn)
{
    const QByteArray file = to_file("MAJAREAS");
    QList<QByteArray> lines = header(9, "TORVEL Brelmonde: Number of Bird Species Recorded By Major Area", 23,
                                     "          MAJOR AREA            NUMBER OF SPECIES",
                                     "_______________________________ _________________");
    // Mallard is seen in both states; New Jersey has Snow Goose, Mallard, Snowy Owl and the
    // chickadee, Pennsylvania Mallard and Wood Duck.
    lines << area_row(23, "New Jersey", "4") << area_row(23, "Pennsylvania", "2");
    EXPECT_EQ(file, crlf(lines));
}

TEST_F(Stats, NoSightingsAtAllResetTheWindowAfterTheMessage)
{
    empty_sightings();
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    run("MAJAREAS", "S");
    EXPECT_FALSE(NO_RECORDS_FOUND);
}

// ---- One-number totals -----------------------------------------------------------------------

TEST_F(Stats, TheHighCountAddsUpTheSitesOfOneDay)
{
    sight(9, "2024-05-11", 3, 1, 5);
    sight(10, "2024-05-11", 3, 1, 7);
    sight(4, "2022-01-08", 3, 1, 11);
    w->selection.SEL_SPECIES_ID = 3;
    dialogs().expect("The maximum number of individuals seen for Wood Duck is 12.",
                     "HIGH COUNT OCCURRED ON 05/11/2024.", ui::vbOK);
    run("MAX", "S");
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbInformation);
    EXPECT_FALSE(dialogs().unexpected());
    EXPECT_FALSE(REPORT_RS);
}

TEST_F(Stats, TheHighCountOfASpeciesNeverSeenKeepsThePanel)
{
    exec("DELETE FROM SIGHTING WHERE SPECIES_ID = 3");
    changed();
    w->selection.SEL_SPECIES_ID = 3;
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    run("MAX", "S");
    EXPECT_TRUE(NO_RECORDS_FOUND);
    EXPECT_FALSE(REPORT_RS);
}

TEST_F(Stats, MinorAreaTotalsLeaveOutTheDayItselfBeforeAndAfter)
{
    // Cape May: Snow Goose (2021, 2022), Mallard (15 May 2021), Snowy Owl (11 May 2024),
    // Carolina Chickadee (15 May 2021, 2022, 2024).
    struct Case
    {
        const char *code;
        QDate day;
        const char *text;
    };
    const Case cases[] = {
        {"MINORNUM", {}, "The number of species seen in Cape May County, New Jersey is 4."},
        {"MINORNUM2",
         {2021, 5, 15},
         "The number of species seen in Cape May County, New Jersey before 05/15/2021 is 1."},
        {"MINORNUM3",
         {2021, 5, 15},
         "The number of species seen in Cape May County, New Jersey after 05/15/2021 is 3."},
        {"MINORNUM3",
         {2030, 1, 1},
         "The number of species seen in Cape May County, New Jersey after 01/01/2030 is 0."},
    };
    w->selection.SEL_MINOR_AREA_ID = 1;
    for (const Case &c : cases) {
        w->selection.SINGLE_DATE = c.day;
        dialogs().expect(c.text, "MINOR AREA LIST TOTAL", ui::vbOK);
        run(c.code, "S");
        EXPECT_FALSE(REPORT_RS) << c.code;
    }
    EXPECT_FALSE(dialogs().unexpected());
}

TEST_F(Stats, TheYearToDateCountsFromTheFirstOfJanuaryOnward)
{
    sight(200, "2024-01-01", 3, 1, 1); // Wood Duck on 1 January, in New Jersey
    sight(201, "2023-12-31", 1, 4, 1); // the day before does not count
    reports::set_report_today(QDate(2024, 3, 1));
    // 2024: Wood Duck, Mallard (Feb, Berks), Snowy Owl, Carolina Chickadee, Snow Goose (Nov,
    // after "today": counted too).
    dialogs().expect("Number of species seen in 2024 is: 5.", "YEAR TO DATE TOTAL", ui::vbOK);
    w->MNU.value("MNUYTDNOW")->trigger();
    EXPECT_TRUE(w->CMDEXIT->isEnabled());
    EXPECT_TRUE(w->LBLWAIT->isHidden());
    // New Jersey: Snow Goose and the chickadee seen in two of its minor areas count once.
    w->selection.SEL_MAJOR_AREA_ID = 1;
    dialogs().expect("Number of species seen in New Jersey in 2024 is: 4.", "YEAR TO DATE TOTAL", ui::vbOK);
    run("YEARTODATE", "S");
    reports::set_report_today(QDate(2025, 6, 1));
    dialogs().expect("Number of species seen in New Jersey in 2025 is: 0.", "YEAR TO DATE TOTAL", ui::vbOK);
    run("YEARTODATE", "S");
    EXPECT_FALSE(dialogs().unexpected());
    EXPECT_FALSE(REPORT_RS);
}

} // namespace
