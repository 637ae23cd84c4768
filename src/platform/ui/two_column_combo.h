#pragma once
// Two-column drop-down list: column 0 the name the user reads and types, column 1 the
// key the program reads back. Rows are appended as one text, "name<TAB>key", and keep
// the order appended. The key is held as item data and never parsed out of the shown text.
//
// Selection: ListIndex is the selected row, -1 for none. SelChange is raised only when
// the user chooses a row (a click in the list, Enter on a row found by typing, the arrow
// keys on the closed list); Clear, setListIndex, SearchAndSelect and setText never raise it.
// Typing searches the names: the first row whose name begins with the typed text becomes
// the selected row (none when no name does), while the edit keeps what was typed.

#include <QComboBox>

class QStandardItemModel;
class QTreeView;

namespace ui {

class TwoColumnCombo : public QComboBox
{
    Q_OBJECT
public:
    enum Column { NameColumn = 0, KeyColumn = 1 };

    explicit TwoColumnCombo(QWidget *parent = nullptr);

    // Rows.
    void Clear();
    void AddItem(const QString &row); // "name<TAB>key"; a text without a tab has no key
    void AddRow(const QString &name, const QString &key);
    void RemoveItem(int row);
    int ListCount() const;
    QString List(int row, int column = NameColumn) const;

    // Selection.
    int ListIndex() const;
    void setListIndex(int row); // -1 (or any row that does not exist) selects none
    // Text of a column of the selected row; empty when no row is selected.
    QString ColumnText(int column) const;
    // The first row whose column equals text (letter case and trailing blanks aside), or -1.
    int SearchText(const QString &text, int column = NameColumn) const;
    // Selects the row SearchText finds (none when it finds none) and returns its index.
    int SearchAndSelect(const QString &text, int column = NameColumn);

    // The edit text: what the list shows or the user typed.
    QString Text() const;
    void setText(const QString &text);

    // Look.
    void setColumnHeader(int column, const QString &text);
    QString columnHeader(int column) const;
    void setHeadersVisible(bool visible);
    void setKeyColumnHidden(bool hidden);
    void setDropDownOnFocus(bool on) { dropDownOnFocus_ = on; }
    void DropDown();
    bool isDroppedDown() const;
    // Moves the focus here as an arrival (GotFocus, the list opening on focus), also while
    // the window is inactive, as just after a message box: the window is activated, and the
    // focus that arrives with the activation counts as an arrival, not as coming back.
    void TakeFocus();

    QTreeView *listView() const { return view_; }

signals:
    // KeyCode 0 after the handler drops the key; so does KeyAscii 0, and a changed
    // KeyAscii types that character instead.
    void KeyDown(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void SelChange();
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    void showPopup() override;

private:
    bool handle_key(QKeyEvent *e, bool fromList);
    void type_ahead();
    void select_quietly(int row);
    void commit_choice();
    void after_rows_changed(int indexBefore);
    void drop_down_soon();

    QStandardItemModel *model_;
    QTreeView *view_;
    bool dropDownOnFocus_ = true;
    bool dropOnRelease_ = false; // focus came with a mouse press in the edit
    bool arriveWithWindow_ = false; // TakeFocus while the window was inactive
    bool inKey_ = false;
    int quiet_ = 0;       // >0 while the program, not the user, changes the selection
    int committed_ = -1;  // the row SelChange last reported (or the program set)
};

} // namespace ui
