#include "ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QtGlobal>
#include <QPointer>

namespace ui {

namespace {

// A name's factory, and its window from the start of that window's load until its Unload().
struct Registered
{
    FormFactory factory;
    QPointer<Form> instance;
};

QHash<QString, Registered> &registry()
{
    static QHash<QString, Registered> forms;
    return forms;
}

// The names in the order they were first registered (the hash keeps none).
QStringList &registration_order()
{
    static QStringList names;
    return names;
}

std::vector<LinkUse> &recorded_links()
{
    static std::vector<LinkUse> links;
    return links;
}

} // namespace

Form::Form(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint);
}

Form::Form(const QString &name, QWidget *parent) : Form(parent)
{
    name_ = name;
}

bool Form::Load()
{
    if (loaded_)
        return true;
    loading_ = true;
    unloadedDuringLoad_ = false;
    if (!name_.isEmpty())
        registry()[name_].instance = this;
    const bool ok = Form_Load();
    loading_ = false;
    if (!ok || unloadedDuringLoad_) {
        if (!unloadedDuringLoad_)
            Unload();
        return false;
    }
    loaded_ = true;
    return true;
}

bool Form::Show()
{
    if (!Load())
        return false;
    show_active(this);
    return true;
}

bool Form::ShowModal()
{
    if (!Load())
        return false;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &Form::Unloaded, &loop, &QEventLoop::quit);
    show_active(this);
    if (loaded_)
        loop.exec();
    return true;
}

void Form::Unload()
{
    if (loading_)
        unloadedDuringLoad_ = true;
    Form_Unload();
    loaded_ = false;
    hide();
    for (auto &entry : registry()) {
        if (entry.instance == this)
            entry.instance = nullptr;
    }
    emit Unloaded();
    deleteLater();
}

void Form::closeEvent(QCloseEvent *event)
{
    // No close box: the window is left through its own exit command.
    event->ignore();
}

void show_active(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    // Hidden and shown again before the window system told of the hide, the window is still
    // the platform's focus window, which therefore reports no activation, while the widgets
    // took the hide as a deactivation: the window would stay without an active control (no
    // caret, no focus events) until the user clicked elsewhere and back. Tell the widgets.
    if (QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == window->windowHandle()
        && QApplication::activeWindow() != window) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    }
}

void register_form(const QString &name, FormFactory factory)
{
    // A window of that name already loaded stays the one found.
    registry()[name].factory = std::move(factory);
    if (!registration_order().contains(name))
        registration_order().append(name);
}

QStringList registered_forms()
{
    QStringList names;
    for (const QString &name : registration_order()) {
        if (registry().value(name).factory)
            names.append(name);
    }
    return names;
}

const std::vector<LinkUse> &link_uses()
{
    return recorded_links();
}

Form *find_form(const QString &name)
{
    auto it = registry().constFind(name);
    if (it == registry().cend() || !it->instance || !it->instance->loaded())
        return nullptr;
    return it->instance;
}

bool show_loaded(const QString &name)
{
    Form *loaded = find_form(name);
    return loaded && loaded->Show();
}

Form *show_form(const QString &name)
{
    if (Form *loaded = find_form(name))
        return loaded->Show() ? loaded : nullptr;
    auto it = registry().find(name);
    if (it == registry().end() || !it->factory) {
#ifndef NDEBUG
        qFatal("ui::show_form: no window is registered as \"%s\"", qUtf8Printable(name));
#endif
        return nullptr;
    }
    Form *made = it->factory();
    if (!made)
        return nullptr;
    // A window made without a name of its own is the copy of the name it was made for.
    it->instance = made;
    QPointer<Form> shown = made;
    return made->Show() ? shown.data() : nullptr;
}

namespace detail {

void missing_link(const Form *window, const char *link)
{
    qFatal("ui::link: window %s does not implement %s", window->metaObject()->className(), link);
}

bool record_link_use(LinkUse use)
{
    recorded_links().push_back(std::move(use));
    return true;
}

} // namespace detail

} // namespace ui
