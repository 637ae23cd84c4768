/*
 * Hands the chosen documented record, destination and database to the documentation printer.
 */
#include "reports/detail/doc_report.h"

#include "docform/doc_printer.h"

namespace reports {

void RUN_DOC_REPORT(ReportRun &run)
{
    docform::PRINT_DOCUMENTATION(run.selection.SEL_RECORD_NO, run.dest, run.database);
}

} // namespace reports
