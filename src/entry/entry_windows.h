#pragma once
// Small helpers the windows of observation entry share.

#include "data/brelmond.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>

class QPushButton;

namespace entry {

// A command button the keyboard never lands on (the commands have their keys).
QPushButton *make_button(QWidget *parent, const QString &caption, const char *name);

// The row of the data windows' five command buttons (Add New, Find, Save, Delete, Exit),
// made into the window's members and placed in twips from the left edge.
void make_command_buttons(QWidget *parent, std::array<QPushButton **, 5> into, int top, int width,
                          int step);

// A window's own background colour, without passing it on to the boxes inside it.
void fill_background(QWidget *w, const QColor &colour);

// A control's own Visible setting, whether or not its window is on screen.
inline bool visible(const QWidget *w)
{
    return !w->isHidden();
}

// Lets the window's own shortcuts (Ctrl+Z, Ctrl+R, F11 ...) past a drop-down list: its edit
// box would take them as editing keys, and its open list would swallow them.
void pass_window_shortcuts(QWidget *listWithEdit);

// A table recordset of SIGHTING_DB on its named index. Engine errors are thrown.
BRELMOND::RecordsetPtr open_table(const QString &table, const QString &index);

} // namespace entry
