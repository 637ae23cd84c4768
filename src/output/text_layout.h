#pragma once
// The fixed-pitch layout of report files and printed reports: items placed at character
// columns, titles centred on 80 columns and underlined, long text word-wrapped.

#include <QString>
#include <QStringList>
#include <vector>

namespace output {

// One item of a line: its text starting at 1-based character column `column`; column 0
// continues where the line stands (blanks are items of blanks).
struct Item
{
    int column = 0;
    QString text;
};
using Line = std::vector<Item>;

// The file form of a line: each item padded with blanks up to its column; an item whose
// column the line has already passed starts at that column of a new line (so the result
// may hold CR LF line ends inside; the caller ends the last line).
QString place_items(const Line &line);
// The same placed at the end of `out`, the first item's columns counted from out's end.
void append_items(QString &out, const Line &line);

// The two lines of a title in a report file: the title after 40 - L \ 2 blanks, then as many
// underscores as it has characters after the same blanks. A title too long to centre (more
// than 81 characters) starts at column 1.
QStringList file_title_lines(const QString &title);
int title_indent(const QString &title);

// The lines a paragraph is written in at most `width` characters a line: it breaks at the
// last blank that keeps a line within the width, cuts a word longer than the width with a
// hyphen while a blank still follows it, and cuts the rest of a paragraph without blanks
// into plain pieces. A width under 2 is refused (error 5): no line could make progress.
QStringList wrap_lines(const QString &text, int width);

// A paragraph of a long text cut the same way, but kept as typed: leading blanks stay and
// count, and the blank that ends a word may be a trailing one. `closing` tells that the last
// line is the short remainder after the cut lines (or the paragraph whole, when it fits): a
// printer makes its page test before every other line.
struct WrappedParagraph
{
    QStringList lines;
    bool closing = false;
};
WrappedParagraph wrap_paragraph(const QString &text, int width);

} // namespace output
