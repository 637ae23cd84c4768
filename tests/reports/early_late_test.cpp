// Early and late dates (FLIGHT1 per year, FLIGHT2 of all time): files byte for byte with every
// filter, pages of years, the printer and the screen grid with the panel's optional filters.
#include "reports/detail/early_late.h"

#include "chosen_report.h"
#include "expected_file.h"
#include "reports_window_fixture.h"

using namespace BRELMOND;

namespace {

// Every report line ends in CR LF, so the expected bytes are built with this constant to match the
// file byte for byte.
const QByteArray kCrLf = "\r\n";

// Builds a selection that covers whole calendar years, from 1 January of `from` to 31 December of
// `to`; for example flight("FLIGHT1", 2, 2021, 2024) spans 2021-01-01 to 2024-12-31 for species 2.
Chosen flight(const char *code, int species, int from, int to)
{
    Chosen s;
    s.REPORT_CODE = QString::fromLatin1(code);
    s.SEL_SPECIES_ID = species;
    s.BEGIN_DATE = QDate(from, 1, 1);
    s.END_DATE = QDate(to, 12, 31);
    return s;
}

// The expected FLIGHT1 page head is the title centred on 80 columns, a blank line, the column
// heading and its rule. The padding is 40 minus half the title's length, using integer division:
// for "Mallard" the title is 50 characters, so 40 - 25 = 15 spaces go before it.
QByteArray flight1_header(const QByteArray &name)
{
    const QByteArray title = "TORVEL Brelmonde: Early and Late Dates for " + name;
    return QByteArray(40 - title.size() / 2, ' ') + title + kCrLf + kCrLf
           + "         YEAR  EARLY DATE   LATE DATE  " + kCrLf + "         ____ ____________ ____________"
           + kCrLf;
}

// Nine spaces, the year, a space and the early date, then padding up to 27 characters so the late
// date starts at column 28. For example, "         2021 09 January" is 24 characters and gets 3
// spaces; with "05 September" it is 26 and gets 1.
QByteArray year_line(const char *year, const QByteArray &early, const QByteArray &late)
{
    QByteArray line = "         " + QByteArray(year) + ' ' + early;
    return line + QByteArray(27 - line.size(), ' ') + late + kCrLf;
}

class EarlyLate : public ReportsWindow
{
protected:
    // The save dialog's answer is queued before the run because the run asks for the file name
    // while it runs; the species name is read from the database, as the title is built from it.
    QByteArray to_file(const Chosen &s, const QString &name = QStringLiteral("FLIGHT.REP"))
    {
        OUTPUT_DEST = QStringLiteral("F");
        dialogs().answer_file(report_path(name));
        EXPECT_EQ(output::run_report(reports::early_late_report(s.variant(), s, name_of(s.SEL_SPECIES_ID)),
                                     nullptr),
                  output::RunResult::Done);
        return read_file(report_path(name));
    }
    // Reads SPEC_NAME for the species id so the expected header uses the same name the report is
    // given.
    QString name_of(int species)
    {
        auto rs = SIGHTING_DB->OpenRecordset(
            QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE SPECIES_ID = %1").arg(species));
        return rs->Field("SPEC_NAME").toString();
    }
};

TEST_F(EarlyLate, EachYearWithRecordsIsOneLineAndTheFiltersNarrowThem)
{
    // A Mallard visit at a site whose code holds an apostrophe.
    exec("INSERT INTO SITE VALUES ('O''NL', 'O''Neil''s Pond');"
         "INSERT INTO CENSUS VALUES (20, 'O''NL', '2022-09-05', NULL, NULL);"
         "INSERT INTO SIGHTING VALUES (20, 2, 4, 3, NULL);");
    reopen();
    // Each case sets the site and area filters and gives the year lines expected; empty lines mean
    // no record matches.
    struct Case
    {
        const char *label;
        QString site;
        bool linked;
        int minor, major;
        QByteArray lines;
    };
    // Minor area 4 together with major area 1 gives other lines than major area 1 alone, so when
    // both are set the minor area is the one applied; CAPE together with major area 2 matches
    // nothing.
    const Case cases[] = {
        // 2023 has no record: no line; 2022's late date is a September one.
        {"none",
         {},
         false,
         0,
         0,
         year_line("2021", "09 January", "02 October") + year_line("2022", "19 March", "05 September")
             + year_line("2024", "10 February", "10 February")},
        {"unlinked site", "HIGBE", false, 0, 0, year_line("2021", "15 May", "15 May")},
        {"linked site", "CAPE", true, 0, 0, year_line("2021", "09 January", "15 May")},
        {"apostrophe in the site code", "O'NL", false, 0, 0, year_line("2022", "05 September", "05 September")},
        {"minor area beats major area",
         {},
         false,
         4,
         1,
         year_line("2021", "02 October", "02 October") + year_line("2022", "19 March", "05 September")
             + year_line("2024", "10 February", "10 February")},
        {"major area", {}, false, 0, 1, year_line("2021", "09 January", "15 May")},
        {"site and area together", "CAPE", true, 0, 2, {}},
    };
    // Each case starts from a fresh FLIGHT1 selection for species 2 over 2021–2024, so no filter
    // from an earlier case carries over.
    for (const Case &c : cases) {
        Chosen s = flight("FLIGHT1", 2, 2021, 2024);
        s.SEL_SITE_ID = c.site;
        s.SITE_IS_LINKED = c.linked;
        s.SEL_MINOR_AREA_ID = c.minor;
        s.SEL_MAJOR_AREA_ID = c.major;
        // An empty expectation takes the no-rows path: the run stops at the "No records" box with
        // NoRows and sets NO_RECORDS_FOUND, so no file answer is queued.
        if (c.lines.isEmpty()) {
            OUTPUT_DEST = "F";
            dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
            EXPECT_EQ(output::run_report(reports::early_late_report(s.variant(), s, "Mallard"), nullptr),
                      output::RunResult::NoRows);
            EXPECT_TRUE(NO_RECORDS_FOUND);
            continue;
        }
        // The label is streamed so that a failure names its case.
        EXPECT_EQ(to_file(s), flight1_header("Mallard") + c.lines) << c.label;
    }
}

TEST_F(EarlyLate, TheFirstAndLastDayOfTheRangeCountAndOneYearIsOneLine)
{
    // Census 42 falls on 2024-01-01, just past a range of 2023 only, so it must not show; 40 and
    // 41 sit on the range's first and last days.
    exec("INSERT INTO CENSUS VALUES (40, 'BLUE', '2023-01-01', NULL, NULL);"
         "INSERT INTO CENSUS VALUES (41, 'BLUE', '2023-12-31', NULL, NULL);"
         "INSERT INTO CENSUS VALUES (42, 'BLUE', '2024-01-01', NULL, NULL);"
         "INSERT INTO SIGHTING VALUES (40, 3, 4, 1, NULL);"
         "INSERT INTO SIGHTING VALUES (41, 3, 4, 1, NULL);"
         "INSERT INTO SIGHTING VALUES (42, 3, 4, 1, NULL);");
    reopen();
    EXPECT_EQ(to_file(flight("FLIGHT1", 3, 2023, 2023)),
              flight1_header("Wood Duck") + year_line("2023", "01 January", "31 December"));
}

TEST_F(EarlyLate, FiftyFourYearsBreakThePageAfterFiftyThree)
{
    QString sql;
    // Fifty-four censuses, one a year from 1950 to 2003, on day 1 + i % 9 of June; the last, i =
    // 53, gives 53 % 9 = 8, so 9 June 2003.
    for (int i = 0; i < 54; ++i)
        sql += QStringLiteral("INSERT INTO CENSUS VALUES (%1, 'BLUE', '%2-06-0%3', NULL, NULL);"
                              "INSERT INTO SIGHTING VALUES (%1, 5, 4, 1, NULL);")
                   .arg(100 + i)
                   .arg(1950 + i)
                   .arg(1 + i % 9);
    exec(sql);
    reopen();
    const QByteArray file = to_file(flight("FLIGHT1", 5, 1950, 2003));
    // Pages are split on the form feed, so two parts mean exactly one page break.
    const QList<QByteArray> pages = file.split('\f');
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].startsWith(flight1_header("Carolina Chickadee")));
    // Title, blank, heading and rule give 4 line ends, and 53 year lines follow, 1950 to 2002.
    EXPECT_EQ(pages[0].count(kCrLf), 4 + 53);
    // The second page repeats the full header and holds only the 2003 line.
    EXPECT_EQ(pages[1], flight1_header("Carolina Chickadee") + year_line("2003", "09 June", "09 June"));
}

TEST_F(EarlyLate, AllTimeDatesCompareMonthAndDayAndShowTheirOwnYears)
{
    // Snow Goose: 01/09/2021, 01/08/2022, 12/31/2022, 11/30/2024.
    const QByteArray title = "TORVEL Brelmonde: Extreme Migration Dates for Snow Goose";
    // The Snow Goose title is 56 characters, so it is padded by 12; both date columns start after
    // 29 spaces. January 8 is the earliest month and day and December 31 the latest, and each
    // keeps its own year.
    const QByteArray want = QByteArray(40 - title.size() / 2, ' ') + title + kCrLf + kCrLf + QByteArray(29, ' ')
                            + "EARLY DATE  LATE DATE" + kCrLf + QByteArray(29, ' ') + "__________ __________"
                            + kCrLf + QByteArray(29, ' ') + "01/08/2022 12/31/2022" + kCrLf;
    EXPECT_EQ(to_file(flight("FLIGHT2", 1, 2021, 2024)), want);
}

// The same calendar day in several years: the early date is its first year, the late date the
// last year of the latest day, however the rows were stored.
TEST_F(EarlyLate, AllTimeDatesOfTheSameDayInSeveralYearsTakeTheFirstAndTheLastYear)
{
    // With these rows, 01/08 occurs in 2022 and 2024 and 12/31 in 2021, 2022 and 2023, so the
    // expected pair is 01/08/2022 and 12/31/2023. The rows are inserted with census 31 before 30.
    exec("INSERT INTO CENSUS VALUES (31, 'CAPE', '2024-01-08', NULL, NULL);"
         "INSERT INTO CENSUS VALUES (30, 'CAPE', '2023-12-31', NULL, NULL);"
         "INSERT INTO CENSUS VALUES (32, 'BLUE', '2021-12-31', NULL, NULL);"
         "INSERT INTO SIGHTING VALUES (31, 1, 1, 5, NULL);"
         "INSERT INTO SIGHTING VALUES (30, 1, 1, 5, NULL);"
         "INSERT INTO SIGHTING VALUES (32, 1, 1, 5, NULL);");
    const QByteArray file = to_file(flight("FLIGHT2", 1, 2021, 2024));
    // The whole file is printed on failure to show which years were picked.
    EXPECT_TRUE(file.endsWith(QByteArray(29, ' ') + "01/08/2022 12/31/2023" + kCrLf)) << file.toStdString();
}

TEST_F(EarlyLate, AllTimeTitleKeepsThirtyFourCharactersOfTheName)
{
    const QString name = QString(35, 'N');
    Chosen s = flight("FLIGHT2", 1, 2021, 2024);
    // Only the built report's title is compared, without running it: FLIGHT2 keeps 34 of the 35
    // characters and FLIGHT1 keeps them all.
    EXPECT_EQ(reports::early_late_report(s.variant(), s, name).title,
              "TORVEL Brelmonde: Extreme Migration Dates for " + name.left(34));
    s.REPORT_CODE = "FLIGHT1";
    EXPECT_EQ(reports::early_late_report(s.variant(), s, name).title,
              "TORVEL Brelmonde: Early and Late Dates for " + name);
}

// Each heading stands over its column of the year lines: "YEAR" in 10-13, " EARLY DATE "
// in 15-26, " LATE DATE  " in 28-39, the late dates from column 28; the same on paper.
TEST_F(EarlyLate, TheHeadingsStandOverTheirColumnsInTheFileAndOnThePrinter)
{
    struct Span
    {
        int first, last; // 1-based columns
        QString text;
    };
    // Checks that the line ends at the last span's last column, that each gap before a span is
    // blank, and that each span's text sits at its 1-based columns; `next` is the first column
    // after the previous span.
    const auto expect_spans = [](const QString &line, const std::vector<Span> &spans) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(line.size(), spans.back().last);
        int next = 1;
        for (const Span &span : spans) {
            EXPECT_EQ(line.mid(next - 1, span.first - next).trimmed(), QString()) << "before column " << span.first;
            EXPECT_EQ(line.mid(span.first - 1, span.last - span.first + 1), span.text);
            next = span.last + 1;
        }
    };
    const std::vector<Span> heading = {{10, 13, "YEAR"}, {15, 26, " EARLY DATE "}, {28, 39, " LATE DATE  "}};
    const std::vector<Span> rule = {{10, 13, "____"}, {15, 26, QString(12, '_')}, {28, 39, QString(12, '_')}};

    // After the title and the blank line, index 2 is the heading and 3 the rule; index 4 is the
    // 2021 line, whose late date starts at 0-based index 27, that is column 28.
    const QStringList file = QString::fromLatin1(to_file(flight("FLIGHT1", 2, 2021, 2024))).split("\r\n");
    ASSERT_GE(file.size(), 5);
    expect_spans(file[2], heading);
    expect_spans(file[3], rule);
    EXPECT_EQ(file[4].indexOf("02 October"), 27); // the late date from column 28

    // On paper the heading directly follows the title and the first year line follows the heading;
    // the rule is not a printed line, as the five lines of the next test show.
    OUTPUT_DEST = "P";
    const Chosen s = flight("FLIGHT1", 2, 2021, 2024);
    output::run_report(reports::early_late_report(s.variant(), s, "Mallard"), nullptr);
    ASSERT_EQ(printed().documents().size(), 1u);
    const QStringList paper = printed().lines(0, 1);
    ASSERT_GE(paper.size(), 3);
    expect_spans(paper[1], heading);
    EXPECT_EQ(paper[2].indexOf("02 October"), 27);
}

TEST_F(EarlyLate, PrintedHeadingIsUnderlinedAndTheTitleIsNot)
{
    OUTPUT_DEST = "P";
    const Chosen s = flight("FLIGHT1", 2, 2021, 2024);
    output::run_report(reports::early_late_report(s.variant(), s, "Mallard"), nullptr);
    ASSERT_EQ(printed().documents().size(), 1u);
    const QStringList lines = printed().lines(0, 1);
    // Five lines: the title, the heading and Mallard's three year lines, 2021, 2022 and 2024.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith("TORVEL Brelmonde: Early and Late Dates for Mallard"));
    EXPECT_EQ(lines[1], "         YEAR  EARLY DATE   LATE DATE  ");
    EXPECT_EQ(lines[2], "         2021 09 January   02 October");
    // The first print is the title and the second the heading; the last is a year line.
    const auto prints = printed().printed();
    EXPECT_FALSE(prints.front().font.underline);
    EXPECT_TRUE(prints.at(1).font.underline);
    EXPECT_FALSE(prints.back().font.underline);
}

TEST_F(EarlyLate, ThePanelsOptionalSiteIsReadAndTheGridShowsTheYears)
{
    open();
    choose_code("FLIGHT1");
    close_popups();
    w->CBOSPECIES->SearchAndSelect("Mallard");
    // Choosing this site makes the selection linked, and the grid then matches the "linked site"
    // file case for CAPE: 2021, 09 January, 15 May.
    w->CBOSITE_NAME->SearchAndSelect("Cape May Peninsula");
    w->TXTDATE1->setText("2021");
    w->TXTDATE2->setText("2024");
    w->CMDRUN_Click();
    EXPECT_TRUE(w->selection.SITE_IS_LINKED);
    ASSERT_FALSE(w->LSTREP->isHidden());
    EXPECT_EQ(w->LSTREP->Caption(), "TORVEL Brelmonde: Early and Late Dates for Mallard");
    ASSERT_EQ(w->LSTREP->ListCount(), 1);
    EXPECT_EQ(QStringList({w->LSTREP->Cell(0, 0), w->LSTREP->Cell(0, 1), w->LSTREP->Cell(0, 2)}),
              QStringList({"2021", "09 January", "15 May"}));
    // Escape leaves the grid before the next report is chosen.
    w->ESCAPE_GRID_LIST();

    // FLIGHT2 after the site is cleared: every record counts again.
    choose_code("FLIGHT2");
    close_popups();
    w->CBOSPECIES->SearchAndSelect("Mallard");
    w->TXTDATE1->setText("2021");
    w->TXTDATE2->setText("2024");
    w->CMDRUN_Click();
    // No site was chosen this time. The FLIGHT2 grid has the early date in column 0 and the late
    // date in column 1 as mm/dd/yyyy, matching the 2021 dates of the unfiltered FLIGHT1 case.
    EXPECT_TRUE(w->selection.SEL_SITE_ID.isEmpty());
    ASSERT_EQ(w->LSTREP->ListCount(), 1);
    EXPECT_EQ(w->LSTREP->Cell(0, 0), "01/09/2021");
    EXPECT_EQ(w->LSTREP->Cell(0, 1), "10/02/2021");
    w->ESCAPE_GRID_LIST();
    // After Escape the window is back at its idle state.
    EXPECT_TRUE(idle());
}

} // namespace
