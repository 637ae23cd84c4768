#pragma once
// The link to the print service, for the printer object's own use: where the service is, the
// socket of a connection to it, and how far the link got with what was written to it. The
// exchanges over the link are service_exchange.h's.

#include "print/print_service.h"

#include <QByteArray>
#include <cups/cups.h>

#include <atomic>
#include <chrono>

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

// The socket of a connection, held by a descriptor of the program's own: shutting it down
// reaches that connection and no other, whatever libcups has done with its own descriptor
// meanwhile (closed it, reconnected, its number taken by another file), and what the
// connection still has to send can be watched after its exchange.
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
    // The bytes written to it that the other end has not taken yet (the kernel's send queue);
    // -1 when it cannot tell. A go-between that takes the bytes at once hides the pace of the
    // link beyond it.
    int unsent() const;

private:
    int fd_ = -1;
};

// When a wait that goes on while the link moves is over: waitMs after it last moved on.
// From any thread.
class Headway
{
public:
    // Counted from now, and pauseMs later for what the wait gives first.
    Headway(int waitMs, int pauseMs);

    // It moved on: the wait counts from now.
    void moved_on();
    // What is left of the wait, in milliseconds; none or less once it is over.
    int ms_left() const;
    int wait_ms() const { return waitMs_; }

private:
    using Clock = std::chrono::steady_clock;
    const int waitMs_;
    std::atomic<Clock::rep> movedAt_;
};

} // namespace print::service
