// LostFocus is raised when the user moves to another control, never when a menu opens over
// the window or another window (a message box) comes up: the control keeps its window's focus.
#include "ui/bound_memo_box.h"
#include "ui/bound_text_box.h"
#include "ui/list_box.h"
#include "ui/two_column_combo.h"

#include "qstring_print.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Control
{
    const char *name;
    // Makes the control in the window and counts its LostFocus.
    std::function<QWidget *(QWidget *, int &)> make;
};

template <class W>
Control control(const char *name)
{
    return {name, [](QWidget *parent, int &lost) -> QWidget * {
                auto *w = new W(parent);
                QObject::connect(w, &W::LostFocus, parent, [&lost] { ++lost; });
                return w;
            }};
}

} // namespace

TEST(FocusEvents, OnlyAMoveToAnotherControlLosesTheFocus)
{
    const Control controls[] = {control<ui::BoundTextBox>("text box"), control<ui::BoundMemoBox>("memo box"),
                                control<ui::TwoColumnCombo>("two-column list"), control<ui::ListBox>("list box")};
    for (const Control &c : controls) {
        SCOPED_TRACE(c.name);
        int lost = 0;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QWidget *box = c.make(&window, lost);
        auto *next = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));

        // A menu opened over the window, then closed.
        QMenu menu(&window);
        menu.addAction(QStringLiteral("&Save"));
        menu.popup(window.mapToGlobal(QPoint(5, 5)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        menu.close();
        QApplication::processEvents();
        EXPECT_EQ(lost, 0) << "a menu";

        // Another window comes up (as a message box does) and goes.
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        other.close();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_EQ(lost, 0) << "another window";

        // The user moves on.
        next->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(lost, 1);
    }
}
