// The program as it starts, with the reference-data editor registered behind the main
// menu's button, run in the program folder given as the first argument.
#include "app/form.h"
#include "app/frmtorphoto.h"
#include "refdata/frmrefdata.h"
#include "sys/program_folder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brelmonde"));
    QApplication::setQuitOnLastWindowClosed(false);
    sys::set_program_folder(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QCoreApplication::applicationDirPath());
    app::register_form(QStringLiteral("FRMREFDATA"), [] { return new refdata::FRMREFDATA; });
    (new app::FRMTORPHOTO)->Load();
    return QApplication::exec();
}
