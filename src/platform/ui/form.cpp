#include "ui/form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QtGlobal>
#include <QPointer>

namespace ui {

namespace {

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

} // namespace

Form::Form(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint);
}

bool Form::Load()
{
    if (loaded_)
        return true;
    loading_ = true;
    unloadedDuringLoad_ = false;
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
    show();
    raise();
    activateWindow();
    return true;
}

bool Form::ShowModal()
{
    if (!Load())
        return false;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(this, &Form::Unloaded, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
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

void register_form(const QString &name, FormFactory factory)
{
    registry()[name] = Registered{std::move(factory), nullptr};
}

void register_form_instance(const QString &name, Form *instance)
{
    registry()[name].instance = instance;
}

Form *form(const QString &name)
{
    auto it = registry().find(name);
    if (it == registry().end()) {
#ifndef NDEBUG
        qFatal("ui::form: no window is registered as \"%s\"", qUtf8Printable(name));
#endif
        return nullptr;
    }
    if (!it->instance && it->factory)
        it->instance = it->factory();
    return it->instance;
}

namespace detail {

void missing_link(const Form *window, const char *link)
{
    qFatal("ui::link: window %s does not implement %s", window->metaObject()->className(), link);
}

} // namespace detail

bool show_form(const QString &name)
{
    Form *f = form(name);
    return f && f->Show();
}

} // namespace ui
