#include "unprivileged.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child ends with one of these; anything else is a crash.
constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kThrew = 2;
constexpr int kCannotDrop = 3;

int failed_parts()
{
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    if (!info)
        return 0;
    int failed = 0;
    const testing::TestResult *result = info->result();
    for (int i = 0; i < result->total_part_count(); ++i)
        failed += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

void end_child(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(code);
}

} // namespace

Unprivileged::Unprivileged()
{
    if (::geteuid() != 0)
        return;
    const passwd *nobody = ::getpwnam("nobody");
    if (!nobody) {
        why_ = "the tests run as the superuser and there is no user \"nobody\" to run as";
        return;
    }
    uid_ = nobody->pw_uid;
    gid_ = nobody->pw_gid;
    child_ = true;
    // Whether this system lets a process drop to that user at all.
    const pid_t pid = ::fork();
    if (pid == 0)
        end_child(drop() ? kPassed : kCannotDrop);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != kPassed)
        why_ = "the tests run as the superuser and cannot drop to the user \"nobody\" here";
}

bool Unprivileged::drop() const
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid_, gid_, gid_) == 0
           && ::setresuid(uid_, uid_, uid_) == 0 && ::geteuid() == uid_;
}

void Unprivileged::hand_over(const QString &path) const
{
    if (!child_)
        return;
    const auto give = [this](const QString &p) {
        if (::lchown(QFile::encodeName(p).constData(), uid_, gid_) != 0)
            ADD_FAILURE() << "cannot give " << p.toStdString() << " to the user";
    };
    give(path);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        give(it.next());
}

void Unprivileged::run(const std::function<void()> &part) const
{
    if (!child_) {
        part();
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const int before = failed_parts();
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!drop())
            end_child(kCannotDrop);
        try {
            part();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "the part run as nobody threw: %s\n", e.what());
            end_child(kThrew);
        } catch (...) {
            std::fprintf(stderr, "the part run as nobody threw\n");
            end_child(kThrew);
        }
        end_child(failed_parts() > before ? kFailed : kPassed);
    }
    ASSERT_GT(pid, 0) << "cannot start the child process";
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the part run as nobody ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kPassed)
        << (WEXITSTATUS(status) == kFailed  ? "the part run as nobody failed (its messages are above)"
            : WEXITSTATUS(status) == kThrew ? "the part run as nobody threw (its message is above)"
                                            : "the child could not drop to nobody");
}

gid_t Unprivileged::foreign_group() const
{
    if (!child_)
        return gid_t(-1);
    const group *video = ::getgrnam("video");
    return video && video->gr_gid != gid_ ? video->gr_gid : gid_t(0);
}

std::string Unprivileged::why_no_foreign_group() const
{
    if (!ok())
        return why_;
    return child_ ? std::string() : "only the superuser can give a file a group its user is not in";
}
