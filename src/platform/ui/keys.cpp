/*
 * Translates between Qt key events and the virtual-key codes, shift-state bits and typed-character
 * codes that the windows' handlers test. Letters, digits and F1-F12 map by offset across
 * contiguous ranges; the other keys go through a table, and qt_key maps those same codes back.
 * vb_key_ascii and is_alt_character decide what a key types from the event's text and modifiers.
 */
#include "ui/keys.h"

#include <QKeyEvent>

namespace ui {

int vb_key_code(int key)
{
    // Qt reports the key, not the character, so a and A both give the upper-case code: Key_C gives
    // 'A' + 2 = 67.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return '0' + (key - Qt::Key_0);
    // Example: Key_F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    // Shift+Tab arrives as Backtab; it gives Tab here, and the Shift shows in the shift state.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    // Keys outside the table, such as punctuation, give 0.
    default: return 0;
    }
}

int vb_key_code(const QKeyEvent *e)
{
    return vb_key_code(e->key());
}

int vb_shift_state(Qt::KeyboardModifiers modifiers)
{
    // Bits combine: Ctrl+Shift gives 1 | 2 = 3. Meta is not reported.
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        state |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        state |= vbAltMask;
    return state;
}

int vb_key_ascii(const QKeyEvent *e)
{
    // Checked before the modifier test, so these three give their codes even with Ctrl or Alt
    // held.
    switch (e->key()) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Escape: return vbKeyEscape;
    default: break;
    }
    // Any Ctrl, Alt or Meta chord types nothing, even when the event carries text.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString text = e->text();
    // Tab's text is a tab character, which does not print, so it gives 0.
    if (text.isEmpty() || !text.at(0).isPrint())
        return 0;
    return text.at(0).unicode();
}

bool is_alt_character(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers mods = e->modifiers();
    const QString text = e->text();
    // Alt or Meta counts, but not together with Ctrl.
    return (mods & (Qt::AltModifier | Qt::MetaModifier)) && !(mods & Qt::ControlModifier) && !text.isEmpty()
           && text.at(0).isPrint();
}

Qt::Key qt_key(int code)
{
    // Inverse of vb_key_code: 90 gives Key_A + 25. Tab comes back as Key_Tab, never Backtab, and
    // unknown codes give Key_unknown.
    if (code >= 'A' && code <= 'Z')
        return static_cast<Qt::Key>(Qt::Key_A + (code - 'A'));
    if (code >= '0' && code <= '9')
        return static_cast<Qt::Key>(Qt::Key_0 + (code - '0'));
    if (code >= vbKeyF1 && code <= vbKeyF12)
        return static_cast<Qt::Key>(Qt::Key_F1 + (code - vbKeyF1));
    switch (code) {
    case vbKeyBack: return Qt::Key_Backspace;
    case vbKeyTab: return Qt::Key_Tab;
    case vbKeyReturn: return Qt::Key_Return;
    case vbKeyShift: return Qt::Key_Shift;
    case vbKeyControl: return Qt::Key_Control;
    case vbKeyMenu: return Qt::Key_Alt;
    case vbKeyEscape: return Qt::Key_Escape;
    case vbKeySpace: return Qt::Key_Space;
    case vbKeyPageUp: return Qt::Key_PageUp;
    case vbKeyPageDown: return Qt::Key_PageDown;
    case vbKeyEnd: return Qt::Key_End;
    case vbKeyHome: return Qt::Key_Home;
    case vbKeyLeft: return Qt::Key_Left;
    case vbKeyUp: return Qt::Key_Up;
    case vbKeyRight: return Qt::Key_Right;
    case vbKeyDown: return Qt::Key_Down;
    case vbKeyInsert: return Qt::Key_Insert;
    case vbKeyDelete: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

} // namespace ui
