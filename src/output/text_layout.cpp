#include "output/text_layout.h"

#include "error_table.h"

#include <algorithm>

namespace output {

void append_items(QString &out, const Line &line)
{
    qsizetype start = out.size(); // where the line being placed begins in out
    for (const Item &item : line) {
        if (item.column > 0) {
            const qsizetype held = out.size() - start;
            if (held > item.column - 1) {
                out += QStringLiteral("\r\n");
                start = out.size();
            }
            out.resize(start + item.column - 1, QLatin1Char(' '));
        }
        out += item.text;
    }
}

QString place_items(const Line &line)
{
    QString out;
    append_items(out, line);
    return out;
}

int title_indent(const QString &title)
{
    return std::max(0, 40 - static_cast<int>(title.size()) / 2);
}

QStringList file_title_lines(const QString &title)
{
    const QString blanks(title_indent(title), QLatin1Char(' '));
    return {blanks + title, blanks + QString(title.size(), QLatin1Char('_'))};
}

namespace {

// The cut of `t` into lines of at most `width` characters. `n` is its length without trailing
// blanks, `fits` its length without blanks at either end; blanks that end a word are looked
// for in all of `t`.
WrappedParagraph wrap(const QString &t, qsizetype n, qsizetype fits, int width)
{
    if (width < 2)
        basic::raise(basic::ErrInvalidProcedureCall);
    const qsizetype w = width;
    if (fits <= w)
        return {{t.left(n)}, true};

    // Positions are 0-based here; -1 means "no blank".
    const auto blank_from = [&t](qsizetype from) { return t.indexOf(QLatin1Char(' '), from); };
    WrappedParagraph out;
    QStringList &lines = out.lines;
    qsizetype s = 0;
    do {
        qsizetype p = blank_from(s);
        if (p == s)
            p = blank_from(s + 1);
        if (p < 0) {
            for (; s < n; s += w)
                lines << t.mid(s, std::min(w, n - s));
            return out;
        }
        if (p - s > w) {
            lines << t.mid(s, w - 1) + QLatin1Char('-');
            s += w - 1;
        } else if (p - s == w) {
            lines << t.mid(s, w);
            s = p + 1;
        } else {
            for (qsizetype next = blank_from(p + 1); next >= 0 && next - s <= w;
                 next = blank_from(p + 1))
                p = next;
            lines << t.mid(s, p - s);
            s = p + 1;
        }
    } while (n - s > w);
    if (s < n) {
        lines << t.mid(s, n - s);
        out.closing = true;
    }
    return out;
}

} // namespace

QStringList wrap_lines(const QString &text, int width)
{
    const QString t = text.trimmed();
    return wrap(t, t.size(), t.size(), width).lines;
}

WrappedParagraph wrap_paragraph(const QString &text, int width)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    qsizetype lead = 0;
    while (lead < n && text.at(lead) == QLatin1Char(' '))
        ++lead;
    return wrap(text, n, n - lead, width);
}

} // namespace output
