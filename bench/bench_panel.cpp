// Times the selection panel of every report code on the generated lifetime database: the
// reports window is opened afresh and the code chosen, so the time is that of the first
// preparation with its one-time fill of the choosers (thousands of census dates). Beside it,
// the best plain SQLite code reading the same rows into memory. One line per code, ending
// with the program/raw ratio, then the time of a second preparation, which reads nothing.
//
//   bench_panel <database> [--reps <n>]

#include "data/brelmond.h"
#include "reports/frmreportsmenu.h"

#include "bench_support.h"
#include "raw_sqlite.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

using Rows = std::vector<std::pair<std::string, std::string>>;

std::string rtrim(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// "2024-05-11" as "5/11/2024".
std::string mdy(const std::string &iso)
{
    if (iso.size() < 10)
        return iso;
    return std::to_string(std::atoi(iso.c_str() + 5)) + "/" + std::to_string(std::atoi(iso.c_str() + 8)) + "/"
           + iso.substr(0, 4);
}

void read(raw::Db &db, const std::string &sql, Rows &out, bool date = false, const std::string &bound = {})
{
    raw::Stmt st(db, sql);
    if (!bound.empty())
        st.bind(1, bound);
    while (st.step())
        out.emplace_back(date ? mdy(st.text_at(0)) : rtrim(st.text_at(0)), rtrim(st.text_at(1)));
}

// The rows the panel of a code reads, with plain statements.
std::size_t raw_fill(raw::Db &db, const reports::ReportEntry &e, const std::string &listId)
{
    Rows dates, sites, species, docs, majors, families, countries;
    read(db, "SELECT DISTINCT DATE, '' FROM CENSUS ORDER BY DATE", dates, true);
    read(db, "SELECT SITE_NAME, SITE_ID FROM SITE ORDER BY SITE_NAME", sites);
    read(db,
         "SELECT SPEC_NAME, SPECIES.SPECIES_ID FROM SPECIES JOIN SPECIES_LIST ON "
         "SPECIES.SPECIES_ID = SPECIES_LIST.SPECIES_ID WHERE LIST_ID = ? ORDER BY SPEC_NAME",
         species, false, listId);
    read(db,
         "SELECT SPEC_NAME || '--' || DOCUMENTATION.DATE, RECORD_NO FROM DOCUMENTATION JOIN SPECIES ON "
         "DOCUMENTATION.SPECIES_ID = SPECIES.SPECIES_ID ORDER BY SPEC_NAME, RECORD_NO",
         docs);
    read(db, "SELECT MAJ_AREA_NAME, MAJ_AREA_ID FROM MAJOR_AREA ORDER BY MAJ_AREA_NAME", majors);
    read(db, "SELECT FAMILY_NAME, FAMILY_ID FROM FAMILY ORDER BY FAMILY_NAME", families);
    if (e.inputs & reports::InCountry)
        read(db, "SELECT NAME_OF_COUNTRY, COUNTRY_ID FROM COUNTRY ORDER BY NAME_OF_COUNTRY", countries);
    if (e.inputs & reports::InContinent)
        read(db, "SELECT NAME_OF_CONTINENT, CONTINENT_ID FROM CONTINENT ORDER BY NAME_OF_CONTINENT", countries);
    return dates.size() + sites.size() + species.size() + docs.size() + majors.size() + families.size()
           + countries.size();
}

} // namespace

int main(int argc, char **argv)
{
    bench::use_offscreen_platform();
    QApplication app(argc, argv);
    if (argc < 2)
        raw::die("usage: bench_panel <database> [--reps <n>]");
    const int reps = bench::reps_argument(argc, argv);

    QTemporaryDir folder;
    bench::set_up_program(folder); // the note of an empty default list is answered OK
    BRELMOND::DB_PATH = QString::fromLocal8Bit(argv[1]);
    BRELMOND::DEFAULT_LIST_ID = QStringLiteral("NA");
    raw::Db rawDb(argv[1], SQLITE_OPEN_READONLY);

    double worst = 0, secondWorst = 0;
    for (const reports::ReportEntry &e : reports::catalogue()) {
        double bestProgram = 1e300, bestRaw = 1e300, bestSecond = 1e300;
        std::size_t rows = 0;
        for (int r = 0; r < reps; ++r) {
            auto t0 = Clock::now();
            rows = raw_fill(rawDb, e, "NA");
            bestRaw = std::min(bestRaw, bench::ms_since(t0));

            auto *w = new reports::FRMREPORTSMENU;
            if (!w->Load())
                raw::die("the reports window did not open");
            t0 = Clock::now();
            w->choose_report(e.code);
            bestProgram = std::min(bestProgram, bench::ms_since(t0));
            w->CMDCANCEL_Click();
            t0 = Clock::now();
            w->choose_report(e.code);
            bestSecond = std::min(bestSecond, bench::ms_since(t0));
            w->Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        worst = std::max(worst, bestProgram);
        secondWorst = std::max(secondWorst, bestSecond);
        std::printf("%-10s panel (%zu chooser rows): program %.1f ms, raw %.1f ms, ratio %.2f\n",
                    e.code.toLatin1().constData(), rows, bestProgram, bestRaw, bestProgram / bestRaw);
    }
    std::printf("slowest first preparation %.1f ms; slowest second preparation (no fill) %.1f ms\n", worst,
                secondWorst);
    BRELMOND::close_all_databases();
    return worst < 300 ? 0 : 1;
}
