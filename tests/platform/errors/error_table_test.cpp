// The table of error numbers: no number twice, and what each layer raises is the number and
// text of the table, as the error box shows it ("ERROR: " and the number, then the text).
#include "data/services.h"
#include "error_table.h"
#include "output/report_template.h"
#include "output/text_layout.h"
#include "print/printer.h"
#include "print/recording_device.h"
#include "program_test.h"
#include "sys/basic_text.h"
#include "sys/files.h"
#include "ui/data_control.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Each number must be larger than the one before, which rules out both repeats and disorder. Each
// text must be non-empty. Starting from 0 also requires every number to be positive.
TEST(ErrorTable, HoldsEachNumberOnceInOrderWithAText)
{
    int previous = 0;
    for (const basic::ErrorRow &row : basic::error_rows()) {
        EXPECT_GT(row.number, previous) << "out of order or twice: " << row.number;
        EXPECT_GT(std::strlen(row.text), 0u) << row.number;
        previous = row.number;
    }
}

// Details fill the text's gaps in the order given. An empty detail leaves an empty gap, as in ''.
// When no detail is given, the error's own number fills the gap. A number missing from the table
// gets a reserved-error text that names it. For ErrEngine the detail alone is the whole text.
TEST(ErrorTable, DetailsFillTheTextInOrderAndTheNumberStandsForAMissingOne)
{
    EXPECT_EQ(basic::error_text(basic::ErrSyntaxInQuery,
                                {QStringLiteral("Syntax error in date"), QStringLiteral("#13/45#")}),
              QStringLiteral("Syntax error in date in query expression '#13/45#'."));
    EXPECT_EQ(
        basic::error_text(basic::ErrTableNotFound, {QStringLiteral("")}),
        QStringLiteral("The database engine cannot find the input table or query ''.  Make sure it exists "
                       "and that its name is spelled correctly."));
    EXPECT_EQ(basic::error_text(basic::ErrDatabaseNotFound), QStringLiteral("Couldn't find file '3024'."));
    EXPECT_EQ(basic::error_text(3999),
              QStringLiteral("Reserved error (3999); there is no message for this error."));
    EXPECT_EQ(basic::error_text(basic::ErrEngine, {QStringLiteral("disk I/O error")}),
              QStringLiteral("disk I/O error"));
}

// Each layer raises, and the box shows the line.
class RaisedThroughTheLayers : public ProgramTest
{
protected:
    // Every case in this fixture runs against the program's own database, opened from folder_.
    RaisedThroughTheLayers() { open_database(folder_.file(QStringLiteral("BRELMOND.DTB"))); }

    // Only basic::Error is caught. When nothing is raised, a marker text is returned so the
    // comparison fails with a readable value.
    static QString box_line(const std::function<void()> &raise)
    {
        try {
            raise();
        } catch (const basic::Error &err) {
            return BRELMOND::error_line(err);
        }
        return QStringLiteral("(nothing raised)");
    }

    // Paths point into dir_, a temporary folder removed along with the fixture.
    QString file(const char *name) const { return dir_.filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir_;
};

TEST_F(RaisedThroughTheLayers, FilesTextsAndOutput)
{
    // One file number is reused for every file case. The two files are created empty so the cases
    // below can open them and rename them.
    const int n = sys::FreeFile();
    sys::OpenForOutput(n, file("empty.txt"));
    sys::Close(n);
    sys::OpenForOutput(n, file("taken.txt"));
    sys::Close(n);
    // The cases run in order and depend on one another. LineInput first meets a closed number
    // (52). The second open on the same number fails (55) but leaves empty.txt open, so the next
    // LineInput reads past its end (62).
    const std::vector<std::pair<std::function<void()>, const char *>> cases = {
        {[&] { sys::LineInput(n); }, "ERROR:  52 Bad file name or number"},
        {[&] { sys::Kill(file("none.txt")); }, "ERROR:  53 File not found"},
        {[&] {
             sys::OpenForInput(n, file("empty.txt"));
             sys::OpenForInput(n, file("taken.txt"));
         },
         "ERROR:  55 File already open"},
        {[&] { sys::LineInput(n); }, "ERROR:  62 Input past end of file"},
        {[&] {
             // All files are closed first, so the rename meets only the existing taken.txt (58).
             sys::CloseAll();
             sys::Name(file("empty.txt"), file("taken.txt"));
         },
         "ERROR:  58 File already exists"},
        {[&] { sys::MkDir(dir_.path()); }, "ERROR:  75 Path/File access error"},
        {[&] { sys::MkDir(file("none/deeper")); }, "ERROR:  76 Path not found"},
        {[] { sys::Val(QStringLiteral("1e999")); }, "ERROR:  6 Overflow"},
        {[] { sys::Str(QVariant()); }, "ERROR:  94 Invalid use of Null"},
        {[] {
             bool changed = false;
             BRELMOND::fix_date(QVariant(5), 0, changed, 2024);
         },
         "ERROR:  13 Type mismatch"},
        {[] { output::wrap_lines(QStringLiteral("a b"), 1); },
         "ERROR:  5 Invalid procedure call or argument"},
        {[] { output::parse_selection_formula(QStringLiteral("{KEY_ID}")); },
         "ERROR:  20515 Error in formula: {KEY_ID}"},
    };
    // Each pair holds a lambda that raises and the exact line the box must show.
    for (const auto &[raise, line] : cases)
        EXPECT_EQ(box_line(raise), QString::fromUtf8(line));
    // Closes the file the cases left open before dir_ is removed.
    sys::CloseAll();
}

TEST_F(RaisedThroughTheLayers, ThePrinterAndTheWindowKit)
{
    auto device = std::make_unique<print::RecordingDevice>();
    // An unavailable device makes the printer call below raise 482.
    device->setAvailable(false);
    // Restore puts the previous print device back when the test ends, even if it ends by an
    // exception.
    struct Restore
    {
        std::unique_ptr<print::PrintDevice> previous;
        ~Restore() { print::install_print_device(std::move(previous)); }
    } restore{print::install_print_device(std::move(device))};
    print::printer().reset();

    EXPECT_EQ(box_line([] { print::printer().setFontName(QStringLiteral("COURIER NEW")); }),
              QStringLiteral("ERROR:  482 Printer error"));
    // A data control with no database open raises 91 when asked for its recordset.
    ui::DataControl nothingOpen;
    EXPECT_EQ(box_line([&] { nothingOpen.Recordset(); }),
              QStringLiteral("ERROR:  91 Object variable or With block variable not set"));
}

TEST_F(RaisedThroughTheLayers, TheDatabaseEngine)
{
    // An existing FAMILY_ID is used so the add repeats a real key and raises 3022.
    const QString family = value(QStringLiteral("SELECT FAMILY_ID FROM FAMILY")).toString();
    ASSERT_FALSE(family.isEmpty());
    EXPECT_EQ(
        box_line([&] {
            add_row(QStringLiteral("FAMILY"), {{QStringLiteral("FAMILY_ID"), family},
                                               {QStringLiteral("FAMILY_NAME"), QStringLiteral("Again")}});
        }),
        QStringLiteral("ERROR:  3022 The changes you requested to the table were not successful because "
                       "they would create duplicate values in the index, primary key, or relationship.  "
                       "Change the data in the field or fields that contain duplicate data, remove the "
                       "index, or redefine the index to permit duplicate entries and try again."));
    EXPECT_EQ(box_line([&] {
                  // WHERE 1 = 0 gives an empty recordset, so reading a field finds no current
                  // record.
                  database()
                      .OpenRecordset(QStringLiteral("SELECT * FROM FAMILY WHERE 1 = 0"),
                                     dao::RecordsetType::Dynaset)
                      ->Field(QStringLiteral("FAMILY_ID"));
              }),
              QStringLiteral("ERROR:  3021 No current record."));
    EXPECT_EQ(box_line([&] {
                  // The unclosed quote makes the query unreadable, and the message quotes the text
                  // from that quote onward.
                  database().OpenRecordset(QStringLiteral("SELECT * FROM FAMILY WHERE FAMILY_NAME = 'open"),
                                           dao::RecordsetType::Dynaset);
              }),
              QStringLiteral("ERROR:  3075 Syntax error in string in query expression ''open'."));
    EXPECT_EQ(
        box_line([&] {
            database().OpenRecordset(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"),
                                     dao::RecordsetType::Dynaset);
        }),
        QStringLiteral("ERROR:  3078 The database engine cannot find the input table or query "
                       "'NO_SUCH_TABLE'.  Make sure it exists and that its name is spelled correctly."));
}

} // namespace
