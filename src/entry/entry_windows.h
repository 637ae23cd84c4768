#pragma once
// Small helpers the windows of observation entry share.

#include "data/brelmond.h"
#include "ui/layout.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace entry {

using ui::fill_background;

// Lets the window's own shortcuts (Ctrl+Z, Ctrl+R, F11 ...) past a drop-down list: its edit
// box would take them as editing keys, and its open list would swallow them.
void pass_window_shortcuts(QWidget *listWithEdit);


} // namespace entry
