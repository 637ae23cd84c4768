#pragma once
// The standard list box: rows of text with optional item data, kept in the order added or
// sorted by their text (letter case aside; a row "name***key" by its name first), single
// or multiple selection, and optionally
// newspaper columns (rows run down the first column, then the next).
//
// With click toggling on, every click on a row selects or unselects that row alone and
// leaves the others as they are: a multiple choice made by clicking, with no key held.

#include <QElapsedTimer>
#include <QListWidget>
#include <QVariant>

namespace ui {

class ListBox : public QListWidget
{
    Q_OBJECT
public:
    enum MultiSelect { MultiSelectNone = 0, MultiSelectSimple = 1, MultiSelectExtended = 2 };

    explicit ListBox(QWidget *parent = nullptr);

    // Rows. AddItem returns where the row went (its place in the sort order when sorted).
    int AddItem(const QString &text, const QVariant &itemData = {});
    void RemoveItem(int row);
    void Clear();
    int ListCount() const;
    QString List(int row) const;
    QVariant ItemData(int row) const;

    void setSorted(bool sorted);

    // In single selection the selected row, -1 for none (the caret alone is no choice, and
    // taking the focus chooses nothing); in
    // multiple selection the caret's row. Setting it selects that row alone in single
    // selection and only moves the caret in multiple selection.
    int ListIndex() const;
    void setListIndex(int row);

    bool Selected(int row) const;
    void setSelected(int row, bool selected);
    int SelCount() const;

    void setMultiSelect(MultiSelect mode);
    void setClickToggles(bool on);

    // 0: one column scrolled up and down; n: n newspaper columns across the width.
    void setColumns(int columns);
    int Columns() const { return columns_; }

    // Typing moves to the first row that starts with what was typed. In a multiple choice
    // it only moves there: rows are marked and unmarked by Space or a click, never by typing.
    // Keys typed within the keyboard input interval of each other make one text, and while
    // such a text is being typed a blank is part of it ("American Black Duck"): Space marks
    // only when no name is being typed.
    void keyboardSearch(const QString &search) override;

signals:
    void DblClick();
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    int sorted_row_for(const QString &text) const;
    void apply_selection_mode();
    void apply_columns();

    bool typing_name() const;

    QString typed_;            // the text typed so far, as the view searches for it
    QElapsedTimer lastTyped_;  // when its last key came
    bool sorted_ = false;
    MultiSelect multi_ = MultiSelectNone;
    bool clickToggles_ = false;
    int columns_ = 0;
};

} // namespace ui
