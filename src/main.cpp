// Brelmonde: the program starts with its start-up window, which hands over to the main menu.
#include "app/frmtorphoto.h"
#include "program_forms.h"
#include "sys/program_folder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelmonde"));
    // The main menu hides behind each window it opens; the program ends from the main menu.
    QApplication::setQuitOnLastWindowClosed(false);
    sys::set_program_folder(QCoreApplication::applicationDirPath());

    // The windows reach each other by name (data/window_names.h) and through the interfaces
    // of data/window_links.h, so no feature folder needs another's window headers.
    register_program_forms();

    (new app::FRMTORPHOTO)->Load();
    return QApplication::exec();
}
