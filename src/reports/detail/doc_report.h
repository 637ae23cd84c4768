#pragma once
// The documentation report ("DOC"): the rare-bird documentation form of one documented
// record, chosen in the reports window's CBODOC, to a report file or the printer. The form
// itself is the documentation printer's (docform/doc_printer.h).

#include "reports/report_catalogue.h"

namespace reports {

// Run's generator for "DOC".
void RUN_DOC_REPORT(ReportRun &run);

} // namespace reports
