#pragma once
// The dialogs tests install: every box is recorded, and answered from a queue the test
// fills beforehand. A box with no answer queued fails the test and gets the safe answer
// (OK on an OK box, Cancel, No, the empty text) so the code under test runs on.
//
//     ScriptedDialogsGuard dlg;
//     dlg->expect("SAVE CHANGES?", ui::vbNo).answer_input("SMITH");
//     ... drive the window ...
//     EXPECT_TRUE(dlg->showed_exactly({"SAVE CHANGES?"}));

#include "qstring_print.h"
#include "ui/dialogs.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

struct ShownBox
{
    enum class Kind { Message, Input, OpenFile, SaveFile };
    Kind kind = Kind::Message;
    QString text;        // message text, input prompt, file dialog title
    QString title;
    int style = 0;       // message boxes: buttons + icon + default button
    QString defaultText; // input boxes
    ui::FileDialogRequest file;
    int result = 0;      // message boxes: the answer given
    QString reply;       // input and file boxes: the answer given
    bool cancelled = false; // input boxes: Cancel was pressed
    bool scripted = true; // false when no answer was queued for it

    int buttons() const { return style & 0x7; }
    int icon() const { return style & 0x70; }
    bool second_button_default() const { return (style & ui::vbDefaultButton2) != 0; }
    std::string describe() const;
};

class ScriptedDialogs : public ui::Dialogs
{
public:
    // Answers, in the order the boxes will come.
    ScriptedDialogs &answer(int result);                      // next message box, any text
    ScriptedDialogs &expect(const QString &text, int result); // next message box shows text
    ScriptedDialogs &expect(const QString &text, const QString &title, int result);
    ScriptedDialogs &answer_input(const QString &reply);      // next input box; "" as Cancel gives it
    ScriptedDialogs &expect_input(const QString &prompt, const QString &reply);
    ScriptedDialogs &cancel_input();                          // next input box: Cancel pressed
    ScriptedDialogs &answer_file(const QString &path);        // next open or save dialog
    // Runs as each message box shows, before it is answered: what changes while the user
    // reads it.
    ScriptedDialogs &while_shown(std::function<void(const ShownBox &)> step);

    // What was shown, oldest first.
    const std::vector<ShownBox> &shown() const { return shown_; }
    QStringList texts() const;  // message texts only
    const ShownBox &last() const;
    int beeps() const { return beeps_; }
    qsizetype pending() const { return static_cast<qsizetype>(queue_.size()); }
    bool unexpected() const { return unexpected_; }
    void forget();              // drop the record (not the queue)

    // Assertions on the record.
    ::testing::AssertionResult showed(const QString &text) const; // some message box
    ::testing::AssertionResult showed(const QString &text, const QString &title, int style) const;
    ::testing::AssertionResult showed_exactly(const QStringList &texts) const;
    ::testing::AssertionResult showed_nothing() const;

    int msgBox(const QString &text, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    std::optional<QString> inputBoxOrCancel(const QString &prompt, const QString &title,
                                            const QString &defaultText) override;
    void beep() override { ++beeps_; }
    QString openFile(const ui::FileDialogRequest &request) override;
    QString saveFile(const ui::FileDialogRequest &request) override;

private:
    struct Answer
    {
        ShownBox::Kind kind;
        std::optional<QString> text;
        std::optional<QString> title;
        int result = 0;
        QString reply;
        bool cancel = false;
    };
    std::optional<Answer> take(const ShownBox &box);
    ShownBox &reply_box(ShownBox box); // input and file boxes
    QString file_box(ShownBox::Kind kind, const ui::FileDialogRequest &request);

    std::deque<Answer> queue_;
    std::function<void(const ShownBox &)> whileShown_;
    std::vector<ShownBox> shown_;
    int beeps_ = 0;
    bool unexpected_ = false;
};

// Installs a ScriptedDialogs for its lifetime and puts the previous dialogs back after.
// Answers still queued at the end fail the test: the boxes they were meant for never came.
class ScriptedDialogsGuard
{
public:
    ScriptedDialogsGuard();
    ~ScriptedDialogsGuard();
    ScriptedDialogsGuard(const ScriptedDialogsGuard &) = delete;
    ScriptedDialogsGuard &operator=(const ScriptedDialogsGuard &) = delete;

    ScriptedDialogs &operator*() { return *dialogs_; }
    ScriptedDialogs *operator->() { return dialogs_; }
    ScriptedDialogs &get() { return *dialogs_; }
    void allow_unused_answers() { checkUnused_ = false; }

private:
    ScriptedDialogs *dialogs_;
    std::unique_ptr<ui::Dialogs> previous_;
    bool checkUnused_ = true;
};
