#pragma once
// The output of every report: one sink per destination (screen list, report file, printer)
// behind one interface, and the run of one report through the frame every report shares
// (query, no rows, title, destination, header, rows with paging by destination, end, total,
// give-up and clean-up on every way out). A report supplies its query, title, header and
// row layout in a ReportSpec; nothing else.
//
// The run reads and writes the program-wide report state of BRELMOND (OUTPUT_DEST,
// OUTPUT_PATH, OUTPUT_FILE, REPORT_RS, SQL_TEXT, NO_RECORDS_FOUND, OUTPUT_ABORTED).

#include "output/text_layout.h"

#include "db/dao.h"
#include "print/printer.h"
#include "ui/dialogs.h"
#include "ui/grid_list.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace output {

enum class Dest { Screen, File, Printer };
// "S", "F", "P" (anything else is the screen).
Dest dest_of(const QString &letter);

// A column of the grid list: header, share of the usable width, colour (&HBBGGRR).
using GridColumn = ui::GridColumn;

// The screen lists of the window a report runs in (the reports window's LSTREP and LSTREP1).
class ScreenLists
{
public:
    virtual ~ScreenLists() = default;
    // Hides the selection panel and sizes the lists.
    virtual void PREPARE_SCREEN_LIST() = 0;
    // Plain list LSTREP1 with its title label LBLREP.
    virtual void plain_title(const QString &title) = 0;
    virtual void plain_add(const QString &item) = 0;
    virtual void plain_show() = 0;
    virtual void CLOSE_PLAIN_LIST() = 0;
    // Grid list LSTREP.
    virtual void grid_setup(const QString &title, const std::vector<GridColumn> &columns) = 0;
    // Rows of the grid, each its cells joined by tabs, in order (a report adds them in batches).
    virtual void grid_add(const QStringList &tabJoinedRows) = 0;
    virtual void grid_show() = 0;
    virtual void CLOSE_GRID_LIST() = 0;
};

struct ReportSpec;

// One destination.
class Sink
{
public:
    virtual ~Sink() = default;
    virtual Dest dest() const = 0;
    // Prepares the destination; false when the user chose no file (the save dialog cancelled).
    virtual bool open(const ReportSpec &spec) = 0;
    // PRINT_TITLE: the centred, underlined title (file and printer; nothing on the screen).
    virtual void title(const QString &title) = 0;
    // One line of items at their columns (file and printer).
    virtual void line(const Line &line) = 0;
    // A line left open: the next line's items continue it; when nothing follows, the file
    // ends without a line end.
    virtual void line_open(const Line &line) = 0;
    // One row of the screen list: one item (plain list) or the cells of a grid row.
    virtual void row(const QStringList &cells) = 0;
    // The page is full by the report's own rule (file: LINE_COUNT; printer: CurrentY).
    virtual bool page_full(const ReportSpec &spec) const = 0;
    virtual void new_page() = 0;
    // After the last row: the file closed, the document ended, the list shown.
    virtual void finish() = 0;
    // A line centred as PRINT_TITLE centres the title (file: 40 - L \ 2 blanks; printer: the
    // middle of the printable width), without the underscore line.
    virtual void centred(const QString &) {}
    // Underlining of the printed text that follows (the printer only).
    virtual void underline(bool) {}
    // Every way out of a run that gave up: nothing half done is left (the partial file
    // removed, the print document cancelled, the list cleared and hidden).
    virtual void give_up() = 0;

    // Lines written on the current page of the file.
    int LINE_COUNT = 0;
};

// The sink OUTPUT_DEST names; the screen needs the window's lists.
std::unique_ptr<Sink> make_sink(Dest dest, ScreenLists *lists);

// What a report's row and header procedures write through. Each call goes to the sink only
// for its own destination, so a report states all three layouts side by side. Every write
// follows the error policy: retried when the user asks for it, otherwise the run gives up.
enum class LineEnd { Ended, Open };

enum class RunResult { NoRows, Cancelled, Done, GaveUp };

class Writer
{
public:
    Writer(Sink &sink, const ReportSpec &spec) : sink_(sink), spec_(spec) {}
    Dest dest() const { return sink_.dest(); }
    void screen(const QStringList &cells);
    void screen(std::initializer_list<QString> cells);
    void screen(const QString &item) { screen({item}); }
    void file(const Line &line, LineEnd end = LineEnd::Ended);
    void printer(const Line &line, LineEnd end = LineEnd::Ended);
    // The same line to the file and the printer.
    void paper(const Line &line, LineEnd end = LineEnd::Ended);
    // A new page when this one is full by the report's rule, with no title: for a report that
    // tests the page at places of its own inside a row.
    void page_test();
    // The same test with the page header after the new page, as the run does before each row:
    // for a row that writes several lines.
    void page_check();
    // PRINT_WRAPPED_TEXT: the first line after `lead` on the line the caller has open, the
    // others alone, each at `column`, at most `width` characters. File or printer.
    void wrapped(const Line &lead, const QString &text, int column, int width);
    // PRINT_TITLE.
    void title(const QString &title);
    // A centred line (file and printer), for the headers that are not PRINT_TITLE's.
    void centred(const QString &text);
    // Underlines the printed text of `write` (the printer only; the file has no underlining).
    void underlined(const std::function<void()> &write);
    int LINE_COUNT() const { return sink_.LINE_COUNT; }
    void setLINE_COUNT(int n) { sink_.LINE_COUNT = n; }

    // Items listed so far; the run adds 1 for each row unless a row procedure counts itself.
    int ITEM_COUNT = 0;

private:
    void write(const Line &line, LineEnd end);
    friend RunResult run_report(const ReportSpec &, ScreenLists *, Dest);

    Sink &sink_;
    const ReportSpec &spec_;
    std::function<void()> page_check_;
};

enum class ScreenList { Plain, Grid };

// How the title stands at the top of a report file.
enum class FileTitle {
    Underlined, // PRINT_TITLE: centred on 80 columns, underlined
    Centred,    // centred on 80 columns, then an empty line
};

// The printed page of a report.
struct PrinterPage
{
    print::Orientation orientation = print::vbPRORPortrait;
    double font_size = 0; // points; 0 keeps the size the printer was set up with
    // Left edges of newspaper columns as shares of the page width: a full column goes on in
    // the next one from the top of the page. Empty: one column. In newspaper columns a line
    // is printed from its column's edge, its items one after another.
    std::vector<double> columns;
    // The title is printed centred under the last column of each full page and at
    // footer_fraction of the last page's height, instead of underlined at the top.
    bool title_as_footer = false;
    double footer_fraction = 0.92;
};

struct ReportSpec
{
    QString title;                 // REPORT_TITLE
    bool bold_title = false;       // printer: the title bold as well as underlined
    QString sql;                   // SQL_TEXT, read forward once on `database`
    QVariantList params;           // bound to the ? of the query, in order
    dao::Database *database = nullptr; // SIGHTING_DB when none
    FileTitle file_title = FileTitle::Underlined;
    bool title_on_every_page = true; // false: the title on the first page only
    PrinterPage printer;
    // The recordset the query is opened into and closed in on every way out; REPORT_RS
    // when none is named.
    std::unique_ptr<dao::Recordset> *recordset = nullptr;
    ScreenList screen = ScreenList::Plain;
    std::vector<GridColumn> grid;  // for the grid list
    int page_lines = 0;            // file: new page at this LINE_COUNT; 0 = one title, no breaks
    double page_fraction = 0.85;   // printer: new page once CurrentY passes this share
    // Header lines after the title on every page (file and printer).
    std::function<void(Writer &)> header;
    // The header writes the title itself in its own form; PRINT_TITLE is not called.
    bool header_has_title = false;
    // Rows the report worked out before the output, in place of a query: how many, and the
    // procedure writing row r (0-based). Used when `sql` is empty; none is the no-rows path.
    int table_rows = 0;
    std::function<void(int, Writer &)> table_row;
    // Closing lines after the last row (file and printer), written without a page test.
    std::function<void(Writer &)> closing;
    // One row of REPORT_RS, in all its layouts.
    std::function<void(const dao::Recordset &, Writer &)> row;
    bool row_counts_itself = false; // the row procedure keeps ITEM_COUNT
    // Rows in groups: `row` reads each row of a group, and `group_end` writes the group's
    // lines once its last row is read (the page test comes just before it, not before rows).
    std::function<QVariant(const dao::Recordset &)> group;
    std::function<void(Writer &)> group_end;
    QString empty_text = QStringLiteral("No records match search criteria.");
    QString empty_title = QStringLiteral("NO MATCHING RECORDS");
    int empty_icon = ui::vbInformation;
    bool empty_sets_no_records = true;
    // The total message, from the finished writer (ITEM_COUNT ...); none when empty.
    std::function<QString(const Writer &)> total;
    QString total_title = QStringLiteral("REPORT TOTAL");
    bool total_on_screen_only = false; // the paper has the total in its closing lines
};


// Runs one report to the destination OUTPUT_DEST names. Never throws: every error ends in
// the error policy, the clean-up and, unless the user retried, the give-up.
RunResult run_report(const ReportSpec &spec, ScreenLists *lists);
RunResult run_report(const ReportSpec &spec, ScreenLists *lists, Dest dest);

// ---- The pieces around a run ------------------------------------------------------------

// The error policy of a report run: the shared policy for the errors it knows (retry a
// printer that is not ready, give up with the file and query messages); any other error
// gives up with its error line under "UNABLE TO COMPLETE REPORT" instead of ending the
// program. 1 = run the failed step again, 0 = give up.
int run_error_policy(const dao::DbError &err);
// Runs one step of a report outside the run (opening a database, a count): again while the
// error policy asks for it; false when it gave up.
bool try_step(const std::function<void()> &step);

// SETUP_PRINTER_FONT: "COURIER NEW" at 10 points; when the printer cannot be prepared, the
// message and OUTPUT_ABORTED.
void SETUP_PRINTER_FONT();

// SETUP_REPORT_FOLDER: makes REPORTS in the program folder when missing; when it cannot,
// warns and offers the user's home folder instead. Returns the folder the save dialog opens in.
QString SETUP_REPORT_FOLDER();
// The save dialog CDREPORTS as the reports set it up.
QString report_folder();
// Shows CDREPORTS; the empty text when cancelled.
QString ask_report_file();

} // namespace output
