#pragma once
// A one-line box holds no control characters. Keys never type them, but a paste, a drop or
// text the program sets could bring a bell, an escape or a line break in, and from there into
// a field and across the columns of a report line: each one becomes a blank. A long-field
// box keeps its line breaks and blanks the rest in the same way.

#include <QString>

class QLineEdit;

namespace ui {

enum class LineBreaks { Blank, Keep };

// The text with every control character (C0, DEL, C1) replaced by a blank, one for one, so
// lengths and the caret stay where they were; with LineBreaks::Keep, carriage returns and
// line feeds stay.
QString blank_control_characters(QString text, LineBreaks lineBreaks = LineBreaks::Blank);

// Makes the box blank every control character that reaches it, however it arrives.
void keep_to_one_line(QLineEdit *box);

} // namespace ui
