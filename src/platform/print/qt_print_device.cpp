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

namespace {

// Dots per inch of the pages, as a high-resolution printer would have them.
constexpr int kResolution = 1200;
const QString kDocName = QStringLiteral("Brelmonde");

} // namespace

QtPrintDevice::QtPrintDevice()
    : measureBytes_(std::make_unique<QBuffer>()), measure_(std::make_unique<QPdfWriter>(measureBytes_.get()))
{
    measure_->setResolution(kResolution);
}

QtPrintDevice::~QtPrintDevice()
{
    if (painter_ && painter_->isActive())
        killDocument();
}

// A print service that does not answer raises 482 here, and the next measure or start asks
// again.
void QtPrintDevice::choose_printer() const
{
    DefaultPrinter found = default_system_printer();
    printer_ = std::move(found.printer);
    noService_ = found.noService;
    // Without a printer the PDF is on Letter paper.
    layout_ = QPageLayout(printer_ ? printer_->paper : QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                          QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
}

void QtPrintDevice::forget_printer()
{
    layout_.reset();
}

const QPageLayout &QtPrintDevice::layout() const
{
    if (!layout_)
        choose_printer();
    return *layout_;
}

void QtPrintDevice::checkReady()
{
    if (!painter_)
        forget_printer();
}

double QtPrintDevice::px_to_twips(double px) const
{
    return px * 1440.0 / kResolution;
}

double QtPrintDevice::twips_to_px(double twips) const
{
    return twips * kResolution / 1440.0;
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

void QtPrintDevice::beginDocument(Orientation orientation, const QString &name)
{
    // The printer is the default one as the document is prepared: one added, removed or made
    // the default since the last document counts.
    if (!layout_)
        choose_printer();
    endedPdf_.clear();
    delivery_.reset();
    undelivered_.clear();
    unfinished_ = false;
    name_ = name.isEmpty() ? kDocName : name;
    QPageLayout pages = layout();
    pages.setOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The pages go to memory: what becomes of them is known only when the document ends.
    pdfBytes_ = std::make_unique<QBuffer>();
    pdfBytes_->open(QIODevice::WriteOnly);
    pdf_ = std::make_unique<QPdfWriter>(pdfBytes_.get());
    pdf_->setResolution(kResolution);
    pdf_->setPageLayout(pages);
    pdf_->setTitle(name_);
    pdf_->setCreator(kDocName);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(pdf_.get())) {
        painter_.reset();
        pdf_.reset();
        pdfBytes_.reset();
        throw_not_ready();
    }
}

void QtPrintDevice::newPage()
{
    if (!pdf_ || !pdf_->newPage())
        throw_not_ready();
}

void QtPrintDevice::drawText(double x, double y, const PrintFont &font, const QString &text)
{
    if (!painter_)
        throw_not_ready();
    const QFont f = qfont(font);
    painter_->setFont(f);
    const QFontMetricsF m(f, measure_.get());
    painter_->drawText(QPointF(twips_to_px(x), twips_to_px(y) + m.ascent()), text);
}

bool QtPrintDevice::finish_pages(QPainter &painter)
{
    return painter.end();
}

void QtPrintDevice::endDocument()
{
    if (painter_) {
        const bool ok = finish_pages(*painter_);
        painter_.reset();
        pdf_.reset();
        // The next document looks its printer up anew.
        forget_printer();
        if (ok && !pdfBytes_->data().isEmpty()) {
            if (printer_)
                delivery_ = std::make_shared<Delivery>(*printer_, name_, pdfBytes_->data());
            else {
                undelivered_ = pdfBytes_->data();
                pdfBecause_ = noService_ ? PdfBecause::NoPrintService : PdfBecause::NoPrinterSetUp;
            }
        } else {
            unfinished_ = true;
        }
        pdfBytes_.reset();
    }
    // Sending nothing would pass for a print: the document must be drawn again.
    if (unfinished_) {
        qWarning().noquote() << "The pages of" << name_ << "could not be finished";
        throw_not_ready();
    }
    if (delivery_ || !undelivered_.isEmpty())
        deliver();
}

// The ended document to the printer it was laid out for, or to PRINTS when there was none.
// Refused, it stays for another try.
void QtPrintDevice::deliver()
{
    if (const std::shared_ptr<Delivery> sending = delivery_) {
        // Kept while it waits on the service, whatever the window's events do meanwhile.
        sending->send();
        if (delivery_ == sending)
            delivery_.reset();
        return;
    }
    save_pdf();
    undelivered_.clear();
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
                sys::write_whole_file(path, undelivered_, sys::WholeFile::Existing::Keep);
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
    qInfo().noquote() << "Printed to" << QDir::toNativeSeparators(endedPdf_);
}

void QtPrintDevice::killDocument()
{
    // A job of the document the service may hold is cancelled once it answers.
    delivery_.reset();
    undelivered_.clear();
    unfinished_ = false;
    forget_printer();
    if (!painter_)
        return;
    painter_->end();
    painter_.reset();
    pdf_.reset();
    pdfBytes_.reset();
}

QSizeF QtPrintDevice::printableSize(Orientation orientation) const
{
    QPageLayout pages = layout();
    pages.setOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRectF r = pages.paintRect(QPageLayout::Inch);
    return {r.width() * 1440.0, r.height() * 1440.0};
}

double QtPrintDevice::textWidth(const PrintFont &font, const QString &text) const
{
    return px_to_twips(QFontMetricsF(qfont(font), measure_.get()).horizontalAdvance(text));
}

double QtPrintDevice::lineHeight(const PrintFont &font) const
{
    return px_to_twips(QFontMetricsF(qfont(font), measure_.get()).height());
}

} // namespace print
