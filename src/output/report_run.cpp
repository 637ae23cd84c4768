// The frame every report runs through, and the pieces around it.
#include "output/report_output.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "print/printer.h"
#include "sys/files.h"
#include "sys/program_folder.h"
#include "ui/dialogs.h"
#include "ui/screen.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace output {

using namespace BRELMOND;

namespace {

// Thrown when a step failed and the user did not retry: the run gives up.
struct GiveUp
{
};

// Runs the step until it succeeds. On a dao::DbError the run's error policy decides: 1 reruns the
// whole step from its start, and anything else throws GiveUp, which only run_report and try_step
// catch. Other exceptions pass through untouched.
template <class Step>
void attempt(Step &&step)
{
    for (;;) {
        try {
            step();
            return;
        } catch (const dao::DbError &err) {
            if (run_error_policy(err) != 1)
                throw GiveUp{};
        }
    }
}

// Holds the folder SETUP_REPORT_FOLDER settled on, read by report_folder; it stays empty until
// SETUP_REPORT_FOLDER has run.
QString &folder_for_reports()
{
    static QString folder;
    return folder;
}

} // namespace

// ---- Writer -------------------------------------------------------------------------------

void Writer::screen(const QStringList &cells)
{
    // Only a screen sink takes rows; for a file or printer run the call does nothing, so a report
    // can state its screen layout unconditionally.
    if (dest() == Dest::Screen)
        attempt([&] { sink_.row(cells); });
}

void Writer::screen(std::initializer_list<QString> cells)
{
    // The list is made only for the screen: a report to a file writes its cells unseen.
    if (dest() == Dest::Screen)
        screen(QStringList(cells));
}

// An Open end goes to line_open, so the next line's items continue this one on the same output
// line.
void Writer::write(const Line &line, LineEnd end)
{
    if (end == LineEnd::Open)
        attempt([&] { sink_.line_open(line); });
    else
        attempt([&] { sink_.line(line); });
}

void Writer::file(const Line &line, LineEnd end)
{
    if (dest() == Dest::File)
        write(line, end);
}

void Writer::printer(const Line &line, LineEnd end)
{
    if (dest() == Dest::Printer)
        write(line, end);
}

// A sink serves one destination, so this reaches either the file or the printer, never both in one
// run.
void Writer::paper(const Line &line, LineEnd end)
{
    if (dest() != Dest::Screen)
        write(line, end);
}

// Breaks the page without writing a header; page_check is the variant that also writes the page
// header.
void Writer::page_test()
{
    if (sink_.page_full(spec_))
        attempt([&] { sink_.new_page(); });
}

// Writes nothing on the screen. For example, a lead item "Notes:" and text wrapped into three
// pieces gives three lines: "Notes:" plus the first piece at `column`, then each other piece alone
// at `column`. When wrap_lines returns no pieces, the lead is not written either.
void Writer::wrapped(const Line &lead, const QString &text, int column, int width)
{
    if (dest() == Dest::Screen)
        return;
    QStringList lines;
    attempt([&] { lines = wrap_lines(text, width); });
    Line line;
    // Room for the lead's items plus the one wrapped piece.
    line.reserve(lead.size() + 1);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0)
            line = lead;
        else
            line.clear();
        line.push_back({column, lines[i]});
        attempt([&] { sink_.line(line); });
    }
}

void Writer::title(const QString &title)
{
    attempt([&] { sink_.title(title); });
}

void Writer::centred(const QString &text)
{
    if (dest() != Dest::Screen)
        attempt([&] { sink_.centred(text); });
}

// If `write` throws, underlining is switched off once without retry, and a failure of that is
// ignored. The original exception is then rethrown so the run still gives up. On the normal path
// it is switched off under the retry policy.
void Writer::underlined(const std::function<void()> &write)
{
    attempt([&] { sink_.underline(true); });
    try {
        write();
    } catch (...) {
        try {
            sink_.underline(false);
        } catch (const dao::DbError &) {
        }
        throw;
    }
    attempt([&] { sink_.underline(false); });
}

// ---- The run ------------------------------------------------------------------------------

int run_error_policy(const dao::DbError &err)
{
    // For these codes the shared HANDLE_ERROR decides, and its answer is returned unchanged, so 1
    // means retry.
    switch (err.number()) {
    case basic::ErrFileNotFound:
    case basic::ErrFileAlreadyOpen:
    case basic::ErrPermissionDenied:
    case basic::ErrObjectUnloaded:
    case basic::ErrPrinterNotReady:
    case basic::ErrDatabaseNotFound:
    case basic::ErrTooFewParameters:
    case basic::ErrSyntaxInQuery:
        return HANDLE_ERROR(err);
    default:
        // A report that cannot go on is given up; the program and its data stay as they are.
        ui::MsgBox(error_line(err), ui::vbOKOnly | ui::vbCritical,
                   QStringLiteral("UNABLE TO COMPLETE REPORT"));
        return 0;
    }
}

void Writer::page_check()
{
    // page_check_ is set only inside run_report; on any other Writer this call does nothing.
    if (page_check_)
        page_check_();
}

// The policy has already shown its message when GiveUp arrives, so the caller only learns that the
// step failed.
bool try_step(const std::function<void()> &step)
{
    try {
        attempt(step);
        return true;
    } catch (const GiveUp &) {
        return false;
    }
}

RunResult run_report(const ReportSpec &spec, ScreenLists *lists)
{
    return run_report(spec, lists, dest_of(OUTPUT_DEST));
}

RunResult run_report(const ReportSpec &spec, ScreenLists *lists, Dest dest)
{
    std::unique_ptr<Sink> sink = make_sink(dest, lists);
    Writer w(*sink, spec);
    // A reference, so opening the query replaces the named recordset or REPORT_RS itself, and the
    // closes below act on that same object.
    RecordsetPtr &rs = spec.recordset ? *spec.recordset : REPORT_RS;
    // The sink's give_up runs only when it was opened, so a cancelled or never-reached destination
    // is not cleaned up.
    bool opened = false;
    try {
        // 1. The query (none for rows worked out beforehand).
        const bool from_table = spec.sql.isEmpty();
        if (!from_table)
            attempt([&] {
                // The busy cursor is scoped to each attempt, so it is back to normal while the
                // error policy asks the user.
                ui::HourglassScope busy;
                SQL_TEXT = spec.sql;
                dao::Database *db = spec.database ? spec.database : SIGHTING_DB.get();
                rs = db->OpenRecordset(SQL_TEXT, dao::RecordsetType::ForwardOnly, spec.params);
            });
        // 2. No rows.
        if (from_table ? spec.table_rows == 0 : rs->RecordCount() == 0) {
            // Reached when a table report has zero rows or the query returned none. The run ends
            // before any destination is opened.
            close_quietly(rs);
            ui::MsgBox(spec.empty_text, ui::vbOKOnly | spec.empty_icon, spec.empty_title);
            if (spec.empty_sets_no_records)
                NO_RECORDS_FOUND = true;
            return RunResult::NoRows;
        }
        // 3.-4. The title and the destination.
        if (!from_table)
            attempt([&] { rs->MoveFirst(); });
        attempt([&] { opened = sink->open(spec); });
        // False means the user cancelled the save dialog. That is not a give-up: OUTPUT_ABORTED
        // stays untouched.
        if (!opened) {
            close_quietly(rs);
            return RunResult::Cancelled;
        }
        // The rows and whatever each row looks up are read under one read lock of the file.
        std::optional<dao::ReadTogether> together;
        // The lock is held until `together.reset()` below, before the closing lines and finish.
        if (dao::Database *db = spec.database ? spec.database : SIGHTING_DB.get())
            together.emplace(*db);
        // 5. The page header.
        ui::hourglass();
        bool first_page = true;
        // A title-writing header starts the page count at 0 itself. Otherwise the title goes on
        // the first page, and on later pages only when title_on_every_page is set.
        const auto page_header = [&] {
            if (w.dest() == Dest::Screen)
                return;
            if (spec.header_has_title)
                w.setLINE_COUNT(0);
            else if (first_page || spec.title_on_every_page)
                w.title(spec.title);
            first_page = false;
            if (spec.header)
                attempt([&] { spec.header(w); });
        };
        page_header();
        // 6. The rows, each after the page test; grouped rows write their group's lines once
        // its last row is read, and only those lines take the page test.
        w.page_check_ = [&] {
            // A full page breaks, then gets its header again.
            if (sink->page_full(spec)) {
                attempt([&] { sink->new_page(); });
                page_header();
            }
        };
        // Each counted unit gets a page test first and then runs under retry. ITEM_COUNT grows by
        // 1 unless the row procedure keeps it.
        const auto one_row = [&](auto &&write) {
            w.page_check();
            attempt(write);
            if (!spec.row_counts_itself)
                ++w.ITEM_COUNT;
        };
        // With grouping, ITEM_COUNT counts groups, and the rows inside a group get neither a page
        // test nor a count.
        QVariant group;
        bool in_group = false;
        const auto end_group = [&] { one_row([&] { spec.group_end(w); }); };
        if (from_table) {
            for (int r = 0; r < spec.table_rows; ++r)
                one_row([&] { spec.table_row(r, w); });
        } else {
            for (; !rs->Eof(); attempt([&] { rs->MoveNext(); })) {
                if (!spec.group) {
                    one_row([&] { spec.row(*rs, w); });
                    continue;
                }
                QVariant key;
                attempt([&] { key = spec.group(*rs); });
                // With keys A, A, B, the first two rows are read. At the third row B differs from
                // A, so A's group_end runs first, then B's row is read. B ends after the loop.
                if (in_group && key != group)
                    end_group();
                group = key;
                in_group = true;
                attempt([&] { spec.row(*rs, w); });
            }
        }
        if (in_group)
            end_group();
        together.reset();
        // 7.-8. The end and the total.
        if (spec.closing && w.dest() != Dest::Screen)
            attempt([&] { spec.closing(w); });
        attempt([&] { sink->finish(); });
        ui::arrow();
        // When total_on_screen_only is set, file and printer runs show no total message.
        if (spec.total && (!spec.total_on_screen_only || w.dest() == Dest::Screen))
            ui::MsgBox(spec.total(w), ui::vbOKOnly | ui::vbInformation, spec.total_title);
        close_quietly(rs);
        return RunResult::Done;
    } catch (const GiveUp &) {
        // 9. The give-up: nothing half done stays behind, on every destination.
        if (opened)
            sink->give_up();
        // Every give-up marks the output aborted and runs the shared report clean-up.
        OUTPUT_ABORTED = true;
        REPORT_CLEANUP();
        return RunResult::GaveUp;
    }
}

void SETUP_PRINTER_FONT()
{
    // Both font steps are tried even if the first fails, without retry; only the last error is
    // reported.
    std::optional<dao::DbError> failed;
    for (const auto &step : {std::function<void()>([] { print::printer().setFontName(QStringLiteral("COURIER NEW")); }),
                             std::function<void()>([] { print::printer().setFontSize(10); })}) {
        try {
            step();
        } catch (const dao::DbError &err) {
            failed = err;
        }
    }
    if (!failed)
        return;
    const QString text = failed->number() == print::ErrPrinterNotReady
                             ? QStringLiteral("Error formatting the printer driver.  Ensure that at "
                                              "least one printer driver is installed on your system.")
                             : error_line(*failed);
    ui::MsgBox(text, ui::vbOKOnly | ui::vbCritical, QStringLiteral("UNABLE TO COMPLETE REPORT"));
    OUTPUT_ABORTED = true;
}

QString SETUP_REPORT_FOLDER()
{
    const QString folder = sys::program_file(QStringLiteral("REPORTS"));
    // An existing REPORTS folder is used as it is.
    if (QFileInfo(folder).isDir()) {
        folder_for_reports() = folder;
        return folder;
    }
    try {
        sys::MkDir(folder);
        folder_for_reports() = folder;
    } catch (const basic::Error &err) {
        // A program folder the user may not write to: reports can still be saved elsewhere.
        folder_for_reports() = QDir::homePath();
        ui::MsgBox(QStringLiteral("The folder for reports could not be made:") + NL
                       + QDir::toNativeSeparators(folder) + NL + error_line(err) + NL + NL
                       + QStringLiteral("Reports will be offered in your home folder instead:")
                       + NL + QDir::toNativeSeparators(folder_for_reports()),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("REPORT FOLDER"));
    }
    return folder_for_reports();
}

QString report_folder()
{
    // Before SETUP_REPORT_FOLDER has run, the program's REPORTS path is offered whether or not it
    // exists.
    if (folder_for_reports().isEmpty())
        return sys::program_file(QStringLiteral("REPORTS"));
    return folder_for_reports();
}

QString ask_report_file()
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("Save Report As ...");
    // Description and pattern alternate, separated by '|'.
    request.filter = QStringLiteral("Reports (*.rep)|*.rep|Text (*.txt)|*.txt|All Files (*.*)|*.*");
    request.defaultExt = QStringLiteral("REP");
    request.initialDir = report_folder();
    // Choosing an existing file asks before overwriting it.
    request.promptOverwrite = true;
    return ui::dialogs().saveFile(request);
}

} // namespace output
