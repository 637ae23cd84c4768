// The main menu's settings writes on a store that refuses them: the introductory-message
// toggle and the settings panel's replacement of a default list that is gone tell the user
// and keep what is stored; the defaults written at start say nothing. None of them leaves a
// value behind for a later save to write.
#include "app_fixture.h"

#include "data/brelmond.h"
#include "held_elsewhere.h"
#include "paint_count.h"
#include "refused_settings_write.h"
#include "sys/settings_store.h"
#include "ui/bound_label.h"

#include <QAction>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using app::FRMMAINMENU;

class RefusedMenuSettingsTest;

struct MenuWriter
{
    const char *what;
    // With the store writable: what is stored, and the menu loaded (or not) on it.
    std::function<void(RefusedMenuSettingsTest &)> arrange;
    // The user's action, with the store refusing.
    std::function<void(RefusedMenuSettingsTest &)> act;
    const char *title; // the box that tells it; nullptr: nothing is said
    // The program as the store has it.
    std::function<void(RefusedMenuSettingsTest &, const UnwritableStore::Kind &)> expect_as_stored;
};

void PrintTo(const MenuWriter &writer, std::ostream *os)
{
    *os << writer.what;
}

class RefusedMenuSettingsTest
    : public AppTest,
      public ::testing::WithParamInterface<std::tuple<MenuWriter, UnwritableStore::Kind>>
{
public:
    using AppTest::load_menu;
    using AppTest::menu;
    using AppTest::store;
};

const MenuWriter kWriters[] = {
    {"Hide Introductory Message",
     [](RefusedMenuSettingsTest &t) {
         t.store("INTRO", "SHOW", "Y");
         t.load_menu();
     },
     [](RefusedMenuSettingsTest &t) { t.menu().MNUINTRO->trigger(); }, "SETTINGS NOT SAVED",
     [](RefusedMenuSettingsTest &t, const UnwritableStore::Kind &) {
         FRMMAINMENU &m = t.menu();
         EXPECT_EQ(m.INTRO_SHOW, "Y");
         EXPECT_FALSE(m.Label1->isHidden());
         EXPECT_EQ(m.MNUINTRO->text(), "Hide &Introductory Message");
     }},
    {"the settings panel replacing a list that is gone",
     [](RefusedMenuSettingsTest &t) {
         t.store("USER", "LIST", "ZZ");
         t.load_menu();
     },
     [](RefusedMenuSettingsTest &t) { t.menu().MNUUSR->trigger(); }, "SETTINGS NOT SAVED",
     [](RefusedMenuSettingsTest &t, const UnwritableStore::Kind &) {
         FRMMAINMENU &m = t.menu();
         EXPECT_EQ(BRELMOND::DEFAULT_LIST_ID, "ZZ");
         // The panel stays open on the first list, to be saved by OK or Apply.
         EXPECT_TRUE(m.settings_open());
         EXPECT_EQ(m.LBLLIST_ID->text(), "LF");
         EXPECT_FALSE(m.CMDTAB[0]->isEnabled());
     }},
    {"the defaults written at start", [](RefusedMenuSettingsTest &t) { t.store("USER", "CDDRIVE", "E"); },
     [](RefusedMenuSettingsTest &t) { t.load_menu(); }, nullptr,
     [](RefusedMenuSettingsTest &t, const UnwritableStore::Kind &kind) {
         // The program runs on what it could read and the defaults for the rest.
         EXPECT_EQ(BRELMOND::CD_DRIVE, kind.readable ? "E" : "D");
         EXPECT_EQ(BRELMOND::DEFAULT_LIST_ID, "NA");
         EXPECT_EQ(BRELMOND::SPECIES_ENTRY_MODE, "C");
         EXPECT_EQ(t.menu().INTRO_SHOW, "N");
         EXPECT_TRUE(t.menu().Label1->isHidden());
     }},
};

TEST_P(RefusedMenuSettingsTest, IsToldAndNothingOfItIsKept)
{
    const auto &[writer, kind] = GetParam();
    writer.arrange(*this);
    dlg_->forget();
    RefusedSettingsWrite refused(kind, settings_.path());
    if (!refused.ok())
        GTEST_SKIP() << refused.why();
    if (writer.title)
        dlg_->answer(ui::vbOK);
    writer.act(*this);
    if (writer.title)
        refused.expect_told(*dlg_, QString::fromLatin1(writer.title));
    else
        refused.expect_told_nothing(*dlg_);
    writer.expect_as_stored(*this, kind);
    refused.lift_and_expect_nothing_kept();
}

INSTANTIATE_TEST_SUITE_P(Writers, RefusedMenuSettingsTest, writers_on_every_fault(kWriters),
                         WriterOnFaultName());

class HeldSettingsLockTest : public AppTest
{
protected:
    HeldSettingsLockTest() : savedWait_(sys::set_settings_wait_ms(kWaitMs)) { }
    ~HeldSettingsLockTest() override { sys::set_settings_wait_ms(savedWait_); }

    static constexpr int kWaitMs = 2000;

private:
    int savedWait_;
};

// Another copy of the program in the middle of a save, holding the settings file's lock all the
// while: Hide Introductory Message waits for it no longer than the settings wait, the menu
// repainting and the pointer busy meanwhile, then gives the settings box and leaves the message
// as stored. Once the other copy lets go, the same choice is saved.
TEST_F(HeldSettingsLockTest, ASaveKeptOutByAnotherCopyGivesTheSettingsBoxWithinTheWait)
{
    store("INTRO", "SHOW", "Y");
    FRMMAINMENU &m = load_menu();
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    const QString file = sys::settings_file(QStringLiteral("TORBRM"));
    HeldElsewhere other(file + QStringLiteral(".lock"), HeldElsewhere::SettingsLock);
    ASSERT_TRUE(other.holding()) << other.answer().toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();

    PaintCount count;
    m.installEventFilter(&count);
    QCoreApplication::processEvents();
    const int paintsBefore = count.paints;
    int paintsMeanwhile = -1;
    bool busy = false;
    QTimer::singleShot(kWaitMs / 4, &m, [&] { m.update(); });
    QTimer::singleShot(kWaitMs * 3 / 4, &m, [&] {
        paintsMeanwhile = count.paints;
        busy = QGuiApplication::overrideCursor()
               && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    dlg_->forget();
    dlg_->answer(ui::vbOK);
    QElapsedTimer clock;
    clock.start();
    m.MNUINTRO->trigger();
    const qint64 tookMs = clock.elapsed();
    m.removeEventFilter(&count);

    ASSERT_EQ(dlg_->shown().size(), 1u);
    const ShownBox &box = dlg_->shown().front();
    EXPECT_EQ(box.title, "SETTINGS NOT SAVED");
    EXPECT_TRUE(box.text.contains(QStringLiteral("TORBRM.ini"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("ERROR:  70 Permission denied"))) << box.text.toStdString();
    EXPECT_GE(tookMs, kWaitMs);
    EXPECT_LT(tookMs, kWaitMs + 2000);
    EXPECT_GT(paintsMeanwhile, paintsBefore) << "the menu did not repaint during the wait";
    EXPECT_TRUE(busy) << "the pointer did not say the program was busy";
    EXPECT_EQ(m.INTRO_SHOW, "Y");
    EXPECT_FALSE(m.Label1->isHidden());
    EXPECT_EQ(m.MNUINTRO->text(), "Hide &Introductory Message");
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
    in.close();

    other.release();
    dlg_->forget();
    m.MNUINTRO->trigger();
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(m.INTRO_SHOW, "N");
    EXPECT_TRUE(m.Label1->isHidden());
    EXPECT_EQ(stored("INTRO", "SHOW"), "N");
}

} // namespace
