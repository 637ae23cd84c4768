// Every report that shows in the grid on the screen, run from the panel one after another in
// one window: the grid fills 0.95 of the window, its columns 0.983 of the grid by their
// shares, the report's rows are in it, and Esc leaves the window ready for the next report.
#include "reports_window_fixture.h"

#include "ui/screen.h"

#include <cmath>
#include <functional>

using namespace BRELMOND;

namespace {

using Fill = std::function<void(reports::FRMREPORTSMENU &, ScriptedDialogs &)>;

struct Case
{
    const char *code;
    Fill fill;
    const char *firstCell; // of the first row
};

void years(reports::FRMREPORTSMENU &w, const char *first, const char *last)
{
    w.TXTDATE1->setText(QString::fromLatin1(first));
    w.TXTDATE2->setText(QString::fromLatin1(last));
}

const Case kCases[] = {
    {"SPECDAY1",
     [](auto &w, auto &d) {
         w.CBODATE->setText("5/11/2024");
         d.answer(ui::vbOK); // the count of species
     },
     "Snowy Owl"},
    {"NUMRECSYR",
     [](auto &w, auto &d) {
         years(w, "2021", "2024");
         d.answer(ui::vbOK); // the totals
     },
     "2021"},
    {"NUMSPECYR",
     [](auto &w, auto &d) {
         years(w, "2021", "2024");
         d.answer(ui::vbOK);
     },
     "2021"},
    {"DAYS",
     [](auto &w, auto &d) {
         years(w, "2021", "2024");
         d.answer(ui::vbOK);
     },
     "2021"},
    {"DAYS2", [](auto &w, auto &) { w.CBOMAJOR->SearchAndSelect("New Jersey"); }, "Atlantic"},
    {"MAJAREAS", [](auto &, auto &) {}, "New Jersey"},
    {"CENSUS1", [](auto &w, auto &) { w.CBODATE->setText("5/11/2024"); }, "05/11/2024"},
    {"CENSUS2",
     [](auto &w, auto &) {
         w.TXTDATE1->setText("1/1/2021");
         w.TXTDATE2->setText("12/31/2024");
     },
     "01/09/2021"},
    {"CENSUS3", [](auto &w, auto &) { w.CBOSITE_NAME->SearchAndSelect("Cape May Peninsula"); }, "01/09/2021"},
    {"CENSUS4", [](auto &, auto &d) { d.answer_input("Smith"); }, "01/09/2021"},
    {"FLIGHT1",
     [](auto &w, auto &) {
         w.CBOSPECIES->SearchAndSelect("Mallard");
         years(w, "2021", "2024");
     },
     "2021"},
    {"FLIGHT2",
     [](auto &w, auto &) {
         w.CBOSPECIES->SearchAndSelect("Mallard");
         years(w, "2021", "2024");
     },
     "01/09/2021"},
    {"ALLSPECIES", [](auto &w, auto &) { years(w, "1/1/2021", "12/31/2024"); }, "Snow Goose"},
    {"FAMILY",
     [](auto &w, auto &) {
         years(w, "1/1/2021", "12/31/2024");
         w.CBOFAMILY->SearchAndSelect("Chickadees");
     },
     "Carolina Chickadee"},
    {"MONTH",
     [](auto &w, auto &) {
         years(w, "2021", "2024");
         w.CBOMONTH->SearchAndSelect("MAY");
     },
     "Mallard"},
    {"QREMARKS",
     [](auto &w, auto &d) {
         years(w, "1/1/2021", "12/31/2024");
         d.answer_input("feeder");
     },
     "Carolina Chickadee"},
};

class ScreenGrid : public ReportsWindow
{
};

TEST_F(ScreenGrid, EveryGridReportFillsTheListByItsColumnsShares)
{
    open_shown();
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.code);
        choose_code(QString::fromLatin1(c.code));
        close_popups();
        c.fill(*w, dialogs());
        w->CMDRUN_Click();
        const ui::GridList &grid = *w->LSTREP;
        ASSERT_FALSE(grid.isHidden());
        EXPECT_TRUE(w->LSTREP1->isHidden());

        // The list: left edge and top 0, 0.95 of the window's width.
        EXPECT_EQ(grid.geometry().topLeft(), QPoint(0, 0));
        EXPECT_NEAR(grid.width(), 0.95 * w->centralWidget()->width(), 2.0);
        // Its columns: 0.983 of it together, each by its share, each with a header.
        EXPECT_EQ(grid.ColumnsWidth(), std::lround(0.983 * grid.width()));
        ASSERT_GE(grid.ColumnCount(), 2);
        double shares = 0;
        int sum = 0;
        for (int col = 0; col < grid.ColumnCount(); ++col) {
            EXPECT_FALSE(grid.ColumnHeader(col).isEmpty()) << col;
            EXPECT_GT(grid.ColumnFraction(col), 0.0) << col;
            EXPECT_NEAR(grid.ColumnWidth(col), grid.ColumnFraction(col) * grid.ColumnsWidth(), 1.0) << col;
            shares += grid.ColumnFraction(col);
            sum += grid.ColumnWidth(col);
        }
        EXPECT_GE(shares, 0.98);
        EXPECT_LE(shares, 1.0 + 1e-9);
        EXPECT_NEAR(sum, shares * grid.ColumnsWidth(), 1.0);

        // The report's rows, whole.
        ASSERT_GT(grid.ListCount(), 0);
        EXPECT_EQ(grid.Cell(0, 0), QString::fromLatin1(c.firstCell));
        EXPECT_FALSE(grid.Cell(0, grid.ColumnCount() - 1).isEmpty());

        w->ESCAPE_GRID_LIST();
        EXPECT_TRUE(idle());
        EXPECT_EQ(grid.ListCount(), 0);
    }
}

} // namespace
