// An error that leaves a slot or an event handler with no window handling it: the fatal box,
// then the orderly end. Each case runs in a child process, which the program's end ends.
#include "data/brelmond.h"
#include "data/services.h"
#include "error_table.h"
#include "program_folder.h"
#include "scripted_dialogs.h"
#include "sys/files.h"
#include "ui/application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace BRELMOND;

namespace {

// A window whose key handler fails as a window's handler would on a lost record.
class FailingWindow : public QWidget
{
protected:
    void keyPressEvent(QKeyEvent *) override { basic::raise(basic::ErrNoCurrentRecord); }
};

// Runs the program's event loop as main() does, with a report file and the sighting database
// open, and writes what the end found to stderr: the box shown and what was still open.
void run_until_the_end(const std::function<void()> &start)
{
    ScriptedDialogsGuard dialogs;
    dialogs->answer(ui::vbOK);
    const TestProgramFolder folder;
    QTemporaryDir dir;
    sys::OpenForOutput(sys::FreeFile(), dir.filePath(QStringLiteral("report.rep")));
    SIGHTING_DB = dao::Workspace::Default().OpenDatabase(folder.file(QStringLiteral("BRELMOND.DTB")));
    set_end_hook([&] {
        const ShownBox &box = dialogs->last();
        std::fprintf(stderr, "box [%s] [%s]; files open %d; databases open %d\n", qPrintable(box.title),
                     qPrintable(box.text), sys::OpenFileCount(), dao::Workspace::Default().OpenDatabaseCount());
    });
    end_on_unhandled_errors();
    start();
    QTimer::singleShot(10000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    std::fprintf(stderr, "the program went on\n");
    std::exit(0);
}

} // namespace

TEST(UnhandledError, ReachesTheFatalBoxAndTheOrderlyEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char *where;
        std::function<void()> start;
    } cases[] = {
        {"a slot", [] { QTimer::singleShot(0, qApp, [] { basic::raise(basic::ErrNoCurrentRecord); }); }},
        {"an event handler",
         [] {
             auto *window = new FailingWindow;
             window->show();
             QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier));
         }},
        {"a slot under a modal loop",
         [] {
             QTimer::singleShot(0, qApp, [] {
                 QEventLoop modal;
                 QTimer::singleShot(0, qApp, [] { basic::raise(basic::ErrNoCurrentRecord); });
                 modal.exec();
             });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EXIT(run_until_the_end(c.start), ::testing::ExitedWithCode(EXIT_FAILURE),
                    "box \\[ZUD2--FATAL ERROR\\] \\[ERROR:  3021 No current record\\.\\]; "
                    "files open 0; databases open 0");
    }
}
