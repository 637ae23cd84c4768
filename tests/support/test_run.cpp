#include "test_run.h"

#include "no_disk_sync.h"
#include "unprivileged.h"
#include "ui/application.h"

#include <gtest/gtest.h>
#include <QDebug>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

int run_all_tests(int argc, char **argv)
{
    keep_temporary_files_where_nobody_reaches_them();
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The program's own application object, with no policy for errors no window handles
    // unless a test installs one.
    ui::Application app(argc, argv);
    // Settings a test forgets to redirect land in a test folder, never in the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // No test prints on the machine's printers: there is no print service but the one a test
    // starts itself (private_print_service.h), so a print is a PDF unless the test says.
    qputenv("CUPS_SERVER", QByteArrayLiteral("/nonexistent/brelmonde-test/cups.sock"));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // Nor do the user's own printer options (~/.cups/lpoptions) or the machine's
    // (/etc/cups/lpoptions) reach a test: home and server root are folders of the run's own.
    const QTemporaryDir home;
    const QTemporaryDir serverRoot;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(serverRoot.path()));
    // Nor does any play on the machine's sound server: a test that plays sound starts its own
    // (private_sound_server.h), and without one a song plays silently for its length.
    qputenv("PULSE_SERVER", QByteArrayLiteral("unix:/nonexistent/brelmonde-test/pulse.sock"));
    if (!disk_sync_skipped())
        qWarning("the test databases and settings wait for the disk: fsync is the system's");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
