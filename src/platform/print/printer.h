#pragma once
// The printer object: fonts, orientation, the print position and the page in twips (1440 to
// the inch), printing at character columns of the current font, new page, end and cancel of
// a document. Every print goes to the installed device: the program's prints to the system's
// default printer, or to a PDF in the program folder's PRINTS folder when the machine has none
// (qt_print_device.h); tests install a RecordingDevice and look at what was printed.
//
// Failures raise the numbered error of error_table.h; 482 means the printer is not ready or
// cannot be set up.

#include "error_table.h"

#include <QSizeF>
#include <QString>
#include <memory>

namespace print {

using basic::ErrPrinterNotReady;
[[noreturn]] void throw_not_ready();

enum Orientation : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

// Why a document went to a PDF file rather than to a printer.
enum class PdfBecause {
    NoPrinterSetUp,
    NoPrintService, // no print service could be reached
};

struct PrintFont
{
    QString name = QStringLiteral("COURIER NEW");
    double size = 10;
    bool bold = false;
    bool underline = false;
};

// What the printer object draws on. Positions and sizes are twips from the top-left corner
// of the printable area.
class PrintDevice
{
public:
    virtual ~PrintDevice() = default;
    // Between documents, as the font is set for the next one. Throws 482 when no printer can
    // be set up at all.
    virtual void checkReady() {}
    // `name` names the document for the printer's queue; empty for none.
    virtual void beginDocument(Orientation orientation, const QString &name) = 0;
    virtual void newPage() = 0;
    // y is the top of the line.
    virtual void drawText(double x, double y, const PrintFont &font, const QString &text) = 0;
    // Throws 482 when the document could not be delivered; a device that keeps it then
    // delivers it on the next endDocument, or drops it on killDocument. A document that could
    // not be finished at all fails every endDocument until it is dropped.
    virtual void endDocument() = 0;
    virtual void killDocument() = 0;
    virtual QSizeF printableSize(Orientation orientation) const = 0;
    virtual double textWidth(const PrintFont &font, const QString &text) const = 0;
    virtual double lineHeight(const PrintFont &font) const = 0;
    // The PDF file the last ended document went to because the machine has no printer;
    // empty when a printer took it.
    virtual QString pdfOfEndedDocument() const { return {}; }
    // Why it went there.
    virtual PdfBecause whyPdfOfEndedDocument() const { return PdfBecause::NoPrinterSetUp; }
};

class Printer
{
public:
    QString FontName() const { return font_.name; }
    void setFontName(const QString &name);
    double FontSize() const { return font_.size; }
    void setFontSize(double points);
    void setFontBold(bool on) { font_.bold = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    // Takes effect with the next document.
    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation o) { orientation_ = o; }
    // What the printer's queue calls the next document (a report's title, a form); the
    // device names it when none is set. Taken when the document opens; cleared when it ends.
    QString documentName() const { return documentName_; }
    void setDocumentName(const QString &name) { documentName_ = name; }

    double CurrentX() const { return x_; }
    void setCurrentX(double twips) { x_ = twips; }
    double CurrentY() const { return y_; }
    void setCurrentY(double twips) { y_ = twips; }

    double ScaleWidth() const;
    double ScaleHeight() const;
    double TextWidth(const QString &text) const;
    double TextHeight() const;

    // Prints the text at the print position and leaves the line open after it. The first
    // print after the start or the end of a document opens a new document.
    void Print(const QString &text);
    // Ends the line: the position goes to the left edge of the next line. With nothing
    // printed on the line it prints an empty line.
    void EndLine();
    void PrintLine(const QString &text)
    {
        Print(text);
        EndLine();
    }
    // Moves to 1-based character column n of the current font; when the line is already
    // past it, to column n of the next line.
    void Tab(int column);

    void NewPage();
    // Sends the document to the printer. When the device refuses (482), the document stays
    // open, for EndDoc again or KillDoc.
    void EndDoc();
    // Discards the document; nothing of it is printed.
    void KillDoc();

    bool documentOpen() const { return open_; }
    // Page of the open document, from 1; 0 while none is open.
    int Page() const { return open_ ? page_ : 0; }

    // Back to the starting state (after a device is installed).
    void reset();

private:
    void ensure_document();
    double column_width() const;

    PrintFont font_;
    Orientation orientation_ = vbPRORPortrait;
    QString documentName_;
    double x_ = 0;
    double y_ = 0;
    bool open_ = false;
    int page_ = 0;
};

// The printer object of the program.
Printer &printer();
PrintDevice &device();

// Installs d (nullptr puts the Qt device back) and hands back the one it replaces. A document
// still open on the old device is discarded.
std::unique_ptr<PrintDevice> install_print_device(std::unique_ptr<PrintDevice> d);

} // namespace print
