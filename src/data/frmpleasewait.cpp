/*
 * Keeps at most one please-wait window alive through a file-level pointer. Show creates the window
 * on its first call, runs its load step and brings it to the front. Unload clears the pointer
 * before it restores the arrow pointer and destroys the window. Both pump pending events, so the
 * box paints before the caller starts its long work.
 */
#include "data/frmpleasewait.h"

#include "ui/screen.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace {
// Null whenever no box is loaded; Show and Unload test it, and instance() returns it as it stands.
FRMPLEASEWAIT *g_instance = nullptr;
}

FRMPLEASEWAIT::FRMPLEASEWAIT()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // No control box: a title bar without close, minimise or maximise buttons.
    setObjectName(QStringLiteral("FRMPLEASEWAIT"));
    setWindowTitle(QStringLiteral("RE-LOADING SPECIES NAMES ..."));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    Label1 = new QLabel(QStringLiteral("TORVEL Brelmonde is re-loading your Species Names.  "
                                       "This may take several moments.  Please be patient!"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(14);
    Label1->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
}

FRMPLEASEWAIT *FRMPLEASEWAIT::instance()
{
    return g_instance;
}

void FRMPLEASEWAIT::Form_Load()
{
    ui::hourglass();
    ui::do_events();
    // Sized before centring, so centre_window places the final 7000 by 2700 box.
    ui::resize_twips(this, 7000, 2700);
    ui::center_window(this);
}

void FRMPLEASEWAIT::Form_Unload()
{
    ui::arrow();
}

void FRMPLEASEWAIT::Show()
{
    if (!g_instance) {
        g_instance = new FRMPLEASEWAIT();
        g_instance->Form_Load();
    }
    g_instance->show();
    g_instance->raise();
    // Without this pass the box could stay unpainted while the caller blocks in its reload.
    ui::do_events();
}

void FRMPLEASEWAIT::Unload()
{
    if (!g_instance)
        return;
    FRMPLEASEWAIT *box = g_instance;
    // Cleared before the teardown, so instance() and a later Show never see a box that is being
    // destroyed.
    g_instance = nullptr;
    box->Form_Unload();
    box->hide();
    delete box;
}
