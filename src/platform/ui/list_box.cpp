#include "ui/list_box.h"

#include "ui/keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace ui {

namespace {

constexpr int DataRole = Qt::UserRole + 1;

// A row that carries a record ("name***key") sorts by its name first, so "Bay" comes
// before "Bay Road" whatever follows the names.
QStringView sort_name(const QString &row)
{
    const qsizetype sep = row.indexOf(QLatin1String("***"));
    return sep < 0 ? QStringView(row) : QStringView(row).left(sep);
}

int compare_rows(const QString &a, const QString &b)
{
    int c = sort_name(a).compare(sort_name(b), Qt::CaseInsensitive);
    if (c == 0)
        c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c : a.compare(b, Qt::CaseSensitive);
}

} // namespace

ListBox::ListBox(QWidget *parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    apply_selection_mode();
}

int ListBox::sorted_row_for(const QString &text) const
{
    // After the rows it sorts equal to, as a new row of the same text goes last.
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compare_rows(item(mid)->text(), text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int ListBox::AddItem(const QString &text, const QVariant &itemData)
{
    const int row = sorted_ ? sorted_row_for(text) : count();
    auto *it = new QListWidgetItem(text);
    if (itemData.isValid())
        it->setData(DataRole, itemData);
    insertItem(row, it);
    return row;
}

void ListBox::RemoveItem(int row)
{
    if (row >= 0 && row < count())
        delete takeItem(row);
}

void ListBox::Clear()
{
    clear();
}

int ListBox::ListCount() const
{
    return count();
}

QString ListBox::List(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->text() : QString();
}

QVariant ListBox::ItemData(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(DataRole) : QVariant();
}

void ListBox::setSorted(bool sorted)
{
    sorted_ = sorted;
    if (!sorted_ || count() < 2)
        return;
    // Re-insert in order; item data and selection go with their rows.
    QList<QListWidgetItem *> items;
    while (count() > 0)
        items << takeItem(0);
    std::stable_sort(items.begin(), items.end(), [](QListWidgetItem *a, QListWidgetItem *b) {
        return compare_rows(a->text(), b->text()) < 0;
    });
    for (QListWidgetItem *it : items)
        addItem(it);
}

int ListBox::ListIndex() const
{
    const int row = currentRow();
    // A single choice is the selected row: a list that takes the focus puts its caret on the
    // first row without choosing it, and OK must not act on a row nobody picked.
    if (multi_ == MultiSelectNone && row >= 0 && !item(row)->isSelected())
        return -1;
    return row;
}

void ListBox::setListIndex(int row)
{
    if (row < 0 || row >= count()) {
        setCurrentRow(-1);
        if (multi_ == MultiSelectNone)
            clearSelection();
        return;
    }
    if (multi_ == MultiSelectNone)
        setCurrentRow(row);
    else
        setCurrentRow(row, QItemSelectionModel::NoUpdate);
}

bool ListBox::Selected(int row) const
{
    const QListWidgetItem *it = item(row);
    return it && it->isSelected();
}

void ListBox::setSelected(int row, bool selected)
{
    if (QListWidgetItem *it = item(row)) {
        if (multi_ == MultiSelectNone && selected)
            setCurrentRow(row);
        else
            it->setSelected(selected);
    }
}

int ListBox::SelCount() const
{
    return static_cast<int>(selectedItems().size());
}

void ListBox::setMultiSelect(MultiSelect mode)
{
    multi_ = mode;
    apply_selection_mode();
}

void ListBox::setClickToggles(bool on)
{
    clickToggles_ = on;
    apply_selection_mode();
}

void ListBox::apply_selection_mode()
{
    switch (multi_) {
    case MultiSelectNone: setSelectionMode(QAbstractItemView::SingleSelection); break;
    case MultiSelectSimple: setSelectionMode(QAbstractItemView::MultiSelection); break;
    case MultiSelectExtended:
        // Qt's multi selection toggles the clicked row and leaves the others alone.
        setSelectionMode(clickToggles_ ? QAbstractItemView::MultiSelection
                                       : QAbstractItemView::ExtendedSelection);
        break;
    }
}

void ListBox::setColumns(int columns)
{
    columns_ = qMax(0, columns);
    if (columns_ == 0) {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setGridSize(QSize());
        setResizeMode(QListView::Fixed);
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    apply_columns();
}

void ListBox::apply_columns()
{
    if (columns_ == 0)
        return;
    // Each column takes an equal share of the width; the rows of one column run down it.
    const int width = qMax(1, viewport()->width() / columns_);
    const int height = fontMetrics().height() + 4;
    setGridSize(QSize(width, height));
}

void ListBox::resizeEvent(QResizeEvent *e)
{
    QListWidget::resizeEvent(e);
    apply_columns();
}

void ListBox::keyPressEvent(QKeyEvent *e)
{
    const int code = vb_key_code(e);
    if (code != 0) {
        int keyCode = code;
        emit KeyDown(keyCode, vb_shift_state(e->modifiers()));
        if (keyCode == 0) {
            e->accept();
            return;
        }
    }
    const int typed = vb_key_ascii(e);
    if (typed != 0) {
        int keyAscii = typed;
        emit KeyPress(keyAscii);
        if (keyAscii == 0) {
            e->accept();
            return;
        }
        if (keyAscii == vbKeySpace && typing_name()) {
            // A blank inside a name being typed searches on; it marks nothing.
            keyboardSearch(QStringLiteral(" "));
            e->accept();
            return;
        }
        if (keyAscii != typed) {
            QKeyEvent replaced(e->type(), e->key(), e->modifiers(), QString(QChar(keyAscii)));
            QListWidget::keyPressEvent(&replaced);
            return;
        }
    }
    QListWidget::keyPressEvent(e);
}

bool ListBox::typing_name() const
{
    return !typed_.isEmpty() && lastTyped_.isValid()
           && lastTyped_.elapsed() <= QApplication::keyboardInputInterval();
}

void ListBox::keyboardSearch(const QString &search)
{
    // The view keeps its own text the same way; a name never starts with a blank, so the
    // Space that marks a row starts no search.
    const bool goesOn = typing_name() && !search.isEmpty();
    if (!goesOn && search.trimmed().isEmpty() && !search.isEmpty())
        return;
    typed_ = goesOn ? typed_ + search : search;
    lastTyped_.start();
    if (selectionMode() != QAbstractItemView::MultiSelection) {
        QListWidget::keyboardSearch(search);
        return;
    }
    // Qt's search makes the row it finds current with the view's selection command, and in
    // multiple selection that toggles the row's mark.
    const QItemSelection marked = selectionModel()->selection();
    QListWidget::keyboardSearch(search);
    selectionModel()->select(marked, QItemSelectionModel::ClearAndSelect);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    const bool onRow = indexAt(e->position().toPoint()).isValid();
    QListWidget::mouseDoubleClickEvent(e);
    if (onRow)
        emit DblClick();
}

void ListBox::focusInEvent(QFocusEvent *e)
{
    const bool noCaret = !currentIndex().isValid();
    QListWidget::focusInEvent(e);
    // The view puts its caret on the first row when it gets the focus without one. A single
    // choice keeps none, so the first arrow key chooses the first row.
    if (noCaret && multi_ == MultiSelectNone && currentIndex().isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (!is_passing_focus_change(e->reason()))
        emit GotFocus();
}

void ListBox::focusOutEvent(QFocusEvent *e)
{
    QListWidget::focusOutEvent(e);
    if (!is_passing_focus_change(e->reason()))
        emit LostFocus();
}

} // namespace ui
