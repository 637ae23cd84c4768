#include "data/window_names.h"
#include "no_disk_sync.h"
#include "ui/form.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDebug>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Settings a test forgets to redirect land in a test folder, never in the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // A test program has none of the program's windows until a test registers one (often a
    // stand-in): a window that goes back to the main menu, say, finds no window there.
    for (const QString &name : windows::kAll)
        ui::register_form(name, [] { return nullptr; });
    if (!disk_sync_skipped())
        qWarning("the test databases and settings wait for the disk: fsync is the system's");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
