/*
 * Implements the link pieces on Linux: the server a thread's libcups names or a made job recorded,
 * a socket held through a descriptor duplicated for the program, and the headway clock. The
 * socket's unsent bytes come from the SIOCOUTQ ioctl on that descriptor. Headway keeps the time it
 * last moved on as a steady-clock tick count in an atomic, so any thread may move it on or read
 * what is left.
 */
#include "print/service_link.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace print::service {

namespace {

// Milliseconds from now until t.
int ms_until(std::chrono::steady_clock::time_point t)
{
    // Rounds up, so a wait with a fraction of a millisecond left still counts 1 and not 0.
    return static_cast<int>(
        std::chrono::ceil<std::chrono::milliseconds>(t - std::chrono::steady_clock::now()).count());
}

} // namespace

Server Server::of_this_thread()
{
    return {cupsServer(), ippPort(), cupsEncryption(), cupsUser()};
}

Server Server::of(const MadeJob &job)
{
    return {job.server, job.port, cupsEncryption(), job.user};
}

// F_DUPFD_CLOEXEC gives a second descriptor on the same socket, closed across exec; when fd is
// negative or the duplicate fails, fd_ stays -1 and every member does nothing or reports -1.
Socket::Socket(int fd) : fd_(fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1) { }

Socket::~Socket()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool Socket::is(int fd) const
{
    struct stat mine = {}, other = {};
    // Compared by device and inode, not by number, since a descriptor number may be taken by
    // another file.
    return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::fstat(fd, &other) == 0 && mine.st_dev == other.st_dev
           && mine.st_ino == other.st_ino;
}

void Socket::shut_down() const
{
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

int Socket::unsent() const
{
    int n = 0;
    return fd_ >= 0 && ::ioctl(fd_, SIOCOUTQ, &n) == 0 ? n : -1;
}

Headway::Headway(int waitMs, int pauseMs)
    : waitMs_(waitMs), movedAt_((Clock::now() + std::chrono::milliseconds(pauseMs)).time_since_epoch().count())
{
}

void Headway::moved_on()
{
    movedAt_ = Clock::now().time_since_epoch().count();
}

int Headway::ms_left() const
{
    return ms_until(Clock::time_point(Clock::duration(movedAt_.load())) + std::chrono::milliseconds(waitMs_));
}

} // namespace print::service
