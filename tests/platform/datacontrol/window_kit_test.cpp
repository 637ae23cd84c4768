// The window kit: two-column lists filled from a recordset, the window registry (finding a
// window, opening it, the one copy it keeps) and the command-button row.

#include "program_folder.h"
#include "ui/command_buttons.h"
#include "ui/form.h"
#include "ui/recordset_lists.h"
#include "ui/screen.h"
#include "ui/two_column_combo.h"

#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Renders each row as "shown=key", joining the visible column to the key column, so a whole list
// can be checked in one assertion; an empty list gives an empty string list.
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
        // The inner block ends, and every handle opened in it is closed, before folder is
        // destroyed.
        auto db = dao::Workspace::Default().OpenDatabase(path);
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT * FROM MINOR_AREA ORDER BY MAJ_AREA_ID, MIN_AREA_NAME"),
            dao::RecordsetType::Dynaset);
        // Pads one name in group 1 with trailing blanks; the later fill of group 1 is expected to
        // list it as "Atlantic", with the blanks trimmed.
        rs->FindFirst(QStringLiteral("MINOR_AREA_ID = 2"));
        rs->Edit();
        rs->SetField(QStringLiteral("MIN_AREA_NAME"), QStringLiteral("Atlantic   "));
        rs->Update();
        ui::TwoColumnCombo list;
        // A row left from before shows that filling replaces the list's contents: after the fill
        // of group 2, only that group's three names remain.
        list.AddRow(QStringLiteral("left over"), QStringLiteral("0"));
        ASSERT_TRUE(ui::fill_group(&list, *rs, QStringLiteral("MAJ_AREA_ID"), 2,
                                   QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID")));
        // Group 2 comes out in MIN_AREA_NAME order, since the query sorts by name within each
        // MAJ_AREA_ID, and each name is paired with its MINOR_AREA_ID.
        EXPECT_EQ(rows(list), QStringList({"Berks=6", "Lancaster=4", "Lebanon=5"}));
        ASSERT_TRUE(ui::fill_group(&list, *rs, QStringLiteral("MAJ_AREA_ID"), 1,
                                   QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID")));
        EXPECT_EQ(rows(list).first(), "Atlantic=2");
        EXPECT_EQ(list.ListCount(), 3);
        // No row has MAJ_AREA_ID 99, so fill_group returns false, and the list, which held group
        // 1's three rows, is expected to end up empty.
        EXPECT_FALSE(ui::fill_group(&list, *rs, QStringLiteral("MAJ_AREA_ID"), 99,
                                    QStringLiteral("MIN_AREA_NAME"), QStringLiteral("MINOR_AREA_ID")));
        EXPECT_EQ(list.ListCount(), 0);

        auto majors = db->OpenRecordset(QStringLiteral("SELECT * FROM MAJOR_AREA ORDER BY MAJ_AREA_ID"),
                                        dao::RecordsetType::Snapshot);
        ui::TwoColumnCombo all;
        // fill_two_columns takes every row with no group filter; MAJOR_AREA gives two rows, and
        // the second has key "2" because the rows are ordered by MAJ_AREA_ID.
        ui::fill_two_columns(&all, *majors, QStringLiteral("MAJ_AREA_NAME"), QStringLiteral("MAJ_AREA_ID"));
        EXPECT_EQ(all.ListCount(), 2);
        EXPECT_EQ(all.List(1, ui::TwoColumnCombo::KeyColumn), "2");
        // The recordsets are closed before the database that opened them.
        rs->Close();
        majors->Close();
        db->Close();
    }
}

// A window whose Form_Load result the test sets through ok, so a load can be made to succeed or to
// refuse.
class KitWindow : public ui::Form
{
public:
    // A window built without a name gets one from the registry when show_form makes it, as the
    // second registry test expects.
    explicit KitWindow(const QString &name = {}) : ui::Form(name) { }
    bool ok = true;

protected:
    bool Form_Load() override { return ok; }
};

// A second Form type, used only to show that find_window checks the window's type as well as its
// name.
class OtherWindow : public ui::Form
{
};

// Runs pending deferred deletions at once, because these tests run no event loop; each registry
// test calls it last, so unloaded windows are gone before the next test starts.
void flush_deletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FormRegistry, ANamedWindowIsFoundFromItsLoadToItsUnloadAndFindingMakesNone)
{
    const QString name = QStringLiteral("KITSINGLE");
    int made = 0;
    // The factory counts its calls, so the test can check that find_form, show_loaded and
    // show_form on a loaded window never make a window.
    ui::register_form(name, [&made] {
        ++made;
        return new KitWindow(QStringLiteral("KITSINGLE"));
    });
    EXPECT_EQ(ui::find_form(name), nullptr);
    EXPECT_FALSE(ui::show_loaded(name));

    auto *w = new KitWindow(name);
    // Constructing a window does not register it; only a successful Load makes it findable under
    // its name.
    EXPECT_EQ(ui::find_form(name), nullptr); // made, not loaded
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(ui::find_form(name), w);
    EXPECT_EQ(ui::find_window<KitWindow>(name), w);
    EXPECT_EQ(ui::find_window<OtherWindow>(name), nullptr);
    // show_loaded reports whether a loaded window exists and shows it; the hidden window is
    // expected to become visible.
    EXPECT_TRUE(ui::show_loaded(name));
    EXPECT_FALSE(w->isHidden());
    EXPECT_EQ(ui::show_form(name), w); // the loaded copy, not a second one

    w->Unload();
    EXPECT_EQ(ui::find_form(name), nullptr);
    EXPECT_FALSE(ui::show_loaded(name));
    EXPECT_EQ(made, 0); // finding never made one

    // A load that Form_Load refuses returns false and leaves the name unregistered.
    auto *refused = new KitWindow(name);
    refused->ok = false;
    EXPECT_FALSE(refused->Load());
    EXPECT_EQ(ui::find_form(name), nullptr);
    flush_deletes();
}

TEST(FormRegistry, ShowFormShowsTheLoadedCopyOrMakesOneWithItsFactory)
{
    const QString name = QStringLiteral("KITMADE");
    int made = 0;
    bool refuse = false;
    // Made without a name of its own: the registry keeps it under the name it was made for.
    ui::register_form(name, [&made, &refuse] {
        ++made;
        auto *w = new KitWindow;
        w->ok = !refuse;
        return w;
    });
    ui::Form *first = ui::show_form(name);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(ui::find_form(name), first);
    EXPECT_EQ(ui::show_form(name), first);
    EXPECT_EQ(made, 1);

    // After Unload and the flushed deletion, no copy is loaded, so show_form calls the factory
    // again and made goes from 1 to 2.
    first->Unload();
    flush_deletes();
    ui::Form *fresh = ui::show_form(name);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(made, 2);
    fresh->Unload();

    refuse = true; // a load that refuses opens nothing and leaves nothing found
    EXPECT_EQ(ui::show_form(name), nullptr);
    EXPECT_EQ(ui::find_form(name), nullptr);

    // Registering the name again replaces its factory; a factory that returns nullptr makes
    // show_form return nullptr.
    ui::register_form(name, [] { return nullptr; }); // a window the program does not have
    EXPECT_EQ(ui::show_form(name), nullptr);
    flush_deletes();
}

// What one window asks of another, as a plain interface the called window implements; it
// names that window.
class Counter
{
public:
    // The registry name under which find_link and show_link reach the window that implements
    // Counter.
    static inline const QString kWindow = QStringLiteral("KITCOUNTER");
    virtual void bump() = 0;

protected:
    // A protected non-virtual destructor means no one can delete a window through a Counter
    // pointer; the window's lifetime stays with its Form side.
    ~Counter() = default;
};

class CountingWindow : public ui::Form, public Counter
{
public:
    // Counts calls, so the test can see that a call made through the interface reaches the window.
    int bumps = 0;
    void bump() override { ++bumps; }
};

TEST(FormRegistry, AWindowIsReachedThroughTheInterfaceItImplements)
{
    ui::register_form(Counter::kWindow, [] { return new CountingWindow; });
    // find_link only looks; show_link opens the window through its factory and returns it as a
    // Counter.
    EXPECT_EQ(ui::find_link<Counter>(), nullptr); // not open, and finding opens nothing
    Counter *counter = ui::show_link<Counter>();
    ASSERT_NE(counter, nullptr);
    counter->bump();
    auto *window = ui::find_window<CountingWindow>(Counter::kWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->bumps, 1);
    EXPECT_EQ(ui::find_link<Counter>(), counter);
    // link turns a given window into the interface, and it passes nullptr through unchanged.
    EXPECT_EQ(ui::link<Counter>(window), counter);
    EXPECT_EQ(ui::link<Counter>(nullptr), nullptr);
    window->Unload();
    EXPECT_EQ(ui::find_link<Counter>(), nullptr);
    flush_deletes();
}

// An unregistered name or a window without the interface asked for is a wiring fault: a debug
// build stops there; a release build opens nothing and goes on, as the program always has.
TEST(FormRegistry, AnUnregisteredNameOrAMissingInterfaceStopsADebugBuild)
{
    const QString plain = QStringLiteral("KITPLAIN");
    const QString unknown = QStringLiteral("KITNEVERREGISTERED");
    ui::register_form(plain, [] { return new KitWindow; });
    ui::Form *window = ui::show_form(plain);
    ASSERT_NE(window, nullptr);
#ifdef NDEBUG
    EXPECT_EQ(ui::show_form(unknown), nullptr);
    EXPECT_EQ(ui::link<Counter>(window), nullptr);
#else
    // The threadsafe style re-runs the test binary for each death test instead of forking a
    // process that may already hold threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ui::show_form(unknown), "no window is registered as \"KITNEVERREGISTERED\"");
    EXPECT_DEATH(ui::link<Counter>(window), "does not implement");
#endif
    EXPECT_EQ(ui::find_form(unknown), nullptr); // finding is never a fault
    window->Unload();
    flush_deletes();
}

TEST(CommandButtons, ARowKeepsTheKeyboardOffUnlessAsked)
{
    QWidget parent;
    QPushButton *ok = nullptr;
    QPushButton *exit = nullptr;
    // Without ButtonFocus::Takes, a row's buttons get Qt::NoFocus; both buttons share one y, and
    // the entry with the smaller first number sits further left.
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

    // Every slot starts as nullptr; make_data_commands is expected to fill all five, the first
    // named CMDADDNEW, the last captioned E&xit, and the fourth without keyboard focus.
    std::array<QPushButton *, 5> five{};
    ui::make_data_commands(&parent, {&five[0], &five[1], &five[2], &five[3], &five[4]}, 3000, 1500, 1600);
    EXPECT_EQ(five[0]->objectName(), "CMDADDNEW");
    EXPECT_EQ(five[4]->text(), "E&xit");
    EXPECT_EQ(five[3]->focusPolicy(), Qt::NoFocus);
}

} // namespace
