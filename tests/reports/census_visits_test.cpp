// The census visit reports: files byte for byte, pages, printed pages and the screen grid.
#include "reports/detail/census_visits.h"

#include "chosen_report.h"
#include "expected_file.h"
#include "reports_window_fixture.h"

#include "print/printer.h"

#include <QFile>

using namespace BRELMOND;

namespace {

// Builds a Chosen with only the report code set. Every other selection field keeps its default, so
// each test fills in only the dates, site or observer that its code reads.
Chosen census(const char *code)
{
    Chosen s;
    s.REPORT_CODE = QString::fromLatin1(code);
    return s;
}

// The fixture adds two helpers. One runs a census report to a file and returns its bytes. The
// other adds enough visits to one site to push the report onto a second printed or file page.
class CensusVisits : public ReportsWindow
{
protected:
    // The answer to the save dialog is queued before the run because the run asks for the path.
    // The report is built from the code's variant and the selection and runs with no screen lists.
    // It must end Done, and then the written file is read back whole.
    QByteArray to_file(const Chosen &s, const QString &name = QStringLiteral("CENSUS.REP"))
    {
        OUTPUT_DEST = QStringLiteral("F");
        dialogs().answer_file(report_path(name));
        EXPECT_EQ(output::run_report(reports::census_report(s.variant(), s), nullptr),
                  output::RunResult::Done);
        return read_file(report_path(name));
    }
    // n visits to a new site "MANY", each with weather and without observers (three-line blocks).
    void add_visits(int n)
    {
        // The site row goes first because every census row below refers to 'MANY'.
        QString sql = QStringLiteral("INSERT INTO SITE VALUES ('MANY', 'Many Visits Marsh');");
        // Ids count up from 100. The month is 1 + i / 28 and the day is 1 + i % 28, both padded to
        // two digits, so no date falls past the 28th of a month. Example: i = 17 gives census 117
        // on 2020-01-18, and i = 28 gives 2020-02-01.
        for (int i = 0; i < n; ++i)
            sql += QStringLiteral("INSERT INTO CENSUS VALUES (%1, 'MANY', '2020-%2-%3', 'Fair', NULL);")
                       .arg(100 + i)
                       .arg(1 + i / 28, 2, 10, QLatin1Char('0'))
                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // All the inserts are sent as one string. As after every insert in these tests, reopen()
        // comes before any report runs.
        exec(sql);
        reopen();
    }
};

TEST_F(CensusVisits, ARangeOfDatesToAFileIsByteExact)
{
    // Null weather ends the date line after the date; Null observers drop the observers line.
    Chosen s = census("CENSUS2");
    // A four-year range. The whole file is compared byte for byte with the stored expected file.
    s.BEGIN_DATE = QDate(2021, 1, 1);
    s.END_DATE = QDate(2024, 12, 31);
    EXPECT_EQ(to_file(s), expected("census2_all.rep"));
}

TEST_F(CensusVisits, OneDateListsItsVisitsByCensusNumber)
{
    Chosen s = census("CENSUS1");
    // SINGLE_DATE selects one day's visits. The expected file lists them in census-number order.
    s.SINGLE_DATE = QDate(2024, 5, 11);
    EXPECT_EQ(to_file(s), expected("census1_2024.rep"));
}

TEST_F(CensusVisits, EachCodeSelectsItsVisitsAndTitlesThem)
{
    // Apostrophes are doubled inside the SQL literals. The observer texts hold %, [ and ] so the
    // CENSUS4 cases can check that these characters match only themselves.
    exec("INSERT INTO SITE VALUES ('O''NL', 'O''Neil''s Pond');"
         "INSERT INTO CENSUS VALUES (20, 'O''NL', '2023-06-01', 'Hot', 'P. O''Brien');"
         "INSERT INTO CENSUS VALUES (21, 'O''NL', '2023-06-02', NULL, 'Count team [A], 50% of the marsh');"
         "INSERT INTO CENSUS VALUES (22, 'O''NL', '2023-06-03', NULL, 'Count team A, 5 of the marsh');");
    reopen();
    // CENSUS3 cases use the site id and name, and CENSUS4 cases use the observer text. The title
    // is given without its fixed program prefix, and the ids are listed in the order the query
    // returns them.
    struct Case
    {
        const char *code;
        QString site, siteName, observer;
        QString title;
        std::vector<int> ids;
    };
    const Case cases[] = {
        // A site that encloses others lists only its own visits.
        {"CENSUS3", "CAPE", "Cape May Peninsula", {}, "Census Data for: Cape May Peninsula", {1, 4, 7, 9, 11}},
        {"CENSUS3", "O'NL", "O'Neil's Pond", {}, "Census Data for: O'Neil's Pond", {20, 21, 22}},
        // The observer text matches anywhere: start, middle, end.
        {"CENSUS4", {}, {}, "Doe", "Census Data for Observer: Doe", {1, 3, 5, 7, 11}},
        {"CENSUS4", {}, {}, "Lee", "Census Data for Observer: Lee", {7, 8}},
        {"CENSUS4", {}, {}, "O'Brien", "Census Data for Observer: O'Brien", {20}},
        // Typed pattern characters match themselves.
        {"CENSUS4", {}, {}, "50%", "Census Data for Observer: 50%", {21}},
        {"CENSUS4", {}, {}, "[", "Census Data for Observer: [", {21}},
        {"CENSUS4", {}, {}, "team ?", "Census Data for Observer: team ?", {}},
    };
    // Each case only builds the report spec and opens its SQL directly. Nothing is written, so a
    // case checks just the title and the census ids selected.
    for (const Case &c : cases) {
        Chosen s = census(c.code);
        s.SEL_SITE_ID = c.site;
        s.SEL_SITE_NAME = c.siteName;
        s.OBSERVER_SEARCH = c.observer;
        const output::ReportSpec spec = reports::census_report(s.variant(), s);
        EXPECT_EQ(spec.title, "TORVEL Brelmonde: " + c.title);
        // The spec's parameters are passed apart from its SQL. Typed text such as "O'Brien" or "["
        // therefore reaches the query as a value.
        std::unique_ptr<dao::Recordset> rs = SIGHTING_DB->OpenRecordset(spec.sql, dao::RecordsetType::Dynaset,
                                                                        spec.params);
        std::vector<int> ids;
        // The recordset is read from the first row to Eof, keeping the order the spec's SQL gives.
        for (; !rs->Eof(); rs->MoveNext())
            ids.push_back(rs->Field("CENSUS_ID").toInt());
        EXPECT_EQ(ids, c.ids) << c.code << " " << c.site.toStdString() << c.observer.toStdString();
    }
}

TEST_F(CensusVisits, EighteenBlocksMakeAFullPageAFormFeedAndTheHeaderAgain)
{
    // Eighteen visits at one site, each a three-line block.
    add_visits(18);
    Chosen s = census("CENSUS3");
    s.SEL_SITE_ID = "MANY";
    s.SEL_SITE_NAME = "Many Visits Marsh";
    const QByteArray file = to_file(s);
    // Splitting on form feed gives two pieces exactly when the file holds one form feed.
    const QList<QByteArray> pages = file.split('\f');
    ASSERT_EQ(pages.size(), 2);
    // The header's three lines plus 17 blocks of three lines make 54 lines. The 18th block cannot
    // fit on the first page.
    EXPECT_EQ(pages[0].count("\r\n"), 3 + 17 * 3);
    // The 52-character title is centred on 80 columns: (80 - 52) / 2 = 14 blanks. The underline is
    // as long as the title, and a blank line follows.
    const QByteArray header = "              TORVEL Brelmonde: Census Data for: Many Visits Marsh\r\n"
                              "              ____________________________________________________\r\n"
                              "\r\n";
    EXPECT_TRUE(pages[0].startsWith(header));
    // The second page repeats the header and holds only census 117, the 18th visit (i = 17), dated
    // 01/18/2020.
    EXPECT_EQ(
        pages[1],
        header + "Census ID: 117  Name of Site: Many Visits Marsh\r\n  01/18/2020   Weather: Fair\r\n\r\n");
    // No form feed follows the last page, so no empty page is left at the end.
    EXPECT_FALSE(file.endsWith('\f'));
}

TEST_F(CensusVisits, ATitleTooLongToCentreStartsAtTheFirstColumn)
{
    // The 50 x's make a 94-character title, and 40 - 94 / 2 is below zero, so the indent is
    // clamped to none.
    const QString who = QString(50, 'x');
    exec("INSERT INTO CENSUS VALUES (30, 'BLUE', '2023-01-01', NULL, '" + who + "')");
    reopen();
    Chosen s = census("CENSUS4");
    s.OBSERVER_SEARCH = who;
    // Splitting on '\n' leaves each line with its '\r'. That is why the expected lines below end
    // with "\r".
    const QList<QByteArray> lines = to_file(s).split('\n');
    EXPECT_EQ(lines[0], "TORVEL Brelmonde: Census Data for Observer: " + who.toLatin1() + "\r");
    EXPECT_EQ(lines[1], QByteArray(94, '_') + "\r");
}

TEST_F(CensusVisits, PrintedBlocksStandAtTheirColumnsUnderTheUnderlinedTitle)
{
    Chosen s = census("CENSUS1");
    s.SINGLE_DATE = QDate(2024, 5, 11);
    // "P" sends the report to the printer, whose recorded pages are read back through printed().
    OUTPUT_DEST = "P";
    EXPECT_EQ(output::run_report(reports::census_report(s.variant(), s), nullptr), output::RunResult::Done);
    ASSERT_EQ(printed().documents().size(), 1u);
    const QString title = "TORVEL Brelmonde: Census Data for: 05/11/2024";
    // (11520 - 45 * 120) / 2 twips: 25.5 columns in.
    EXPECT_EQ(printed().lines(0, 1),
              QStringList({QString(26, ' ') + title, "Census ID: 9  Name of Site: Cape May Peninsula",
                           "  05/11/2024", "Census ID: 10  Name of Site: Higbee Beach",
                           "  05/11/2024   Weather: Rain", "  Observers: A. Smith"}));
    // The first text printed is the title, and it carries the underline.
    EXPECT_TRUE(printed().printed().front().font.underline);
}

TEST_F(CensusVisits, PrintedPagesBreakPastEightyPercentOfThePage)
{
    add_visits(40);
    Chosen s = census("CENSUS3");
    s.SEL_SITE_ID = "MANY";
    s.SEL_SITE_NAME = "Many Visits Marsh";
    OUTPUT_DEST = "P";
    output::run_report(reports::census_report(s.variant(), s), nullptr);
    const print::RecordedDocument &doc = printed().documents().at(0);
    // 15120 twips a page at 240 a line: the 50th line starts past 80%, so 16 blocks fit under the header.
    ASSERT_EQ(doc.pages, 3);
    int blocks = 0;
    // Each page must start with the title. endsWith is used because the printed title line begins
    // with indent blanks. Counting "Census ID: " lines over all pages shows that no block is lost
    // or doubled at a page break.
    for (int page = 1; page <= doc.pages; ++page) {
        const QStringList lines = printed().lines(0, page);
        EXPECT_TRUE(lines.front().endsWith("TORVEL Brelmonde: Census Data for: Many Visits Marsh")) << page;
        blocks += static_cast<int>(lines.filter("Census ID: ").size());
    }
    EXPECT_EQ(blocks, 40);
}

TEST_F(CensusVisits, TheScreenGridShowsNullAsTextAndStaysAfterRun)
{
    open();
    choose_code("CENSUS1");
    close_popups();
    // The date is typed as m/d/yyyy. The grid's caption shows it as 05/11/2024.
    w->CBODATE->setText("5/11/2024");
    w->CMDRUN_Click();
    ASSERT_FALSE(w->LSTREP->isHidden());
    EXPECT_EQ(w->LSTREP->Caption(), "TORVEL Brelmonde: Census Data for: 05/11/2024");
    ASSERT_EQ(w->LSTREP->ColumnCount(), 4);
    EXPECT_EQ(w->LSTREP->ColumnHeader(2), "Weather");
    ASSERT_EQ(w->LSTREP->ListCount(), 2);
    const QStringList first = {w->LSTREP->Cell(0, 0), w->LSTREP->Cell(0, 1), w->LSTREP->Cell(0, 2),
                               w->LSTREP->Cell(0, 3)};
    // Cape May's visit has neither weather nor observers, and the grid shows each null as the text
    // "<Null>".
    EXPECT_EQ(first, QStringList({"05/11/2024", "Cape May Peninsula", "<Null>", "<Null>"}));
    EXPECT_EQ(w->LSTREP->Cell(1, 3), "A. Smith");
    // Leaving the grid with Esc must return the window to idle.
    w->ESCAPE_GRID_LIST();
    EXPECT_TRUE(idle());
}

TEST_F(CensusVisits, ADateWithoutVisitsKeepsThePanelWithTheFocusOnTheDate)
{
    open_shown();
    choose_code("CENSUS1");
    close_popups();
    w->CBODATE->setText("5/12/2024");
    // The message is queued before Run, which shows it because 5/12/2024 has no visit.
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    w->CMDRUN_Click();
    EXPECT_TRUE(NO_RECORDS_FOUND);
    // After no rows, the chosen code and the panel stay as they were and the focus returns to the
    // date box.
    EXPECT_EQ(w->REPORT_CODE, "CENSUS1");
    EXPECT_EQ(focused(), w->CBODATE);
    close_popups();
}

TEST_F(CensusVisits, CancellingTheSaveDialogWritesNothingAndResetsTheWindow)
{
    open();
    choose_code("CENSUS4");
    w->OPTOUTPUT[1]->click();
    // The first answer fills the observer prompt. The empty path then cancels the save dialog.
    dialogs().answer_input("Doe").answer_file(QString());
    w->CMDRUN_Click();
    // Nothing is written under REPORTS, and the window is idle again.
    EXPECT_TRUE(QDir(folder() + "/REPORTS").isEmpty());
    EXPECT_TRUE(idle());
}

} // namespace
