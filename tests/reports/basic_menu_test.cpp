// The entries of the "&BASIC" menu that run at once from the idle reports window, and the
// state check-list chosen, checked and run from the selection panel.
#include "reports_window_fixture.h"

#include "reports/lists/checklists.h"

#include <QFile>
#include <QMenuBar>

using namespace BRELMOND;

namespace {

class BasicMenu : public ReportsWindow
{
protected:
    bool idle_with_exit() const { return idle() && !w->running() && w->CMDEXIT->hasFocus(); }
};

TEST_F(BasicMenu, EachListEntryWritesItsFileAtOnceAndLeavesTheWindowIdleWithExitFocused)
{
    open_shown();
    const char *entries[] = {"MNUCOUNTRIES", "MNUMAJOR", "MNUSPECIES", "MNUSITES", "MNUCHECK"};
    DEFAULT_LIST_ID = "LF";
    for (const char *entry : entries) {
        SCOPED_TRACE(entry);
        const QString path = report_path(QString::fromLatin1(entry) + ".REP");
        dialogs().answer_file(path);
        choose(QString::fromLatin1(entry));
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_TRUE(idle_with_exit());
    }
    EXPECT_TRUE(dialogs().texts().isEmpty()) << dialogs().texts().join("|").toStdString();
    EXPECT_EQ(read_file(report_path("MNUSITES.REP")), expected_file("sites_fixture.rep"));
}

TEST_F(BasicMenu, TheLifeListTotalAndAFailedListEndWithTheWindowIdle)
{
    open_shown();
    dialogs().expect("You have seen 4 species!", "LIFE LIST TOTAL", ui::vbOK);
    choose("MNULIFELIST");
    EXPECT_TRUE(idle_with_exit());
    exec("PRAGMA foreign_keys = OFF; UPDATE COUNTRY SET CONTINENT_ID = 'XX';");
    dialogs().expect("Country Lookup Failed.", "ZUD23", ui::vbOK);
    choose("MNUCOUNTRIES");
    EXPECT_TRUE(idle());
    EXPECT_EQ(dialogs().shown().size(), 2u);
}

// An error no handler took leaves the entry: the window is given back whole, and the user
// reaches the next entry through the menu bar with the mouse.
TEST_F(BasicMenu, AnEntryThatFailsWithAnErrorNoHandlerTookGivesTheWholeWindowBack)
{
    open_shown();
    const reports::AtOnce failing = [](dao::Database &) -> output::RunResult {
        basic::raise(basic::ErrDiskIo);
    };
    EXPECT_THROW(w->run_at_once(failing), basic::Error);
    EXPECT_FALSE(w->running());
    EXPECT_TRUE(w->menuBar()->isEnabled());
    EXPECT_TRUE(w->CMDEXIT->isEnabled());
    EXPECT_TRUE(w->LBLWAIT->isHidden());
    EXPECT_TRUE(idle());

    dialogs().expect("You have seen 4 species!", "LIFE LIST TOTAL", ui::vbOK);
    QMenu *basic = w->findChild<QMenu *>("MNUBASIC");
    ASSERT_NE(basic, nullptr);
    QTest::mouseClick(w->menuBar(), Qt::LeftButton, {},
                      w->menuBar()->actionGeometry(basic->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return basic->isVisible(); }));
    QTest::mouseClick(basic, Qt::LeftButton, {}, basic->actionGeometry(w->MNU.value("MNULIFELIST")).center());
    EXPECT_EQ(dialogs().shown().size(), 1u);
    EXPECT_TRUE(idle());
    EXPECT_FALSE(w->running());
    // The window's keyboard place (the offscreen platform gives a window no activation back
    // after a menu).
    EXPECT_EQ(w->focusWidget(), w->CMDEXIT);
}

} // namespace
