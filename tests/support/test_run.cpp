#include "test_run.h"

#include "no_disk_sync.h"
#include "unprivileged.h"
#include "ui/application.h"

#include <gtest/gtest.h>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Whether this run is the one gtest starts again for a death test (its "threadsafe" style).
// The test's statement ends it by exit or a signal, so nothing it made is ever removed.
bool runs_a_death_test(int argc, char **argv)
{
    constexpr char kFlag[] = "--gtest_internal_run_death_test";
    return std::any_of(argv + 1, argv + argc,
                       [&](const char *arg) { return std::strncmp(arg, kFlag, sizeof kFlag - 1) == 0; });
}

} // namespace

int run_all_tests(int argc, char **argv)
{
    keep_temporary_files_where_nobody_reaches_them();
    // Qt makes /tmp/runtime-<user> for the platform it starts where the session has no runtime
    // folder, and it would stay: the run has one of its own then.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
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
    // A death test's run keeps those of the run that started it, and its temporary files in a
    // folder of that home, so that they go with that run.
    std::optional<QTemporaryDir> home, serverRoot;
    if (runs_a_death_test(argc, argv)) {
        const QString temp = QFile::decodeName(qgetenv("HOME")) + QStringLiteral("/tmp");
        QDir().mkpath(temp);
        qputenv("TMPDIR", QFile::encodeName(temp));
    } else {
        home.emplace();
        serverRoot.emplace();
        qputenv("HOME", QFile::encodeName(home->path()));
        qputenv("CUPS_SERVERROOT", QFile::encodeName(serverRoot->path()));
    }
    // Nor does any play on the machine's sound server: a test that plays sound starts its own
    // (private_sound_server.h), and without one a song plays silently for its length.
    qputenv("PULSE_SERVER", QByteArrayLiteral("unix:/nonexistent/brelmonde-test/pulse.sock"));
    if (!disk_sync_skipped())
        qWarning("the test databases and settings wait for the disk: fsync is the system's");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
