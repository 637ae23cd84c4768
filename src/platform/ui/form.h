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
//     deletes it later. A form registered by name (below) is forgotten by the registry at
//     the same moment, so the next open makes a fresh one.
//
// A window that opens another relies on this: it hides itself only after Show() returned
// true, and when it returned false it simply stays in front.
//
// Windows are reached by name through the registry, so the window that opens another need
// not depend on its class: the program registers a factory for each window it has. A name
// nobody registered is a wiring fault: a debug build stops at its look-up, a release build
// opens nothing. What one window asks of another beyond being shown is a small abstract
// class the called window implements, reached with link<>() on the registered window.

#include <QMainWindow>
#include <QString>
#include <functional>
#include <typeinfo>

namespace ui {

class Form : public QMainWindow
{
    Q_OBJECT
public:
    // Top-level windows have no close box of their own: they are left through their own
    // exit command. A window that wants one (the main menu) sets its flags again.
    explicit Form(QWidget *parent = nullptr);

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
    bool loaded_ = false;
    bool loading_ = false;
    bool unloadedDuringLoad_ = false;
};

using FormFactory = std::function<Form *()>;

// Each part of the program registers its top-level windows under their names; main() has
// them all registered before the first window opens.
void register_form(const QString &name, FormFactory factory);
// A window made by the program itself (the main menu) puts itself in the registry under its
// name when it loads, so that the windows it opens go back to it by name. A name with an
// instance but no factory makes no new window.
void register_form_instance(const QString &name, Form *instance);

// The loaded instance of a registered window, or a new (not yet loaded) one; nullptr when
// its factory makes none. A name nobody registered stops a debug build; a release build
// answers nullptr.
Form *form(const QString &name);

// Show() on the registered window of that name; false when there is no such window or its
// load refused.
bool show_form(const QString &name);

namespace detail {
[[noreturn]] void missing_link(const Form *window, const char *link);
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

// link<>() on the registered window of that name.
template <class Link>
Link *form_as(const QString &name)
{
    return link<Link>(form(name));
}

} // namespace ui
