/*
 * Records each document and each drawn text in memory instead of printing, so tests can read back
 * what was printed. beginDocument appends a document, newPage counts its pages, and drawText tags
 * every text with the last document's index and its current page. endDocument and killDocument
 * only mark how the last document ended. Widths come from the font size alone, so lines and sheet
 * can turn positions back into character columns and rows.
 */
#include "print/recording_device.h"

#include <cmath>
#include <map>

namespace print {

void RecordingDevice::checkReady()
{
    // Throws 482 while the device is marked unavailable; beginDocument checks first, so no
    // document is recorded then.
    if (!available_)
        throw_not_ready();
}

void RecordingDevice::beginDocument(Orientation orientation, const QString &name)
{
    checkReady();
    documents_.push_back({orientation, name, 1, RecordedDocument::End::Open});
}

void RecordingDevice::newPage()
{
    if (!documents_.empty())
        ++documents_.back().pages;
}

void RecordingDevice::drawText(double x, double y, const PrintFont &font, const QString &text)
{
    // A countdown above zero fails the call that brings it to zero: 3 records two texts and throws
    // on the third, while zero or below never fails.
    if (failIn_ > 0 && --failIn_ == 0)
        throw_not_ready();
    const int doc = static_cast<int>(documents_.size()) - 1;
    printed_.push_back({doc, documents_.back().pages, x, y, font, text});
}

void RecordingDevice::endDocument()
{
    if (!documents_.empty())
        documents_.back().end = RecordedDocument::End::Ended;
}

void RecordingDevice::killDocument()
{
    if (!documents_.empty())
        documents_.back().end = RecordedDocument::End::Killed;
}

QSizeF RecordingDevice::printableSize(Orientation orientation) const
{
    return orientation == vbPRORLandscape ? QSizeF(kHeight, kWidth) : QSizeF(kWidth, kHeight);
}

double RecordingDevice::textWidth(const PrintFont &font, const QString &text) const
{
    // Every character is 12 twips per point wide, so 120 twips at 10 points, the same step placed
    // divides by.
    return text.size() * font.size * 12.0;
}

double RecordingDevice::lineHeight(const PrintFont &font) const
{
    return font.size * 24.0;
}

QStringList RecordingDevice::texts(int document, int page) const
{
    QStringList out;
    for (const PrintedText &p : printed_)
        if (p.document == document && p.page == page)
            out << p.text;
    return out;
}

namespace {

// The texts of one page placed at their columns, by their top edge.
std::map<long, QString> placed(const std::vector<PrintedText> &printed, int document, int page)
{
    std::map<long, QString> byY;
    for (const PrintedText &p : printed) {
        if (p.document != document || p.page != page)
            continue;
        // Texts whose tops round to the same twip share one line, and the map keeps lines in
        // top-to-bottom order.
        QString &line = byY[std::lround(p.y)];
        const int column = static_cast<int>(std::lround(p.x / (p.font.size * 12.0)));
        // Pads with spaces up to the text's column, so x 240 at 10 points is column 2; a line
        // already past it takes the text directly after.
        if (line.size() < column)
            line += QString(column - line.size(), QLatin1Char(' '));
        line += p.text;
    }
    return byY;
}

} // namespace

QStringList RecordingDevice::lines(int document, int page) const
{
    QStringList out;
    for (const auto &[y, line] : placed(printed_, document, page))
        out << line;
    return out;
}

QStringList RecordingDevice::sheet(int document, int page) const
{
    QStringList out;
    for (const auto &[y, line] : placed(printed_, document, page)) {
        // Lines of the one font the reports print in: 10 points, 240 twips high.
        const auto row = static_cast<qsizetype>(std::lround(y / lineHeight(PrintFont())));
        while (out.size() < row)
            out << QString();
        out << line;
    }
    return out;
}

} // namespace print
