#pragma once
// The long-field editor: a larger box for one dark blue field of the documentation window,
// shown modally by F12. It takes EDITOR_CAPTION, EDITOR_TEXT and EDITOR_MAX_LEN and hands the
// edited text back in EDITOR_TEXT when it closes. Enter accepts; Ctrl+Enter puts a line
// break (carriage return + line feed) into the text. Typing and pasting stop at the limit,
// a line break counted as the two characters it is stored as.

#include "ui/form.h"

class QLabel;
class QPushButton;

namespace ui {
class BoundMemoBox;
}

namespace documentation {

class FRMDOCFIELDEDITOR : public ui::Form
{
    Q_OBJECT
public:
    explicit FRMDOCFIELDEDITOR(QWidget *parent = nullptr);

    QLabel *LBLEDITOR = nullptr;
    ui::BoundMemoBox *TXTEDITOR = nullptr;
    QPushButton *CMDOK = nullptr;
    QLabel *LBLCR = nullptr;

    void CMDOK_Click();

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    void TXTEDITOR_KeyPress(int &KeyAscii);
};

} // namespace documentation
