#pragma once
// One exchange with the print service, for the printer object's own use: a connection of its
// own, made and used on a thread of its own, waited for through sys::run_off_window. The
// exchange is bounded by the service wait (service_wait.h) counted from the last time it moved
// on: from its start (connecting included) for a question, from the last byte the link took
// (the kernel's send queue included) for a document, so a document that keeps going out is
// never cut, however long it takes. Past the bound the connection is shut down, so the exchange
// ends soon whatever the service sends.

#include "print/print_service.h"

#include <QByteArray>
#include <QString>
#include <cups/cups.h>

#include <functional>
#include <memory>
#include <optional>

namespace print::service {

// The print service as the asking thread sees it: libcups keeps the server and the user per
// thread.
struct Server
{
    QByteArray host;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
    QByteArray user;

    static Server of_this_thread();
    // The service a job was made on.
    static Server of(const MadeJob &job);
};

// The socket of an exchange's connection, held by a descriptor of the program's own: shutting
// it down reaches that connection and no other, whatever libcups has done with its own
// descriptor meanwhile (closed it, reconnected, its number taken by another file), and what the
// connection still has to send can be watched after the exchange.
class Socket
{
public:
    // The socket fd is now; none when fd is not one.
    explicit Socket(int fd);
    ~Socket();
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    // Whether fd is this socket.
    bool is(int fd) const;
    // Both ways: what was written goes on to the other end, nothing more is read or written.
    void shut_down() const;
    // The bytes written to it that the other end has not taken yet; -1 when it cannot tell.
    int unsent() const;

private:
    int fd_ = -1;
};

class Exchange;

// The connection one exchange talks over.
struct Channel
{
    http_t *http = nullptr;
    // The service let the bound pass without a word.
    bool silent = false;
    Exchange *exchange = nullptr;

    // The link took more of what the exchange sends: its bound counts from now.
    void moved();
    // What is left of the exchange's bound, in milliseconds.
    int ms_left() const;
};

// Whether the service answered the last request, be it with a refusal: not when it stayed
// silent or the connection broke.
bool answered(const Channel &c);
// Only an IPP error status is a failure: the others are successes with remarks.
bool failed(ipp_status_t status);
// libcups' last error on this thread.
QString last_error();

using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;
// A request about the queue, asked by user.
ipp_t *request_on(ipp_op_t op, const QByteArray &queue, const QByteArray &user);

enum class Reach {
    Answered,
    NoService, // the connection refused at once: no service there
    Silent,    // no answer within the bound, or a connection not made or broken
};

struct Exchanged
{
    Reach reach = Reach::Silent;
    QString why;
    // The connection's socket, shut down, when the exchange ended without an answer: what it
    // had written may still be on its way.
    std::shared_ptr<const Socket> socket;
};

// The exchange itself. talk gives true when it has the service's answer, which it keeps where
// its caller reads it once the exchange is Answered. When the wait gave up on the exchange
// first, late runs on the exchange's thread instead (a job it made after all is left to be
// cancelled), and the caller never reads the answer. pauseMs is time of the exchange's own
// before it sends anything, added to the bound until it moves on.
Exchanged run_exchange(const Server &server, std::function<bool(Channel &)> talk, std::function<void()> late,
                       int pauseMs = 0);

// What libcups gives the service to say go ahead before it sends a document all the same: a
// second of the exchange that sends one that is not the service's to answer in.
constexpr int kGoAheadMs = 1000;

template <class Answer>
struct Outcome
{
    Reach reach = Reach::Silent;
    Answer answer{};
    QString why;
    std::shared_ptr<const Socket> socket;
};

// run_exchange with talk's answer, or nothing when the service did not answer.
template <class Answer>
Outcome<Answer> exchange(const Server &server, std::function<std::optional<Answer>(Channel &)> talk,
                         std::function<void(Answer &)> late = {}, int pauseMs = 0)
{
    const auto answer = std::make_shared<std::optional<Answer>>();
    const Exchanged done = run_exchange(
        server,
        [answer, talk = std::move(talk)](Channel &c) {
            *answer = talk(c);
            return answer->has_value();
        },
        [answer, late = std::move(late)] {
            if (late)
                late(**answer);
        },
        pauseMs);
    if (done.reach != Reach::Answered)
        return {done.reach, {}, done.why, done.socket};
    return {done.reach, std::move(**answer), {}, {}};
}

// Waits, as for an exchange, while what the socket still has to send keeps going out: true
// once the other end has taken all of it, false when it stopped moving for the service wait.
bool wait_until_taken(const std::shared_ptr<const Socket> &socket);

} // namespace print::service
