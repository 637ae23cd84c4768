#pragma once
// The command buttons along the bottom of a window, placed in twips.
//
//   ui::make_command_row(client, 6240, 615, {{&CMDEXIT, QStringLiteral("E&xit"), "CMDEXIT", 120, 1860},
//                                            {&CMDOK, QStringLiteral("&OK"), "CMDOK", 2160, 1860}});
//
// By default the keyboard never lands on the buttons (their commands have keys of their own,
// and typing belongs to the window's boxes and lists); a window whose buttons are reached by
// Tab passes ui::ButtonFocus::Takes.

#include <QString>

#include <array>
#include <initializer_list>

class QPushButton;
class QWidget;

namespace ui {

enum class ButtonFocus { Never, Takes };

// One command button with its caption and object name (the control's name).
QPushButton *make_command_button(QWidget *parent, const QString &caption, const char *name,
                                 ButtonFocus focus = ButtonFocus::Never);

struct CommandButton
{
    QPushButton **into; // the window's member that receives the button
    QString caption;
    const char *name;
    int left;  // twips
    int width; // twips
};

// A row of command buttons at one top and height (twips).
void make_command_row(QWidget *parent, int top, int height, std::initializer_list<CommandButton> buttons,
                      ButtonFocus focus = ButtonFocus::Never);

// The data windows' five commands, Add New, Find, Save, Delete and Exit, 420 twips high, each
// `width` wide and `step` apart from 120 twips on.
void make_data_commands(QWidget *parent, std::array<QPushButton **, 5> into, int top, int width, int step);

} // namespace ui
