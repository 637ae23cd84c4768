#include "print/service_exchange.h"

#include "print/service_wait.h"
#include "sys/outside_wait.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace print::service {

namespace {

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

} // namespace

// What the exchange's thread and the waiting side share: the exchange goes on unwatched once
// the wait gives up. The waiting side alone decides when the wait is over.
class Exchange
{
public:
    Exchange(int waitMs, const Allowances &allowances)
        : headway_(waitMs, allowances.pauseMs), answerOnItsWay_(allowances.answerOnItsWay)
    {
    }

    // On the exchange's thread: the connection is made. False when the wait gave up already.
    bool connected(http_t *http)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        socket_ = std::make_shared<Socket>(httpGetFd(http));
        return !answer_.given_up();
    }
    // On the exchange's thread, each time libcups has waited the wait on the service: whether
    // it waits on. It does until the waiting side gives up.
    bool may_wait_on(http_t *http)
    {
        use_connection_of(http);
        note_link_headway();
        return !answer_.given_up();
    }
    // On the exchange's thread: the link took more, or the service answered.
    void moved_on(http_t *http)
    {
        headway_.moved_on();
        use_connection_of(http);
        note_link_headway();
    }
    // On the exchange's thread: everything it sends is written.
    void wrote_all() { wroteAll_ = true; }

    // On the waiting side: how long it may wait before it looks again; none or less when the
    // wait is over. Once the link took everything and the answer is over the wait, the answer
    // is given another wait while it is on its way.
    int ms_to_wait()
    {
        note_link_headway();
        if (headway_.ms_left() <= 0 && answerOnItsWay_ && link_took_all() && answerOnItsWay_())
            headway_.moved_on();
        const int left = headway_.ms_left();
        return left <= 0 ? left : std::min(left, kLookEveryMs);
    }
    // On the exchange's thread, at its end: true when its caller still waits for what it got.
    bool finish(const Exchanged &out)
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
                                        QStringLiteral("nothing moved on within %1 ms").arg(headway_.wait_ms()),
                                        {}};
        if (out.reach != Reach::Answered)
            out.socket = socket_;
        return out;
    }

private:
    // From either side: what the connection still has to send going down is headway.
    void note_link_headway()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const int unsent = socket_ ? socket_->unsent() : -1;
        if (unsent >= 0 && unsent_ >= 0 && unsent < unsent_)
            headway_.moved_on();
        unsent_ = unsent;
    }
    // Everything was written and the link took all of it.
    bool link_took_all()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return wroteAll_ && unsent_ == 0;
    }
    // On the exchange's thread: when libcups connected again, the exchange's connection is the
    // new one.
    void use_connection_of(http_t *http)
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

    Headway headway_;
    const AnswerOnItsWay answerOnItsWay_;
    std::atomic<bool> wroteAll_{false};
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
    if (c.exchange->may_wait_on(http))
        return 1;
    c.silent = true;
    return 0;
}

} // namespace

void Channel::moved_on()
{
    exchange->moved_on(http);
}

void Channel::wrote_all()
{
    exchange->wrote_all();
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
                       const Allowances &allowances)
{
    const int waitMs = service_wait_ms();
    const auto shared = std::make_shared<Exchange>(waitMs, allowances);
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
            if (!shared->finish(out) && hasAnswer)
                late();
            if (http)
                httpClose(http);
        },
        [shared] { return shared->ms_to_wait(); }, [shared] { shared->give_up(); });
    return shared->outcome();
}

bool wait_until_taken(const std::shared_ptr<const Socket> &socket)
{
    const int first = socket->unsent();
    if (first <= 0)
        return first == 0;
    struct Watch
    {
        explicit Watch(int waitMs) : headway(waitMs, 0) { }
        Headway headway;
        sys::Completion taken; // given up once the wait is over
    };
    const auto watch = std::make_shared<Watch>(service_wait_ms());
    sys::run_off_window(
        [watch, socket, first] {
            for (int last = first; !watch->taken.given_up();) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                const int unsent = socket->unsent();
                if (unsent == 0) {
                    watch->taken.finish();
                    return;
                }
                if (unsent < 0 || watch->headway.ms_left() <= 0)
                    return;
                if (unsent < last)
                    watch->headway.moved_on();
                last = unsent;
            }
        },
        [watch] { return watch->headway.ms_left(); }, [watch] { watch->taken.give_up(); });
    // Taken only when it was before the wait gave up.
    return watch->taken.give_up();
}

} // namespace print::service
