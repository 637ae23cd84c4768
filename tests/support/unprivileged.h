#pragma once
// A part of a test run as a user whom file modes bind. The superuser, as whom the tests may
// run, may read and write any file whatever its mode, so a case about modes proves nothing
// there: it runs in a child process that has dropped to the user "nobody", and whatever it
// finds wrong fails the test here (its messages are in the child's output, above). Run by
// another user, the part runs in this process. Where neither can be done, why() says why and
// the case skips.
//
//     const Unprivileged user;
//     if (!user.ok())
//         GTEST_SKIP() << user.why();
//     user.hand_over(folder);               // the files the part works on become the user's
//     user.run([&] { EXPECT_EQ(...); });

#include <QString>

#include <functional>
#include <string>

#include <sys/types.h>

class Unprivileged
{
public:
    Unprivileged();

    bool ok() const { return why_.empty(); }
    const std::string &why() const { return why_; }
    // Whether the part runs in a child process (the tests run as the superuser).
    bool in_child() const { return child_; }

    // Gives path, and all it holds, to the user the part runs as; nothing when that is
    // the user running the tests.
    void hand_over(const QString &path) const;
    // Runs the part as that user, to its end; a failure in it (or an exception out of it)
    // fails the test.
    void run(const std::function<void()> &part) const;
    // A group the user is not in ("video" where there is one), which only the superuser may
    // give that user's files; -1 when the tests do not run as the superuser.
    gid_t foreign_group() const;
    // Why no part can be run as the user on a file of such a group; empty when one can.
    std::string why_no_foreign_group() const;

private:
    bool drop() const;

    std::string why_;
    bool child_ = false;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// The tests run as the superuser with a temporary folder (TMPDIR) the user "nobody" cannot
// write in or reach, as a folder of the superuser's own is (mode 755 or 700): the test program
// then keeps its temporary files in a folder of its own under /tmp, which every user may write
// in as in /tmp itself, so that a part run as that user reaches the files handed over to it and
// makes its own. Called before the program makes any temporary file; the folder goes with the
// program.
void keep_temporary_files_where_nobody_reaches_them();
