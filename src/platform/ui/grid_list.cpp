#include "ui/grid_list.h"

#include "ui/keys.h"
#include "ui/row_view.h"
#include "ui/screen.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>
#include <vector>

namespace ui {

// Rows held as plain texts: a report may add many thousands of them.
class GridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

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
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return cell(index.row(), index.column());
        case Qt::BackgroundRole:
            return column_color(index.column());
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

    QString cell(int row, int column) const
    {
        if (row < 0 || row >= rowCount())
            return {};
        const QStringList &cells = rows_[static_cast<size_t>(row)];
        return column >= 0 && column < cells.size() ? cells[column] : QString();
    }

    void set_column_count(int n)
    {
        beginResetModel();
        columns_.resize(static_cast<size_t>(qMax(0, n)));
        endResetModel();
    }

    void set_header(int column, const QString &text)
    {
        if (column < 0 || column >= columnCount())
            return;
        columns_[static_cast<size_t>(column)].header = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
    }
    QString header(int column) const
    {
        return column >= 0 && column < columnCount() ? columns_[static_cast<size_t>(column)].header
                                                     : QString();
    }

    void set_color(int column, const QColor &color)
    {
        if (column < 0 || column >= columnCount())
            return;
        columns_[static_cast<size_t>(column)].color = color;
        emit headerDataChanged(Qt::Horizontal, column, column);
        if (!rows_.empty())
            emit dataChanged(index(0, column), index(rowCount() - 1, column));
    }
    QVariant column_color(int column) const
    {
        if (column < 0 || column >= columnCount() || !columns_[static_cast<size_t>(column)].color.isValid())
            return {};
        return columns_[static_cast<size_t>(column)].color;
    }

    void append(const QString &row)
    {
        const int at = rowCount();
        beginInsertRows({}, at, at);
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
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionResizeMode(QHeaderView::Interactive);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view_->installEventFilter(this);
    // Focusing the list puts the keyboard in its rows, where KeyPress is raised.
    setFocusProxy(view_);
}

GridList::~GridList() = default;

void GridList::setCaption(const QString &caption) { caption_->setText(caption); }
QString GridList::Caption() const { return caption_->text(); }

void GridList::setColumnCount(int columns) { model_->set_column_count(columns); }
int GridList::ColumnCount() const { return model_->columnCount(); }

void GridList::setColumnHeader(int column, const QString &text) { model_->set_header(column, text); }
QString GridList::ColumnHeader(int column) const { return model_->header(column); }

void GridList::setColumnWidth(int column, int pixels) { view_->setColumnWidth(column, pixels); }
void GridList::setColumnWidthTwips(int column, double twips)
{
    view_->setColumnWidth(column, twips_to_pixels_x(twips));
}
int GridList::ColumnWidth(int column) const { return view_->columnWidth(column); }

void GridList::setColumnColor(int column, const QColor &color) { model_->set_color(column, color); }
QColor GridList::ColumnColor(int column) const { return model_->column_color(column).value<QColor>(); }

void GridList::AddItem(const QString &tabJoinedRow) { model_->append(tabJoinedRow); }
void GridList::Clear() { model_->clear(); }
int GridList::ListCount() const { return model_->rowCount(); }
QString GridList::Cell(int row, int column) const { return model_->cell(row, column); }

bool GridList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const int typed = vb_key_ascii(static_cast<QKeyEvent *>(event));
        if (typed != 0) {
            int keyAscii = typed;
            emit KeyPress(keyAscii);
            if (keyAscii == 0)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
