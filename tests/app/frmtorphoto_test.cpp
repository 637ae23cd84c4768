// The start-up window: the welcome text, the wait that Esc ends, the hand-over to the main menu.
#include "app_fixture.h"

#include "app/frmtorphoto.h"
#include "ui/screen.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

class StartupTest : public AppTest
{
protected:
    // Loads the start-up window with the given wait and presses a key after 50 ms;
    // answers how long the window stayed.
    qint64 start_and_press(int waitMs, Qt::Key key)
    {
        app::FRMTORPHOTO::wait_ms = waitMs;
        QPointer<app::FRMTORPHOTO> window = new app::FRMTORPHOTO;
        QTimer::singleShot(50, window, [window, key] { QTest::keyClick(window, key); });
        QElapsedTimer stayed;
        stayed.start();
        window->Load();
        return stayed.elapsed();
    }
};

TEST_F(StartupTest, WelcomeTextHasSixLines)
{
    const QStringList lines = app::FRMTORPHOTO::welcome_lines();
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QString(20, QLatin1Char(' ')) + QStringLiteral("TORVEL Software"));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], QString(10, QLatin1Char(' ')) + QStringLiteral("Welcome to TORVEL Software's"));
    EXPECT_EQ(lines[4], QString(10, QLatin1Char(' ')) + QStringLiteral("TORVEL") + QChar(174)
                            + QStringLiteral(" Brelmonde 2000, the"));
    for (int i = 2; i < 6; ++i)
        EXPECT_TRUE(lines[i].startsWith(QString(10, QLatin1Char(' '))) && lines[i][10] != QLatin1Char(' '));
}

TEST_F(StartupTest, EscEndsTheWaitAndTheMainMenuFollows)
{
    EXPECT_LT(start_and_press(5000, Qt::Key_Escape), 2000);
    app::FRMMAINMENU *menu = app::FRMMAINMENU::instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The start-up window set the hourglass; the main menu's load takes it away.
    EXPECT_EQ(ui::mouse_pointer(), ui::vbDefault);
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(StartupTest, OtherKeysDoNotEndTheWait)
{
    EXPECT_GE(start_and_press(600, Qt::Key_A), 600);
    EXPECT_NE(app::FRMMAINMENU::instance(), nullptr);
}

} // namespace
