#include "child_program.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

std::vector<std::string> local(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &s : list)
        out.push_back(QFile::encodeName(s).toStdString());
    return out;
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> out;
    for (std::string &s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

ChildProgram::~ChildProgram()
{
    if (running()) {
        signal(SIGKILL);
        wait(-1);
    }
}

bool ChildProgram::start(const QString &program, const QStringList &args, const QString &outputFile,
                         const QStringList &environment)
{
    // Everything the child needs is made before the fork: after it, only exec and what may be
    // called between fork and exec.
    std::vector<std::string> argStrings = local(QStringList{program} + args);
    std::vector<char *> argv = pointers(argStrings);
    std::vector<std::string> envStrings = local(environment);
    std::vector<char *> envp = pointers(envStrings);
    char *const *env = environment.isEmpty() ? environ : envp.data();
    const std::string output = outputFile.isEmpty() ? std::string("/dev/null")
                                                    : QFile::encodeName(outputFile).toStdString();
    // Tells the parent why exec failed; closed by a successful exec.
    int failed[2];
    if (::pipe2(failed, O_CLOEXEC) != 0) {
        why_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out >= 0 && in >= 0) {
            ::dup2(in, 0);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execvpe(argv[0], argv.data(), env);
        }
        const int error = errno;
        (void)!::write(failed[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(failed[1]);
    if (pid_ < 0) {
        why_ = QString::fromLocal8Bit(std::strerror(errno));
        ::close(failed[0]);
        return false;
    }
    int error = 0;
    ssize_t n;
    do
        n = ::read(failed[0], &error, sizeof error);
    while (n < 0 && errno == EINTR);
    ::close(failed[0]);
    if (n > 0) {
        why_ = program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        wait(-1);
        return false;
    }
    return true;
}

bool ChildProgram::running()
{
    if (pid_ <= 0)
        return false;
    return !wait(0);
}

void ChildProgram::signal(int signal)
{
    if (pid_ > 0)
        ::kill(pid_, signal);
}

bool ChildProgram::wait(int waitMs)
{
    if (pid_ <= 0)
        return true;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, waitMs < 0 ? 0 : WNOHANG);
        if (r == pid_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
            return true;
        }
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return true;
        }
        if (waitMs >= 0 && clock.elapsed() >= waitMs)
            return false;
        if (r == 0)
            QThread::msleep(5);
    }
}
