#pragma once
// Key codes and shift states as the windows' key handlers test them: KeyDown gets the
// platform's virtual-key code (Enter 13, Esc 27, F2 113 ...) and a shift state (Shift 1,
// Ctrl 2, Alt 4); KeyPress gets the typed character's code, 0 dropping the key. Also the
// test the controls make before raising GotFocus and LostFocus.

#include <Qt>

class QKeyEvent;

namespace ui {

// A focus change that is not the user moving between controls: a menu or a drop-down list
// opening or closing, or another window (a message box) coming up or going away. The
// control keeps the focus of its window, so it raises no GotFocus or LostFocus for it.
inline bool is_passing_focus_change(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF3 = 114,
    vbKeyF4 = 115,
    vbKeyF5 = 116,
    vbKeyF6 = 117,
    vbKeyF7 = 118,
    vbKeyF8 = 119,
    vbKeyF9 = 120,
    vbKeyF10 = 121,
    vbKeyF11 = 122,
    vbKeyF12 = 123,
};

enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The virtual-key code of a key event (letters as upper case 65-90, digits 48-57);
// 0 for a key the windows never test.
int vb_key_code(const QKeyEvent *e);
int vb_key_code(int qtKey);
int vb_shift_state(Qt::KeyboardModifiers modifiers);
// The character code a key event types (8 Backspace, 13 Enter, 27 Esc, the text's first
// character otherwise); 0 when the key types nothing.
int vb_key_ascii(const QKeyEvent *e);
// A printable character typed with Alt (no Ctrl): it types nothing into a box, and what no
// menu or button took is refused with a beep.
bool is_alt_character(const QKeyEvent *e);
// The Qt key for a virtual-key code (for tests and for re-sending a replaced key).
Qt::Key qt_key(int vbKeyCode);

} // namespace ui
