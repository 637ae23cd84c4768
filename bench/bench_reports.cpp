// Times reports written to a file through the program's own output, beside the best plain
// SQLite code writing the same file, on the generated lifetime database, and prints one
// line per report ending in the program/raw ratio. The two files must be identical.
//
//   bench_reports <database> [--reps <n>]

#include "data/brelmond.h"
#include "output/report_output.h"
#include "reports/species/life_list.h"

#include "bench_support.h"
#include "raw_sqlite.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The life list written with plain statements and stdio: the title centred on 80 columns
// and underlined, then each name with its Latin name at column 37.
void raw_life_list(raw::Db &db, const std::string &path)
{
    FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        raw::die("cannot write " + path);
    const std::string title = "TORVEL Brelmonde: My Lifelist Report";
    const std::string indent(40 - title.size() / 2, ' ');
    std::fprintf(out, "%s%s\r\n%s%s\r\n", indent.c_str(), title.c_str(), indent.c_str(),
                 std::string(title.size(), '_').c_str());
    raw::Stmt st(db, "SELECT SPEC_NAME, LATINNAME FROM SPECIES WHERE LIFER = 'Y' ORDER BY CLO");
    const auto rtrim = [](std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    };
    while (st.step()) {
        const std::string name = rtrim(st.text_at(0));
        std::fprintf(out, "%-36s%s\r\n", name.c_str(), rtrim(st.text_at(1)).c_str());
    }
    std::fclose(out);
}

} // namespace

int main(int argc, char **argv)
{
    bench::use_offscreen_platform();
    QApplication app(argc, argv);
    if (argc < 2)
        raw::die("usage: bench_reports <database> [--reps <n>]");
    const QString database = QString::fromLocal8Bit(argv[1]);
    const int reps = bench::reps_argument(argc, argv);

    QTemporaryDir folder;
    bench::Dialogs *dialogs = &bench::set_up_program(folder);
    BRELMOND::SIGHTING_DB = BRELMOND::DB_WORKSPACE->OpenDatabase(database, true);
    raw::Db rawDb(database.toStdString(), SQLITE_OPEN_READONLY);

    const QString programFile = folder.filePath(QStringLiteral("REPORTS/PROGRAM.REP"));
    const QString rawFile = folder.filePath(QStringLiteral("REPORTS/RAW.REP"));
    dialogs->path = programFile;
    BRELMOND::OUTPUT_DEST = QStringLiteral("F");
    double bestProgram = 1e300, bestRaw = 1e300;
    for (int r = 0; r < reps; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        raw_life_list(rawDb, rawFile.toStdString());
        bestRaw = std::min(bestRaw, bench::ms_since(t0));
        t0 = std::chrono::steady_clock::now();
        if (output::run_report(reports::life_list_report(), nullptr) != output::RunResult::Done)
            raw::die("the life list did not finish");
        bestProgram = std::min(bestProgram, bench::ms_since(t0));
    }
    const QByteArray a = read(programFile), b = read(rawFile);
    const int lines = static_cast<int>(a.count('\n'));
    std::printf("LIFELIST to a file (%d lines): program %.1f ms, raw %.1f ms, ratio %.2f%s\n", lines,
                bestProgram, bestRaw, bestProgram / bestRaw, a == b ? "" : "  (the files differ!)");
    BRELMOND::close_all_databases();
    return a == b ? 0 : 1;
}
