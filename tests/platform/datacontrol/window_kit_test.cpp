// The window kit: two-column lists filled from a recordset, the single-instance window slot
// and the command-button row.

#include "program_folder.h"
#include "ui/command_buttons.h"
#include "ui/form.h"
#include "ui/recordset_lists.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"
#include "ui/window_slot.h"

#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QStringList rows(const ui::TwoColumnCombo &list)
{
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        out << list.List(i) + QLatin1Char('=') + list.List(i, ui::TwoColumnCombo::KeyColumn);
    return out;
}

TEST(RecordsetLists, AGroupIsListedWithoutTrailingBlanksAndAnEmptyGroupEmptiesTheList)
{
    TestProgramFolder folder;
    const QString path = folder.file(QStringLiteral("TUTORIAL.DTB"));
    {
        auto db = dao::Workspace::Default().OpenDatabase(path);
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT * FROM MINOR_AREA ORDER BY MAJ_AREA_ID, MIN_AREA_NAME"),
            dao::RecordsetType::Dynaset);
        rs->FindFirst(QStringLiteral("MINOR_AREA_ID = 2"));
        rs->Edit();
        rs->SetField(QStringLiteral("MIN_AREA_NAME"), QStringLiteral("Atlantic   "));
        rs->Update();
        ui::TwoColumnCombo list;
        list.AddRow(QStringLiteral("left over"), QStringLiteral("0"));
        ASSERT_TRUE(ui::fill_group(&list, *rs, QStringLiteral("MAJ_AREA_ID"), 2,
                                   QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID")));
        EXPECT_EQ(rows(list), QStringList({"Berks=6", "Lancaster=4", "Lebanon=5"}));
        ASSERT_TRUE(ui::fill_group(&list, *rs, QStringLiteral("MAJ_AREA_ID"), 1,
                                   QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID")));
        EXPECT_EQ(rows(list).first(), "Atlantic=2");
        EXPECT_EQ(list.ListCount(), 3);
        EXPECT_FALSE(ui::fill_group(&list, *rs, QStringLiteral("MAJ_AREA_ID"), 99,
                                    QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID")));
        EXPECT_EQ(list.ListCount(), 0);

        auto majors = db->OpenRecordset(QStringLiteral("SELECT * FROM MAJOR_AREA ORDER BY MAJ_AREA_ID"),
                                        dao::RecordsetType::Snapshot);
        ui::TwoColumnCombo all;
        ui::fill_two_columns(&all, *majors, QStringLiteral("MAJ_AREA_NAME"), QStringLiteral("MAJ_AREA_ID"));
        EXPECT_EQ(all.ListCount(), 2);
        EXPECT_EQ(all.List(1, ui::TwoColumnCombo::KeyColumn), "2");
        rs->Close();
        majors->Close();
        db->Close();
    }
}

class SlotWindow : public ui::Form
{
public:
    bool ok = true;

protected:
    bool Form_Load() override { return ok; }
};

TEST(WindowSlot, OneLoadedInstanceUntilItsUnload)
{
    ui::WindowSlot<SlotWindow> slot;
    EXPECT_EQ(slot.loaded(), nullptr);
    SlotWindow *w = slot.loaded_or_new();
    EXPECT_EQ(slot.loaded(), nullptr); // made, not loaded
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(slot.loaded(), w);
    EXPECT_EQ(slot.loaded_or_new(), w);
    w->Unload();
    EXPECT_EQ(slot.loaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SlotWindow *again = slot.loaded_or_new();
    EXPECT_NE(again, nullptr);
    delete again;
    EXPECT_EQ(slot.loaded(), nullptr);
}

TEST(FormRegistry, AWindowThatRegistersItselfIsFoundByNameAndNeverMadeAgain)
{
    const QString name = QStringLiteral("KITMENU");
    auto *menu = new SlotWindow;
    ASSERT_TRUE(menu->Load());
    ui::register_form_instance(name, menu);
    EXPECT_EQ(ui::form(name), menu);
    EXPECT_TRUE(ui::show_form(name));
    EXPECT_FALSE(menu->isHidden());
    menu->Unload(); // forgotten by the registry, and no factory makes another
    EXPECT_EQ(ui::form(name), nullptr);
    EXPECT_FALSE(ui::show_form(name));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What one window asks of another, as a plain interface the called window implements.
class Counter
{
public:
    virtual void bump() = 0;

protected:
    ~Counter() = default;
};

class CountingWindow : public ui::Form, public Counter
{
public:
    int bumps = 0;
    void bump() override { ++bumps; }
};

TEST(FormRegistry, AWindowIsReachedByNameThroughTheInterfaceItImplements)
{
    const QString name = QStringLiteral("KITCOUNTER");
    ui::register_form(name, [] { return new CountingWindow; });
    Counter *counter = ui::form_as<Counter>(name);
    ASSERT_NE(counter, nullptr);
    counter->bump();
    auto *window = dynamic_cast<CountingWindow *>(ui::form(name));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->bumps, 1); // the registered instance, not a second one
    EXPECT_EQ(ui::link<Counter>(window), counter);
    EXPECT_EQ(ui::link<Counter>(nullptr), nullptr);

    // A window the program does not have (its factory makes none) offers nothing.
    delete window;
    ui::register_form(name, [] { return nullptr; });
    EXPECT_EQ(ui::form_as<Counter>(name), nullptr);
    EXPECT_FALSE(ui::show_form(name));
}

// An unknown name or a window without the interface asked for is a wiring fault: a debug
// build stops there; a release build opens nothing and goes on, as the program always has.
TEST(FormRegistry, AnUnknownNameOrAMissingInterfaceStopsADebugBuild)
{
    const QString plain = QStringLiteral("KITPLAIN");
    const QString unknown = QStringLiteral("KITNEVERREGISTERED");
    ui::register_form(plain, [] { return new SlotWindow; });
#ifdef NDEBUG
    EXPECT_EQ(ui::form(unknown), nullptr);
    EXPECT_FALSE(ui::show_form(unknown));
    EXPECT_EQ(ui::form_as<Counter>(unknown), nullptr);
    EXPECT_EQ(ui::form_as<Counter>(plain), nullptr);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ui::form(unknown), "no window is registered as \"KITNEVERREGISTERED\"");
    EXPECT_DEATH(ui::show_form(unknown), "KITNEVERREGISTERED");
    EXPECT_DEATH(ui::form_as<Counter>(plain), "does not implement");
#endif
    delete ui::form(plain);
}

TEST(CommandButtons, ARowKeepsTheKeyboardOffUnlessAsked)
{
    QWidget parent;
    QPushButton *ok = nullptr;
    QPushButton *exit = nullptr;
    ui::make_command_row(&parent, 600, 400,
                         {{&ok, QStringLiteral("&OK"), "CMDOK", 120, 1200},
                          {&exit, QStringLiteral("E&xit"), "CMDEXIT", 1440, 900}});
    ASSERT_TRUE(ok && exit);
    EXPECT_EQ(ok->objectName(), "CMDOK");
    EXPECT_EQ(exit->text(), "E&xit");
    EXPECT_EQ(ok->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(ok->y(), exit->y());
    EXPECT_LT(ok->x(), exit->x());

    QPushButton *find = nullptr;
    ui::make_command_row(&parent, 600, 400, {{&find, QStringLiteral("Find"), "CMDFIND", 2400, 900}},
                         ui::ButtonFocus::Takes);
    EXPECT_NE(find->focusPolicy(), Qt::NoFocus);

    std::array<QPushButton *, 5> five{};
    ui::make_data_commands(&parent, {&five[0], &five[1], &five[2], &five[3], &five[4]}, 3000, 1500, 1600);
    EXPECT_EQ(five[0]->objectName(), "CMDADDNEW");
    EXPECT_EQ(five[4]->text(), "E&xit");
    EXPECT_EQ(five[3]->focusPolicy(), Qt::NoFocus);
}

} // namespace
