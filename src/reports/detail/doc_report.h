#pragma once
// The documentation report: the rare-bird documentation form of one documented record,
// chosen in the reports window's CBODOC, to a report file or the printer. The form itself is
// the documentation printer's (docform/doc_printer.h).

#include "reports/report_catalogue.h"

namespace reports {

// The documentation report's generator: the form of the chosen record, read from the run's
// database, to the run's destination.
void RUN_DOC_REPORT(ReportRun &run);

} // namespace reports
