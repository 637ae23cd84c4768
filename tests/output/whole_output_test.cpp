// What a report leaves on disk when its writing is stopped: a report file stopped at any step,
// a PDF print the disk refuses. The name holds the old file or none, never part of a new one.
#include "output/report_output.h"

#include "box_watch.h"
#include "pdf_on_full_disk.h"
#include "report_fixture.h"

#include "data/brelmond.h"
#include "sys/files.h"
#include "sys/whole_file.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace output;
using namespace BRELMOND;

namespace {

const QString kNotReady = QStringLiteral(
    "Printer is not ready.  Please correct the problem and then press \"OK\" to continue.");

// Row r is the file and printer line "Row <r> of the report".
ReportSpec rows(int count, std::function<void(int)> before_row = {})
{
    ReportSpec s;
    s.title = QStringLiteral("REPORT");
    s.table_rows = count;
    s.table_row = [before_row = std::move(before_row)](int r, Writer &w) {
        if (before_row)
            before_row(r);
        w.paper({{1, QStringLiteral("Row %1 of the report").arg(r)}});
    };
    return s;
}

// Thrown by the watch to stop a write at a step, as a kill there would.
struct Stopped
{
};

class WholeOutput : public ReportFixture
{
protected:
    ~WholeOutput() override
    {
        sys::set_whole_file_watch({});
        sys::CloseAll();
    }
    RunResult run(const ReportSpec &spec, const QString &dest)
    {
        OUTPUT_DEST = dest;
        return run_report(spec, nullptr);
    }
    static QStringList reports()
    {
        return QDir(sys::program_file("REPORTS")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

const QByteArray kOld = "An older report of the same name.\r\n";

} // namespace

// While the rows are written, and when the whole file waits for its name, the name holds the
// old report or none; right after the rename, the whole new one.
TEST_F(WholeOutput, AReportStoppedAtAnyStepLeavesTheOldFileOrNoneUnderItsName)
{
    struct Case
    {
        const char *what;
        std::optional<sys::WholeFileStep> stopAt;
        bool oldFile;
    };
    const Case cases[] = {
        {"before the rename, over an old report", sys::WholeFileStep::BeforeRename, true},
        {"before the rename, a new report", sys::WholeFileStep::BeforeRename, false},
        {"at the rename, over an old report", sys::WholeFileStep::AfterRename, true},
        {"at the rename, a new report", sys::WholeFileStep::AfterRename, false},
    };
    QByteArray whole;
    {
        const QString path = report_path("WHOLE.REP");
        dialogs().answer_file(path);
        ASSERT_EQ(run(rows(3000), "F"), RunResult::Done);
        whole = read_file(path);
        QFile::remove(path);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = report_path("STOPPED.REP");
        QFile::remove(path);
        if (c.oldFile) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kOld);
        }
        const QByteArray before = c.oldFile ? kOld : QByteArray("<missing>");
        // 3000 rows are several pieces: some are on the disk by row 2000.
        const ReportSpec s = rows(3000, [&](int r) {
            if (r == 2000) {
                EXPECT_EQ(read_file(path), before);
            }
        });
        sys::set_whole_file_watch([&](sys::WholeFileStep step, const sys::WholeFile &) {
            if (step == *c.stopAt)
                throw Stopped{};
        });
        dialogs().answer_file(path);
        EXPECT_THROW(run(s, "F"), Stopped);
        sys::set_whole_file_watch({});
        EXPECT_EQ(read_file(path), *c.stopAt == sys::WholeFileStep::AfterRename ? whole : before);
        sys::CloseAll();
        EXPECT_EQ(reports(), c.oldFile || *c.stopAt == sys::WholeFileStep::AfterRename
                                 ? QStringList{"STOPPED.REP"}
                                 : QStringList{});
    }
}

// A disk that fills part way through gives up the report and leaves the old one as it was.
TEST_F(WholeOutput, AReportTheDiskRefusesLeavesTheOldFileAsItWas)
{
    const QString path = report_path("FULL.REP");
    const QString cannot = with_full_disk(sys::program_file("REPORTS"), 16 * 1024, 0, [&] {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOld);
        f.close();
        dialogs().answer_file(path);
        dialogs().expect("ERROR:  61 Disk full", "UNABLE TO COMPLETE REPORT", ui::vbOK);
        EXPECT_EQ(run(rows(3000), "F"), RunResult::GaveUp);
        EXPECT_EQ(read_file(path), kOld);
        EXPECT_EQ(reports(), QStringList{"FULL.REP"});
    });
    if (!cannot.isEmpty())
        GTEST_SKIP() << "no full disk to write on: " << cannot.toStdString();
    EXPECT_EQ(sys::OpenFileCount(), 0);
}

// Without a printer a print is a PDF in PRINTS. A disk that refuses it is the printer error:
// Cancel gives the report up with no file and no word of one; OK, once there is room, writes
// the whole document after all (the title printed at its foot only once).
TEST_F(WholeOutput, APdfTheDiskRefusesIsThePrinterErrorAndLeavesNoFile)
{
    PdfOnFullDisk pdf;
    if (!pdf.ok())
        GTEST_SKIP() << "no PDF on a full disk here: " << pdf.why();

    dialogs().expect(kNotReady, "PRINTER ERROR", ui::vbCancel);
    EXPECT_EQ(run(rows(80), "P"), RunResult::GaveUp);
    EXPECT_TRUE(dialogs().showed_exactly({kNotReady}));
    EXPECT_EQ(pdf.prints(), QStringList());
    EXPECT_FALSE(print::printer().documentOpen());
    EXPECT_TRUE(OUTPUT_ABORTED);

    dialogs().forget();
    ReportSpec footer = rows(80);
    footer.printer.title_as_footer = true;
    dialogs().expect(kNotReady, "PRINTER ERROR", ui::vbOK).answer(ui::vbOK);
    RunResult result = RunResult::GaveUp;
    BoxWatch::during(
        [&](const QString &text) {
            // Room is made while the user reads the message.
            if (text == kNotReady)
                pdf.disk().free_room();
        },
        [&] { result = run(footer, "P"); });
    EXPECT_EQ(result, RunResult::Done);
    const QStringList written = pdf.prints();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(dialogs().last().title, "PRINTED TO A PDF FILE");
    EXPECT_TRUE(dialogs().last().text.endsWith(written[0]));
    const QByteArray bytes = read_file(sys::program_file("PRINTS/") + written[0]);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    EXPECT_FALSE(print::printer().documentOpen());
}
