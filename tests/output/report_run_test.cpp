// The frame of a report run on each destination, its paging, and every way it gives up.
#include "output/report_output.h"

#include "box_watch.h"
#include "private_print_service.h"
#include "report_fixture.h"

#include "data/brelmond.h"
#include "print/printer.h"
#include "raw_database.h"
#include "sys/files.h"
#include "sys/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace output;
using namespace BRELMOND;
using print::RecordedDocument;

namespace {

// The window's screen lists, as calls.
struct FakeLists : ScreenLists
{
    QStringList calls;
    QStringList items;
    void PREPARE_SCREEN_LIST() override { calls << "prepare"; }
    void plain_title(const QString &t) override { calls << "title " + t; }
    void plain_add(const QString &i) override { items << i; }
    void plain_show() override { calls << "show"; }
    void CLOSE_PLAIN_LIST() override { calls << "close"; }
    void grid_setup(const QString &t, const std::vector<GridColumn> &c) override
    {
        calls << QStringLiteral("grid %1 %2").arg(t).arg(c.size());
    }
    void grid_add(const QStringList &rows) override
    {
        items << rows;
        calls << QStringLiteral("grid rows %1").arg(rows.size());
    }
    void grid_show() override { calls << "grid show"; }
    void CLOSE_GRID_LIST() override { calls << "grid close"; }
};

// Species in CLO order: the name at column 1 in files, column 3 on paper, with a count.
ReportSpec species(int pageLines = 0)
{
    ReportSpec s;
    s.title = QStringLiteral("REPORT");
    s.sql = QStringLiteral("SELECT SPEC_NAME, LATINNAME FROM SPECIES ORDER BY CLO, SPECIES_ID");
    s.page_lines = pageLines;
    s.row = [](const dao::Recordset &rs, Writer &w) {
        const QString name = rs.Field(QStringLiteral("SPEC_NAME")).toString().trimmed();
        w.screen({name, rs.Field(QStringLiteral("LATINNAME")).toString().trimmed()});
        w.file({{1, name}});
        w.printer({{3, name}});
    };
    s.total = [](const Writer &w) { return QStringLiteral("%1 species.").arg(w.ITEM_COUNT); };
    return s;
}

// Rows worked out beforehand, row r written by `row`.
ReportSpec table(int rows, std::function<void(int, Writer &)> row, int pageLines = 0)
{
    ReportSpec s;
    s.title = QStringLiteral("REPORT");
    s.page_lines = pageLines;
    s.table_rows = rows;
    s.table_row = std::move(row);
    return s;
}

// Row r is the file line text(r).
ReportSpec lines(int rows, std::function<QString(int)> text)
{
    return table(rows, [text = std::move(text)](int r, Writer &w) { w.file({{1, text(r)}}); });
}

// Whether `path` was on disk as each message box came up while work ran.
std::vector<bool> file_at_each_box(const QString &path, const std::function<void()> &work)
{
    std::vector<bool> seen;
    BoxWatch::during([&](const QString &) { seen.push_back(QFile::exists(path)); }, work);
    return seen;
}

// Rows "Row <r> of the report", counting in `written` the rows handed to the file so far.
ReportSpec counted_rows(int rows, int &written)
{
    ReportSpec s = lines(rows, [](int r) { return QStringLiteral("Row %1 of the report").arg(r); });
    s.table_row = [write = s.table_row, &written](int r, Writer &w) {
        write(r, w);
        written = r + 1;
    };
    return s;
}

bool report_rs_closed()
{
    return !REPORT_RS || !REPORT_RS->IsOpen();
}

const QString kT1 = QString(37, ' ') + "REPORT\r\n" + QString(37, ' ') + "______\r\n";

class ReportRun : public ReportFixture
{
protected:
    RunResult run(const ReportSpec &spec, const QString &dest)
    {
        OUTPUT_DEST = dest;
        return run_report(spec, &lists);
    }
    FakeLists lists;
};

TEST_F(ReportRun, FilePagesEndWithAFormFeedFollowedByTheTitleAndTheFileNeverEndsWithOne)
{
    const QString path = report_path("SPECIES.REP");
    dialogs().answer_file(path).expect("5 species.", "REPORT TOTAL", ui::vbOK);
    EXPECT_EQ(run(species(4), "F"), RunResult::Done);

    const QString expected = kT1 + "Snow Goose\r\nMallard\r\n\f" + kT1 + "Wood Duck\r\nSnowy Owl\r\n\f"
                             + kT1 + "Carolina Chickadee\r\n";
    EXPECT_EQ(read_file(path), expected.toUtf8());
    EXPECT_EQ(sys::OpenFileCount(), 0);
    EXPECT_TRUE(report_rs_closed());
    const ShownBox &box = dialogs().shown().front();
    EXPECT_EQ(box.kind, ShownBox::Kind::SaveFile);
    EXPECT_EQ(box.file.title, QStringLiteral("Save Report As ..."));
    EXPECT_EQ(box.file.defaultExt, QStringLiteral("REP"));
    EXPECT_EQ(box.file.filter,
              QStringLiteral("Reports (*.rep)|*.rep|Text (*.txt)|*.txt|All Files (*.*)|*.*"));
    EXPECT_TRUE(box.file.promptOverwrite);
}

TEST_F(ReportRun, PrinterPagesBreakOnce85PercentOfThePageIsPassedAndRepeatTheUnderlinedTitle)
{
    add_life_species(60);
    dialogs().expect("65 species.", ui::vbOK);
    EXPECT_EQ(run(species(), "P"), RunResult::Done);

    ASSERT_EQ(printed().documents().size(), 1u);
    const RecordedDocument &doc = printed().documents()[0];
    EXPECT_EQ(doc.end, RecordedDocument::End::Ended);
    EXPECT_EQ(doc.name, QStringLiteral("REPORT")); // the queue shows the report's title
    EXPECT_EQ(doc.pages, 2);
    // 15120 twips a page, 240 a line: after the title and 53 rows the position (12960) is
    // past 85% (12852), so the 54th row starts page 2.
    const QStringList page1 = printed().texts(0, 1);
    const QStringList page2 = printed().texts(0, 2);
    EXPECT_EQ(page1.size(), 54);
    EXPECT_EQ(page2.size(), 1 + 65 - 53);
    EXPECT_EQ(page2.front(), QStringLiteral("REPORT"));
    for (const print::PrintedText &t : printed().printed()) {
        EXPECT_EQ(t.font.underline, t.text == "REPORT") << t.text.toStdString();
        if (t.text == "REPORT")
            EXPECT_DOUBLE_EQ(t.x, (11520 - 720) / 2);
        else
            EXPECT_DOUBLE_EQ(t.x, 240);
    }
}

TEST_F(ReportRun, ScreenRowsFillTheListWhichShowsAtTheEnd)
{
    dialogs().expect("5 species.", ui::vbOK);
    EXPECT_EQ(run(species(), "S"), RunResult::Done);
    EXPECT_EQ(lists.calls, QStringList({"prepare", "title REPORT", "show"}));
    EXPECT_EQ(lists.items,
              QStringList({"Snow Goose", "Mallard", "Wood Duck", "Snowy Owl", "Carolina Chickadee"}));

    ReportSpec grid = species();
    grid.screen = ScreenList::Grid;
    grid.grid = {{"Name", 0.5, 0xFFFF00}, {"Latin", 0.5, 0x00FF00}};
    lists = {};
    dialogs().expect("5 species.", ui::vbOK);
    run(grid, "S");
    EXPECT_EQ(lists.calls, QStringList({"prepare", "grid REPORT 2", "grid rows 5", "grid show"}));
    EXPECT_EQ(lists.items.front(), QStringLiteral("Snow Goose\tAnser caerulescens"));
}

// The grid takes its rows in batches, every row once and in order; a run that gives up part
// way shows none of them.
TEST_F(ReportRun, TheGridTakesItsRowsInBatchesInOrder)
{
    const auto cells = [](int r) {
        return QStringList({QString::number(r), QStringLiteral("row %1").arg(r)});
    };
    ReportSpec s = table(4500, [&](int r, Writer &w) { w.screen(cells(r)); });
    s.screen = ScreenList::Grid;
    s.grid = {{"Number", 0.5, 0xFFFF00}, {"Text", 0.5, 0x00FF00}};
    EXPECT_EQ(run(s, "S"), RunResult::Done);
    EXPECT_EQ(lists.calls, QStringList({"prepare", "grid REPORT 2", "grid rows 2048", "grid rows 2048",
                                        "grid rows 404", "grid show"}));
    QStringList expected;
    for (int r = 0; r < 4500; ++r)
        expected << cells(r).join('\t');
    EXPECT_EQ(lists.items, expected);

    lists = {};
    s.table_row = [&](int r, Writer &w) {
        if (r == 3000)
            throw dao::DbError(3021, QStringLiteral("No current record."));
        w.screen(cells(r));
    };
    dialogs().answer(ui::vbOK);
    EXPECT_EQ(run(s, "S"), RunResult::GaveUp);
    EXPECT_EQ(lists.calls, QStringList({"prepare", "grid REPORT 2", "grid rows 2048", "grid close"}));
}

TEST_F(ReportRun, NoRowsShowsTheMessageAndOpensNoDestination)
{
    ReportSpec s = species();
    s.sql += QStringLiteral(" LIMIT 0");
    s.sql = QStringLiteral("SELECT SPEC_NAME, LATINNAME FROM SPECIES WHERE LIFER = 'X' ORDER BY CLO");
    dialogs().expect("No records match search criteria.", "NO MATCHING RECORDS", ui::vbOK);
    EXPECT_EQ(run(s, "F"), RunResult::NoRows);
    EXPECT_TRUE(NO_RECORDS_FOUND);
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbInformation);

    NO_RECORDS_FOUND = false;
    s.empty_sets_no_records = false;
    s.empty_text = QStringLiteral("Nothing here.");
    dialogs().expect("Nothing here.", ui::vbOK);
    run(s, "P");
    EXPECT_FALSE(NO_RECORDS_FOUND);
    EXPECT_TRUE(printed().documents().empty());
}

TEST_F(ReportRun, ACancelledSaveDialogWritesNothingAndSaysNothing)
{
    dialogs().answer_file({});
    EXPECT_EQ(run(species(), "F"), RunResult::Cancelled);
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(report_rs_closed());
    EXPECT_FALSE(NO_RECORDS_FOUND);
    EXPECT_TRUE(QDir(sys::program_file("REPORTS")).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportRun, APrinterNotReadyIsRetriedOnOkAndTheDocumentIsCancelledOnCancel)
{
    printed().failAtPrint(3);
    dialogs().expect("Printer is not ready.  Please correct the problem and then press \"OK\" to continue.",
                     "PRINTER ERROR", ui::vbOK)
        .expect("5 species.", ui::vbOK);
    EXPECT_EQ(run(species(), "P"), RunResult::Done);
    EXPECT_EQ(printed().texts(0, 1),
              QStringList({"REPORT", "Snow Goose", "Mallard", "Wood Duck", "Snowy Owl", "Carolina Chickadee"}));
    EXPECT_EQ(printed().documents()[0].end, RecordedDocument::End::Ended);

    printed().failAtPrint(4);
    dialogs().expect("Printer is not ready.  Please correct the problem and then press \"OK\" to continue.",
                     ui::vbCancel);
    EXPECT_EQ(run(species(), "P"), RunResult::GaveUp);
    ASSERT_EQ(printed().documents().size(), 2u);
    EXPECT_EQ(printed().documents()[1].end, RecordedDocument::End::Killed);
    EXPECT_FALSE(print::printer().documentOpen());
    EXPECT_TRUE(OUTPUT_ABORTED);
    EXPECT_TRUE(report_rs_closed());
}

// Without a printer the program's device writes a PDF, and the user is told where once the
// document ends; a printer (here the recording one) takes the pages without a word, and a
// document given up leaves neither file nor box.
TEST_F(ReportRun, APrintThatBecameAPdfTellsItsPathWhenTheDocumentEnds)
{
    dialogs().expect("5 species.", ui::vbOK);
    EXPECT_EQ(run(species(), "P"), RunResult::Done);
    EXPECT_TRUE(dialogs().showed_exactly({"5 species."}));

    struct QtDevice
    {
        QtDevice() : recording(print::install_print_device(nullptr)) {}
        ~QtDevice() { print::install_print_device(std::move(recording)); }
        std::unique_ptr<print::PrintDevice> recording;
    } qtDevice;
    const QDir prints(sys::program_file("PRINTS"));
    const auto pdfs = [&] { return prints.entryList({"*.pdf"}, QDir::Files); };

    dialogs().forget();
    dialogs().answer(ui::vbOK).expect("5 species.", ui::vbOK);
    EXPECT_EQ(run(species(), "P"), RunResult::Done);
    ASSERT_EQ(pdfs().size(), 1);
    const QString pdf = QDir::toNativeSeparators(prints.absoluteFilePath(pdfs()[0]));
    ASSERT_EQ(dialogs().shown().size(), 2u);
    const auto &box = dialogs().shown()[0];
    EXPECT_EQ(box.title, "PRINTED TO A PDF FILE");
    EXPECT_EQ(box.icon(), ui::vbInformation);
    EXPECT_EQ(box.buttons(), ui::vbOKOnly);
    EXPECT_TRUE(box.text.endsWith(NL + pdf)) << box.text.toStdString();

    // Given up part way: the PDF is discarded and nothing is said of it.
    dialogs().forget();
    ReportSpec broken = species();
    const auto row = broken.row;
    int rows = 0;
    broken.row = [&](const dao::Recordset &rs, Writer &w) {
        if (++rows == 3)
            throw dao::DbError(3075, QStringLiteral("Syntax error"));
        row(rs, w);
    };
    dialogs().answer(ui::vbOK);
    EXPECT_EQ(run(broken, "P"), RunResult::GaveUp);
    EXPECT_TRUE(dialogs().showed_exactly({"ERROR:  3075 Syntax error"}));
    EXPECT_EQ(pdfs().size(), 1);
}

TEST_F(ReportRun, AFileThatCannotBeWrittenEndsTheRunWithAMessageAndLeavesNoPartialFile)
{
    add_life_species(300);
    const QString path = report_path("BIG.REP");
    dialogs().answer_file(path);
    dialogs().answer(ui::vbOK);
    // A file-size limit makes the disk refuse the report part way through.
    RunResult result = RunResult::Done;
    qint64 written = 0;
    with_file_size_limit(4096, [&] {
        result = run(species(), "F");
        written = QFileInfo(path).size();
    });

    EXPECT_EQ(result, RunResult::GaveUp) << written;
    EXPECT_EQ(dialogs().last().title, QStringLiteral("UNABLE TO COMPLETE REPORT"));
    EXPECT_EQ(dialogs().last().text, QStringLiteral("ERROR:  61 Disk full"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(sys::OpenFileCount(), 0);
    EXPECT_TRUE(report_rs_closed());
}

// The file is written in large pieces: what reaches the disk is byte for byte the report,
// wherever the pieces end, with text of more than one byte a character and a line longer
// than a piece.
TEST_F(ReportRun, AFileWrittenInPiecesHoldsExactlyTheLinesOfTheReport)
{
    const auto text = [](int r) {
        if (r == 1500)
            return QString(70000, QLatin1Char('x')) + QStringLiteral("\u00e9nd");
        return QStringLiteral("Row %1 Gr\u00fcnfink \u03a9 ").arg(r) + QString(r % 97, QLatin1Char('.'));
    };
    QString expected = kT1;
    for (int r = 0; r < 4000; ++r)
        expected += text(r) + QStringLiteral("\r\n");
    ASSERT_GT(expected.size(), 4 * 32 * 1024);

    const QString path = report_path("PIECES.REP");
    dialogs().answer_file(path);
    EXPECT_EQ(run(lines(4000, text), "F"), RunResult::Done);
    EXPECT_EQ(read_file(path), expected.toUtf8());
    EXPECT_EQ(sys::OpenFileCount(), 0);
}

// A line end inside a written text, and an item placed on a new line because the line had
// passed its column, are lines of the page.
TEST_F(ReportRun, LineEndsInsideALineCountTowardsThePage)
{
    const ReportSpec s = table(
        5,
        [](int r, Writer &w) {
            if (r == 3)
                w.file({{1, "abcdef"}, {3, "x"}});
            else
                w.file({{1, QStringList({"a", "b\r\nc", "d", "", "e"}).at(r)}});
        },
        5);
    const QString path = report_path("LINES.REP");
    dialogs().answer_file(path);
    EXPECT_EQ(run(s, "F"), RunResult::Done);
    EXPECT_EQ(read_file(path),
              (kT1 + "a\r\nb\r\nc\r\n\f" + kT1 + "d\r\nabcdef\r\n  x\r\n\f" + kT1 + "e\r\n").toUtf8());
}

// A disk that refuses a piece part way through the rows, or only the last piece when the
// file is closed, gives up the same way: the message, no file left, nothing left open.
TEST_F(ReportRun, ADiskThatRefusesAnyPieceGivesUpAndRemovesThePartialFile)
{
    struct Case
    {
        const char *when;
        int rows;
        long limit;
    };
    const Case cases[] = {
        {"the first piece", 6000, 4096},
        {"a later piece", 6000, 100000},
        {"the last piece, at the end", 50, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        const QString path = report_path("FULL.REP");
        dialogs().answer_file(path);
        dialogs().expect("ERROR:  61 Disk full", "UNABLE TO COMPLETE REPORT", ui::vbOK);
        RunResult result = RunResult::Done;
        int rowsWritten = 0;
        const ReportSpec s = counted_rows(c.rows, rowsWritten);
        with_file_size_limit(c.limit, [&] { result = run(s, "F"); });
        EXPECT_EQ(result, RunResult::GaveUp);
        EXPECT_EQ(rowsWritten < c.rows, c.rows > 1000); // a refused piece stops the rows there
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(sys::OpenFileCount(), 0);
        EXPECT_TRUE(OUTPUT_ABORTED);
        OUTPUT_ABORTED = false;
    }
}

// The same on a file system that is really full: the folder the report goes to is a small
// file system of its own, full at the first piece, at a later one, or with only the last
// piece, written as the file ends, left to refuse.
TEST_F(ReportRun, AReallyFullDiskGivesUpAndLeavesNoPartOfTheReport)
{
    struct Case
    {
        const char *when;
        int rows;
        long size;  // of the file system
        long taken; // by a file already there
    };
    const Case cases[] = {
        {"the first piece", 6000, 16 * 1024, 0},
        {"a later piece", 6000, 64 * 1024, 0},
        {"the last piece, at the end", 50, 16 * 1024, 16 * 1024},
    };
    const QString full = folder() + "/FULL";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        const QString path = full + "/FULL.REP";
        int rowsWritten = 0;
        const ReportSpec s = counted_rows(c.rows, rowsWritten);
        const QString cannot = with_full_disk(full, c.size, c.taken, [&] {
            dialogs().answer_file(path);
            dialogs().expect("ERROR:  61 Disk full", "UNABLE TO COMPLETE REPORT", ui::vbOK);
            // Gone already while the user reads the message.
            EXPECT_EQ(file_at_each_box(path, [&] { EXPECT_EQ(run(s, "F"), RunResult::GaveUp); }),
                      std::vector<bool>{false});
            EXPECT_FALSE(QFile::exists(path)) << QFileInfo(path).size() << " bytes left";
        });
        if (!cannot.isEmpty())
            GTEST_SKIP() << "no full disk to write on: " << cannot.toStdString();
        EXPECT_EQ(rowsWritten < c.rows, c.rows > 1000);
        EXPECT_EQ(sys::OpenFileCount(), 0);
        EXPECT_TRUE(OUTPUT_ABORTED);
        EXPECT_FALSE(dialogs().unexpected());
        OUTPUT_ABORTED = false;
    }
}

TEST_F(ReportRun, AFolderThatIsNotThereOrABadQueryGivesUpWithoutEndingTheProgram)
{
    dialogs().answer_file(folder() + "/NO SUCH FOLDER/X.REP");
    dialogs().expect("ERROR:  76 Path not found", "UNABLE TO COMPLETE REPORT", ui::vbOK);
    EXPECT_EQ(run(species(), "F"), RunResult::GaveUp);

    ReportSpec bad = species();
    bad.sql = QStringLiteral("SELECT SPEC_NAME FROM SPECIES WHERE (");
    dialogs().answer(ui::vbOK);
    EXPECT_EQ(run(bad, "S"), RunResult::GaveUp);
    EXPECT_EQ(dialogs().last().title, QStringLiteral("INVALID SQL QUERY"));
    EXPECT_TRUE(lists.calls.isEmpty()); // nothing was opened, so nothing to close
}

TEST_F(ReportRun, AnErrorInARowClosesTheScreenList)
{
    ReportSpec s = species();
    s.row = [](const dao::Recordset &rs, Writer &w) {
        w.screen(rs.Field(QStringLiteral("SPEC_NAME")).toString());
        rs.Field(QStringLiteral("NO_SUCH_FIELD"));
    };
    dialogs().answer(ui::vbOK);
    EXPECT_EQ(run(s, "S"), RunResult::GaveUp);
    EXPECT_EQ(lists.calls, QStringList({"prepare", "title REPORT", "close"}));
    EXPECT_EQ(dialogs().last().title, QStringLiteral("UNABLE TO COMPLETE REPORT"));
}

// The rows are read under one read lock of the file, which goes with the run however it ends.
TEST_F(ReportRun, TheRowsShareOneReadLockThatEndsWithTheRun)
{
    const QString file = SIGHTING_DB->Name();
    ReportSpec s = species();
    std::vector<bool> writable;
    const auto plainRow = s.row;
    s.row = [&](const dao::Recordset &rs, Writer &w) {
        writable.push_back(another_can_write(file));
        plainRow(rs, w);
    };
    dialogs().answer(ui::vbOK);
    EXPECT_EQ(run(s, "S"), RunResult::Done);
    EXPECT_EQ(writable, std::vector<bool>(5, false));
    EXPECT_TRUE(another_can_write(file));

    s.row = [](const dao::Recordset &rs, Writer &) { rs.Field(QStringLiteral("NO_SUCH_FIELD")); };
    dialogs().answer(ui::vbOK);
    EXPECT_EQ(run(s, "S"), RunResult::GaveUp);
    EXPECT_TRUE(another_can_write(file));
}

TEST_F(ReportRun, APrinterThatCannotBePreparedAbortsTheRun)
{
    printed().setAvailable(false);
    dialogs().expect("Error formatting the printer driver.  Ensure that at least one printer driver is "
                     "installed on your system.",
                     "UNABLE TO COMPLETE REPORT", ui::vbOK);
    SETUP_PRINTER_FONT();
    EXPECT_TRUE(OUTPUT_ABORTED);
    EXPECT_EQ(dialogs().last().style, ui::vbOKOnly | ui::vbCritical);

    printed().setAvailable(true);
    OUTPUT_ABORTED = false;
    SETUP_PRINTER_FONT();
    EXPECT_FALSE(OUTPUT_ABORTED);
    EXPECT_EQ(print::printer().FontName(), QStringLiteral("COURIER NEW"));
    EXPECT_EQ(print::printer().FontSize(), 10);
}

TEST_F(ReportRun, TheReportFolderIsMadeOnceAndAFolderThatCannotBeMadeOffersTheHomeFolder)
{
    const QString reports = sys::program_file("REPORTS");
    QDir(reports).removeRecursively();
    EXPECT_EQ(SETUP_REPORT_FOLDER(), reports);
    EXPECT_TRUE(QDir(reports).exists());
    QFile keep(reports + "/OLD.REP");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    EXPECT_EQ(SETUP_REPORT_FOLDER(), reports);
    EXPECT_TRUE(QFile::exists(reports + "/OLD.REP"));
    EXPECT_TRUE(dialogs().showed_nothing());

    // A file where the folder should be: the folder cannot be made.
    QDir(reports).removeRecursively();
    QFile blocker(reports);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialogs().answer(ui::vbOK);
    EXPECT_EQ(SETUP_REPORT_FOLDER(), QDir::homePath());
    EXPECT_EQ(dialogs().last().title, QStringLiteral("REPORT FOLDER"));
    dialogs().answer_file({});
    run(species(), "F");
    EXPECT_EQ(dialogs().last().file.initialDir, QDir::homePath());
}

// A report on a printer of the print service (the test's own): the pages are sent when the
// report ends, and a job the service refuses there is the printer error like any other:
// Cancel gives the report up with no job and no total, OK sends the same document again.
class ReportOnPrintService : public ReportRun
{
protected:
    void SetUp() override
    {
        if (!cups_.ok())
            GTEST_SKIP() << "no print service of the test's own: " << cups_.why();
    }

    ProgramPrinterOnService cups_;
};

TEST_F(ReportOnPrintService, AReportTheServiceRefusesIsThePrinterErrorThatCancelDropsAndOkPrintsOnce)
{
    const QString notReady =
        "Printer is not ready.  Please correct the problem and then press \"OK\" to continue.";
    add_life_species(150);
    dialogs().expect("155 species.", "REPORT TOTAL", ui::vbOK);
    EXPECT_EQ(run(species(), "P"), RunResult::Done);
    const QList<QByteArray> accepted = cups_.jobs_received("Q");
    ASSERT_EQ(accepted.size(), 1);
    const int pages = pdf_pages(accepted[0]);
    EXPECT_GE(pages, 3);

    cups_.reject("Q");
    dialogs().forget();
    dialogs().expect(notReady, "PRINTER ERROR", ui::vbCancel);
    EXPECT_EQ(run(species(), "P"), RunResult::GaveUp);
    EXPECT_TRUE(dialogs().showed_exactly({notReady}));
    EXPECT_TRUE(OUTPUT_ABORTED);
    EXPECT_FALSE(print::printer().documentOpen());
    EXPECT_EQ(cups_.jobs_known(), 1);

    dialogs().forget();
    OUTPUT_ABORTED = false;
    dialogs().expect(notReady, "PRINTER ERROR", ui::vbOK).expect("155 species.", "REPORT TOTAL", ui::vbOK);
    RunResult result = RunResult::GaveUp;
    BoxWatch::during(
        [&](const QString &text) {
            // The user has the queue take jobs again before pressing OK.
            if (text == notReady)
                cups_.accept("Q");
        },
        [&] { result = run(species(), "P"); });
    EXPECT_EQ(result, RunResult::Done);
    EXPECT_TRUE(dialogs().showed_exactly({notReady, "155 species."}));
    const QList<QByteArray> jobs = cups_.jobs_received("Q");
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(pdf_pages(jobs[1]), pages);
    EXPECT_TRUE(jobs[1].trimmed().endsWith("%%EOF"));
    EXPECT_EQ(cups_.jobs_known(), 2);
    EXPECT_TRUE(QDir(sys::program_file("PRINTS")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
