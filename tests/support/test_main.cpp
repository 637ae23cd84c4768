#include "no_disk_sync.h"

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
    if (!disk_sync_skipped())
        qWarning("the test databases and settings wait for the disk: fsync is the system's");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
