#pragma once
// Report templates: a report laid out in a text file of our own rather than in code, run
// for the records a selection formula picks and printed through the printer's sink. The
// reference book prints a species account this way (SPECIES.RPT).
//
// The template file, line by line ("#" starts a comment; blank lines are skipped):
//
//   @source SELECT ... FROM ... WHERE ...    the rows the report reads (no ORDER BY)
//   @title Plumevault: {SPEC_NAME}           the centred, underlined title of each record
//   @line 1:Family: | 17:{FAMILY_NAME}       items at 1-based character columns, " | " apart
//   @optional 1:Also: | 17:{ALTERNATE_NAME}  a line left out when all its fields are empty
//   @wrap 5 72 {DESCRIPTION}                 a long text at a column, at most 72 characters wide
//   @section 5 72 {STATUS} STATUS            a heading at column 1 over a wrapped field, both
//                                            left out when the field is empty
//   @blank                                   an empty line
//
// {FIELD} (or {TABLE.FIELD}) stands for a field of the record; Null prints as nothing.
//
// The selection formula names one field and one value, "{SPECIES.KEY_ID} =  42" or
// "{STATE.STATE_ID} = 'NJ'"; the value is bound to the query, never written into it.

#include "db/dao.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace output {

// The report engine's own error numbers (error_table.h).
using enum basic::ReportError;

// The report engine of a window: the template, the formula, the data file, and the action
// that runs the report on the printer.
class ReportEngine
{
public:
    QString ReportFileName;
    QString SelectionFormula;
    // The database the template reads; only the first entry is used.
    QStringList DataFiles{QString()};

    // 1 prints the report. Failures throw dao::DbError (53 for a missing template, the
    // numbers above, the engine's and the printer's numbers).
    void setAction(int action);
};

// The parts of a template file, for tests and for the engine.
struct TemplateLine
{
    enum class Kind { Items, Optional, Wrap, Section, Blank } kind = Kind::Items;
    std::vector<std::pair<int, QString>> items; // column, text with {FIELD}s
    int column = 1;                             // Wrap, Section
    int width = 0;                              // Wrap, Section
    QString heading;                            // Section
};

struct ReportTemplate
{
    QString source;
    QString title;
    std::vector<TemplateLine> lines;

    // Throws dao::DbError 20504 for a line it cannot read or a template without a source.
    static ReportTemplate parse(const QString &text);
};

// "{T.F} = value" as an SQL condition with the value bound: {"T.F = ?", value}. Throws 20515.
std::pair<QString, QVariant> parse_selection_formula(const QString &formula);

// A text with its {FIELD}s replaced by the record's values; `anyField` tells whether a field
// held something.
QString fill_fields(const QString &text, const dao::Recordset &rs, bool *anyField = nullptr);

} // namespace output
