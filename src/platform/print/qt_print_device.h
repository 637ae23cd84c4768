#pragma once
// The program's print device. Each document is laid out for the system's default printer as
// it is when the document is first measured or started (print_service.h: one look-up per
// document), drawn by Qt as a PDF in memory, and handed to that printer as one job named after
// the document when it ends; a print service that refuses the job or does not answer fails
// the end with 482, and one that does not answer the look-up fails the measure or the start.
// Where the machine has no printer at that moment, the PDF is written whole (sys/whole_file.h)
// to the program folder's PRINTS folder instead, so a print always gives pages a person can
// look at; a disk that refuses it leaves no file and fails the end with 482. Either way the
// ended document is kept for another try until it is delivered or cancelled.

#include "print/print_service.h"
#include "print/printer.h"

#include <QByteArray>
#include <QFont>
#include <QPageLayout>
#include <memory>
#include <optional>

class QBuffer;
class QPainter;
class QPdfWriter;

namespace print {

class QtPrintDevice : public PrintDevice
{
public:
    QtPrintDevice();
    ~QtPrintDevice() override;

    // Between documents: a printer chosen for a document that never started is looked up
    // again for the next one.
    void checkReady() override;
    void beginDocument(Orientation orientation, const QString &name) override;
    void newPage() override;
    void drawText(double x, double y, const PrintFont &font, const QString &text) override;
    void endDocument() override;
    void killDocument() override;
    QSizeF printableSize(Orientation orientation) const override;
    double textWidth(const PrintFont &font, const QString &text) const override;
    double lineHeight(const PrintFont &font) const override;

    QString pdfOfEndedDocument() const override { return endedPdf_; }
    PdfBecause whyPdfOfEndedDocument() const override { return pdfBecause_; }

protected:
    // Finishes the pages of the document; false when they could not be finished.
    virtual bool finish_pages(QPainter &painter);

private:
    void choose_printer() const;
    void forget_printer();
    const QPageLayout &layout() const;
    void deliver();
    void save_pdf();
    QFont qfont(const PrintFont &font) const;
    double px_to_twips(double px) const;
    double twips_to_px(double twips) const;

    // The printer the next (or the open) document is laid out for, once looked up; none means
    // a PDF in PRINTS. The layout is there only while the look-up stands.
    mutable std::optional<SystemPrinter> printer_;
    // There was none because no print service could be reached.
    mutable bool noService_ = false;
    mutable std::optional<QPageLayout> layout_;
    std::unique_ptr<QBuffer> measureBytes_;
    std::unique_ptr<QPdfWriter> measure_; // fonts are measured at the pages' resolution
    std::unique_ptr<QBuffer> pdfBytes_;
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<QPainter> painter_;
    QString name_;
    // An ended document not delivered yet: on its way to the printer, or the PDF for PRINTS.
    std::shared_ptr<Delivery> delivery_;
    QByteArray undelivered_;
    // The pages of the document could not be finished: nothing is left to deliver.
    bool unfinished_ = false;
    QString endedPdf_;
    PdfBecause pdfBecause_ = PdfBecause::NoPrinterSetUp;
};

// The file a PDF print goes to: PRINTS/BRELMONDE-<date>-<time>.pdf in the program folder, with
// a number added when that name is taken.
QString next_pdf_path(const QString &printsFolder);

} // namespace print
