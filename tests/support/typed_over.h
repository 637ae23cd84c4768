#pragma once
// A box with a length limit, full or nearly so, a selection in it, and keys typed as a user
// types them. The whole text counts against the limit, selected or not: a full box refuses
// every character with a beep whatever is selected, and Backspace still deletes; a box short
// of its limit takes a character in place of the selection.
//
//     const TypedOver cases[] = {
//         {w->TXTDATE, "12/25/2025", Selected::All, "5", "12/25/2025", 1},
//         {w->TXTDATE, "12/25/2025", Selected::Last, "\b6", "12/25/2026", 0},
//     };
//     for (const TypedOver &c : cases)
//         expect_typed_over(c, *dlg_);
//
// A one-line box, a drop-down list's typing line or a long-field box (whose texts are given
// with CR LF line breaks, as stored). In the typed keys "\n" is Ctrl+Enter and "\b" Backspace.

#include "scripted_dialogs.h"

#include <QString>

class QWidget;

enum class Selected {
    None,  // the caret after the text
    All,   // the whole text, as Tab or a click into some boxes selects it
    First, // its first character
    Last,  // its last character (a line break counts as one)
};

struct TypedOver
{
    QWidget *box;
    QString text; // what the box holds first
    Selected selected;
    QString typed;
    QString expected; // what it holds after
    int beeps;        // keys refused
};

// The box takes the focus, is given its text and selection, and the keys are typed.
void expect_typed_over(const TypedOver &c, ScriptedDialogs &dlg);
