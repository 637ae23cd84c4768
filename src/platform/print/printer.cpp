#include "print/printer.h"

#include "print/qt_print_device.h"

#include "error_table.h"

#include <cmath>

namespace print {

void throw_not_ready()
{
    basic::raise(ErrPrinterNotReady);
}

namespace {

std::unique_ptr<PrintDevice> &installed()
{
    static std::unique_ptr<PrintDevice> d;
    return d;
}

} // namespace

PrintDevice &device()
{
    if (!installed())
        installed() = std::make_unique<QtPrintDevice>();
    return *installed();
}

Printer &printer()
{
    static Printer p;
    return p;
}

std::unique_ptr<PrintDevice> install_print_device(std::unique_ptr<PrintDevice> d)
{
    if (printer().documentOpen()) {
        try {
            printer().KillDoc();
        } catch (const basic::Error &) {
        }
    }
    auto previous = std::move(installed());
    installed() = std::move(d);
    printer().reset();
    return previous;
}

void Printer::setFontName(const QString &name)
{
    device().checkReady();
    font_.name = name;
}

void Printer::setFontSize(double points)
{
    device().checkReady();
    font_.size = points;
}

double Printer::ScaleWidth() const
{
    return device().printableSize(orientation_).width();
}

double Printer::ScaleHeight() const
{
    return device().printableSize(orientation_).height();
}

double Printer::TextWidth(const QString &text) const
{
    return device().textWidth(font_, text);
}

double Printer::TextHeight() const
{
    return device().lineHeight(font_);
}

double Printer::column_width() const
{
    return device().textWidth(font_, QStringLiteral("0"));
}

void Printer::ensure_document()
{
    if (open_)
        return;
    device().beginDocument(orientation_, documentName_);
    open_ = true;
    page_ = 1;
}

void Printer::Print(const QString &text)
{
    ensure_document();
    // A line that would run off the page goes to the top of the next one, at the same column.
    if (y_ > 0 && y_ + TextHeight() > ScaleHeight()) {
        const double x = x_;
        NewPage();
        x_ = x;
    }
    if (!text.isEmpty())
        device().drawText(x_, y_, font_, text);
    x_ += TextWidth(text);
}

void Printer::EndLine()
{
    ensure_document();
    x_ = 0;
    y_ += TextHeight();
}

void Printer::Tab(int column)
{
    const double target = (std::max(column, 1) - 1) * column_width();
    // Compare in whole twips: widths summed one item at a time are not exact.
    if (std::lround(x_) > std::lround(target))
        EndLine();
    x_ = target;
}

void Printer::NewPage()
{
    if (open_) {
        device().newPage();
        ++page_;
    }
    x_ = 0;
    y_ = 0;
}

void Printer::EndDoc()
{
    // A document the device could not deliver stays open: the end can be tried again, or
    // the document cancelled.
    if (open_)
        device().endDocument();
    open_ = false;
    documentName_.clear();
    page_ = 0;
    x_ = 0;
    y_ = 0;
}

void Printer::KillDoc()
{
    const bool wasOpen = open_;
    open_ = false;
    documentName_.clear();
    page_ = 0;
    x_ = 0;
    y_ = 0;
    if (wasOpen)
        device().killDocument();
}

void Printer::reset()
{
    *this = Printer();
}

} // namespace print
