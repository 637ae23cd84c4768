#pragma once
// The page header the statistical reports share: the title centred without underline, two
// blank lines, then the column headings from `column`, underlined on the printer and with a
// rule of underscores under each heading in the file (five lines a page in the file).

#include "output/report_output.h"

#include <QStringList>

namespace reports {

void write_column_header(output::Writer &w, const QString &title, int column, const QStringList &headings);

} // namespace reports
