// Brelmonde: the program starts with its start-up window, which hands over to the main menu.
#include "app/app_forms.h"
#include "app/frmtorphoto.h"
#include "documentation/documentation_forms.h"
#include "entry/entry_forms.h"
#include "refbook/refbook_forms.h"
#include "refdata/refdata_forms.h"
#include "reports/reports_forms.h"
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
    // of data/window_links.h: here every part of the program registers its windows, so no
    // feature folder needs another's window headers.
    app::register_forms();
    entry::register_forms();
    documentation::register_forms();
    refdata::register_forms();
    reports::register_forms();
    refbook::register_forms();

    (new app::FRMTORPHOTO)->Load();
    return QApplication::exec();
}
