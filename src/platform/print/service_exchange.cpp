#include "print/service_exchange.h"

#include "print/service_wait.h"
#include "sys/outside_wait.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace print::service {

namespace {

using Clock = std::chrono::steady_clock;

// How often the side waiting on an exchange looks at how far it got.
constexpr int kLookEveryMs = 200;

// A desktop program has no terminal to ask a password on: a server that wants one refuses.
const char *no_password(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

QByteArray printer_uri(const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    return uri;
}

int ms_until(Clock::time_point t)
{
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(t - Clock::now()).count());
}

// When a wait that moves on with its headway is over: the service wait after the last headway.
class Headway
{
public:
    // Counted from now, and pauseMs later for what the wait gives first.
    Headway(int waitMs, int pauseMs)
        : waitMs_(waitMs),
          movedAt_((Clock::now() + std::chrono::milliseconds(pauseMs)).time_since_epoch().count())
    {
    }
    void moved() { movedAt_ = Clock::now().time_since_epoch().count(); }
    int ms_left() const
    {
        return ms_until(Clock::time_point(Clock::duration(movedAt_.load()))
                        + std::chrono::milliseconds(waitMs_));
    }
    int wait_ms() const { return waitMs_; }

private:
    const int waitMs_;
    std::atomic<Clock::rep> movedAt_;
};

} // namespace

// What the exchange's thread and the waiting side share: the exchange goes on unwatched once
// the wait gives up.
class Exchange
{
public:
    Exchange(int waitMs, int pauseMs) : headway(waitMs, pauseMs) { }

    // On the exchange's thread: the connection is made.
    bool connected(http_t *http)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        socket_ = std::make_shared<Socket>(httpGetFd(http));
        return !answer_.given_up();
    }
    // On the exchange's thread: whether the exchange may wait on.
    bool keeps_on(http_t *http)
    {
        follow(http);
        look();
        return !answer_.given_up() && headway.ms_left() > 0;
    }
    // On the exchange's thread: it wrote more.
    void wrote(http_t *http)
    {
        headway.moved();
        follow(http);
        look();
    }
    // From either side: what the connection still has to send going down is headway.
    void look()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const int unsent = socket_ ? socket_->unsent() : -1;
        if (unsent >= 0 && unsent_ >= 0 && unsent < unsent_)
            headway.moved();
        unsent_ = unsent;
    }
    // On the exchange's thread, at its end: true when its caller still waits for what it got.
    bool ended(const Exchanged &out)
    {
        if (out.reach != Reach::Answered) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (socket_)
                socket_->shut_down();
        }
        return answer_.finish([&] { done_ = out; });
    }
    // The wait is over: the exchange's connection is shut down unless it ended first; nothing
    // more reaches the caller.
    void give_up()
    {
        answer_.give_up();
        const std::lock_guard<std::mutex> lock(mutex_);
        if (socket_)
            socket_->shut_down();
    }
    // What the caller gets, once the wait is over.
    Exchanged outcome()
    {
        const bool answered = answer_.give_up();
        const std::lock_guard<std::mutex> lock(mutex_);
        Exchanged out = answered
                            ? *done_
                            : Exchanged{Reach::Silent,
                                        QStringLiteral("nothing moved on within %1 ms").arg(headway.wait_ms()),
                                        {}};
        if (out.reach != Reach::Answered)
            out.socket = socket_;
        return out;
    }

    Headway headway;

private:
    // On the exchange's thread: when libcups connected again, the exchange's connection is the
    // new one.
    void follow(http_t *http)
    {
        const int fd = httpGetFd(http);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (fd >= 0 && (!socket_ || !socket_->is(fd))) {
            socket_ = std::make_shared<Socket>(fd);
            if (answer_.given_up())
                socket_->shut_down();
            unsent_ = -1;
        }
    }

    std::mutex mutex_;
    std::shared_ptr<Socket> socket_;
    sys::Completion answer_; // once the wait gave up, what the exchange got reaches no one
    std::optional<Exchanged> done_;
    int unsent_ = -1;
};

namespace {

int keep_waiting(http_t *http, void *channel)
{
    Channel &c = *static_cast<Channel *>(channel);
    if (c.exchange->keeps_on(http))
        return 1;
    c.silent = true;
    return 0;
}

} // namespace

Socket::Socket(int fd) : fd_(fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1) { }

Socket::~Socket()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool Socket::is(int fd) const
{
    struct stat mine = {}, other = {};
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

void Channel::moved()
{
    exchange->wrote(http);
}

int Channel::ms_left() const
{
    return exchange->headway.ms_left();
}

Server Server::of_this_thread()
{
    return {cupsServer(), ippPort(), cupsEncryption(), cupsUser()};
}

Server Server::of(const MadeJob &job)
{
    return {job.server, job.port, cupsEncryption(), job.user};
}

bool answered(const Channel &c)
{
    return !c.silent && httpGetStatus(c.http) != HTTP_STATUS_ERROR;
}

bool failed(ipp_status_t status)
{
    return status >= IPP_STATUS_REDIRECTION_OTHER_SITE;
}

QString last_error()
{
    return QString::fromUtf8(cupsLastErrorString());
}

ipp_t *request_on(ipp_op_t op, const QByteArray &queue, const QByteArray &user)
{
    ipp_t *request = ippNewRequest(op);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer_uri(queue).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.constData());
    return request;
}

Exchanged run_exchange(const Server &server, std::function<bool(Channel &)> talk, std::function<void()> late,
                       int pauseMs)
{
    const int waitMs = service_wait_ms();
    const auto shared = std::make_shared<Exchange>(waitMs, pauseMs);
    sys::run_off_window(
        [shared, server, waitMs, talk = std::move(talk), late = std::move(late)] {
            // libcups keeps these per thread.
            cupsSetPasswordCB2(no_password, nullptr);
            cupsSetUser(server.user.constData());
            Exchanged out;
            bool hasAnswer = false;
            http_t *http = httpConnect2(server.host.constData(), server.port, nullptr, AF_UNSPEC,
                                        server.encryption, 1, 0, nullptr);
            if (!http) {
                out = {Reach::NoService, last_error(), {}};
            } else if (httpReconnect2(http, waitMs, nullptr) != 0) {
                // Refused at once, there is no service; a connection not made in time is a
                // service that does not answer.
                out = {httpError(http) == ETIMEDOUT ? Reach::Silent : Reach::NoService,
                       QStringLiteral("no connection - ")
                           + QString::fromLocal8Bit(std::strerror(httpError(http))),
                       {}};
            } else {
                Channel channel{http, false, shared.get()};
                // libcups asks whether to wait on every time it has waited the wait (and reads
                // the pieces of an answer no further apart than that).
                httpSetTimeout(http, waitMs / 1000.0, keep_waiting, &channel);
                hasAnswer = shared->connected(http) && talk(channel);
                const QString error = last_error();
                if (hasAnswer)
                    out = {Reach::Answered, {}, {}};
                else
                    out = {Reach::Silent,
                           channel.silent || error.isEmpty() ? QStringLiteral("no answer")
                                                             : QStringLiteral("no answer - ") + error,
                           {}};
            }
            if (!shared->ended(out) && hasAnswer)
                late();
            if (http)
                httpClose(http);
        },
        [shared] {
            // The waiting side looks at the link's headway every little while.
            shared->look();
            const int left = shared->headway.ms_left();
            return left <= 0 ? left : std::min(left, kLookEveryMs);
        },
        [shared] { shared->give_up(); });
    return shared->outcome();
}

bool wait_until_taken(const std::shared_ptr<const Socket> &socket)
{
    struct Watch
    {
        explicit Watch(int waitMs) : headway(waitMs, 0) { }
        Headway headway;
        std::atomic<bool> over{false};
        std::atomic<bool> taken{false};
    };
    const auto watch = std::make_shared<Watch>(service_wait_ms());
    const int first = socket->unsent();
    if (first <= 0)
        return first == 0;
    sys::run_off_window(
        [watch, socket, first] {
            for (int last = first; !watch->over;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const int unsent = socket->unsent();
                if (unsent == 0) {
                    watch->taken = true;
                    return;
                }
                if (unsent < 0 || watch->headway.ms_left() <= 0)
                    return;
                if (unsent < last)
                    watch->headway.moved();
                last = unsent;
            }
        },
        [watch] { return watch->headway.ms_left(); }, [watch] { watch->over = true; });
    return watch->taken;
}

} // namespace print::service
