#pragma once
// What the benchmarks that drive the program's own windows and output share: dialogs that
// answer at once, an off-screen application, and a temporary program folder with REPORTS.

#include "sys/program_folder.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <memory>

namespace bench {

// Every message box answered with OK, every input box with nothing, the save dialog with
// path.
class Dialogs : public ui::Dialogs
{
public:
    QString path;
    int msgBox(const QString &, int, const QString &) override { return ui::vbOK; }
    QString inputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> inputBoxOrCancel(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    void beep() override {}
    QString openFile(const ui::FileDialogRequest &) override { return {}; }
    QString saveFile(const ui::FileDialogRequest &) override { return path; }
};

// Off-screen unless a platform is named.
inline void use_offscreen_platform()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

// The program folder (with REPORTS) in folder, and the answering dialogs installed.
inline Dialogs &set_up_program(const QTemporaryDir &folder)
{
    sys::set_program_folder(folder.path());
    QDir(folder.path()).mkdir(QStringLiteral("REPORTS"));
    auto *dialogs = new Dialogs;
    ui::install_dialogs(std::unique_ptr<ui::Dialogs>(dialogs));
    return *dialogs;
}

// The repetitions asked for with "--reps <n>" after the database, else fallback.
inline int reps_argument(int argc, char **argv, int fallback = 5)
{
    if (argc >= 4 && std::string(argv[2]) == "--reps")
        return std::max(1, std::atoi(argv[3]));
    return fallback;
}

inline double ms_since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace bench
