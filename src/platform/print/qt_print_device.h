#pragma once
// The program's print device: QPrinter on the default system printer; where the machine has
// none, a PDF file in the program folder's PRINTS folder, so a print always gives pages a
// person can look at.

#include "print/printer.h"

#include <QFont>
#include <memory>

class QPainter;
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
    QFont qfont(const PrintFont &font) const;
    double px_to_twips(double px) const;
    double twips_to_px(double twips) const;

    mutable std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    bool toPdf_ = false;
    QString pdfPath_;
    QString endedPdf_;
};

// The file a PDF print goes to: PRINTS/BRELMONDE-<date>-<time>.pdf in the program folder, with
// a number added when that name is taken.
QString next_pdf_path(const QString &printsFolder);

} // namespace print
