#pragma once
// Top-level windows of the program and how one is opened from another.
//
// "Show a window; did it load?" — the contract every top-level window keeps:
//
//   - Showing a form loads it first when it is not loaded: Show() runs Form_Load() once.
//   - A form that finds during its load that it cannot work (nothing to work on yet, its database file
//     missing ...) tells the user why and then either calls Unload() or returns false from
//     Form_Load(). It is then not loaded, it never appears, and Show() returns false.
//   - Otherwise Show() shows the window and returns true; loaded() stays true until Unload().
//   - Unload() runs Form_Unload() (close what the load opened), hides the window and
//     deletes it later. A window kept by name (below) is forgotten at the same moment, so
//     the next open makes a fresh one.
//
// A window that opens another relies on this: it hides itself only after Show() returned
// true, and when it returned false it simply stays in front.
//
// Windows are reached by name, so the window that opens another need not depend on its class.
// A window the program keeps one copy of gives Form its name: from the start of its load until
// its Unload() that copy is the window of that name, and nothing else keeps it. Finding and
// opening are apart:
//
//   - find_form(name) answers the loaded window of that name, or nullptr; it never makes one.
//   - show_form(name) shows that window, or makes one with the factory the program registered
//     for the name and shows it. A name nobody registered a factory for is a wiring fault: a
//     debug build stops there, a release build opens nothing.
//
// What one window asks of another beyond being shown is a small abstract class the called
// window implements, reached with link<>() on the window, or find_link<>() and show_link<>()
// for an interface that names the window it is asked of (data/window_links.h).

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <typeinfo>
#include <vector>

namespace ui {

class Form : public QMainWindow
{
    Q_OBJECT
public:
    // Top-level windows have no close box of their own: they are left through their own
    // exit command. A window that wants one (the main menu) sets its flags again.
    explicit Form(QWidget *parent = nullptr);
    // A window of which the program keeps one copy, found by that name while it is loaded.
    explicit Form(const QString &name, QWidget *parent = nullptr);

    // Loads the form when needed and shows it; false when it unloaded itself during its load.
    bool Show();
    // Runs the load without showing the window (a form whose load shows it itself, or a
    // caller that sets controls before showing).
    bool Load();
    bool loaded() const { return loaded_; }
    // Shows the form modal to the whole program and returns once it has been unloaded (the
    // caller goes on with what the form handed back). False when its load refused.
    bool ShowModal();

    // Closes what the load opened, hides the window and deletes it later.
    void Unload();

signals:
    // The form has been unloaded (raised by Unload()).
    void Unloaded();

protected:
    // The window's load. Return false (or call Unload()) when the window cannot work.
    virtual bool Form_Load() { return true; }
    virtual void Form_Unload() {}

    void closeEvent(QCloseEvent *event) override;

private:
    QString name_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloadedDuringLoad_ = false;
};

// Shows a top-level window (again) and makes it the active window, its keyboard focus on the
// control that had it. A window the program hides for a moment (behind the please-wait box,
// or while another window stands in for it) comes back through this, so the user can type
// into it at once.
void show_active(QWidget *window);

using FormFactory = std::function<Form *()>;

// Each feature folder's register_forms() registers the factory of each window others open by
// name, before the first window opens. A factory makes a new window, not yet loaded, or hands
// over the one it opened itself (a window that opens only on another's data); nullptr: none.
void register_form(const QString &name, FormFactory factory);

// The names a factory is registered for, in the order they were registered.
QStringList registered_forms();

// The loaded window of that name; nullptr when none is loaded. Never makes a window.
Form *find_form(const QString &name);

// find_form() as the window's own class; nullptr also for a window of another class.
template <class Window>
Window *find_window(const QString &name)
{
    return dynamic_cast<Window *>(find_form(name));
}

// Shows the loaded window of that name again (a window going back to the one it came from);
// false when none is loaded. Never makes a window.
bool show_loaded(const QString &name);

// Shows the loaded window of that name, or a new one made by its factory; the window shown, or
// nullptr when its factory made none or its load refused. A name without a factory stops a
// debug build; a release build answers nullptr.
Form *show_form(const QString &name);

// An interface the program reaches a window through by the window's name: the window it
// names, and whether a window implements it.
struct LinkUse
{
    const char *link;
    std::function<QString()> window;
    std::function<bool(const Form *)> implemented;
};

// Every interface find_link<>() or show_link<>() is used with anywhere in the program, each
// recorded once as the program starts, so the wiring can be checked without a list of them.
const std::vector<LinkUse> &link_uses();

namespace detail {
[[noreturn]] void missing_link(const Form *window, const char *link);

bool record_link_use(LinkUse use);

template <class Link>
struct LinkUseRecord
{
    static inline const bool recorded = record_link_use(
        {typeid(Link).name(), [] { return QString(Link::kWindow); },
         [](const Form *window) { return dynamic_cast<const Link *>(window) != nullptr; }});
};
} // namespace detail

// The window seen through an interface it implements; nullptr for no window. A window that
// does not implement it stops a debug build and gives nullptr in a release build.
template <class Link>
Link *link(Form *window)
{
    if (!window)
        return nullptr;
    auto *implemented = dynamic_cast<Link *>(window);
#ifndef NDEBUG
    if (!implemented)
        detail::missing_link(window, typeid(Link).name());
#endif
    return implemented;
}

// The loaded window that implements Link (the window Link::kWindow names), seen through it;
// nullptr while that window is not loaded. Never makes the window.
template <class Link>
Link *find_link()
{
    (void)detail::LinkUseRecord<Link>::recorded;
    return link<Link>(find_form(Link::kWindow));
}

// show_form() on the window Link::kWindow names, seen through Link; nullptr when it did not open.
template <class Link>
Link *show_link()
{
    (void)detail::LinkUseRecord<Link>::recorded;
    return link<Link>(show_form(Link::kWindow));
}

} // namespace ui
