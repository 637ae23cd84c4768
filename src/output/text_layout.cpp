#include "output/text_layout.h"

#include "db/db_error.h"

#include <algorithm>

namespace output {

QString place_items(const Line &line)
{
    QString done;
    QString current;
    for (const Item &item : line) {
        if (item.column > 0) {
            if (current.size() > item.column - 1) {
                done += current + QStringLiteral("\r\n");
                current.clear();
            }
            current += QString(item.column - 1 - current.size(), QLatin1Char(' '));
        }
        current += item.text;
    }
    return done + current;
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

QStringList wrap_lines(const QString &text, int width)
{
    if (width < 2)
        throw dao::DbError(5, QStringLiteral("Invalid procedure call or argument"));
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    const qsizetype w = width;
    if (n <= w)
        return {t};

    // Positions are 0-based here; -1 means "no blank".
    const auto blank_from = [&t](qsizetype from) { return t.indexOf(QLatin1Char(' '), from); };
    QStringList lines;
    qsizetype s = 0;
    do {
        qsizetype p = blank_from(s);
        if (p == s)
            p = blank_from(s + 1);
        if (p < 0) {
            for (; s < n; s += w)
                lines << t.mid(s, w);
            return lines;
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
    if (s < n)
        lines << t.mid(s);
    return lines;
}

} // namespace output
