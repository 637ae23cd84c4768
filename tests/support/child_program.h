#pragma once
// A program a test runs beside it (a server, a recorder, a command), started with fork and
// exec, that dies with the test process however that ends. QProcess starts its children with
// vfork, after which ThreadSanitizer no longer sees the locks the starting thread takes, and
// reports races that are none: the sound and print tests, run under it, start theirs this way.

#include <QString>
#include <QStringList>
#include <sys/types.h>

class ChildProgram
{
public:
    ChildProgram() = default;
    // Kills it, if it still runs.
    ~ChildProgram();
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    // Starts program, looked for on the PATH, with args: its standard output and errors go to
    // outputFile (appended to; dropped when empty), its environment is environment (the
    // test's own when empty). False, with why(), when it could not be started.
    bool start(const QString &program, const QStringList &args, const QString &outputFile = {},
               const QStringList &environment = {});
    QString why() const { return why_; }
    bool running();
    pid_t pid() const { return pid_; }
    // Sends it signal (SIGTERM, SIGKILL, SIGSTOP, ...).
    void signal(int signal);
    // Waits for it to end, waitMs at most; whether it has ended.
    bool wait(int waitMs);
    // How it ended: its exit code, or -1 when a signal ended it.
    int exitCode() const { return exitCode_; }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
    QString why_;
};
