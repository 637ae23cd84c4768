/*
 * Creates command buttons with their captions and object names and places them in twips through
 * place(); by default they take no keyboard focus. make_command_row stores each new button through
 * its into pointer, and make_data_commands lays the five data commands out from left to right.
 */
#include "ui/command_buttons.h"

#include "ui/layout.h"

#include <QPushButton>

namespace ui {

QPushButton *make_command_button(QWidget *parent, const QString &caption, const char *name, ButtonFocus focus)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (focus == ButtonFocus::Never)
        b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void make_command_row(QWidget *parent, int top, int height, std::initializer_list<CommandButton> buttons,
                      ButtonFocus focus)
{
    for (const CommandButton &b : buttons) {
        *b.into = make_command_button(parent, b.caption, b.name, focus);
        place(*b.into, b.left, top, b.width, height);
    }
}

void make_data_commands(QWidget *parent, std::array<QPushButton **, 5> into, int top, int width, int step)
{
    static const char *const captions[] = {"&Add New", "Find", "&Save", "&Delete", "E&xit"};
    static const char *const names[] = {"CMDADDNEW", "CMDFIND", "CMDSAVE", "CMDDELETE", "CMDEXIT"};
    // Captions and names are paired by index, and entry i sits at 120 + i * step: a step of 1200
    // puts Save at 2520 twips.
    for (int i = 0; i < 5; ++i) {
        *into[i] = make_command_button(parent, QString::fromLatin1(captions[i]), names[i]);
        place(*into[i], 120 + i * step, top, width, 420);
    }
}

} // namespace ui
