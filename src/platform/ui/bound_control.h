#pragma once
// What every control bound to a data control shares: the field it shows, the data control
// it belongs to, and the changed mark the data control reads before it writes a row.
//
// The changed mark (DataChanged) is set by every change of the shown text, by typing or
// by code, and cleared when the data control loads the control from the row or when the
// program clears it. Code that fills a box (defaults of a new row, a choice copied from a
// drop-down list) therefore counts as a change, which is what the windows rely on.

#include <QString>
#include <QVariant>
#include <functional>

class QKeyEvent;
class QWidget;

namespace ui {

class DataControl;

class BoundControl
{
public:
    BoundControl() = default;
    BoundControl(const BoundControl &) = delete;
    BoundControl &operator=(const BoundControl &) = delete;
    virtual ~BoundControl();

    void setDataSource(DataControl *dc);

    // The field of the data control's row; "" unbinds. A new binding shows its field at
    // the data control's next Refresh or move.
    QString DataField() const { return field_; }
    void setDataField(const QString &field) { field_ = field; }

    bool DataChanged() const { return changed_; }
    void setDataChanged(bool changed) { changed_ = changed; }

    // Text shown <-> field value: Null shows as "", an empty text is written as Null;
    // dates show as M/D/YYYY; numbers without float noise.
    static QString text_of(const QVariant &value);
    static QVariant value_of(const QString &text);

protected:
    virtual QString boundText() const = 0;
    virtual void showBoundText(const QString &text) = 0;
    // Concrete controls call this from their text-changed notification.
    void text_was_changed()
    {
        if (!loading_)
            changed_ = true;
    }

private:
    friend class DataControl;
    void load_value(const QVariant &value); // from the row: shows it, clears the mark
    QVariant stored_value() const { return value_of(boundText()); }
    void forget_source() { source_ = nullptr; }

    DataControl *source_ = nullptr;
    QString field_;
    bool changed_ = false;
    bool loading_ = false;
};

// The KeyPress step every bound box runs on a key event. raiseKeyPress raises the box's
// KeyPress(KeyAscii), whose handler may replace the key or drop it (0). Then Enter never
// reaches the text, and a printable key is refused with a beep once the box holds `limit`
// characters (0 = no limit), selected or not; Backspace always passes.
// Returns PassKeyOn (hand the event to the editor), 0 (swallowed) or the character to type
// in place of the key pressed.
constexpr int PassKeyOn = -1;
int filter_bound_key(const QKeyEvent *event, int currentLength, int limit,
                     const std::function<void(int &KeyAscii)> &raiseKeyPress);

// What a paste may put into a box besides its length (digits only, ...); empty allows
// any text.
using PasteRule = std::function<bool(const QString &pasted)>;

// Pasting (the paste key, the context menu, the middle button, a drop) obeys a box's typed
// limit and its paste rule: a paste that would break either is refused whole, with a beep,
// so nothing pasted is cut silently. Lengths are counted as the text is stored.
bool paste_fits(int currentLength, int selectedLength, int pastedLength, const QString &pasted,
                int limit, const PasteRule &rule);

// True when a shortcut of the box's window (a menu item's F3, Ctrl+Z ...) claims the key:
// such keys go to the window's commands, not to the box's own editing keys.
bool window_shortcut_claims(const QWidget *box, const QKeyEvent *event);

} // namespace ui
