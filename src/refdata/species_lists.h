#pragma once
// Species lists without a window: the regional lists the import offers, the species-code
// list file as the import reads it, and the values of its lines.
//
// The file: plain text, one species code per line, each line ending in CR or CR LF (the
// last may lack it). The value of a line is the number at its start, read the way Val
// reads a typed number; a line without a number is 0. The reference book's export writes
// each code with a blank before and after it.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace refdata {

struct RegionalList
{
    QString entry;    // the list's name, as the import's list box shows it
    QString listId;
    QString fileName; // in the program folder
};

// The regional lists shipped with the program, in the order the import offers them.
const std::vector<RegionalList> &regional_lists();
// The last entry of the import's list box: a file and code of the user's choosing.
QString other_list_entry();

// The lines of a species-code list file. Throws dao::DbError with the run-time's number
// (53 file not found, ...). A file of zero bytes has no lines; a file holding one line end
// has one empty line.
QStringList read_species_code_lines(const QString &path);

// The numeric value of one line.
double species_code_value(const QString &line);

// The species code a value stands for: a whole number from 1 up that an id can hold.
// Anything else (0, a fraction, a negative number) names no species.
std::optional<int> species_code(double value);

// A value as the messages write it: a number without blanks (1234, 0, 12.5).
QString code_text(double value);

} // namespace refdata
