#pragma once
// The start-up window: brings a reference-book update into place, shows the welcome text for
// seven seconds (Esc ends the wait), then hands over to the main menu.

#include "ui/form.h"

#include <QStringList>

namespace app {

class FRMTORPHOTO : public ui::Form
{
    Q_OBJECT
public:
    explicit FRMTORPHOTO(QWidget *parent = nullptr);

    // How long the welcome text stays; tests shorten it.
    static inline int wait_ms = 7000;

    // The reference-book update (see ref_update.h); shows its own messages.
    void UPDATE_REF_DATABASE();

    void Form_KeyPress(int keyAscii);

    // The six welcome lines, leading blanks included.
    static QStringList welcome_lines();

    bool ESC_PRESSED = false;

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace app
