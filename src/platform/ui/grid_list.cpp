/*
 * GridList shows a caption label above a QTreeView fed by a GridModel, whose rows are tab-joined
 * texts split into cells as they are appended. setup() sets the caption, hands the columns to the
 * model (which resets the view but keeps the rows), stores each column's width share, and at once
 * turns the shares into pixel widths through apply_widths(). resizeEvent() repeats apply_widths()
 * on every change of width, so the shares hold as the list is resized. An event filter on the view
 * turns typed keys into KeyPress, and a handler can swallow a key by setting its code to 0.
 */
#include "ui/grid_list.h"

#include "ui/keys.h"
#include "ui/row_view.h"
#include "ui/screen.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

namespace ui {

// Rows held as plain texts: a report may add many thousands of them.
class GridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A valid parent has no children, so the tree view draws a flat list without expand branches.
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Display and tooltip both return the whole cell text, so a cell elided in a narrow column
        // can still be read in its tip.
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return cell(index.row(), index.column());
        case Qt::BackgroundRole:
            return column_color(index.column());
        // Text turns black only on a coloured column, so it stays readable on that background;
        // uncoloured columns keep the style's text colour.
        case Qt::ForegroundRole:
            return column_color(index.column()).isValid() ? QVariant(QColor(Qt::black))
                                                           : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
            return {};
        switch (role) {
        case Qt::DisplayRole: return columns_[section].header;
        case Qt::BackgroundRole: return column_color(section);
        case Qt::ForegroundRole:
            return column_color(section).isValid() ? QVariant(QColor(Qt::black)) : QVariant();
        default: return {};
        }
    }

    // A row with fewer tab fields than there are columns shows empty cells; extra fields are kept
    // but fall outside every column.
    QString cell(int row, int column) const
    {
        if (row < 0 || row >= rowCount())
            return {};
        const QStringList &cells = rows_[static_cast<size_t>(row)];
        return column >= 0 && column < cells.size() ? cells[column] : QString();
    }

    // New columns reset the view: the rows are kept and shown in the new columns.
    void set_columns(const std::vector<GridColumn> &columns)
    {
        // A reset is needed because the column count can change; the colour value from GridColumn
        // is converted with vb_color, and an invalid result means the column is uncoloured.
        beginResetModel();
        columns_.clear();
        for (const GridColumn &c : columns)
            columns_.push_back({c.header, vb_color(c.colour)});
        endResetModel();
    }

    QString header(int column) const
    {
        return column >= 0 && column < columnCount() ? columns_[static_cast<size_t>(column)].header
                                                     : QString();
    }
    QVariant column_color(int column) const
    {
        // An empty QVariant lets the view use its default brush, both for cells and for the
        // header.
        if (column < 0 || column >= columnCount() || !columns_[static_cast<size_t>(column)].color.isValid())
            return {};
        return columns_[static_cast<size_t>(column)].color;
    }

    void append(const QStringList &rows)
    {
        // An empty list returns early, since the insert range at..at-1 would be invalid. With 10
        // rows held and 3 added, the view is told of rows 10 to 12.
        if (rows.isEmpty())
            return;
        const int at = rowCount();
        beginInsertRows({}, at, at + static_cast<int>(rows.size()) - 1);
        for (const QString &row : rows)
            rows_.push_back(row.split(QLatin1Char('\t')));
        endInsertRows();
    }

    void clear()
    {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }

private:
    struct Column
    {
        QString header;
        QColor color;
    };
    std::vector<Column> columns_;
    std::vector<QStringList> rows_;
};

GridList::GridList(QWidget *parent)
    : QWidget(parent), caption_(new QLabel(this)), view_(new QTreeView(this)),
      model_(new GridModel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setAutoFillBackground(true);
    caption_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    layout->addWidget(caption_);
    layout->addWidget(view_, 1);

    view_->setModel(model_);
    make_row_view(view_);
    view_->setTextElideMode(Qt::ElideRight);
    // The last column must not stretch, or it would override the width apply_widths() gave it.
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionResizeMode(QHeaderView::Interactive);
    // A narrow share stays as narrow as it is given (it can still be widened by hand).
    view_->header()->setMinimumSectionSize(1);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The filter sees the view's key presses before the view handles them, which lets KeyPress
    // cancel a key.
    view_->installEventFilter(this);
    // Focusing the list puts the keyboard in its rows, where KeyPress is raised.
    setFocusProxy(view_);
}

GridList::~GridList() = default;

void GridList::setup(const QString &title, const std::vector<GridColumn> &columns)
{
    caption_->setText(title);
    model_->set_columns(columns);
    fractions_.clear();
    for (const GridColumn &c : columns)
        fractions_.push_back(c.fraction);
    apply_widths();
}

// Each column's right edge is rounded, not each width, so the columns add up to the
// total whatever the rounding.
void GridList::apply_widths()
{
    // Example: a total of 983 and three shares of 1/3 give edges 327.67, 655.33 and 983, rounded
    // to 328, 655 and 983, so the widths are 328, 327 and 328, which add up to 983. qMax keeps a
    // width from going below 0 when an edge falls back.
    const double total = ColumnsWidth();
    double edge = 0;
    int placed = 0;
    for (int i = 0; i < static_cast<int>(fractions_.size()); ++i) {
        edge += fractions_[static_cast<size_t>(i)] * total;
        const int right = qMax(placed, static_cast<int>(std::lround(edge)));
        view_->setColumnWidth(i, right - placed);
        placed = right;
    }
}

void GridList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Widths depend only on the list's width, so a change of height alone leaves them as they are,
    // including any column the user widened by hand.
    if (event->size().width() != event->oldSize().width())
        apply_widths();
}

QString GridList::Caption() const { return caption_->text(); }
int GridList::ColumnCount() const { return model_->columnCount(); }
QString GridList::ColumnHeader(int column) const { return model_->header(column); }
QColor GridList::ColumnColor(int column) const { return model_->column_color(column).value<QColor>(); }
double GridList::ColumnFraction(int column) const
{
    return column >= 0 && column < static_cast<int>(fractions_.size()) ? fractions_[static_cast<size_t>(column)]
                                                                         : 0.0;
}
// Example: a list 600 pixels wide gives lround(589.8) = 590 pixels for the columns.
int GridList::ColumnsWidth() const { return static_cast<int>(std::lround(kColumnsShare * width())); }
int GridList::ColumnWidth(int column) const { return view_->columnWidth(column); }

void GridList::AddItem(const QString &tabJoinedRow) { model_->append({tabJoinedRow}); }
void GridList::AddItems(const QStringList &tabJoinedRows) { model_->append(tabJoinedRows); }
void GridList::Clear() { model_->clear(); }
int GridList::ListCount() const { return model_->rowCount(); }
QString GridList::Cell(int row, int column) const { return model_->cell(row, column); }

bool GridList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int typed = vb_key_ascii(static_cast<QKeyEvent *>(event));
        // A code of 0 means the key has no character code, so it is neither reported nor
        // cancelled.
        if (typed != 0) {
            int keyAscii = typed;
            emit KeyPress(keyAscii);
            // Only a handler that sets the code to 0 has an effect, and it swallows the key; any
            // other value leaves the original event to reach the view unchanged.
            if (keyAscii == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
