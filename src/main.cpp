// Brelmonde: the program starts with its start-up window, which hands over to the main menu.
#include "app/frmtorphoto.h"
#include "data/services.h"
#include "program_forms.h"
#include "sys/program_folder.h"
#include "ui/application.h"

int main(int argc, char *argv[])
{
    ui::Application app(argc, argv);
    // An error no window handles is shown as fatal and the program ends in order, never
    // silently.
    BRELMOND::end_on_unhandled_errors();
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
