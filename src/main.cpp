// Brelmonde: the program starts with its start-up window, which hands over to the main menu.
#include "ui/form.h"
#include "app/frmtorphoto.h"
#include "documentation/documentation_forms.h"
#include "entry/entry_forms.h"
#include "refbook/refbook_forms.h"
#include "refdata/frmrefdata.h"
#include "reports/frmreportsmenu.h"
#include "sys/program_folder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelmonde"));
    // The main menu hides behind each window it opens; the program ends from the main menu.
    QApplication::setQuitOnLastWindowClosed(false);
    sys::set_program_folder(QCoreApplication::applicationDirPath());

    // The windows the main menu opens, by name (see ui/form.h); a button whose window is
    // not registered opens nothing.
    entry::register_forms();
    documentation::register_forms();
    ui::register_form(QStringLiteral("FRMREFDATA"), [] { return new refdata::FRMREFDATA; });
    refbook::register_forms();
    ui::register_form(QStringLiteral("FRMREPORTSMENU"), [] { return new reports::FRMREPORTSMENU; });

    (new app::FRMTORPHOTO)->Load();
    return QApplication::exec();
}
