#pragma once
// The program's print device: QPrinter on the default system printer; where the machine has
// none, a PDF file in the program folder's PRINTS folder, so a print always gives pages a
// person can look at. The PDF is made in memory and written whole (sys/whole_file.h) when
// the document ends: a disk that refuses it leaves no file and fails the end with 482, and
// the document is kept for another try until it is cancelled.

#include "print/printer.h"

#include <QByteArray>
#include <QFont>
#include <memory>

class QBuffer;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;

namespace print {

class QtPrintDevice : public PrintDevice
{
public:
    QtPrintDevice();
    ~QtPrintDevice() override;

    void beginDocument(Orientation orientation) override;
    void newPage() override;
    void drawText(double x, double y, const PrintFont &font, const QString &text) override;
    void endDocument() override;
    void killDocument() override;
    QSizeF printableSize(Orientation orientation) const override;
    double textWidth(const PrintFont &font, const QString &text) const override;
    double lineHeight(const PrintFont &font) const override;

    QString pdfOfEndedDocument() const override { return endedPdf_; }

private:
    QPrinter &qprinter() const;
    void save_pdf();
    QFont qfont(const PrintFont &font) const;
    double px_to_twips(double px) const;
    double twips_to_px(double twips) const;

    mutable std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QBuffer> pdfBytes_;
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<QPainter> painter_;
    bool toPdf_ = false;
    QByteArray unsaved_; // an ended PDF the disk has not taken yet
    QString endedPdf_;
};

// The file a PDF print goes to: PRINTS/BRELMONDE-<date>-<time>.pdf in the program folder, with
// a number added when that name is taken.
QString next_pdf_path(const QString &printsFolder);

} // namespace print
