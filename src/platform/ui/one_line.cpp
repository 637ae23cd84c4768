#include "ui/one_line.h"

#include <QLineEdit>
#include <QValidator>

namespace ui {

namespace {

// A validator may change the text it is shown: every change to the box's text passes it.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = blank_control_characters(std::move(input));
        return Acceptable;
    }
};

} // namespace

QString blank_control_characters(QString text, LineBreaks lineBreaks)
{
    const bool keep = lineBreaks == LineBreaks::Keep;
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control
            && !(keep && (c == QLatin1Char('\r') || c == QLatin1Char('\n'))))
            c = QLatin1Char(' ');
    }
    return text;
}

void keep_to_one_line(QLineEdit *box)
{
    box->setValidator(new OneLineValidator(box));
}

} // namespace ui
