// The program as it starts, with the reference-data editor registered behind the main
// menu's button, to look at under a virtual screen. Arguments: the program folder to run in
// (a copy of the shipped one), then optionally a table word (FAMILY, SPECIES, NLIST, ...,
// or DEFAULT for the species of the default list, IMPORT for the list import, NEWSITE for
// a new site). Once the
// main menu is up, the demo switches it to the tutorial database, presses its
// reference-data button and opens that table.
#include "ui/form.h"
#include "app/frmmainmenu.h"
#include "app/frmtorphoto.h"
#include "data/brelmond.h"
#include "data/window_names.h"
#include "refdata/frmrefdata.h"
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
    const QString table = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    sys::set_program_folder(folder);
    sys::set_settings_folder(QDir(folder).filePath(QStringLiteral("settings")));
    refdata::register_forms();
    app::FRMTORPHOTO::wait_ms = 300;
    (new app::FRMTORPHOTO)->Load();

    auto *poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, [poll, folder, table] {
        app::FRMMAINMENU *menu = app::FRMMAINMENU::instance();
        if (!menu || !menu->isVisible())
            return;
        poll->stop();
        BRELMOND::DB_PATH = QDir(folder).filePath(QStringLiteral("TUTORIAL.DTB"));
        menu->CMDMAINMENU_Click(1);
        auto *editor = qobject_cast<refdata::FRMREFDATA *>(ui::find_form(windows::kRefData));
        if (!editor || table.isEmpty())
            return;
        if (table == QLatin1String("DEFAULT")) {
            editor->open_table(QStringLiteral("SPECIES"));
            editor->MNUINVOKE_Click();
        } else if (table == QLatin1String("NEWSITE")) {
            editor->CMDADDNEW_Click(); // a new site: the wizard's first step
        } else if (table == QLatin1String("IMPORT")) {
            editor->open_table(QStringLiteral("NLIST"));
            editor->MNUIMPORT_Click();
        } else {
            editor->open_table(table);
        }
    });
    poll->start(200);
    return QApplication::exec();
}
