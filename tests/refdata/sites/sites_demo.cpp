// The program with the reference-data editor and the census window registered behind the
// main menu's buttons, to look at the new-site wizard in a running program (not a test):
//     sites_demo <program folder>
// Work on a copy of a program folder: the windows write to its databases. Once the main menu
// is up the demo switches it to the tutorial database and presses its reference-data button.
#include "app/frmmainmenu.h"
#include "app/frmtorphoto.h"
#include "data/brelmond.h"
#include "entry/entry_forms.h"
#include "refdata/refdata_forms.h"
#include "sys/program_folder.h"
#include "sys/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelmonde"));
    QApplication::setQuitOnLastWindowClosed(false);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
    sys::set_program_folder(folder);
    sys::set_settings_folder(QDir(folder).filePath(QStringLiteral("settings")));
    refdata::register_forms();
    entry::register_forms();
    app::FRMTORPHOTO::wait_ms = 300;
    (new app::FRMTORPHOTO)->Load();

    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, [poll, folder] {
        app::FRMMAINMENU *menu = app::FRMMAINMENU::instance();
        if (!menu || !menu->isVisible())
            return;
        poll->stop();
        BRELMOND::DB_PATH = QDir(folder).filePath(QStringLiteral("TUTORIAL.DTB"));
        menu->CMDMAINMENU_Click(1);
    });
    poll->start(200);
    return QApplication::exec();
}
