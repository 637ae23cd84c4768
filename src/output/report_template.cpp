/*
 * Reads a report template, turns the selection formula into a bound SQL condition, and prints each
 * selected record on the printer sink. ReportEngine::setAction calls ReportTemplate::parse, then
 * parse_selection_formula, and joins the condition to the template's source with WHERE or AND. It
 * then opens the first data file and walks the recordset forward, filling every template line from
 * the current record with fill_fields. A bad template, a bad formula, a missing file or an empty
 * result throws before the sink opens. A DbError while printing makes the sink give up the
 * document before it is rethrown.
 */
#include "output/report_template.h"

#include "output/report_output.h"
#include "print/printer.h"
#include "sys/files.h"

#include <QFile>
#include <QRegularExpression>

namespace output {

namespace {

[[noreturn]] void cannot_open(const QString &why)
{
    basic::raise(ErrCannotOpenReport, why);
}

// Splits on " | ", so "1:Family: | 17:{FAMILY_NAME}" gives (1, "Family:") and (17,
// "{FAMILY_NAME}"), and text after the colon keeps its spaces. A part whose colon is missing or
// first, as in ":x", leaves ok false and raises, as does a column below 1.
std::vector<std::pair<int, QString>> parse_items(const QString &rest, int lineNo)
{
    std::vector<std::pair<int, QString>> items;
    for (const QString &part : rest.split(QStringLiteral(" | "))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int column = colon > 0 ? part.left(colon).trimmed().toInt(&ok) : 0;
        if (!ok || column < 1)
            cannot_open(QStringLiteral("line %1 needs column:text items").arg(lineNo));
        items.emplace_back(column, part.mid(colon + 1));
    }
    return items;
}

// Capture 1 is the name without braces, as in "SPEC_NAME" or "SPECIES.KEY_ID", and goes unchanged
// to Recordset::Field. The pattern is static, so it is compiled once.
const QRegularExpression &field_pattern()
{
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)\\}"));
    return re;
}

} // namespace

// Line numbers also count skipped and comment lines, so errors name the line as it stands in the
// file. A repeated @source or @title replaces the earlier one.
ReportTemplate ReportTemplate::parse(const QString &text)
{
    ReportTemplate t;
    int lineNo = 0;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        const QString directive = blank < 0 ? line : line.left(blank);
        const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
        if (directive == QLatin1String("@source")) {
            t.source = rest;
        } else if (directive == QLatin1String("@title")) {
            t.title = rest;
        } else if (directive == QLatin1String("@line") || directive == QLatin1String("@optional")) {
            TemplateLine l;
            l.kind = directive == QLatin1String("@line") ? TemplateLine::Kind::Items : TemplateLine::Kind::Optional;
            l.items = parse_items(rest, lineNo);
            t.lines.push_back(l);
        } else if (directive == QLatin1String("@wrap") || directive == QLatin1String("@section")) {
            const bool section = directive == QLatin1String("@section");
            // Splits on single spaces, so "5 72 {DESCRIPTION}" gives column 5 and width 72. "5  72
            // x" has an empty second part, which fails toInt and raises.
            const QStringList parts = rest.split(QLatin1Char(' '));
            TemplateLine l;
            l.kind = section ? TemplateLine::Kind::Section : TemplateLine::Kind::Wrap;
            bool okColumn = false, okWidth = false;
            if (parts.size() >= 3) {
                l.column = parts[0].toInt(&okColumn);
                l.width = parts[1].toInt(&okWidth);
            }
            if (!okColumn || !okWidth || l.column < 1 || l.width < 2)
                cannot_open(QStringLiteral("line %1 needs a column, a width and a text").arg(lineNo));
            // Only the third word is a section's field text, and the words after it form the
            // heading: "5 72 {STATUS} STATUS" gives text "{STATUS}" and heading "STATUS".
            if (section) {
                l.items.emplace_back(l.column, parts[2]);
                l.heading = parts.mid(3).join(QLatin1Char(' '));
            } else {
                l.items.emplace_back(l.column, parts.mid(2).join(QLatin1Char(' ')));
            }
            t.lines.push_back(l);
        } else if (directive == QLatin1String("@blank")) {
            TemplateLine l;
            l.kind = TemplateLine::Kind::Blank;
            t.lines.push_back(l);
        } else {
            cannot_open(QStringLiteral("line %1 is not understood").arg(lineNo));
        }
    }
    if (t.source.isEmpty())
        cannot_open(QStringLiteral("the template names no source"));
    return t;
}

// Only {TABLE.FIELD} compared with an integer or a quoted text is accepted. "{SPECIES.KEY_ID} =
// 42" gives ("SPECIES.KEY_ID = ?", 42 as a long long), and a quoted value cannot hold a quote.
std::pair<QString, QVariant> parse_selection_formula(const QString &formula)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*\\{([A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*)\\}\\s*=\\s*(?:(-?\\d+)|'([^']*)')\\s*$"));
    const QRegularExpressionMatch m = re.match(formula);
    if (!m.hasMatch())
        basic::raise(ErrBadFormula, formula);
    // Capture 2 is empty when the value was quoted, so '' yields an empty string rather than a
    // number.
    const QVariant value = m.capturedLength(2) > 0 ? QVariant(m.captured(2).toLongLong()) : QVariant(m.captured(3));
    return {m.captured(1) + QStringLiteral(" = ?"), value};
}

// Copies the text between matches and puts each field's trimmed value in its place. anyField is
// only ever set to true, so the caller must clear it first.
QString fill_fields(const QString &text, const dao::Recordset &rs, bool *anyField)
{
    QString out;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = field_pattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        const QString value = rs.Field(m.captured(1)).toString().trimmed();
        if (anyField && !value.isEmpty())
            *anyField = true;
        out += value;
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

void ReportEngine::setAction(int action)
{
    // Every action other than 1 is ignored.
    if (action != 1)
        return;
    QFile file(ReportFileName);
    if (!file.exists())
        sys::throw_file_error(sys::ErrFileNotFound);
    if (!file.open(QIODevice::ReadOnly))
        sys::throw_file_error(sys::ErrPermissionDenied);
    const ReportTemplate t = ReportTemplate::parse(QString::fromUtf8(file.readAll()));
    const auto [condition, value] = parse_selection_formula(SelectionFormula);
    // The test is a case-insensitive search for " WHERE " with its spaces. A source that already
    // filters gets " AND " plus the condition.
    const QString sql = t.source + (t.source.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive)
                                        ? QStringLiteral(" AND ")
                                        : QStringLiteral(" WHERE "))
                        + condition;

    std::unique_ptr<dao::Database> db = dao::Workspace::Default().OpenDatabase(DataFiles.value(0), true);
    std::unique_ptr<dao::Recordset> rs = db->OpenRecordset(sql, dao::RecordsetType::ForwardOnly, {value});
    // An empty result raises before any printer document is started.
    if (rs->Eof())
        basic::raise(basic::ErrNoCurrentRecord);
    std::unique_ptr<Sink> sink = make_sink(Dest::Printer, nullptr);
    ReportSpec spec;
    // The job is named after the first record's title: the account printed.
    spec.title = fill_fields(t.title, *rs);
    try {
        sink->open(spec);
        print::printer().setFontName(QStringLiteral("COURIER NEW"));
        print::printer().setFontSize(10);
        // Before each line the page is checked; on a new page the current record's title is
        // printed again at its top.
        const auto line = [&](const Line &items) {
            if (sink->page_full(spec)) {
                sink->new_page();
                sink->title(fill_fields(t.title, *rs));
            }
            sink->line(items);
        };
        const auto wrapped = [&](const TemplateLine &l, const QString &text) {
            for (const QString &piece : wrap_lines(text, l.width))
                line({{l.column, piece}});
        };
        // Every record after the first starts a new page, so each account begins on its own page
        // under its title.
        for (bool first = true; !rs->Eof(); rs->MoveNext(), first = false) {
            if (!first)
                sink->new_page();
            sink->title(fill_fields(t.title, *rs));
            for (const TemplateLine &l : t.lines) {
                bool anyField = false;
                switch (l.kind) {
                case TemplateLine::Kind::Blank:
                    line({});
                    break;
                case TemplateLine::Kind::Wrap:
                    wrapped(l, fill_fields(l.items.front().second, *rs));
                    break;
                case TemplateLine::Kind::Section: {
                    // The heading and the wrapped text print only when some field in the text held
                    // a non-empty value.
                    const QString text = fill_fields(l.items.front().second, *rs, &anyField);
                    if (anyField) {
                        line({{1, l.heading}});
                        wrapped(l, text);
                    }
                    break;
                }
                case TemplateLine::Kind::Items:
                case TemplateLine::Kind::Optional: {
                    Line out;
                    for (const auto &[column, text] : l.items)
                        out.push_back({column, fill_fields(text, *rs, &anyField)});
                    // anyField collects across all items of the line, so an Optional line prints
                    // when any one of its fields is non-empty. An Items line always prints.
                    if (l.kind == TemplateLine::Kind::Items || anyField)
                        line(out);
                    break;
                }
                }
            }
        }
        sink->finish();
    } catch (const dao::DbError &) {
        sink->give_up();
        throw;
    }
    rs->Close();
    db->Close();
}

} // namespace output
