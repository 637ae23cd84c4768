#pragma once
// A selection together with the report code it is made for, as the reports window holds the
// two, and the run of a code's generator as Run calls it.

#include "reports/report_catalogue.h"

#include "data/brelmond.h"

struct Chosen : reports::Selection
{
    QString REPORT_CODE;
    const reports::ReportEntry &row() const { return *reports::find_report(REPORT_CODE); }
    const reports::Variant &variant() const { return row().variant; }
};

// The generator of the code's row on the selection: to OUTPUT_DEST, on SIGHTING_DB.
inline void generate(const QString &code, reports::Selection &selection, output::ScreenLists *screen)
{
    const reports::ReportEntry &e = *reports::find_report(code);
    reports::ReportRun run{e, selection, output::dest_of(BRELMOND::OUTPUT_DEST), *BRELMOND::SIGHTING_DB,
                           screen};
    e.generate(run);
}
