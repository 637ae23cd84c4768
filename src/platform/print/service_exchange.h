#pragma once
// One exchange with the print service, for the printer object's own use: a connection of its
// own (service_link.h), made and used on a thread of its own, waited for through
// sys::run_off_window. The exchange is bounded by the service wait (service_wait.h) counted
// from the last time it moved on: from its start (connecting included) for a question, from
// the last byte the link took (the kernel's send queue included) for a document, so a document
// that keeps going out is never cut, however long it takes. Once the link took all of it, a go-
// between may still be carrying it on: the exchange may be asked whether its answer is on its
// way (AnswerOnItsWay). Past the bound the connection is shut down, so the exchange ends soon
// whatever the service sends.

#include "print/service_link.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace print::service {

class Exchange;

// The connection one exchange talks over.
struct Channel
{
    http_t *http = nullptr;
    // The wait gave up on the exchange before the service said its last.
    bool silent = false;
    Exchange *exchange = nullptr;

    // The exchange moved on (the link took more of what it sends, the service answered one of
    // its questions): its bound counts from now.
    void moved_on();
    // Everything the exchange sends is written: from now on it waits for the answer alone.
    void wrote_all();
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

// Asked by the side waiting on an exchange once the link took everything the exchange wrote
// and the answer is over the wait: true when the answer is still on its way (the service says
// so, over a connection of its own), and the exchange is given another wait. It may block for
// the service wait.
using AnswerOnItsWay = std::function<bool()>;

// How an exchange goes beyond its talk.
struct Allowances
{
    // Time of the exchange's own before it sends anything, added to the bound until it moves
    // on.
    int pauseMs = 0;
    AnswerOnItsWay answerOnItsWay;
};

// The exchange itself. talk gives true when it has the service's answer, which it keeps where
// its caller reads it once the exchange is Answered. When the wait gave up on the exchange
// first, late runs on the exchange's thread instead (a job it made after all is left to be
// cancelled), and the caller never reads the answer.
Exchanged run_exchange(const Server &server, std::function<bool(Channel &)> talk, std::function<void()> late,
                       const Allowances &allowances = {});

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
                         std::function<void(Answer &)> late = {}, const Allowances &allowances = {})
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
        allowances);
    if (done.reach != Reach::Answered)
        return {done.reach, {}, done.why, done.socket};
    return {done.reach, std::move(**answer), {}, {}};
}

// Waits, as for an exchange, while what the socket still has to send keeps going out: true
// once the other end has taken all of it, false when it stopped moving for the service wait.
bool wait_until_taken(const std::shared_ptr<const Socket> &socket);

} // namespace print::service
