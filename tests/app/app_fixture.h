#pragma once
// What every test of the application shell starts from: the program folder, settings store,
// scripted dialogs and throwing end of ProgramTest, and fake windows behind the main menu's
// buttons.

#include "app/frmmainmenu.h"
#include "db/dao.h"
#include "fake_window.h"
#include "program_test.h"

#include <functional>
#include <map>
#include <memory>

class AppTest : public ProgramTest
{
protected:
    AppTest();
    ~AppTest() override;

    // Registers a fake window under the name; its log records what happened to it.
    FakeWindowLog &fake(const QString &name);

    // The main menu, loaded (shown) as at start.
    app::FRMMAINMENU &load_menu();
    app::FRMMAINMENU &menu() { return *menu_; }

    // The stored setting, or "<missing>".
    static QString stored(const QString &section, const QString &key);
    static void store(const QString &section, const QString &key, const QString &value);

    // A database of the program folder, opened through the shared workspace.
    std::unique_ptr<dao::Database> open_db(const QString &file);
    // The first column of the first row of a query on it.
    QVariant query_value(const QString &file, const QString &sql);

private:
    std::map<QString, std::unique_ptr<FakeWindowLog>> logs_;
    std::unique_ptr<app::FRMMAINMENU> menu_;
    int savedWait_;
};
