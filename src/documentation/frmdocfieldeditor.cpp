/*
 * Implements the modal long-field editor. Form_Load copies EDITOR_CAPTION, EDITOR_MAX_LEN and
 * EDITOR_TEXT into the label and the memo box, and Form_Unload writes the memo's text back to
 * EDITOR_TEXT. The caller sets those globals before ShowModal and reads EDITOR_TEXT after it
 * returns. Enter and the button both close through Unload.
 */
#include "documentation/frmdocfieldeditor.h"

#include "data/brelmond.h"
#include "data/services.h"
#include "ui/bound_memo_box.h"
#include "ui/command_buttons.h"
#include "ui/dialogs.h"
#include "ui/help_window.h"
#include "ui/layout.h"
#include "ui/palette.h"
#include "ui/screen.h"

#include <QLabel>
#include <QPushButton>

namespace documentation {

using namespace BRELMOND;
using ui::place;

FRMDOCFIELDEDITOR::FRMDOCFIELDEDITOR(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("FRMDOCFIELDEDITOR"));
    setWindowTitle(QStringLiteral("DOCUMENTATION FIELD EDITOR"));

    auto *client = new QWidget(this);
    ui::fill_background(client, Qt::black);
    client->setFont(ui::form_font(8.25, true));
    setCentralWidget(client);

    LBLEDITOR = ui::make_label(client, {}, Qt::black, Qt::white, Qt::AlignLeft);
    LBLEDITOR->setObjectName(QStringLiteral("LBLEDITOR"));
    place(LBLEDITOR, 360, 0, 2655, 375);

    TXTEDITOR = new ui::BoundMemoBox(client);
    TXTEDITOR->setObjectName(QStringLiteral("TXTEDITOR"));
    TXTEDITOR->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::set_colours(TXTEDITOR, ui::palette::Cyan, Qt::black);
    place(TXTEDITOR, 360, 480, 7335, 3975);
    // KeyAscii is passed by reference, so the handler can swallow a key by setting it to 0.
    connect(TXTEDITOR, &ui::BoundMemoBox::KeyPress, this, [this](int &KeyAscii) { TXTEDITOR_KeyPress(KeyAscii); });

    ui::make_command_row(client, 4560, 615,
                         {{&CMDOK, QStringLiteral("&Accept These Edits"), "CMDOK", 1920, 4695}});
    connect(CMDOK, &QPushButton::clicked, this, [this] { CMDOK_Click(); });

    LBLCR = ui::make_label(client, QStringLiteral("Press [CTRL-Enter] to insert Carriage Return."),
                           ui::palette::Red, Qt::black, Qt::AlignHCenter);
    LBLCR->setObjectName(QStringLiteral("LBLCR"));
    QFont italic = LBLCR->font();
    italic.setItalic(true);
    LBLCR->setFont(italic);
    place(LBLCR, 1920, 5280, 4695, 375);
}

bool FRMDOCFIELDEDITOR::Form_Load()
{
    ui::set_help_file(HELP_PATH);
    ui::resize_twips(this, 8800, 6300);
    ui::center_window(this);
    LBLEDITOR->setText(EDITOR_CAPTION);
    // The limit is the field's editorLimit, 255 or 60000 for the window's long fields.
    TXTEDITOR->setTypedLimit(EDITOR_MAX_LEN);
    TXTEDITOR->setText(EDITOR_TEXT);
    TXTEDITOR->setFocus();
    return true;
}

void FRMDOCFIELDEDITOR::TXTEDITOR_KeyPress(int &KeyAscii)
{
    // Plain Enter (13) is swallowed and accepts, just as the button does.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        CMDOK_Click();
    } else if (KeyAscii == 10) {
        // Ctrl+Enter: a line break, which takes two characters of the field.
        KeyAscii = 0;
        // StoredLength counts what the field will hold. The break is refused with a beep if its
        // two characters would pass the limit; for example, 254 of 255 already used refuses it.
        if (TXTEDITOR->StoredLength() + 2 > EDITOR_MAX_LEN)
            ui::Beep();
        else
            TXTEDITOR->insertPlainText(QStringLiteral("\n"));
    }
}

void FRMDOCFIELDEDITOR::CMDOK_Click()
{
    // Accepting only closes the window; Form_Unload hands the text back.
    Unload();
}

void FRMDOCFIELDEDITOR::Form_Unload()
{
    // Every way of closing hands the edited text back.
    EDITOR_TEXT = TXTEDITOR->text();
    MINIMIZE_FORM(this);
}

} // namespace documentation
