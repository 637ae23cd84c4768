#include "print_service_proxy.h"

#include <QFile>
#include <QtGlobal>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <deque>

namespace {

using Clock = std::chrono::steady_clock;

bool send_all(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The IPP operation of the first request of what a client sent: 0 until it is known, -1 when
// the request carries none.
int operation_of(const QByteArray &sent)
{
    const qsizetype end = sent.indexOf("\r\n\r\n");
    if (end < 0)
        return sent.size() > 65536 ? -1 : 0;
    const QByteArray header = sent.left(end).toLower();
    if (!header.startsWith("post "))
        return -1;
    qsizetype body = end + 4;
    if (header.contains("transfer-encoding: chunked")) {
        const qsizetype line = sent.indexOf("\r\n", body);
        if (line < 0)
            return 0;
        body = line + 2;
    }
    if (sent.size() < body + 4)
        return 0;
    return (static_cast<unsigned char>(sent[body + 2]) << 8) | static_cast<unsigned char>(sent[body + 3]);
}

// One connection of the program's, passed on to the service by the proxy's rules until either
// side ends it.
void pass_on(PrintServiceProxy &proxy, int client, int service, int stop)
{
    QByteArray fromClient;
    int op = 0;
    struct Piece
    {
        QByteArray bytes;
        Clock::time_point came;
    };
    std::deque<Piece> toClient;
    Clock::time_point lastPiece{};
    bool serviceEnded = false;
    // What a capped link may still take of the program's bytes.
    double allowance = 0;
    Clock::time_point filled = Clock::now();
    for (;;) {
        using Kind = PrintServiceProxy::Rule::Kind;
        const PrintServiceProxy::Rule rule = proxy.rule_for(op > 0 ? op : 0);
        // Until the exchange is known its bytes are taken a few at a time, so that a cap on it
        // holds from its first bytes on.
        qsizetype take = op == 0 ? 512 : 65536;
        if (rule.kind == Kind::Cap) {
            const auto now = Clock::now();
            const double seconds = std::chrono::duration<double>(now - filled).count();
            filled = now;
            // No more than a tenth of a second's worth at a time.
            allowance = std::min(allowance + seconds * rule.bytes, std::max(rule.bytes / 10.0, 1.0));
            take = std::min<qsizetype>(take, static_cast<qsizetype>(allowance));
        }
        if (op != 0 && !fromClient.isEmpty() && rule.kind != Kind::HoldRequest) {
            if (!send_all(service, fromClient.constData(), fromClient.size()))
                break;
            fromClient.clear();
        }
        const auto now = Clock::now();
        bool failed = false;
        while (!toClient.empty() && op != 0 && rule.kind != Kind::HoldAnswer) {
            Piece &piece = toClient.front();
            if (rule.kind == Kind::Delay && now < piece.came + std::chrono::milliseconds(rule.ms))
                break;
            qsizetype n = piece.bytes.size();
            if (rule.kind == Kind::Trickle) {
                if (now < lastPiece + std::chrono::milliseconds(rule.ms))
                    break;
                n = std::min<qsizetype>(n, rule.bytes);
                lastPiece = now;
            }
            if (!send_all(client, piece.bytes.constData(), n)) {
                failed = true;
                break;
            }
            piece.bytes.remove(0, n);
            if (piece.bytes.isEmpty())
                toClient.pop_front();
            if (rule.kind == Kind::Trickle)
                break;
        }
        if (failed || (serviceEnded && toClient.empty()))
            break;
        pollfd fds[3] = {
            {take > 0 ? client : -1, POLLIN, 0}, {serviceEnded ? -1 : service, POLLIN, 0}, {stop, POLLIN, 0}};
        // The rules may change at any time: they are looked at again every few milliseconds.
        if (::poll(fds, 3, 10) < 0 && errno != EINTR)
            break;
        if (fds[2].revents)
            break;
        char buf[65536];
        if (fds[0].revents) {
            const ssize_t n = ::read(client, buf, static_cast<size_t>(std::min<qsizetype>(take, sizeof buf)));
            // The program gave the connection up: so does the proxy, and the service sees it go,
            // after what the program had sent (unless it is held).
            if (n <= 0) {
                if (op != 0 && rule.kind != Kind::HoldRequest)
                    send_all(service, fromClient.constData(), fromClient.size());
                break;
            }
            if (rule.kind == Kind::Cap)
                allowance -= static_cast<double>(n);
            fromClient.append(buf, n);
            if (op == 0) {
                op = operation_of(fromClient);
                if (op != 0)
                    proxy.count(op);
            }
        }
        if (fds[1].revents) {
            const ssize_t n = ::read(service, buf, sizeof buf);
            if (n <= 0)
                serviceEnded = true;
            else
                toClient.push_back({QByteArray(buf, n), Clock::now()});
        }
    }
    ::close(client);
    ::close(service);
}

} // namespace

PrintServiceProxy::PrintServiceProxy(const PrivatePrintService &service)
    : socket_(QFile::encodeName(dir_.filePath(QStringLiteral("proxy.sock")))), service_(service.socket()),
      previousServer_(qgetenv("CUPS_SERVER"))
{
    if (!dir_.isValid() || socket_.size() >= static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, socket_.constData(), sizeof addr.sun_path);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0
        || ::pipe2(stop_, O_CLOEXEC) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    listener_ = fd;
    acceptor_ = std::thread([this] { serve(); });
    talk_to_print_server(socket_);
}

PrintServiceProxy::~PrintServiceProxy()
{
    if (listener_ >= 0) {
        talk_to_print_server(previousServer_);
        const char c = 0;
        (void)::write(stop_[1], &c, 1);
        acceptor_.join();
        for (std::thread &t : connections_)
            t.join();
        ::close(listener_);
    }
    for (int fd : stop_)
        if (fd >= 0)
            ::close(fd);
}

void PrintServiceProxy::serve()
{
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        count(0);
        const int service = connect_to_socket(service_);
        if (service < 0) {
            ::close(client);
            continue;
        }
        connections_.emplace_back([this, client, service] { pass_on(*this, client, service, stop_[0]); });
    }
}

void PrintServiceProxy::set(int op, Rule rule)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op] = rule;
}

PrintServiceProxy::Rule PrintServiceProxy::rule_for(int op) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    auto it = rules_.find(op);
    if (it == rules_.end())
        it = rules_.find(0);
    return it == rules_.end() ? Rule{} : it->second;
}

void PrintServiceProxy::count(int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    ++counts_[op];
}

int PrintServiceProxy::connections(int op) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = counts_.find(op);
    return it == counts_.end() ? 0 : it->second;
}

void PrintServiceProxy::delay_answers(int ms, int op)
{
    set(op, {Rule::Kind::Delay, ms, 0});
}

void PrintServiceProxy::hold_answers(int op)
{
    set(op, {Rule::Kind::HoldAnswer, 0, 0});
}

void PrintServiceProxy::hold_requests(int op)
{
    set(op, {Rule::Kind::HoldRequest, 0, 0});
}

void PrintServiceProxy::trickle_answers(int bytes, int everyMs, int op)
{
    set(op, {Rule::Kind::Trickle, everyMs, bytes});
}

void PrintServiceProxy::cap_requests(int bytesPerSecond, int op)
{
    set(op, {Rule::Kind::Cap, 0, bytesPerSecond});
}

void PrintServiceProxy::pass()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_.clear();
}

SlowPrintService::SlowPrintService(int ms)
{
    if (!ProgramPrinterOnService::ok())
        return;
    proxy_ = std::make_unique<PrintServiceProxy>(*this);
    proxy_->delay_answers(ms);
}

namespace {

// A socket of localhost bound to a port of its own, and that port.
int bound_socket(int flags, QByteArray &address)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    address = QByteArrayLiteral("127.0.0.1:") + QByteArray::number(ntohs(addr.sin_port));
    return fd;
}

} // namespace

FullAcceptQueue::FullAcceptQueue()
{
    QByteArray address;
    listener_ = bound_socket(0, address);
    // The smallest queue there is, never served.
    if (listener_ < 0 || ::listen(listener_, 0) != 0)
        return;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr *>(&addr), &len);
    // Connections of its own fill the queue; the next one is left waiting for an answer.
    for (int i = 0; i < 3; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return;
        waiting_.push_back(fd);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), len) != 0 && errno != EINPROGRESS)
            return;
    }
    ::usleep(200000);
    address_ = address;
}

FullAcceptQueue::~FullAcceptQueue()
{
    for (int fd : waiting_)
        ::close(fd);
    if (listener_ >= 0)
        ::close(listener_);
}

RefusingPort::RefusingPort()
{
    QByteArray address;
    fd_ = bound_socket(0, address);
    if (fd_ >= 0)
        address_ = address;
}

RefusingPort::~RefusingPort()
{
    if (fd_ >= 0)
        ::close(fd_);
}
