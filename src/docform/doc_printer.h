#pragma once
// The documentation printer: one DOCUMENTATION record as the rare-bird documentation form,
// on the printer or in a report file. This is the only place the form's layout is defined;
// the documentation window's "Print This Record" and the reports window's documentation
// report both print through it. The form runs through the report output like every report:
// its query, title and layout are here, the destination, paging, errors and clean-up there.
//
// Printer: 10-point Courier New, the title centred in bold and underlined, every line at
// column 5, long texts in paragraphs of at most 72 characters a line, a new page where the
// page tests say. File: the title centred on 80 columns and underlined, every line at column
// 1, long texts written as stored (their line breaks kept, nothing wrapped).

#include "output/report_output.h"

#include <QString>
#include <cstdint>

namespace docform {

// The title of the form.
extern const QString kDocumentationTitle;

// One record with its species' name; the record number is bound to the "?".
QString doc_print_query();

// The form of one record as a report: the query into DOC_PRINT_RS, the title, the layout.
output::ReportSpec documentation_form(std::int32_t recordNo);

// PRINT_DOCUMENTATION: the form of the record, read from `database`, to the printer (the
// font set first) or a file (the save dialog asks for it). The screen prints nothing. On
// every way out DOC_PRINT_RS is closed, and a form that gave up leaves no document and no
// file.
output::RunResult PRINT_DOCUMENTATION(std::int32_t recordNo, output::Dest dest, dao::Database &database);
// The same to OUTPUT_DEST, "P" or "F" (any other letter prints nothing), from SIGHTING_DB.
output::RunResult PRINT_DOCUMENTATION(std::int32_t recordNo);

// The form's lines for the current row of rs, in both layouts (the row of the report).
void PRINT_FORM(const dao::Recordset &rs, output::Writer &w);

// PRINT_LONG_FIELD: a labelled long text on the printer, paragraph by paragraph (paragraphs
// are separated by CR LF; empty lines between two paragraphs print as one blank line, at
// either end as nothing).
void PRINT_LONG_FIELD(output::Writer &w, const QString &text);

// PRINT_WRAPPED_LINE: one paragraph on the printer at column 5 in lines of at most 72
// characters, the page test before every line of a paragraph that needs more than one but
// its closing remainder.
void PRINT_WRAPPED_LINE(output::Writer &w, const QString &paragraph);

} // namespace docform
