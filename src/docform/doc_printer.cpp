/*
 * Lays out one documentation record through the shared report output. documentation_form describes
 * the query, the title and PRINT_FORM as the row writer, and PRINT_DOCUMENTATION chooses the
 * destination and hands the spec to output::run_report. PRINT_FORM writes short fields with
 * Writer::paper and sends long texts either straight to the file or, on the printer, to
 * PRINT_LONG_FIELD. PRINT_LONG_FIELD splits those texts at CR and passes each paragraph to
 * PRINT_WRAPPED_LINE for wrapping. Columns and page tests follow w.dest(), so one row routine
 * serves both layouts.
 */
#include "docform/doc_printer.h"

#include "data/brelmond.h"
#include "sys/basic_text.h"

namespace docform {

using namespace BRELMOND;
using output::Dest;
using output::LineEnd;
using output::Writer;

const QString kDocumentationTitle = QStringLiteral("TORVEL BRELMONDE RARE BIRD DOCUMENTATION FORM");

namespace {

// The printer layout indents every line to this column; the file layout uses column 1 instead.
constexpr int kPrinterColumn = 5;
// The line width handed to output::wrap_paragraph for each printed paragraph.
constexpr int kParagraphWidth = 72;
// Where the e-mail starts on the line the phone leaves open, with one value for each destination.
constexpr int kEmailPrinterColumn = 28;
constexpr int kEmailFileColumn = 25;

// The long texts, in the order the form prints them before "Optics: ".
struct LongField
{
    const char *label;
    const char *column;
};
// Each entry is printed by long_field and followed by one empty paper line, in this order.
constexpr LongField kLongFields[] = {
    {"Other Observers: ", "OTHER_OBS"},
    {"Location: ", "LOCATION"},
    {"Habitat: ", "HABITAT"},
    {"Description: ", "DESCRIPTION"},
    {"Vocalization/Behavior: ", "VOCAL_BEHAVIOR"},
    {"Similar Species: ", "SIMILAR_SPECIES"},
    {"References: ", "REFERENCES"},
    {"Experience: ", "EXPERIENCE"},
    {"Light/Weather: ", "LIGHT_WEATHER"},
};

QVariant field(const dao::Recordset &rs, const char *column)
{
    return rs.Field(QString::fromLatin1(column));
}

// A label and the value as stored; a field without a value leaves the label alone.
QString plain(const dao::Recordset &rs, const char *label, const char *column)
{
    return QString::fromLatin1(label) + field(rs, column).toString();
}

bool is_break(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

qsizetype skip_breaks(const QString &text, qsizetype from)
{
    // Stops at the first character that is neither CR nor LF, or at the end, so a run such as CR
    // LF CR LF is skipped as a whole.
    while (from < text.size() && is_break(text.at(from)))
        ++from;
    return from;
}

// A long text under its label: wrapped in paragraphs on the printer, as stored in the file.
// A field without a value prints as an empty text.
void long_field(const dao::Recordset &rs, const char *label, const char *column, Writer &w)
{
    // Only the right side is trimmed; leading text stays as stored. The label is joined to the
    // text, so on the printer it wraps with the first paragraph.
    const QString text = QString::fromLatin1(label) + sys::RTrim(field(rs, column).toString());
    // In a file the whole text goes out as one entry at column 1 and keeps its stored line breaks;
    // only the printer path wraps it.
    if (w.dest() == Dest::Printer)
        PRINT_LONG_FIELD(w, text);
    else
        w.file({{1, text}});
}

} // namespace

QString doc_print_query()
{
    // The single ? is bound from ReportSpec::params. The inner join with SPECIES adds SPEC_NAME,
    // so a record whose SPECIES_ID has no species row yields no row.
    return QStringLiteral("SELECT DOCUMENTATION.*, SPEC_NAME FROM DOCUMENTATION, SPECIES WHERE "
                          "DOCUMENTATION.SPECIES_ID=SPECIES.SPECIES_ID AND RECORD_NO = ?");
}

output::ReportSpec documentation_form(std::int32_t recordNo)
{
    output::ReportSpec s;
    s.title = kDocumentationTitle;
    s.bold_title = true;
    s.sql = doc_print_query();
    s.params = {recordNo};
    // The report opens the query into DOC_PRINT_RS; the paths that never reach run_report close it
    // themselves.
    s.recordset = &DOC_PRINT_RS;
    // The form makes its own page tests; the file has no pages.
    s.page_lines = 0;
    s.row = PRINT_FORM;
    s.empty_sets_no_records = false;
    return s;
}

output::RunResult PRINT_DOCUMENTATION(std::int32_t recordNo, Dest dest, dao::Database &database)
{
    // The form offers no screen output: the recordset is closed and the run ends as Cancelled
    // without reaching run_report.
    if (dest == Dest::Screen) {
        close_quietly(DOC_PRINT_RS);
        return output::RunResult::Cancelled;
    }
    if (dest == Dest::Printer) {
        // The printer font is set before the report starts. If that sets OUTPUT_ABORTED, the run
        // stops as GaveUp before any query is opened.
        output::SETUP_PRINTER_FONT();
        if (OUTPUT_ABORTED)
            return output::RunResult::GaveUp;
    }
    output::ReportSpec spec = documentation_form(recordNo);
    // documentation_form leaves the database unset, so the caller's database is attached here.
    spec.database = &database;
    return output::run_report(spec, nullptr, dest);
}

output::RunResult PRINT_DOCUMENTATION(std::int32_t recordNo)
{
    // Only the letters P and F print. Any other letter, for example "S", closes DOC_PRINT_RS and
    // returns Cancelled, just as the Dest overload does for the screen.
    if (OUTPUT_DEST != QLatin1String("P") && OUTPUT_DEST != QLatin1String("F")) {
        close_quietly(DOC_PRINT_RS);
        return output::RunResult::Cancelled;
    }
    // SIGHTING_DB is dereferenced, so it must be set before this overload is called.
    return PRINT_DOCUMENTATION(recordNo, output::dest_of(OUTPUT_DEST), *SIGHTING_DB);
}

void PRINT_FORM(const dao::Recordset &rs, Writer &w)
{
    const bool printer = w.dest() == Dest::Printer;
    const int column = printer ? kPrinterColumn : 1;
    const auto line = [&](const QString &text) { w.paper({{column, text}}); };

    // The form opens with an empty line above the species.
    w.paper({});
    line(plain(rs, "Species: ", "SPEC_NAME"));
    // The date range and the time found share one line, with five spaces between them.
    w.paper({{column, plain(rs, "Date(s) of Sighting: ", "DATE_RANGE")},
             {0, QStringLiteral("     ")},
             {0, plain(rs, "Time Found: ", "TIME_FOUND")}});
    line(plain(rs, "Length of Time Observed: ", "DURATION"));
    line(plain(rs, "Distance to Bird: ", "DISTANCE"));
    line(plain(rs, "Number, Age, Sex: ", "NUMBER_AGE_SEX"));
    line(plain(rs, "Observers -- Your Name: ", "NAME"));
    for (const LongField &f : kLongFields) {
        long_field(rs, f.label, f.column, w);
        w.paper({});
    }
    // These page tests come before the optics and address group and again before phone and e-mail,
    // so the writer may start a new page there.
    w.page_test();
    line(plain(rs, "Optics: ", "OPTICS"));
    long_field(rs, "Address: ", "ADDRESS", w);
    w.page_test();

    // Phone and e-mail only when stored; the e-mail follows on the phone's line.
    const QVariant phone = field(rs, "PHONE");
    const QVariant email = field(rs, "E_MAIL");
    // Phone and e-mail are tested only for null, not for an empty text. Without a phone, the
    // e-mail goes to its own line at the same column it would use after the phone.
    if (!phone.isNull())
        w.paper({{column, QStringLiteral("Phone: ") + phone.toString()}}, LineEnd::Open);
    if (!email.isNull())
        w.paper({{printer ? kEmailPrinterColumn : kEmailFileColumn,
                  QStringLiteral("E_Mail: ") + email.toString()}});
}

void PRINT_LONG_FIELD(Writer &w, const QString &text)
{
    // An empty text prints nothing, not even a blank line. long_field always passes at least a
    // label, so this only matters for direct calls.
    if (text.isEmpty())
        return;
    // Without a CR the whole text is one paragraph. A lone LF is not a break here and goes to the
    // wrapper unchanged.
    if (!text.contains(QLatin1Char('\r'))) {
        PRINT_WRAPPED_LINE(w, text);
        return;
    }
    // Breaks at the start are skipped, so empty lines before the first paragraph print nothing.
    qsizetype start = skip_breaks(text, 0);
    while (start < text.size()) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        if (cr < 0) {
            PRINT_WRAPPED_LINE(w, text.mid(start));
            return;
        }
        PRINT_WRAPPED_LINE(w, text.mid(start, cr - start));
        qsizetype next = cr + 1;
        // A CR LF pair counts as one break.
        if (next < text.size() && text.at(next) == QLatin1Char('\n'))
            ++next;
        // A second CR right after a break marks an empty line. "A\r\n\r\nB" prints A, one blank
        // line, then B; "A\r\n\r\n\r\nB" also gives just one blank line, because skip_breaks
        // swallows the whole run; "A\r\n\r\n" gives none, because nothing follows.
        const bool emptyLine = next < text.size() && text.at(next) == QLatin1Char('\r');
        start = skip_breaks(text, next);
        // Empty lines print as one blank line, and only between two paragraphs.
        if (emptyLine && start < text.size())
            w.printer({});
    }
}

void PRINT_WRAPPED_LINE(Writer &w, const QString &paragraph)
{
    const output::WrappedParagraph cut = output::wrap_paragraph(paragraph, kParagraphWidth);
    for (qsizetype i = 0; i < cut.lines.size(); ++i) {
        // When cut.closing is set, the last line is written without a page test and every other
        // line gets one first. For a paragraph wrapped into three lines with closing set, the
        // tests come before lines one and two only.
        const bool closing = cut.closing && i == cut.lines.size() - 1;
        if (!closing)
            w.page_test();
        // The column is always the printer's, since only the printer path reaches here.
        w.printer({{kPrinterColumn, cut.lines[i]}});
    }
}

} // namespace docform
