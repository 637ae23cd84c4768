#pragma once
// Grid list: a title line over a multi-column list. Each column has a header, a width and
// a colour (painting its cells and its header); rows are appended as one text with the
// cells separated by tabs and stay in the order added. Every cell's whole text can be read
// (the columns can be widened, and a cell shows its text as a tip). Keys typed in the list
// are reported by KeyPress.

#include <QColor>
#include <QWidget>

class QLabel;
class QTreeView;

namespace ui {

class GridModel;

class GridList : public QWidget
{
    Q_OBJECT
public:
    explicit GridList(QWidget *parent = nullptr);
    ~GridList() override;

    void setCaption(const QString &caption);
    QString Caption() const;

    void setColumnCount(int columns);
    int ColumnCount() const;
    void setColumnHeader(int column, const QString &text);
    QString ColumnHeader(int column) const;
    void setColumnWidth(int column, int pixels);
    void setColumnWidthTwips(int column, double twips);
    int ColumnWidth(int column) const;
    void setColumnColor(int column, const QColor &color);
    QColor ColumnColor(int column) const;

    void AddItem(const QString &tabJoinedRow);
    void Clear();
    int ListCount() const;
    QString Cell(int row, int column) const;

    QTreeView *view() const { return view_; }

signals:
    void KeyPress(int &KeyAscii);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *caption_;
    QTreeView *view_;
    GridModel *model_;
};

} // namespace ui
