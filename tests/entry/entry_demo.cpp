// The program with the observation-entry windows registered, to look at them in a running
// program:  entry_demo <program folder> [settings folder]
// (Not a test. Work on a copy of a program folder: the windows write to its databases.)
#include "app/frmtorphoto.h"
#include "entry/entry_forms.h"
#include "sys/program_folder.h"
#include "sys/settings_store.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelmonde"));
    QApplication::setQuitOnLastWindowClosed(false);
    sys::set_program_folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath());
    if (argc > 2)
        sys::set_settings_folder(QString::fromLocal8Bit(argv[2]));
    entry::register_forms();
    (new app::FRMTORPHOTO)->Load();
    return QApplication::exec();
}
