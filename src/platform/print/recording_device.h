#pragma once
// A print device for tests: records every text printed (page, position, font) and every
// document with how it ended, on a page of fixed size with fixed-pitch metrics, so that
// what a report prints can be asserted on. It can refuse to print (no printer at all) and
// raise "printer not ready" at a chosen print.
//
//     auto *rec = new print::RecordingDevice;
//     auto previous = print::install_print_device(std::unique_ptr<print::PrintDevice>(rec));
//     ... print ...
//     EXPECT_EQ(rec->documents().back().pages, 2);

#include "print/printer.h"

#include <QStringList>
#include <vector>

namespace print {

struct PrintedText
{
    int document = 0;  // from 0
    int page = 1;
    double x = 0;
    double y = 0;
    PrintFont font;
    QString text;
};

struct RecordedDocument
{
    enum class End { Open, Ended, Killed };
    Orientation orientation = vbPRORPortrait;
    QString name;
    int pages = 1;
    End end = End::Open;
};

class RecordingDevice : public PrintDevice
{
public:
    // Printable area 8 by 10.5 inches (portrait); a character of a fixed-pitch font is 0.6 of
    // its size wide, a line 1.2 of its size high (10 points: 120 by 240 twips).
    static constexpr double kWidth = 11520;
    static constexpr double kHeight = 15120;

    void checkReady() override;
    void beginDocument(Orientation orientation, const QString &name) override;
    void newPage() override;
    void drawText(double x, double y, const PrintFont &font, const QString &text) override;
    void endDocument() override;
    void killDocument() override;
    QSizeF printableSize(Orientation orientation) const override;
    double textWidth(const PrintFont &font, const QString &text) const override;
    double lineHeight(const PrintFont &font) const override;

    // No printer driver: setting the font and starting a document raise 482.
    void setAvailable(bool on) { available_ = on; }
    // The n-th print from now (1 = the next) raises 482 once.
    void failAtPrint(int n) { failIn_ = n; }

    const std::vector<PrintedText> &printed() const { return printed_; }
    const std::vector<RecordedDocument> &documents() const { return documents_; }
    // The texts of one page of one document, top to bottom, one entry per print.
    QStringList texts(int document, int page) const;
    // The texts of one page joined into lines as they stand on the page: each text placed at
    // its character column (x / width of one character) with blanks.
    QStringList lines(int document, int page) const;
    // The page as it stands: one entry per line height from the top of the page, blank lines
    // included, up to the last line printed on.
    QStringList sheet(int document, int page) const;

private:
    bool available_ = true;
    int failIn_ = 0;
    std::vector<PrintedText> printed_;
    std::vector<RecordedDocument> documents_;
};

} // namespace print
