#include "ui/two_column_combo.h"

#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/one_line.h"
#include "ui/row_view.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeView>

namespace ui {

namespace {

constexpr int KeyRole = Qt::UserRole + 1;

bool same_name(const QString &a, const QString &b)
{
    QStringView x(a), y(b);
    while (!x.isEmpty() && x.back() == QLatin1Char(' '))
        x.chop(1);
    while (!y.isEmpty() && y.back() == QLatin1Char(' '))
        y.chop(1);
    return x.compare(y, Qt::CaseInsensitive) == 0;
}

} // namespace

TwoColumnCombo::TwoColumnCombo(QWidget *parent)
    : QComboBox(parent), model_(new QStandardItemModel(0, 2, this)), view_(new QTreeView)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // typing is searched by type_ahead()
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMaxVisibleItems(12);

    setModel(model_);
    make_row_view(view_);
    view_->header()->setStretchLastSection(true);
    view_->header()->setSectionsMovable(false);
    setView(view_);
    setModelColumn(NameColumn);

    view_->installEventFilter(this);
    lineEdit()->installEventFilter(this);
    keep_to_one_line(lineEdit());

    connect(this, &QComboBox::activated, this, [this](int row) {
        if (quiet_ > 0)
            return;
        committed_ = row;
        emit SelChange();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { type_ahead(); });
}

void TwoColumnCombo::Clear()
{
    ++quiet_;
    model_->removeRows(0, model_->rowCount());
    setCurrentIndex(-1);
    lineEdit()->clear();
    committed_ = -1;
    --quiet_;
}

void TwoColumnCombo::AddItem(const QString &row)
{
    const qsizetype tab = row.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        AddRow(row, QString());
    else
        AddRow(row.left(tab), row.mid(tab + 1));
}

void TwoColumnCombo::AddRow(const QString &name, const QString &key)
{
    const int before = currentIndex();
    const QString text = lineEdit()->text();
    auto *nameItem = new QStandardItem(name);
    nameItem->setData(key, KeyRole);
    auto *keyItem = new QStandardItem(key);
    model_->appendRow({nameItem, keyItem});
    after_rows_changed(before);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void TwoColumnCombo::RemoveItem(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    const int before = currentIndex();
    const QString text = lineEdit()->text();
    model_->removeRow(row);
    // The selected row going away leaves no row selected; rows after it move up one.
    const int expected = before == row ? -1 : (before > row ? before - 1 : before);
    after_rows_changed(expected);
    if (committed_ == row)
        committed_ = -1;
    else if (committed_ > row)
        --committed_;
    if (expected >= 0 && lineEdit()->text() != text)
        lineEdit()->setText(text);
}

void TwoColumnCombo::after_rows_changed(int indexBefore)
{
    // The combo box selects a row of its own accord when rows come or go; the program's
    // selection stays what it was.
    if (currentIndex() != indexBefore)
        select_quietly(indexBefore);
}

int TwoColumnCombo::ListCount() const
{
    return model_->rowCount();
}

QString TwoColumnCombo::List(int row, int column) const
{
    if (row < 0 || row >= model_->rowCount())
        return {};
    const QStandardItem *item = model_->item(row, NameColumn);
    return column == KeyColumn ? item->data(KeyRole).toString() : item->text();
}

int TwoColumnCombo::ListIndex() const
{
    return currentIndex();
}

void TwoColumnCombo::setListIndex(int row)
{
    if (row < 0 || row >= model_->rowCount())
        row = -1;
    select_quietly(row);
    if (row < 0)
        lineEdit()->clear();
    committed_ = row;
}

void TwoColumnCombo::select_quietly(int row)
{
    ++quiet_;
    setCurrentIndex(row);
    --quiet_;
}

QString TwoColumnCombo::ColumnText(int column) const
{
    return List(currentIndex(), column);
}

int TwoColumnCombo::SearchText(const QString &text, int column) const
{
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (same_name(List(row, column), text))
            return row;
    }
    return -1;
}

int TwoColumnCombo::SearchAndSelect(const QString &text, int column)
{
    const int row = SearchText(text, column);
    setListIndex(row);
    return row;
}

QString TwoColumnCombo::Text() const
{
    return lineEdit()->text();
}

void TwoColumnCombo::setText(const QString &text)
{
    const int row = text.isEmpty() ? -1 : SearchText(text);
    select_quietly(row);
    committed_ = row;
    lineEdit()->setText(text);
}

void TwoColumnCombo::setColumnHeader(int column, const QString &text)
{
    model_->setHeaderData(column, Qt::Horizontal, text);
}

QString TwoColumnCombo::columnHeader(int column) const
{
    return model_->headerData(column, Qt::Horizontal).toString();
}

void TwoColumnCombo::setHeadersVisible(bool visible)
{
    view_->header()->setVisible(visible);
}

void TwoColumnCombo::setKeyColumnHidden(bool hidden)
{
    view_->setColumnHidden(KeyColumn, hidden);
}

void TwoColumnCombo::DropDown()
{
    if (!isDroppedDown())
        showPopup();
}

bool TwoColumnCombo::isDroppedDown() const
{
    return view_->isVisible();
}

void TwoColumnCombo::showPopup()
{
    // Wide enough for the shown columns, however narrow the box itself is.
    int wanted = 0;
    view_->header()->setStretchLastSection(false); // a stretched column measures the popup
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (view_->isColumnHidden(c))
            continue;
        view_->resizeColumnToContents(c);
        wanted += view_->columnWidth(c);
    }
    view_->header()->setStretchLastSection(true);
    wanted += view_->verticalScrollBar()->sizeHint().width() + 2 * view_->frameWidth() + 4;
    view_->setMinimumWidth(qMax(width(), wanted));
    dropOnRelease_ = false; // opened already (the arrow was clicked)
    // The name selected on arrival stays selected in the open list: typing replaces it.
    const bool wholeNameSelected = !lineEdit()->text().isEmpty()
                                   && lineEdit()->selectedText() == lineEdit()->text();
    QComboBox::showPopup();
    if (wholeNameSelected)
        lineEdit()->selectAll();
    const int row = currentIndex();
    if (row >= 0)
        view_->setCurrentIndex(model_->index(row, NameColumn));
    else
        view_->selectionModel()->clearCurrentIndex();
}

void TwoColumnCombo::type_ahead()
{
    const QString typed = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    int found = -1;
    if (!typed.isEmpty()) {
        for (int row = 0; row < model_->rowCount(); ++row) {
            if (model_->item(row, NameColumn)->text().startsWith(typed, Qt::CaseInsensitive)) {
                found = row;
                break;
            }
        }
    }
    select_quietly(found);
    // The edit keeps what was typed; the row found is the selection.
    if (lineEdit()->text() != typed) {
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(cursor);
    }
    if (found >= 0 && dropDownOnFocus_ && hasFocus() && !isDroppedDown())
        showPopup();
    if (isDroppedDown()) {
        if (found >= 0) {
            view_->setCurrentIndex(model_->index(found, NameColumn));
            view_->scrollTo(model_->index(found, NameColumn));
        } else {
            view_->selectionModel()->clearCurrentIndex();
            view_->clearSelection();
        }
    }
}

void TwoColumnCombo::commit_choice()
{
    const int row = currentIndex();
    if (row >= 0 && lineEdit()->text() != List(row))
        lineEdit()->setText(List(row));
    if (row != committed_) {
        committed_ = row;
        if (row >= 0)
            emit SelChange();
    }
}

bool TwoColumnCombo::handle_key(QKeyEvent *e, bool fromList)
{
    if (inKey_)
        return false;
    struct Guard
    {
        bool &flag;
        explicit Guard(bool &f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(inKey_);

    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool escape = e->key() == Qt::Key_Escape;
    if (enter) {
        // Enter in the open list takes its highlighted row.
        if (fromList && isDroppedDown() && view_->currentIndex().isValid())
            select_quietly(view_->currentIndex().row());
        hidePopup();
        commit_choice();
    } else if (escape) {
        hidePopup();
    }

    const int code = vb_key_code(e);
    if (code != 0) {
        int keyCode = code;
        emit KeyDown(keyCode, vb_shift_state(e->modifiers()));
        if (keyCode == 0)
            return true;
    }

    if (fromList && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
        // Tab leaves the open list as it leaves the closed one.
        hidePopup();
        focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        return true;
    }

    const int typed = vb_key_ascii(e);
    if (enter || escape) {
        int keyAscii = typed;
        emit KeyPress(keyAscii);
        return true;
    }
    if (typed == 0 && is_alt_character(e)) {
        // A character with Alt that no menu or button took types nothing.
        Beep();
        return true;
    }
    if (typed == 0)
        return false; // navigation: the list's or the edit's own

    int keyAscii = typed;
    emit KeyPress(keyAscii);
    if (keyAscii == 0)
        return true;
    if (keyAscii == vbKeyBack)
        lineEdit()->backspace();
    else
        lineEdit()->insert(QString(QChar(keyAscii)));
    type_ahead();
    return true;
}

void TwoColumnCombo::keyPressEvent(QKeyEvent *e)
{
    if (handle_key(e, false))
        e->accept();
    else
        QComboBox::keyPressEvent(e);
}

bool TwoColumnCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == view_ || watched == lineEdit()))
        return handle_key(static_cast<QKeyEvent *>(event), watched == view_);
    if (event->type() == QEvent::MouseButtonRelease && watched == lineEdit() && dropOnRelease_) {
        dropOnRelease_ = false;
        drop_down_soon();
    }
    return QComboBox::eventFilter(watched, event);
}

void TwoColumnCombo::mousePressEvent(QMouseEvent *e)
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const bool onArrow = style()->hitTestComplexControl(QStyle::CC_ComboBox, &option,
                                                        e->position().toPoint(), this)
                         == QStyle::SC_ComboBoxArrow;
    QComboBox::mousePressEvent(e);
    // A list dropped with its arrow offers a new choice: the shown name is selected, so
    // typing searches afresh instead of adding to whatever the box showed.
    if (onArrow && isDroppedDown() && lineEdit())
        lineEdit()->selectAll();
}

void TwoColumnCombo::TakeFocus()
{
    arriveWithWindow_ = !window()->isActiveWindow();
    // Without a window manager nothing else gives the window its activation back.
    if (arriveWithWindow_)
        window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void TwoColumnCombo::focusInEvent(QFocusEvent *e)
{
    QComboBox::focusInEvent(e);
    const bool sentHere = e->reason() == Qt::ActiveWindowFocusReason && arriveWithWindow_;
    arriveWithWindow_ = false;
    if (is_passing_focus_change(e->reason()) && !sentHere)
        return;
    // Arriving at the list, the shown name is selected, so typing searches afresh
    // instead of adding to it (a click still puts the caret where it lands).
    if (e->reason() != Qt::MouseFocusReason)
        lineEdit()->selectAll();
    emit GotFocus();
    if (!dropDownOnFocus_)
        return;
    // Reached by a click in the edit: the list opens when the button comes up, since the
    // release of that same click would close a list opened at the press.
    if (e->reason() == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton) {
        dropOnRelease_ = true;
        return;
    }
    drop_down_soon();
}

void TwoColumnCombo::drop_down_soon()
{
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && isVisible() && isEnabled() && ListCount() > 0)
            DropDown();
    });
}

void TwoColumnCombo::focusOutEvent(QFocusEvent *e)
{
    if (!is_passing_focus_change(e->reason()))
        dropOnRelease_ = false;
    QComboBox::focusOutEvent(e);
    if (!is_passing_focus_change(e->reason()))
        emit LostFocus();
}

} // namespace ui
