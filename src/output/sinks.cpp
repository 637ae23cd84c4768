// The three destinations of a report.
#include "output/report_output.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "print/printer.h"
#include "sys/files.h"
#include "ui/screen.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <utility>

namespace output {

using namespace BRELMOND;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

class ScreenSink : public Sink
{
public:
    explicit ScreenSink(ScreenLists *lists) : lists_(lists) {}
    Dest dest() const override { return Dest::Screen; }
    bool open(const ReportSpec &spec) override
    {
        grid_ = spec.screen == ScreenList::Grid;
        lists_->PREPARE_SCREEN_LIST();
        if (grid_)
            lists_->grid_setup(spec.title, spec.grid);
        else
            lists_->plain_title(spec.title);
        return true;
    }
    void title(const QString &) override {}
    void line(const Line &) override {}
    void line_open(const Line &) override {}
    void row(const QStringList &cells) override
    {
        if (!grid_) {
            lists_->plain_add(cells.value(0));
            return;
        }
        rows_ << cells.join(QLatin1Char('\t'));
        if (rows_.size() >= kBatch)
            add_rows();
    }
    bool page_full(const ReportSpec &) const override { return false; }
    void new_page() override {}
    void finish() override
    {
        if (grid_) {
            add_rows();
            lists_->grid_show();
        } else {
            lists_->plain_show();
        }
    }
    void give_up() override
    {
        rows_.clear();
        if (grid_)
            lists_->CLOSE_GRID_LIST();
        else
            lists_->CLOSE_PLAIN_LIST();
    }

private:
    // The grid takes its rows in batches: telling its view of each row alone costs as much as
    // the row itself.
    void add_rows()
    {
        if (!rows_.isEmpty())
            lists_->grid_add(std::exchange(rows_, QStringList()));
    }
    static constexpr qsizetype kBatch = 2048;
    ScreenLists *lists_;
    bool grid_ = false;
    QStringList rows_;
};

class FileSink : public Sink
{
public:
    Dest dest() const override { return Dest::File; }
    bool open(const ReportSpec &spec) override
    {
        titleStyle_ = spec.file_title;
        const QString path = ask_report_file();
        // The dialog has closed: let the window repaint before the work goes on.
        ui::do_events();
        if (path.isEmpty())
            return false;
        OUTPUT_PATH = path;
        OUTPUT_FILE = sys::FreeFile();
        sys::OpenForOutput(OUTPUT_FILE, OUTPUT_PATH);
        pending_.reserve(kPiece + kSlack);
        return true;
    }
    void title(const QString &title) override
    {
        end_open_line();
        QStringList lines = file_title_lines(title);
        if (titleStyle_ == FileTitle::Centred)
            lines[1].clear();
        write(lines.join(kCrLf) + kCrLf);
        LINE_COUNT = 2;
    }
    void centred(const QString &text) override
    {
        end_open_line();
        write(QString(title_indent(text), QLatin1Char(' ')) + text + kCrLf);
        ++LINE_COUNT;
    }
    void line(const Line &line) override
    {
        const qsizetype from = pending_.size();
        if (open_.isEmpty())
            append_items(pending_, line);
        else
            pending_ += continue_open_line(line);
        pending_ += kCrLf;
        // Line ends inside the items count as lines of the page too.
        LINE_COUNT += line_ends(QStringView(pending_).sliced(from));
        write_out_when_full();
    }
    void line_open(const Line &line) override
    {
        const QString text = continue_open_line(line);
        write(text);
        LINE_COUNT += line_ends(text);
        const qsizetype end = text.lastIndexOf(kCrLf);
        open_ += end < 0 ? text : text.mid(end + 2);
    }
    void row(const QStringList &) override {}
    bool page_full(const ReportSpec &spec) const override
    {
        return spec.page_lines > 0 && LINE_COUNT >= spec.page_lines;
    }
    // The form feed has no line end: the next page's first line follows it.
    void new_page() override
    {
        end_open_line();
        write(QStringLiteral("\f"));
        LINE_COUNT = 0;
    }
    void finish() override
    {
        discard_when_refused([this] {
            write_out();
            // The report takes its name only now, whole.
            sys::Close(OUTPUT_FILE);
        });
    }
    void give_up() override { discard(); }

private:
    // The items of a line placed after what the open line already holds; only the new text.
    QString continue_open_line(const Line &line)
    {
        if (open_.isEmpty())
            return place_items(line);
        Line whole{{0, open_}};
        whole.insert(whole.end(), line.begin(), line.end());
        return place_items(whole).mid(std::exchange(open_, QString()).size());
    }
    void end_open_line()
    {
        if (!open_.isEmpty()) {
            open_.clear();
            write(kCrLf);
            ++LINE_COUNT;
        }
    }
    // Lines are gathered and written in large pieces; each piece is a real write, so a disk
    // that refuses it still stops the report there.
    void write(const QString &text)
    {
        pending_ += text;
        write_out_when_full();
    }
    void write_out_when_full()
    {
        if (pending_.size() >= kPiece)
            write_out();
    }
    void write_out()
    {
        if (pending_.isEmpty())
            return;
        discard_when_refused([this] { sys::PrintText(OUTPUT_FILE, pending_); });
        pending_.resize(0); // keeps the buffer's room for the next piece
    }
    // A write the disk refused ends the report, whatever the user answers: the partial file
    // goes before the user is told.
    template <class Write>
    void discard_when_refused(Write &&write)
    {
        try {
            write();
        } catch (const dao::DbError &) {
            discard();
            throw;
        }
    }
    // The file being written goes; a file the name held before stays as it was.
    void discard()
    {
        pending_.clear();
        sys::Abandon(OUTPUT_FILE);
    }
    static int line_ends(QStringView text) { return static_cast<int>(text.count(kCrLf)); }
    // Small enough that the buffer and its 8-bit copy stay ordinary heap blocks: larger ones
    // are mapped and unmapped by the allocator on every run, which costs a short report more
    // than its lines. The slack takes the line that fills a piece without growing the buffer.
    static constexpr qsizetype kPiece = 16 * 1024;
    static constexpr qsizetype kSlack = 4 * 1024;
    QString pending_;
    QString open_; // the text of a line left open
    FileTitle titleStyle_ = FileTitle::Underlined;
};

// Without a printer the pages go to a PDF file; the user is told where and why, or the print
// would seem to have gone nowhere.
void tell_where_pdf_went(const QString &pdf, print::PdfBecause why)
{
    if (pdf.isEmpty())
        return;
    const QString reason = why == print::PdfBecause::NoPrintService
                               ? QStringLiteral("The print service could not be reached")
                               : QStringLiteral("No printer is set up on this computer");
    ui::MsgBox(reason + QStringLiteral(", so the document was saved as a PDF file:") + NL + NL
                   + QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()),
               ui::vbOKOnly | ui::vbInformation, QStringLiteral("PRINTED TO A PDF FILE"));
}

class PrinterSink : public Sink
{
public:
    Dest dest() const override { return Dest::Printer; }
    bool open(const ReportSpec &spec) override
    {
        bold_ = spec.bold_title;
        page_ = spec.printer;
        footer_ = page_.title_as_footer ? spec.title : QString();
        // The shared error policy cancels the document when the user gives up a printer error.
        set_printer_killdoc([] { print::printer().KillDoc(); });
        print::Printer &p = print::printer();
        // Nothing of an earlier document may end up in front of this report.
        if (p.documentOpen())
            p.KillDoc();
        // The printer's queue shows the job under the report's title.
        p.setDocumentName(spec.title);
        fontSize_ = p.FontSize();
        p.setOrientation(page_.orientation);
        start_page();
        return true;
    }
    void title(const QString &title) override
    {
        if (page_.title_as_footer)
            return;
        // Bold, where the report asks for it, as well as underlined.
        const auto emphasis = [this](bool on) {
            underline(on);
            if (bold_)
                print::printer().setFontBold(on);
        };
        emphasis(true);
        try {
            centred(title);
        } catch (...) {
            emphasis(false);
            throw;
        }
        emphasis(false);
    }
    void centred(const QString &text) override
    {
        print::Printer &p = print::printer();
        p.setCurrentX(std::lround(p.ScaleWidth() - std::lround(p.TextWidth(text))) / 2);
        p.PrintLine(text);
    }
    void underline(bool on) override { print::printer().setFontUnderline(on); }
    void line(const Line &line) override
    {
        line_open(line);
        print::printer().EndLine();
    }
    void line_open(const Line &line) override
    {
        print::Printer &p = print::printer();
        if (!page_.columns.empty()) {
            p.setCurrentX(page_.columns[column_] * p.ScaleWidth());
            for (const Item &item : line)
                p.Print(item.text);
            return;
        }
        for (const Item &item : line) {
            if (item.column > 0)
                p.Tab(item.column);
            p.Print(item.text);
        }
    }
    void row(const QStringList &) override {}
    bool page_full(const ReportSpec &spec) const override
    {
        const print::Printer &p = print::printer();
        return p.CurrentY() > spec.page_fraction * p.ScaleHeight();
    }
    void new_page() override
    {
        print::Printer &p = print::printer();
        if (column_ + 1 < page_.columns.size()) {
            ++column_;
            p.setCurrentY(0);
            return;
        }
        // The footer stands right under the last line of the last column.
        print_footer();
        p.NewPage();
        start_page();
    }
    void finish() override
    {
        print::Printer &p = print::printer();
        // Once: an end the printer refused is tried again without the footer printed twice.
        if (page_.title_as_footer && !footerPrinted_) {
            p.setCurrentY(page_.footer_fraction * p.ScaleHeight());
            print_footer();
            footerPrinted_ = true;
        }
        const bool printed = p.documentOpen();
        p.EndDoc();
        restore();
        if (printed)
            tell_where_pdf_went(print::device().pdfOfEndedDocument(), print::device().whyPdfOfEndedDocument());
    }
    void give_up() override
    {
        try {
            print::printer().KillDoc();
        } catch (const basic::Error &) {
        }
        restore();
    }

private:
    void start_page()
    {
        print::Printer &p = print::printer();
        if (page_.font_size > 0)
            p.setFontSize(page_.font_size);
        p.setCurrentX(0);
        p.setCurrentY(0);
        column_ = 0;
    }
    void print_footer()
    {
        if (!footer_.isEmpty())
            centred(footer_);
    }
    // A following report prints upright, in the size it was set up with.
    void restore()
    {
        print::Printer &p = print::printer();
        p.setOrientation(print::vbPRORPortrait);
        if (page_.font_size > 0) {
            try {
                p.setFontSize(fontSize_);
            } catch (const dao::DbError &) {
            }
        }
    }

    bool bold_ = false;
    PrinterPage page_;
    size_t column_ = 0;
    double fontSize_ = 10;
    QString footer_;
    bool footerPrinted_ = false;
};

} // namespace

Dest dest_of(const QString &letter)
{
    if (letter == QLatin1String("F"))
        return Dest::File;
    if (letter == QLatin1String("P"))
        return Dest::Printer;
    return Dest::Screen;
}

std::unique_ptr<Sink> make_sink(Dest dest, ScreenLists *lists)
{
    switch (dest) {
    case Dest::File:
        return std::make_unique<FileSink>();
    case Dest::Printer:
        return std::make_unique<PrinterSink>();
    case Dest::Screen:
        break;
    }
    return std::make_unique<ScreenSink>(lists);
}

} // namespace output
