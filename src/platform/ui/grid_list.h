#pragma once
// Grid list: a title line over a multi-column list. One set-up call gives the title and
// the columns: each column a header, a width as a share of the columns' total width and a
// colour (painting its cells and its header). The columns together take kColumnsShare of
// the list's width, and keep their shares when the list is resized. Rows are appended as
// one text with the cells separated by tabs and stay in the order added. Every cell's whole
// text can be read (the columns can be widened, and a cell shows its text as a tip). Keys
// typed in the list are reported by KeyPress.

#include "ui/palette.h"

#include <QColor>
#include <QWidget>
#include <vector>

class QLabel;
class QTreeView;

namespace ui {

class GridModel;

// One column of a grid list.
struct GridColumn
{
    QString header;
    double fraction = 0;            // share of the columns' total width
    unsigned int colour = palette::White.bgr; // &HBBGGRR
};

class GridList : public QWidget
{
    Q_OBJECT
public:
    explicit GridList(QWidget *parent = nullptr);
    ~GridList() override;

    // The columns' total width as a share of the list's width: the rest is left for the
    // frame, so the columns fit beside the vertical scroll bar.
    static constexpr double kColumnsShare = 0.983;

    // Sets the list up for a report: its title and its columns, in order. Rows already in
    // the list stay.
    void setup(const QString &title, const std::vector<GridColumn> &columns);

    QString Caption() const;
    int ColumnCount() const;
    QString ColumnHeader(int column) const;
    QColor ColumnColor(int column) const;
    double ColumnFraction(int column) const;
    // In pixels: the whole columns' width, and one column's.
    int ColumnsWidth() const;
    int ColumnWidth(int column) const;

    void AddItem(const QString &tabJoinedRow);
    // Many rows at once, in order: the view hears of them once, not row by row.
    void AddItems(const QStringList &tabJoinedRows);
    void Clear();
    int ListCount() const;
    QString Cell(int row, int column) const;

    QTreeView *view() const { return view_; }

signals:
    void KeyPress(int &KeyAscii);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply_widths();

    QLabel *caption_;
    QTreeView *view_;
    GridModel *model_;
    std::vector<double> fractions_;
};

} // namespace ui
