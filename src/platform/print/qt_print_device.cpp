#include "print/qt_print_device.h"

#include "sys/files.h"
#include "sys/program_folder.h"
#include "sys/whole_file.h"

#include "basic_error.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtDebug>

namespace print {

QString next_pdf_path(const QString &printsFolder)
{
    const QString stem = QStringLiteral("BRELMONDE-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = QDir(printsFolder).filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(printsFolder).filePath(stem + QStringLiteral("-%1.pdf").arg(n));
    return path;
}

QtPrintDevice::QtPrintDevice() = default;
QtPrintDevice::~QtPrintDevice()
{
    if (painter_ && painter_->isActive())
        killDocument();
}

QPrinter &QtPrintDevice::qprinter() const
{
    if (!printer_) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer_->setOutputFormat(QPrinter::PdfFormat);
            printer_->setPageSize(QPageSize(QPageSize::Letter));
        } else {
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        }
        printer_->setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
        printer_->setDocName(QStringLiteral("Brelmonde"));
    }
    return *printer_;
}

double QtPrintDevice::px_to_twips(double px) const
{
    return px * 1440.0 / qprinter().resolution();
}

double QtPrintDevice::twips_to_px(double twips) const
{
    return twips * qprinter().resolution() / 1440.0;
}

QFont QtPrintDevice::qfont(const PrintFont &font) const
{
    QFont f(font.name);
    // A name this machine lacks falls back to a font of the same kind: the reports count
    // columns, so a Courier must stay fixed-pitch.
    if (font.name.contains(QLatin1String("COURIER"), Qt::CaseInsensitive)) {
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
    }
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setUnderline(font.underline);
    return f;
}

void QtPrintDevice::beginDocument(Orientation orientation)
{
    QPrinter &p = qprinter();
    endedPdf_.clear();
    unsaved_.clear();
    toPdf_ = p.outputFormat() == QPrinter::PdfFormat;
    p.setPageOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape
                                                        : QPageLayout::Portrait);
    QPagedPaintDevice *target = &p;
    if (toPdf_) {
        // QPrinter writes its PDF file unchecked: the pages go to memory here, on the same
        // page and resolution as the printer the sizes are measured on.
        pdfBytes_ = std::make_unique<QBuffer>();
        pdfBytes_->open(QIODevice::WriteOnly);
        pdf_ = std::make_unique<QPdfWriter>(pdfBytes_.get());
        pdf_->setResolution(p.resolution());
        pdf_->setPageLayout(p.pageLayout());
        pdf_->setTitle(p.docName());
        target = pdf_.get();
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(target)) {
        painter_.reset();
        pdf_.reset();
        pdfBytes_.reset();
        throw_not_ready();
    }
}

void QtPrintDevice::newPage()
{
    if (!(pdf_ ? pdf_->newPage() : qprinter().newPage()))
        throw_not_ready();
}

void QtPrintDevice::drawText(double x, double y, const PrintFont &font, const QString &text)
{
    if (!painter_)
        throw_not_ready();
    const QFont f = qfont(font);
    painter_->setFont(f);
    const QFontMetricsF m(f, &qprinter());
    painter_->drawText(QPointF(twips_to_px(x), twips_to_px(y) + m.ascent()), text);
}

void QtPrintDevice::endDocument()
{
    if (painter_) {
        bool ok = painter_->end();
        painter_.reset();
        if (pdf_) {
            pdf_.reset();
            if (ok)
                unsaved_ = pdfBytes_->data();
            pdfBytes_.reset();
            ok = ok && !unsaved_.isEmpty();
        }
        if (!ok)
            throw_not_ready();
    }
    if (!unsaved_.isEmpty())
        save_pdf();
}

// The ended PDF under a name of its own in PRINTS; kept for another try when the disk refuses.
void QtPrintDevice::save_pdf()
{
    const QString folder = sys::program_file(QStringLiteral("PRINTS"));
    try {
        if (!QDir().mkpath(folder))
            sys::throw_file_error(sys::ErrPathNotFound);
        // A name another copy of the program took meanwhile is left to it.
        for (int attempt = 0;; ++attempt) {
            const QString path = next_pdf_path(folder);
            try {
                sys::write_whole_file(path, unsaved_, sys::WholeFile::Existing::Keep);
                endedPdf_ = path;
                break;
            } catch (const basic::Error &err) {
                if (err.number() != sys::ErrFileAlreadyExists || attempt == 10)
                    throw;
            }
        }
    } catch (const basic::Error &err) {
        qWarning().noquote() << "The PDF could not be written to" << QDir::toNativeSeparators(folder) << "-"
                             << err.text();
        throw_not_ready();
    }
    unsaved_.clear();
    qInfo().noquote() << "Printed to" << QDir::toNativeSeparators(endedPdf_);
}

void QtPrintDevice::killDocument()
{
    unsaved_.clear();
    if (!painter_)
        return;
    if (!toPdf_)
        qprinter().abort();
    painter_->end();
    painter_.reset();
    pdf_.reset();
    pdfBytes_.reset();
}

QSizeF QtPrintDevice::printableSize(Orientation orientation) const
{
    QPageLayout layout = qprinter().pageLayout();
    layout.setOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
    const QRectF r = layout.paintRect(QPageLayout::Inch);
    return {r.width() * 1440.0, r.height() * 1440.0};
}

double QtPrintDevice::textWidth(const PrintFont &font, const QString &text) const
{
    return px_to_twips(QFontMetricsF(qfont(font), &qprinter()).horizontalAdvance(text));
}

double QtPrintDevice::lineHeight(const PrintFont &font) const
{
    return px_to_twips(QFontMetricsF(qfont(font), &qprinter()).height());
}

} // namespace print
