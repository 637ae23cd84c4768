// The program's own wiring, as main() has it, walked from what the features registered rather
// than from a list of our own: every registered name opens its window, found by that name;
// every name of data/window_names.h has a factory; every interface the program reaches a
// window through by name is implemented by the window it names. Faults planted in the
// registry show the walk sees them.
#include "program_test.h"

#include "data/window_names.h"
#include "program_forms.h"
#include "ui/form.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace {

// Every name a header gives (each is a QStringLiteral), or every class it declares.
QStringList read_from_header(const char *header, const QString &pattern)
{
    QFile f(QStringLiteral(BRELMONDE_SOURCE_DIR "/src/data/") + QLatin1String(header));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << header;
    QStringList found;
    const QString text = QString::fromUtf8(f.readAll());
    for (const QRegularExpressionMatch &m : QRegularExpression(pattern).globalMatch(text))
        found << m.captured(1);
    return found;
}

QStringList window_names()
{
    return read_from_header("window_names.h", QStringLiteral(R"re(QStringLiteral\("([^"]+)"\))re"));
}

// What is wrong with the wiring as the registry has it, one line a fault. Opens every window.
QStringList wiring_faults()
{
    QStringList faults;
    const QStringList registered = ui::registered_forms();
    for (const QString &name : window_names()) {
        if (!registered.contains(name))
            faults << name + QStringLiteral(" has no factory");
    }
    for (const QString &name : registered) {
        ui::Form *window = ui::show_form(name);
        if (!window) {
            faults << name + QStringLiteral(" does not open");
            continue;
        }
        // The classes are named as their windows are.
        const QString className = QString::fromLatin1(window->metaObject()->className());
        if (!className.endsWith(QStringLiteral("::") + name))
            faults << name + QStringLiteral(" opens a ") + className;
        if (!window->isVisible() || ui::find_form(name) != window)
            faults << name + QStringLiteral(" is not the window found by its name");
    }
    for (const ui::LinkUse &use : ui::link_uses()) {
        const QString window = use.window();
        if (!registered.contains(window))
            faults << QString::fromLatin1(use.link) + QStringLiteral(" names ") + window
                          + QStringLiteral(", which has no factory");
        else if (!use.implemented(ui::show_form(window)))
            faults << window + QStringLiteral(" does not implement ") + QString::fromLatin1(use.link);
    }
    return faults;
}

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
        // The last registered first: the observation window before the census window it shows.
        const QStringList names = ui::registered_forms();
        for (auto name = names.crbegin(); name != names.crend(); ++name) {
            if (ui::Form *window = ui::find_form(*name))
                window->Unload();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main menu, as the start-up window leaves it: the other windows open from it.
    static ui::Form *open_main_menu() { return ui::show_form(windows::kMainMenu); }
};

TEST_F(WiringTest, EveryRegisteredWindowOpensAndEveryNameAndLinkIsWired)
{
    ASSERT_NE(open_main_menu(), nullptr);
    EXPECT_EQ(wiring_faults(), QStringList{});

    // The walk saw every name of the header, and every interface of window_links.h is in use,
    // so none of them escapes it.
    EXPECT_FALSE(window_names().isEmpty());
    for (const QString &link :
         read_from_header("window_links.h", QStringLiteral(R"re(\bclass (\w+Link)\b)re"))) {
        SCOPED_TRACE(link.toStdString());
        const auto uses = ui::link_uses();
        EXPECT_TRUE(std::any_of(uses.begin(), uses.end(), [&](const ui::LinkUse &use) {
            return QString::fromLatin1(use.link).contains(link);
        }));
    }
}

TEST_F(WiringTest, AWindowMissingFromTheWiringIsAFault)
{
    ASSERT_NE(open_main_menu(), nullptr);
    const QString planted = QStringLiteral("FRMPLANTED");
    struct Case
    {
        const char *name;
        std::function<void()> plant, undo;
        QString fault;
    };
    const Case cases[] = {
        // Registered under a name no list of ours holds: it is walked all the same.
        {"a window registered beside the others",
         [&] { ui::register_form(planted, [&] { return new ui::Form(planted); }); },
         [&] {
             if (ui::Form *window = ui::find_form(planted))
                 window->Unload();
             ui::register_form(planted, nullptr);
         },
         planted + QStringLiteral(" opens a ui::Form")},
        {"a name of the header without a factory", [] { ui::register_form(windows::kRefBook, nullptr); },
         [] { register_program_forms(); }, windows::kRefBook + QStringLiteral(" has no factory")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        EXPECT_EQ(wiring_faults(), QStringList{c.fault});
        c.undo();
        EXPECT_EQ(wiring_faults(), QStringList{});
    }
}

} // namespace
