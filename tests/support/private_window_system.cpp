#include "private_window_system.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStartMs = 15000;

bool running(pid_t pid)
{
    return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
}

void stop(pid_t pid)
{
    if (!running(pid))
        return;
    ::kill(pid, SIGTERM);
    const QDeadlineTimer deadline(3000);
    while (running(pid) && !deadline.hasExpired())
        QThread::msleep(10);
    if (running(pid)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

} // namespace

PrivateWindowSystem::PrivateWindowSystem()
{
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder for the window system");
        return;
    }
    if (start_screen())
        start_window_manager();
}

PrivateWindowSystem::~PrivateWindowSystem()
{
    stop(manager_);
    stop(screen_);
}

pid_t PrivateWindowSystem::spawn(const QStringList &args, const QString &log, int keepFd,
                                 const QStringList &extraEnv)
{
    std::vector<QByteArray> owned;
    for (const QString &a : args)
        owned.push_back(a.toLocal8Bit());
    std::vector<QByteArray> env;
    for (const QString &e : extraEnv)
        env.push_back(e.toLocal8Bit());
    const QByteArray logPath = log.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid < 0 ? 0 : pid;
    // The child: dies with the test, writes to its log, keeps only keepFd besides.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(127);
    const int out = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
    }
    if (keepFd >= 0)
        ::fcntl(keepFd, F_SETFD, 0);
    for (QByteArray &e : env)
        ::putenv(e.data());
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

bool PrivateWindowSystem::start_screen()
{
    // The screen writes its display number to a pipe once it takes connections: the first
    // number free on this machine, whatever other screens run.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        why_ = QStringLiteral("no pipe for the screen's display number");
        return false;
    }
    screen_ = spawn({QStringLiteral("Xvfb"), QStringLiteral("-displayfd"), QString::number(pipeFds[1]),
                     QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1600x1200x24"),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                    path(QStringLiteral("screen.log")), pipeFds[1]);
    ::close(pipeFds[1]);
    const int readEnd = pipeFds[0];
    QByteArray number;
    const QDeadlineTimer deadline(kStartMs);
    while (screen_ && !number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd p{readEnd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), 200)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char c;
        if (::read(readEnd, &c, 1) != 1)
            break; // the screen ended
        number.append(c);
    }
    ::close(readEnd);
    if (!number.endsWith('\n')) {
        why_ = QStringLiteral("Xvfb (package xvfb) gave no display number within %1 s; see %2")
                   .arg(kStartMs / 1000)
                   .arg(path(QStringLiteral("screen.log")));
        dir_.setAutoRemove(false);
        return false;
    }
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

bool PrivateWindowSystem::start_window_manager()
{
    // The manager's own home: no user's configuration or autostart. Its start-up command
    // runs once it manages the screen.
    const QString ready = path(QStringLiteral("ready"));
    manager_ = spawn({QStringLiteral("openbox"), QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                      QStringLiteral("touch '%1'").arg(ready)},
                     path(QStringLiteral("manager.log")), -1,
                     {QStringLiteral("DISPLAY=") + display_, QStringLiteral("HOME=") + dir_.path(),
                      QStringLiteral("XDG_CONFIG_HOME=") + path(QStringLiteral("config")),
                      QStringLiteral("XDG_CACHE_HOME=") + path(QStringLiteral("cache"))});
    const QDeadlineTimer deadline(kStartMs);
    while (!QFileInfo::exists(ready)) {
        if (!running(manager_) || deadline.hasExpired()) {
            why_ = QStringLiteral("openbox (package openbox) did not start within %1 s; see %2")
                       .arg(kStartMs / 1000)
                       .arg(path(QStringLiteral("manager.log")));
            dir_.setAutoRemove(false);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

bool user_key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow *target = QGuiApplication::focusWindow();
    if (!target)
        return false;
    QTest::keyClick(target, key, modifiers);
    QTest::qWait(20); // a steady pace, and time for what the key started
    return true;
}

bool user_types(const QString &text)
{
    for (QChar c : text) {
        QWindow *target = QGuiApplication::focusWindow();
        if (!target)
            return false;
        QTest::keyClick(target, c.toLatin1());
        QTest::qWait(20);
    }
    return true;
}
