#include "unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

bool drop_to(uid_t uid, gid_t gid)
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0
           && ::geteuid() == uid;
}

// Runs check in a child process dropped to the user: kPassed when it holds, kFailed when it
// does not, kCannotDrop when the child cannot become that user.
int as_user(uid_t uid, gid_t gid, bool (*check)())
{
    const pid_t pid = ::fork();
    if (pid == 0)
        end_child(!drop_to(uid, gid) ? kCannotDrop : check() ? kPassed : kFailed);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return kCannotDrop;
    return WEXITSTATUS(status);
}

} // namespace

void keep_temporary_files_where_nobody_reaches_them()
{
    const passwd *nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        return;
    const auto writesTemp = [] {
        return ::access(QFile::encodeName(QDir::tempPath()).constData(), W_OK | X_OK) == 0;
    };
    if (as_user(nobody->pw_uid, nobody->pw_gid, writesTemp) != kFailed)
        return;
    static char folder[] = "/tmp/brelmonde-tests-XXXXXX";
    if (!::mkdtemp(folder) || ::chmod(folder, 01777) != 0)
        return;
    qputenv("TMPDIR", folder);
    static const pid_t program = ::getpid();
    // Not by a child process the tests fork, which may end by exit() too.
    std::atexit([] {
        if (::getpid() == program)
            QDir(QFile::decodeName(folder)).removeRecursively();
    });
}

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
    if (as_user(uid_, gid_, [] { return true; }) != kPassed)
        why_ = "the tests run as the superuser and cannot drop to the user \"nobody\" here";
}

bool Unprivileged::drop() const
{
    return drop_to(uid_, gid_);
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
