#pragma once
// A window system of the test's own: a virtual X screen (Xvfb) on a display number nobody
// uses, and a window manager (openbox) on it with its own empty home, so that activation and
// focus go through a window manager as on a desktop. The offscreen platform activates every
// window it shows, so what a window manager does to a window hidden and shown again can only
// be seen here. Where either cannot be started, ok() is false and why() says why.
//
// A test program that needs it takes window_system_main.cpp as its main (brel_add_test with
// WINDOW_SYSTEM): the window system is up before the application connects to it, so it is
// started without Qt's process classes, which want the application first. Both processes die
// with the test process, however it ends.

#include <QString>
#include <QStringList>
#include <Qt>
#include <QTemporaryDir>
#include <string>
#include <sys/types.h>

class PrivateWindowSystem
{
public:
    PrivateWindowSystem();
    ~PrivateWindowSystem();
    PrivateWindowSystem(const PrivateWindowSystem &) = delete;
    PrivateWindowSystem &operator=(const PrivateWindowSystem &) = delete;

    bool ok() const { return why_.isEmpty(); }
    std::string why() const { return why_.toStdString(); }
    // ":N", for DISPLAY.
    QString display() const { return display_; }

private:
    bool start_screen();
    bool start_window_manager();
    // Starts a program with its output to a log of the folder; 0 when it could not be run.
    // keepFd stays open in it; extraEnv ("NAME=value") is added to this process's environment.
    pid_t spawn(const QStringList &args, const QString &log, int keepFd = -1, const QStringList &extraEnv = {});
    QString path(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString why_;
    QString display_;
    pid_t screen_ = 0;
    pid_t manager_ = 0;
};

// Keys as the user types them: to the window the window system has focused, which hands them
// to the control that has its keyboard (or to its open list or menu). False, with nothing
// typed, when no window takes keys.
bool user_key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
bool user_types(const QString &text);
