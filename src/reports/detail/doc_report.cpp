#include "reports/detail/doc_report.h"

#include "documentation/doc_printer.h"

namespace reports {

void RUN_DOC_REPORT(ReportRun &run)
{
    documentation::PRINT_DOCUMENTATION(run.selection.SEL_RECORD_NO);
}

} // namespace reports
