#pragma once
// The one error type of the program: a number the callers tell apart and the text shown
// with it. Header only and at the platform's root, so the settings, file and printer layers
// raise numbered errors without depending on the database engine. Every number and its text
// is in the table of error_table.h, which raises them.

#include <QString>
#include <stdexcept>

namespace basic {

class Error : public std::runtime_error
{
public:
    Error(int number, const QString &text)
        : std::runtime_error(text.toStdString()), number_(number), text_(text)
    {
    }
    int number() const { return number_; }
    QString text() const { return text_; }

private:
    int number_;
    QString text_;
};

} // namespace basic
