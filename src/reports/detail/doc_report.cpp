#include "reports/detail/doc_report.h"

#include "documentation/doc_printer.h"
#include "reports/frmreportsmenu.h"

namespace reports {

void RUN_DOC_REPORT(FRMREPORTSMENU &window)
{
    documentation::PRINT_DOCUMENTATION(window.selection.SEL_RECORD_NO);
}

} // namespace reports
