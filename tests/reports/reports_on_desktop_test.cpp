// The reports window on a desktop, under a window manager: it hides itself behind the
// please-wait box while the species list is reloaded, and comes back with the keyboard.

#include "reports_window_fixture.h"

#include "data/frmpleasewait.h"
#include "private_window_system.h"

#include <QGuiApplication>

using ReportsOnDesktop = ReportsWindow;

TEST_F(ReportsOnDesktop, TheWorldListReloadGivesTheKeyboardBack)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    open();
    ASSERT_TRUE(w->Show());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, 5000));

    // DETAILED REPORTS > Invoke World List ..., the menu's last entry.
    for (const char *caption : {"Invoke World List ...", "Invoke Default List ..."}) {
        SCOPED_TRACE(caption);
        ASSERT_EQ(w->MNU.value("MNUINVOKE")->text(), QString::fromLatin1(caption));
        ASSERT_TRUE(user_key(Qt::Key_D, Qt::AltModifier));
        ASSERT_TRUE(user_key(Qt::Key_Up));
        ASSERT_TRUE(user_key(Qt::Key_Return));
        EXPECT_NE(w->MNU.value("MNUINVOKE")->text(), QString::fromLatin1(caption));
        EXPECT_EQ(FRMPLEASEWAIT::instance(), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->CMDEXIT->hasFocus(); }, 2000));
    }
    EXPECT_TRUE(dialogs().showed_nothing());
}
