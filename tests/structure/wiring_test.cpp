// The program's own wiring, as main() has it: every name of data/window_names.h opens its
// window through the factories the features register, the window opened is found by that
// name, and each interface of data/window_links.h is implemented by the window it names.
#include "program_test.h"

#include "data/window_links.h"
#include "data/window_names.h"
#include "program_forms.h"
#include "ui/form.h"

#include <QCoreApplication>
#include <QFile>

namespace {

class WiringTest : public ProgramTest
{
protected:
    WiringTest()
    {
        // The tutorial's visits and sites, so that the census window has something to open on.
        const QString sightings = folder_.file(QStringLiteral("BRELMOND.DTB"));
        QFile::remove(sightings);
        QFile::copy(folder_.file(QStringLiteral("TUTORIAL.DTB")), sightings);
        register_program_forms();
    }
    ~WiringTest() override
    {
        // The last opened first: the observation window before the census window it shows.
        for (auto name = windows::kAll.crbegin(); name != windows::kAll.crend(); ++name) {
            if (ui::Form *window = ui::find_form(*name))
                window->Unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main menu, as the start-up window leaves it: the other windows open from it.
    static ui::Form *open_main_menu() { return ui::show_form(windows::kMainMenu); }
};

template <class... Links>
QStringList links_not_implemented(windows::LinkList<Links...>)
{
    QStringList missing;
    const auto check = [&missing](const QString &window, bool implemented, const char *link) {
        if (!implemented)
            missing << window + QStringLiteral(" does not implement ") + QString::fromLatin1(link);
    };
    (check(Links::kWindow, dynamic_cast<Links *>(ui::show_form(Links::kWindow)) != nullptr,
           typeid(Links).name()),
     ...);
    return missing;
}

TEST_F(WiringTest, EveryWindowNameOpensItsOwnWindow)
{
    ASSERT_NE(open_main_menu(), nullptr);
    for (const QString &name : windows::kAll) {
        SCOPED_TRACE(name.toStdString());
        ui::Form *window = ui::show_form(name);
        ASSERT_NE(window, nullptr);
        // The classes are named as their windows are.
        const QString className = QString::fromLatin1(window->metaObject()->className());
        EXPECT_TRUE(className.endsWith(QStringLiteral("::") + name)) << className.toStdString();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(ui::find_form(name), window);
    }
}

TEST_F(WiringTest, EveryLinkIsImplementedByTheWindowItNames)
{
    ASSERT_NE(open_main_menu(), nullptr);
    EXPECT_EQ(links_not_implemented(windows::AllLinks{}), QStringList{});
}

} // namespace
