#pragma once
// While `work` runs, calls `before` ahead of each message box (with its text), or with
// during_inputs ahead of each input box (with its prompt), then lets the dialogs installed
// before answer it: a test looks at, or changes, the world the user sees when the box comes
// up.
//
//     BoxWatch::during([&](const QString &) { seen << QFile::exists(path); }, [&] { run(); });

#include "ui/dialogs.h"

#include <functional>
#include <memory>

class BoxWatch : public ui::Dialogs
{
public:
    using Before = std::function<void(const QString &text)>;

    static void during(Before before, const std::function<void()> &work)
    {
        watch_during(std::move(before), {}, work);
    }
    static void during_inputs(Before before, const std::function<void()> &work)
    {
        watch_during({}, std::move(before), work);
    }

    BoxWatch(Before messages, Before inputs) : messages_(std::move(messages)), inputs_(std::move(inputs)) { }
    int msgBox(const QString &text, int style, const QString &title) override
    {
        if (messages_)
            messages_(text);
        return inner_->msgBox(text, style, title);
    }
    QString inputBox(const QString &p, const QString &t, const QString &d) override
    {
        if (inputs_)
            inputs_(p);
        return inner_->inputBox(p, t, d);
    }
    std::optional<QString> inputBoxOrCancel(const QString &p, const QString &t, const QString &d) override
    {
        if (inputs_)
            inputs_(p);
        return inner_->inputBoxOrCancel(p, t, d);
    }
    void beep() override { inner_->beep(); }
    QString openFile(const ui::FileDialogRequest &r) override { return inner_->openFile(r); }
    QString saveFile(const ui::FileDialogRequest &r) override { return inner_->saveFile(r); }

private:
    static void watch_during(Before messages, Before inputs, const std::function<void()> &work)
    {
        auto self = std::make_unique<BoxWatch>(std::move(messages), std::move(inputs));
        BoxWatch &watch = *self;
        watch.inner_ = ui::install_dialogs(std::move(self));
        try {
            work();
        } catch (...) {
            ui::install_dialogs(std::move(watch.inner_));
            throw;
        }
        ui::install_dialogs(std::move(watch.inner_));
    }

    Before messages_;
    Before inputs_;
    std::unique_ptr<ui::Dialogs> inner_;
};
