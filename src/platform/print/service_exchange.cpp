#include "print/service_exchange.h"

#include "sys/outside_wait.h"

#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace print {

namespace {

std::atomic<int> serviceWaitMs{5000};

} // namespace

int service_wait_ms()
{
    return serviceWaitMs;
}

int set_service_wait_ms(int ms)
{
    return serviceWaitMs.exchange(ms);
}

namespace service {

namespace {

// A desktop program has no terminal to ask a password on: a server that wants one refuses.
const char *no_password(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

int stop_waiting(http_t *, void *silent)
{
    *static_cast<bool *>(silent) = true;
    return 0;
}

QByteArray printer_uri(const QByteArray &queue)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    return uri;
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

std::time_t answer_date(const Channel &c)
{
    return httpGetDateTime(httpGetField(c.http, HTTP_FIELD_DATE));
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
    // What the exchange's thread and the waiting side share: the exchange goes on unwatched
    // once the wait gives up.
    struct Shared
    {
        std::mutex mutex;
        http_t *http = nullptr;
        // The wait gave up: the connection is shut down, and nothing more reaches the caller.
        bool cut = false;
        std::optional<Exchanged> done;
    };
    const auto shared = std::make_shared<Shared>();
    const int waitMs = service_wait_ms();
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
                out = {Reach::NoService, last_error()};
            } else if (httpReconnect2(http, waitMs, nullptr) != 0) {
                // Refused at once, there is no service; a connection not made in time is a
                // service that does not answer.
                out = {httpError(http) == ETIMEDOUT ? Reach::Silent : Reach::NoService,
                       QStringLiteral("no connection - ")
                           + QString::fromLocal8Bit(std::strerror(httpError(http)))};
            } else {
                bool givenUp = false;
                {
                    const std::lock_guard<std::mutex> lock(shared->mutex);
                    givenUp = shared->cut;
                    if (!givenUp)
                        shared->http = http;
                }
                Channel channel{http};
                httpSetTimeout(http, waitMs / 1000.0, stop_waiting, &channel.silent);
                hasAnswer = !givenUp && talk(channel);
                const QString error = last_error();
                if (hasAnswer)
                    out = {Reach::Answered, {}};
                else
                    out = {Reach::Silent, channel.silent || error.isEmpty()
                                              ? QStringLiteral("no answer")
                                              : QStringLiteral("no answer - ") + error};
            }
            bool cut = false;
            {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->http = nullptr;
                cut = shared->cut;
                if (!cut)
                    shared->done = out;
            }
            if (cut && hasAnswer)
                late();
            if (http)
                httpClose(http);
        },
        waitMs + pauseMs,
        [shared] {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->cut = true;
            if (shared->http)
                ::shutdown(httpGetFd(shared->http), SHUT_RDWR);
        });
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->cut = true;
    if (shared->done)
        return *shared->done;
    return {Reach::Silent, QStringLiteral("no answer within %1 ms").arg(waitMs + pauseMs)};
}

} // namespace service

} // namespace print
