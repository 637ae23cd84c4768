// Shows the window platform's list controls in a real window, for a look at how they
// render: run it under a display (or xvfb-run) and take a screenshot. Not a test and not
// part of the program. It closes itself after the number of seconds given (default 5).

#include "ui/grid_list.h"
#include "ui/list_box.h"
#include "ui/screen.h"
#include "ui/tab_strip.h"
#include "ui/two_column_combo.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QString(argv[1]).toInt() : 5;

    QWidget window;
    window.setWindowTitle("Window platform controls");
    auto *grid = new QGridLayout(&window);

    auto *strip = new ui::TabStrip(&window);
    strip->setTabs({"Default Species List", "Documentation Info", "Data Entry Mode", "CD Drive"});
    strip->setMinimumHeight(60);
    grid->addWidget(strip, 0, 0, 1, 2);

    grid->addWidget(new QLabel("Name of Site:"), 1, 0);
    auto *combo = new ui::TwoColumnCombo(&window);
    combo->setColumnHeader(0, "Name of Site");
    combo->setColumnHeader(1, "Site ID Code");
    for (const char *row : {"Pine Ridge\tPR", "Bayfront Park\tBFP", "Alder Marsh\tAM",
                            "Bay Road Pond\tBRP", "Baywood\tBW", "Cedar Hollow\tCH"})
        combo->AddItem(row);
    grid->addWidget(combo, 1, 1);

    auto *list = new ui::ListBox(&window);
    list->setColumns(3);
    list->setMultiSelect(ui::ListBox::MultiSelectExtended);
    list->setClickToggles(true);
    ui::set_back_color(list, ui::vb_color(0xFFFF00));
    const char *birds[] = {"Common Loon", "Pied-billed Grebe", "Horned Grebe", "Red-necked Grebe",
                           "Double-crested Cormorant", "American Bittern", "Great Blue Heron",
                           "Great Egret", "Snowy Egret", "Green Heron", "Tundra Swan",
                           "Mute Swan", "Snow Goose", "Canada Goose", "Wood Duck",
                           "American Black Duck", "Mallard", "Northern Pintail",
                           "Blue-winged Teal", "Northern Shoveler", "Gadwall",
                           "American Wigeon", "Canvasback", "Redhead", "Ring-necked Duck"};
    int code = 1000;
    for (const char *b : birds)
        list->AddItem(QStringLiteral("%1***%2").arg(b).arg(code += 10));
    for (int row : {1, 6, 12, 20})
        list->setSelected(row, true);
    grid->addWidget(list, 2, 0, 1, 2);

    auto *report = new ui::GridList(&window);
    report->setup("CENSUS VISITS 1/1/1999 TO 12/31/1999", {{"Date", 0.2, 0xFFFF00},
                                                           {"Site", 0.35, 0x00FF00},
                                                           {"Observers", 0.45, 0xFFFFFF}});
    report->AddItem("1/5/1999\tPine Ridge\tJ. Smith, A. Jones");
    report->AddItem("2/14/1999\tBayfront Park\tJ. Smith");
    report->AddItem("5/30/1999\tAlder Marsh\tA. Jones, the county club on its spring count");
    grid->addWidget(report, 3, 0, 1, 2);

    window.resize(640, 520);
    window.show();
    // Drop the site list open with both columns, as a window does on focus.
    window.activateWindow();
    QTimer::singleShot(300, combo, [combo] {
        combo->setKeyColumnHidden(false);
        combo->setFocus(Qt::TabFocusReason);
    });
    // Then type the beginning of a name: the list goes to the first row it begins.
    QTimer::singleShot(900, combo, [combo] { QTest::keyClicks(combo->listView(), "bay r"); });
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
