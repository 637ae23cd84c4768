/*
 * Checks the order and content of the tab strip's events. The fixture builds four tabs in a shown
 * window and logs each BeforeClick and Click with the selected item at that moment. The refuse
 * flag lets the BeforeClick handler cancel the change. SelectedItem and TabCaption count tabs from
 * 1, while the underlying QTabBar counts from 0, and click_tab converts between them.
 */
#include "ui/tab_strip.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using ui::TabStrip;

namespace {

class Tabs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(500, 300);
        strip = new TabStrip(&window);
        strip->setGeometry(20, 40, 400, 200);
        strip->setTabs({"Default Species List", "Documentation Info", "Data Entry Mode",
                        "CD Drive"});
        // Takes cancel by reference, so the handler's assignment decides whether the change goes
        // ahead. SelectedItem still names the tab being left here, which is why a click on tab 3
        // from tab 1 logs "before 1".
        QObject::connect(strip, &TabStrip::BeforeClick, strip, [this](bool &cancel) {
            events << QStringLiteral("before %1").arg(strip->SelectedItem());
            cancel = refuse;
        });
        QObject::connect(strip, &TabStrip::Click, strip, [this] {
            events << QStringLiteral("click %1").arg(strip->SelectedItem());
        });
        window.show();
        // Mouse and key events need a mapped, exposed tab bar, so the test stops here if the
        // window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void click_tab(int index)
    {
        QTabBar *bar = strip->tabBar();
        // Converts the 1-based tab number to the bar's 0-based index: click_tab(3) clicks the
        // centre of bar tab 2.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index - 1).center());
    }

    QWidget window;
    TabStrip *strip = nullptr;
    QStringList events;
    bool refuse = false;
};

} // namespace

TEST_F(Tabs, BeforeClickSeesTheTabBeingLeftThenClickTheNewOne)
{
    EXPECT_EQ(strip->TabCount(), 4);
    EXPECT_EQ(strip->SelectedItem(), 1);
    EXPECT_TRUE(events.isEmpty()) << "building the tabs clicks nothing";
    click_tab(3);
    EXPECT_EQ(events, QStringList({"before 1", "click 3"}));
    EXPECT_EQ(strip->SelectedItem(), 3);
    EXPECT_EQ(strip->TabCaption(3), "Data Entry Mode");
}

TEST_F(Tabs, CancelKeepsTheTab)
{
    click_tab(2);
    // Clears the events from the first click so the check below sees only the refused attempt.
    events.clear();
    refuse = true;
    click_tab(4);
    EXPECT_EQ(events, QStringList({"before 2"}));
    EXPECT_EQ(strip->SelectedItem(), 2);
    // The keyboard goes the same way.
    strip->tabBar()->setFocus();
    QTest::keyClick(strip->tabBar(), Qt::Key_Right);
    EXPECT_EQ(strip->SelectedItem(), 2);
    refuse = false;
    QTest::keyClick(strip->tabBar(), Qt::Key_Right);
    EXPECT_EQ(strip->SelectedItem(), 3);
    EXPECT_EQ(events.last(), "click 3");
}

TEST_F(Tabs, SelectingFromCodeRaisesTheSameEvents)
{
    strip->setSelectedItem(4);
    EXPECT_EQ(events, QStringList({"before 1", "click 4"}));
    // Selecting the current tab again and selecting a number with no tab both raise nothing, so
    // the log keeps its two entries.
    strip->setSelectedItem(4); // already there
    strip->setSelectedItem(9); // no such tab
    EXPECT_EQ(events.size(), 2);
}

TEST_F(Tabs, ClientAreaLiesUnderTheTabsInsideTheStrip)
{
    const QRect client = strip->clientGeometry();
    const QRect outer = strip->geometry();
    EXPECT_TRUE(outer.contains(client));
    EXPECT_GE(client.top(), outer.top() + strip->tabBar()->height());
    EXPECT_GT(client.height(), 100);
    // Allows up to 6 pixels of width for the strip's frame around the client area.
    EXPECT_NEAR(client.width(), outer.width(), 6);
}
