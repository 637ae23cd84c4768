/*
 * Builds a report database from SQL text and keeps the program's sighting connection in step while
 * a test changes the file. The constructor builds the file in the empty folder, swaps a recording
 * printer in for the installed one, sets OUTPUT_DEST to S and opens SIGHTING_DB. exec closes
 * SIGHTING_DB around each raw statement and reopens it afterwards. The destructor closes every
 * file and database before it puts the earlier printer back.
 */
#include "report_fixture.h"

#include "full_disk.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "raw_database.h"
#include "sys/files.h"
#include "sys/program_folder.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <csignal>
#include <sys/resource.h>

namespace {

QString read_text(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    // After a failed open the text is empty, so the build goes on and reports the missing
    // statements.
    return QString::fromUtf8(f.readAll());
}

void run_sql(const QString &db, const QString &sql)
{
    // Create lets the first call make the file. SQLite starts each connection with foreign keys
    // off, so they are turned on here. synchronous OFF skips the flushes to disk.
    RawDatabase(db, RawDatabase::Create)
        .exec(QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA synchronous = OFF;") + sql);
}

} // namespace

void build_report_database(const QString &path)
{
    // Removing the file first makes Create start from an empty database rather than adding the
    // schema onto old tables.
    QFile::remove(path);
    // One transaction around the schema and rows spares a commit for every insert.
    run_sql(path, QStringLiteral("BEGIN;")
                      + read_text(QStringLiteral(BRELMONDE_SOURCE_DIR "/assets/sql/brelmond_schema.sql"))
                      + read_text(QStringLiteral(BRELMONDE_SOURCE_DIR
                                                 "/tests/support/report_fixture/report_fixture.sql"))
                      + QStringLiteral("COMMIT;"));
}

ReportFixture::ReportFixture() : ProgramTest(TestProgramFolder::Contents::Empty)
{
    using namespace BRELMOND;
    // DB_PATH is set first because reopen and exec both use it.
    DB_PATH = sys::program_file(QStringLiteral("BRELMOND.DTB"));
    build_report_database(DB_PATH);
    // As the reports window makes it when it loads.
    QDir(folder_.path()).mkdir(QStringLiteral("REPORTS"));
    printer_ = new print::RecordingDevice;
    // The unique_ptr owns the device, printer_ keeps a pointer to it for printed(), and
    // previousPrinter_ holds the device installed before.
    previousPrinter_ = print::install_print_device(std::unique_ptr<print::PrintDevice>(printer_));
    OUTPUT_DEST = QStringLiteral("S");
    reopen();
}

ReportFixture::~ReportFixture()
{
    using namespace BRELMOND;
    sys::CloseAll();
    close_all_databases();
    print::install_print_device(std::move(previousPrinter_));
}

void ReportFixture::reopen()
{
    using namespace BRELMOND;
    // The old connection is closed first so only one stays open.
    close_quietly(SIGHTING_DB);
    SIGHTING_DB = DB_WORKSPACE->OpenDatabase(DB_PATH);
}

void ReportFixture::exec(const QString &sql)
{
    BRELMOND::close_quietly(BRELMOND::SIGHTING_DB);
    run_sql(BRELMOND::DB_PATH, sql);
    reopen();
}

void ReportFixture::add_life_species(int n)
{
    QString sql = QStringLiteral("BEGIN;");
    for (int i = 0; i < n; ++i) {
        const int id = 1001 + i;
        // Names of every length from 5 to 35, Latin names from 6 to 36.
        QString name = QStringLiteral("Bird %1 ").arg(id);
        name += QString(i % 31, QLatin1Char('n'));
        QString latin = QStringLiteral("Avis %1 ").arg(id);
        latin += QString(i % 27 + 1, QLatin1Char('l'));
        // The names hold only letters, digits and spaces, so nothing needs quoting. The id fills
        // both of the first two columns.
        sql += QStringLiteral("INSERT INTO SPECIES VALUES (%1, %1, 'Y', '%2', '%3', 'PARU');")
                   .arg(id)
                   .arg(name.left(35), latin.left(36));
    }
    // All the inserts go in one exec, so SIGHTING_DB is closed and reopened only once.
    exec(sql + QStringLiteral("COMMIT;"));
}

QString ReportFixture::report_path(const QString &name) const
{
    return QDir(sys::program_file(QStringLiteral("REPORTS"))).filePath(name);
}

QByteArray ReportFixture::read_file(const QString &path)
{
    QFile f(path);
    // A missing file reads as <missing>, so it cannot match an empty expected file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray ReportFixture::expected_file(const char *name)
{
    QFile f(QStringLiteral(BRELMONDE_SOURCE_DIR "/tests/reports/expected/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    // When the open fails, the result is empty after the test failure.
    return f.readAll();
}

void ReportFixture::with_file_size_limit(long bytes, const std::function<void()> &work)
{
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so a write past the limit fails with an error instead of killing the
    // process. With bytes = 4096, a write that would grow a file beyond 4096 bytes fails.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &small);
    // Only the soft limit is lowered. The guard restores the limit and the signal handler even
    // when work throws.
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    });
    work();
}

QString ReportFixture::with_full_disk(const QString &folder, long bytes, long taken,
                                      const std::function<void()> &work)
{
    // work runs only when the disk is mounted. The reason is returned either way, and the disk
    // goes when the function returns.
    const FullDisk disk(folder, bytes, taken);
    if (disk.ok())
        work();
    return disk.why();
}
