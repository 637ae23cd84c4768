#pragma once
// One exchange with the print service, for the printer object's own use: a connection of its
// own, made and used on a thread of its own, waited for through sys::run_off_window for the
// service wait (print_service.h) at most, connecting included. Past the wait the connection is
// shut down, so the exchange ends soon whatever the service sends.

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

// The connection one exchange talks over.
struct Channel
{
    http_t *http = nullptr;
    // The service let a wait pass without a word.
    bool silent = false;
};

// Whether the service answered the last request, be it with a refusal: not when it stayed
// silent or the connection broke.
bool answered(const Channel &c);
// Only an IPP error status is a failure: the others are successes with remarks.
bool failed(ipp_status_t status);
// libcups' last error on this thread.
QString last_error();
// The time the service gave its last answer, by its own clock; 0 when it did not say.
std::time_t answer_date(const Channel &c);

using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;
// A request about the queue, asked by user.
ipp_t *request_on(ipp_op_t op, const QByteArray &queue, const QByteArray &user);

enum class Reach {
    Answered,
    NoService, // the connection refused at once: no service there
    Silent,    // no answer within the wait, or a connection not made or broken
};

struct Exchanged
{
    Reach reach = Reach::Silent;
    QString why;
};

// The exchange itself. talk gives true when it has the service's answer, which it keeps where
// its caller reads it once the exchange is Answered. When the wait gave up on the exchange
// first, late runs on the exchange's thread instead (a job it made after all is left to be
// cancelled), and the caller never reads the answer. pauseMs is time of the exchange's own
// that is no wait on the service, added to the whole exchange's bound.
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
        return {done.reach, {}, done.why};
    return {done.reach, std::move(**answer), {}};
}

} // namespace print::service
