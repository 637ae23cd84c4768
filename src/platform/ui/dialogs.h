#pragma once
// Every message box, input box, beep and file dialog of the program goes through the one
// installed Dialogs object. The program installs QtDialogs; tests install ScriptedDialogs
// (tests/support) that record each box and answer from a queue.

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace ui {

// Message-box style flags, as the windows combine them.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
};

// Answers.
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct FileDialogRequest
{
    QString title;
    QString filter;      // "Reports (*.rep)|*.rep|Text (*.txt)|*.txt|All Files (*.*)|*.*"
    QString initialDir;
    QString fileName;
    QString defaultExt;  // save dialogs
    bool promptOverwrite = true;
};

class Dialogs
{
public:
    virtual ~Dialogs() = default;
    virtual int msgBox(const QString &text, int style, const QString &title) = 0;
    // Cancel gives the empty text.
    virtual QString inputBox(const QString &prompt, const QString &title,
                             const QString &defaultText) = 0;
    // The same box for callers that must tell Cancel (nothing) from an empty answer.
    virtual std::optional<QString> inputBoxOrCancel(const QString &prompt, const QString &title,
                                                    const QString &defaultText) = 0;
    virtual void beep() = 0;
    // Cancel gives the empty text.
    virtual QString openFile(const FileDialogRequest &request) = 0;
    virtual QString saveFile(const FileDialogRequest &request) = 0;
};

// The installed implementation (QtDialogs until something else is installed).
Dialogs &dialogs();
// Installs d (nullptr puts QtDialogs back) and hands back the one it replaces, so a
// caller can restore it later.
std::unique_ptr<Dialogs> install_dialogs(std::unique_ptr<Dialogs> d);

// The program's implementation: modal Qt boxes parented to the active window.
class QtDialogs : public Dialogs
{
public:
    int msgBox(const QString &text, int style, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title,
                     const QString &defaultText) override;
    std::optional<QString> inputBoxOrCancel(const QString &prompt, const QString &title,
                                            const QString &defaultText) override;
    void beep() override;
    QString openFile(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
};

// "Reports (*.rep)|*.rep|All Files (*.*)|*.*" -> "Reports (*.rep);;All Files (*.*)".
QString qt_file_filter(const QString &pipeFilter);

// Shorthands the windows call.
inline int MsgBox(const QString &text, int style = vbOKOnly, const QString &title = {})
{
    return dialogs().msgBox(text, style, title);
}
inline QString InputBox(const QString &prompt, const QString &title = {},
                        const QString &defaultText = {})
{
    return dialogs().inputBox(prompt, title, defaultText);
}
inline std::optional<QString> InputBoxOrCancel(const QString &prompt, const QString &title = {},
                                              const QString &defaultText = {})
{
    return dialogs().inputBoxOrCancel(prompt, title, defaultText);
}
inline void Beep() { dialogs().beep(); }

} // namespace ui
