// Shows the protocol's test window over a copy of the shipped database, to look at.
//   protocol_demo [family|country] [seconds]
#include "frmtestdata.h"

#include "program_folder.h"
#include "ui/data_control.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("family");
    const int seconds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;

    TestProgramFolder folder;
    const TestTable table = which == QStringLiteral("country") ? country_table() : family_table();
    FRMTESTDATA window(folder.file(QStringLiteral("BRELMOND.DTB")), table);
    window.resize(420, 200);
    window.show();
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
