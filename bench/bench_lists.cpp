// Times the reports of the "&BASIC" menu that run at once (the reference-data list files, the
// default-list check-list, the life-list total), the state check-list (CHECKL) and the
// documentation form (DOC), each written to a file through the program's own output on the
// generated lifetime database, beside the best plain SQLite query for the same rows written
// to a file with stdio. One
// line per report, named by its code or, for the entries that run at once, its menu entry,
// ending in the ratio of the program to plain SQLite.
//
//   bench_lists <database> [--reps <n>]
//
// The state check-list reads the reference book BMREF.MDB of the built program folder, which
// the program opens for each run and closes after it; the plain code opens it the same way.

#include "data/brelmond.h"
#include "docform/doc_printer.h"
#include "output/report_output.h"
#include "reports/lists/checklists.h"
#include "reports/lists/reference_lists.h"

#include "bench_support.h"
#include "raw_sqlite.h"

#include <QFile>

#include <cstdio>
#include <functional>

namespace {

struct Case
{
    const char *name;
    std::function<output::RunResult(dao::Database &)> run;
    std::string plain;    // the best plain query for the same rows
    bool reference = false; // read from the reference book, not the sighting database
    std::string bound;    // bound to ?1 when not empty
    bool message = false; // answered in a message box, no file
};

} // namespace

int main(int argc, char **argv)
{
    bench::use_offscreen_platform();
    QApplication app(argc, argv);
    if (argc < 2)
        raw::die("usage: bench_lists <database> [--reps <n>]");
    const QString database = QString::fromLocal8Bit(argv[1]);
    // Best of ten: these runs take milliseconds, so one slow start would decide the ratio.
    const int reps = bench::reps_argument(argc, argv, 10);

    QTemporaryDir folder;
    bench::Dialogs &dialogs = bench::set_up_program(folder);
    const QString book = QStringLiteral(BRELMONDE_SHIPPED_DIR "/BMREF.MDB");
    if (!QFile::copy(book, folder.filePath(QStringLiteral("BMREF.MDB"))))
        raw::die("cannot copy " + book.toStdString() + " (build the shipped files first)");
    BRELMOND::SIGHTING_DB = BRELMOND::DB_WORKSPACE->OpenDatabase(database, true);
    raw::Db sightings(database.toStdString(), SQLITE_OPEN_READONLY);
    const std::string bookFile = folder.filePath(QStringLiteral("BMREF.MDB")).toStdString();
    raw::Db reference(bookFile, SQLITE_OPEN_READONLY);
    sightings.read_like_the_program();
    reference.read_like_the_program();

    const auto text = [](raw::Db &db, const std::string &sql) {
        raw::Stmt st(db, sql);
        return st.step() ? st.text_at(0) : std::string();
    };
    // The state of the book with the most species; the documented record of the middle.
    const std::string state = text(reference, "SELECT STATE_ID FROM SPECIES_STATE GROUP BY STATE_ID ORDER BY COUNT(*) DESC LIMIT 1");
    const std::string stateName = text(reference, "SELECT STATE_NAME FROM STATE WHERE STATE_ID = '" + state + "'");
    const int record = std::stoi(text(sightings, "SELECT RECORD_NO FROM DOCUMENTATION ORDER BY RECORD_NO LIMIT 1 OFFSET "
                                                 "(SELECT COUNT(*) / 2 FROM DOCUMENTATION)"));
    BRELMOND::DEFAULT_LIST_ID = QStringLiteral("NA");

    const std::vector<Case> cases = {
        {"MNUCOUNTRIES", reports::MNUCOUNTRIES_Click,
         "SELECT C.COUNTRY_ID, C.NAME_OF_COUNTRY, CT.NAME_OF_CONTINENT FROM COUNTRY C JOIN CONTINENT CT ON "
         "CT.CONTINENT_ID = C.CONTINENT_ID ORDER BY C.NAME_OF_COUNTRY", false, {}, false},
        {"MNUMAJOR", reports::MNUMAJOR_Click,
         "SELECT C.NAME_OF_COUNTRY, MA.MAJ_AREA_NAME, AT.TYPE_DESC, M.MIN_AREA_NAME, MT.TYPE_DESC, M.MINOR_AREA_ID "
         "FROM COUNTRY C JOIN MAJOR_AREA MA ON MA.COUNTRY_ID = C.COUNTRY_ID JOIN MAJOR_AREA_TYPE AT ON AT.MAJ_TYPE = "
         "MA.MAJ_TYPE JOIN MINOR_AREA M ON M.MAJ_AREA_ID = MA.MAJ_AREA_ID JOIN MINOR_AREA_TYPE MT ON MT.MIN_TYPE = "
         "M.MIN_TYPE ORDER BY C.COUNTRY_ID, MA.MAJ_AREA_NAME, M.MIN_AREA_NAME", false, {}, false},
        {"MNUSPECIES", reports::MNUSPECIES_Click,
         "SELECT SP.SPEC_NAME, SP.LATINNAME, F.FAMILY_NAME, SP.SPECIES_ID, SP.CLO FROM SPECIES SP JOIN FAMILY F ON "
         "F.FAMILY_ID = SP.FAMILY_ID ORDER BY SP.CLO", false, {}, false},
        // Every site with each of its areas and their major area and country.
        {"MNUSITES", reports::MNUSITES_Click,
         "SELECT S.SITE_NAME, S.SITE_ID, M.MIN_AREA_NAME, MT.TYPE_DESC, MA.MAJ_AREA_NAME, C.NAME_OF_COUNTRY FROM SITE "
         "S LEFT JOIN SITE_LOCATION L ON L.SITE_ID = S.SITE_ID LEFT JOIN MINOR_AREA M ON M.MINOR_AREA_ID = "
         "L.MINOR_AREA_ID LEFT JOIN MINOR_AREA_TYPE MT ON MT.MIN_TYPE = M.MIN_TYPE LEFT JOIN MAJOR_AREA MA ON "
         "MA.MAJ_AREA_ID = M.MAJ_AREA_ID LEFT JOIN COUNTRY C ON C.COUNTRY_ID = MA.COUNTRY_ID ORDER BY S.SITE_NAME",
         false, {}, false},
        {"MNUCHECK", reports::MNUCHECK_Click,
         "SELECT SP.SPEC_NAME FROM SPECIES_LIST L JOIN SPECIES SP ON SP.SPECIES_ID = L.SPECIES_ID WHERE L.LIST_ID = "
         "'NA' ORDER BY SP.CLO", false, {}, false},
        {"MNULIFELIST", reports::MNULIFELIST_Click, "SELECT COUNT(*) FROM SPECIES WHERE LIFER = 'Y'", false, {}, true},
        {"CHECKL",
         [&](dao::Database &) {
             return reports::run_state_checklist(QString::fromStdString(state), QString::fromStdString(stateName),
                                                 output::Dest::File);
         },
         "SELECT SP.SPEC_NAME FROM SPECIES_STATE SS JOIN SPECIES SP ON SP.KEY_ID = SS.KEY_ID WHERE SS.STATE_ID = ?1 "
         "ORDER BY SP.CLO",
         true, state, false},
        {"DOC", [record](dao::Database &) { return docform::PRINT_DOCUMENTATION(record); },
         "SELECT D.*, SP.SPEC_NAME FROM DOCUMENTATION D JOIN SPECIES SP ON SP.SPECIES_ID = D.SPECIES_ID WHERE "
         "D.RECORD_NO = ?1",
         false, std::to_string(record), false},
    };

    const QString programFile = folder.filePath(QStringLiteral("REPORTS/LIST.REP"));
    const std::string plainFile = folder.filePath(QStringLiteral("REPORTS/PLAIN.REP")).toStdString();
    dialogs.path = programFile;
    BRELMOND::OUTPUT_DEST = QStringLiteral("F");
    int failures = 0;
    for (const Case &c : cases) {
        raw::Db &db = c.reference ? reference : sightings;
        double bestFile = 1e300, bestPlain = 1e300;
        long rows = 0;
        for (int r = 0; r < reps; ++r) {
            auto t0 = std::chrono::steady_clock::now();
            if (c.reference) {
                // The program opens the book for the check-list and closes it after: so does
                // the plain code, from the same closed file.
                raw::Db book(bookFile, SQLITE_OPEN_READONLY);
                book.read_like_the_program();
                rows = raw::write_query(book, c.plain, plainFile, c.bound);
            } else {
                rows = raw::write_query(db, c.plain, plainFile, c.bound);
            }
            bestPlain = std::min(bestPlain, bench::ms_since(t0));
            QFile::remove(programFile);
            t0 = std::chrono::steady_clock::now();
            const output::RunResult result = c.run(*BRELMOND::SIGHTING_DB);
            bestFile = std::min(bestFile, bench::ms_since(t0));
            if (result != output::RunResult::Done)
                raw::die(std::string(c.name) + " did not finish");
        }
        QFile written(programFile);
        const int lines = written.open(QIODevice::ReadOnly) ? static_cast<int>(written.readAll().count('\n')) : 0;
        if (bestFile >= 1000)
            ++failures;
        if (c.message)
            std::printf("%-12s answer: program %.1f ms, best plain SQLite %.1f ms (%ld rows), ratio %.2f\n", c.name,
                        bestFile, bestPlain, rows, bestFile / bestPlain);
        else
            std::printf("%-12s to a file (%d lines): file %.1f ms, plain SQLite to a file %.1f ms (%ld rows), ratio %.2f\n",
                        c.name, lines, bestFile, bestPlain, rows, bestFile / bestPlain);
    }
    reports::CLOSE_REF_DATABASE();
    BRELMOND::close_all_databases();
    return failures == 0 ? 0 : 1;
}
