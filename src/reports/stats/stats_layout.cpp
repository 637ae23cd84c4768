/*
 * Builds the heading line once and sends it two ways: to the file with a matching underscore rule
 * per heading, and to the printer wrapped in underlined() instead.
 */
#include "reports/stats/stats_layout.h"

namespace reports {

void write_column_header(output::Writer &w, const QString &title, int column, const QStringList &headings)
{
    w.centred(title);
    w.paper({});
    w.paper({});
    const QString text = headings.join(QLatin1Char(' '));
    QStringList rules;
    for (const QString &h : headings)
        rules << QString(h.size(), QLatin1Char('_'));
    w.file({{column, text}});
    w.file({{column, rules.join(QLatin1Char(' '))}});
    w.underlined([&] { w.printer({{column, text}}); });
}

} // namespace reports
