#include "print_service_proxy.h"

#include <QFile>
#include <QRegularExpression>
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
#include <optional>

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

// The length the request that begins what a client sent tells (Content-Length): where its
// body begins, the length, and where the number stands in its header. Nothing until the header
// is all there, or when it tells none.
struct ToldLength
{
    qsizetype body = 0;
    qsizetype length = 0;
    qsizetype at = 0;
    qsizetype digits = 0;
};
std::optional<ToldLength> told_length(const QByteArray &sent)
{
    const qsizetype end = sent.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    static const QRegularExpression told(QStringLiteral("\r\ncontent-length: *(\\d+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = told.match(QString::fromLatin1(sent.left(end)));
    if (!m.hasMatch())
        return std::nullopt;
    return ToldLength{end + 4, m.captured(1).toLongLong(), m.capturedStart(1), m.capturedLength(1)};
}

// Where the body of the request that begins what a client sent begins, and where it ends (its
// length told, or its chunks read to the last one): -1 for what is not known yet.
std::pair<qsizetype, qsizetype> body_of(const QByteArray &sent)
{
    const qsizetype end = sent.indexOf("\r\n\r\n");
    if (end < 0)
        return {-1, -1};
    if (const std::optional<ToldLength> told = told_length(sent))
        return {told->body, told->body + told->length};
    const qsizetype body = end + 4;
    if (!sent.left(end).toLower().contains("transfer-encoding: chunked"))
        return {body, body};
    for (qsizetype at = body;;) {
        const qsizetype line = sent.indexOf("\r\n", at);
        if (line < 0)
            return {body, -1};
        bool ok = false;
        const qsizetype size = sent.mid(at, line - at).split(';').front().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return {body, -1};
        // The last chunk, of no bytes, ends with the line that ends the trailer.
        at = size == 0 ? sent.indexOf("\r\n\r\n", line) : line + 2 + size + 2;
        if (size == 0)
            return {body, at < 0 ? -1 : at + 4};
        if (at > sent.size())
            return {body, -1};
    }
}

// Cuts the last `bytes` bytes of the body of the request that begins what a client sent, and
// the length its header tells to match: false until the whole request is there.
bool cut_request(QByteArray &sent, int bytes)
{
    const std::optional<ToldLength> told = told_length(sent);
    if (!told || sent.size() < told->body + told->length)
        return false;
    const qsizetype cut = std::min<qsizetype>(bytes, told->length);
    sent.remove(told->body + told->length - cut, cut);
    sent.replace(told->at, told->digits, QByteArray::number(told->length - cut));
    return true;
}

// Gives every job-k-octets integer in what the service answered the value tag `tag`, its name
// and four bytes kept: the bytes at its end that may begin one more, to be held back until the
// rest comes.
qsizetype retag_job_sizes_in(QByteArray &answer, int tag)
{
    // The attribute's value tag (integer), name and the length of its value.
    static const QByteArray size("\x21\x00\x0c"
                                 "job-k-octets"
                                 "\x00\x04",
                                 17);
    for (qsizetype at = answer.indexOf(size); at >= 0; at = answer.indexOf(size, at + 1))
        answer[at] = static_cast<char>(tag);
    for (qsizetype held = std::min(answer.size(), size.size() - 1); held > 0; --held)
        if (size.startsWith(answer.right(held)))
            return held;
    return 0;
}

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

// One connection of the program's, passed on to the service by the proxy's rules until either
// side ends it.
void pass_on(PrintServiceProxy &proxy, int client, int service, int stop)
{
    using Requests = PrintServiceProxy::RequestRule::Kind;
    using Answers = PrintServiceProxy::AnswerRule::Kind;
    const bool atOnce = proxy.taking() == PrintServiceProxy::Taking::AtOnce;
    QByteArray fromClient;
    int op = 0;
    struct Piece
    {
        QByteArray bytes;
        Clock::time_point came;
    };
    std::deque<Piece> toClient;
    // What the service answered that is not yet to be passed on.
    QByteArray fromService;
    Clock::time_point lastPiece{};
    bool clientEnded = false;
    bool serviceEnded = false;
    // What a capped link may still pass on of the program's bytes.
    double allowance = 0;
    Clock::time_point filled = Clock::now();
    // The first request was cut.
    bool cut = false;
    // What was passed on so far, what came until the first request was all there, where that
    // request's body begins and ends (-1 until known), and when a pause at a line end in it is
    // over.
    qsizetype passed = 0;
    QByteArray firstRequest;
    std::pair<qsizetype, qsizetype> firstBody{-1, -1};
    Clock::time_point pausedUntil{};
    for (;;) {
        const PrintServiceProxy::Rule rule = proxy.rule_for(op > 0 ? op : 0);
        const PrintServiceProxy::RequestRule &request = rule.request;
        const PrintServiceProxy::AnswerRule &answer = rule.answer;
        const bool burst = request.kind == Requests::Burst;
        const bool capped = request.kind == Requests::Cap || burst;
        if (capped) {
            const auto now = Clock::now();
            const double seconds = std::chrono::duration<double>(now - filled).count();
            filled = now;
            // No more than a tenth of a second's worth at a time, or a burst.
            allowance = std::min(allowance + seconds * request.bytesPerSecond,
                                 burst ? request.bytes : std::max(request.bytesPerSecond / 10.0, 1.0));
        }
        // Taken at once, everything is read as it comes. Taken as passed on, until the exchange
        // is known its bytes are taken a few at a time, so that a cap on it holds from its
        // first bytes on.
        qsizetype take = atOnce || op != 0 ? 65536 : 512;
        if (capped && !atOnce)
            take = std::min<qsizetype>(take, burst ? request.bytes - fromClient.size()
                                                   : static_cast<qsizetype>(allowance));
        // The first request is cut once it is all there; nothing of it passes before.
        if (request.kind == Requests::Cut && !cut && op != 0)
            cut = cut_request(fromClient, request.bytes);
        const bool pausing = request.kind == Requests::PauseAtLineEnds;
        if (pausing && op != 0 && firstBody.second < 0)
            firstBody = body_of(firstRequest);
        const bool held = request.kind == Requests::Hold || (request.kind == Requests::Cut && !cut)
                          || (pausing && Clock::now() < pausedUntil);
        if (op != 0 && !fromClient.isEmpty() && !held) {
            qsizetype n = fromClient.size();
            if (burst)
                // A whole burst, or what is left once it all fits.
                n = allowance >= std::min<qsizetype>(n, request.bytes) ? std::min<qsizetype>(n, request.bytes)
                                                                       : 0;
            else if (capped && atOnce)
                n = std::min<qsizetype>(n, static_cast<qsizetype>(allowance));
            // Up to the next line end inside the first body, and a pause after it.
            bool pause = false;
            if (pausing && firstBody.first >= 0) {
                const qsizetype from = std::max<qsizetype>(firstBody.first - passed, 0);
                const qsizetype line = fromClient.indexOf("\r\n", from);
                const qsizetype lineEnd = line < 0 ? -1 : passed + line + 2;
                if (lineEnd >= 0 && (firstBody.second < 0 || lineEnd <= firstBody.second) && line + 2 <= n) {
                    n = line + 2;
                    pause = true;
                }
            }
            if (n > 0) {
                if (!send_all(service, fromClient.constData(), n))
                    break;
                fromClient.remove(0, n);
                passed += n;
                if (pause)
                    pausedUntil = Clock::now() + std::chrono::milliseconds(request.ms);
                if (burst || (capped && atOnce))
                    allowance -= static_cast<double>(n);
            }
        }
        // The program gave the connection up: a go-between that took its bytes passes on what
        // it holds (unless it is held) before it goes too.
        if (clientEnded
            && (fromClient.isEmpty() || request.kind == Requests::Hold
                || (request.kind == Requests::Cut && !cut)))
            break;
        const auto now = Clock::now();
        bool failed = false;
        while (!toClient.empty() && op != 0 && answer.kind != Answers::Hold) {
            Piece &piece = toClient.front();
            if (answer.kind == Answers::Delay && now < piece.came + std::chrono::milliseconds(answer.ms))
                break;
            qsizetype n = piece.bytes.size();
            if (answer.kind == Answers::Trickle) {
                if (now < lastPiece + std::chrono::milliseconds(answer.ms))
                    break;
                n = std::min<qsizetype>(n, answer.bytes);
                lastPiece = now;
            }
            // No one is left to take it.
            if (!clientEnded && !send_all(client, piece.bytes.constData(), n)) {
                failed = true;
                break;
            }
            piece.bytes.remove(0, n);
            if (piece.bytes.isEmpty())
                toClient.pop_front();
            if (answer.kind == Answers::Trickle)
                break;
        }
        if (failed || (serviceEnded && toClient.empty()))
            break;
        pollfd fds[3] = {{take > 0 && !clientEnded ? client : -1, POLLIN, 0},
                         {serviceEnded ? -1 : service, POLLIN, 0},
                         {stop, POLLIN, 0}};
        // The rules may change at any time: they are looked at again every few milliseconds.
        if (::poll(fds, 3, 10) < 0 && errno != EINTR)
            break;
        if (fds[2].revents)
            break;
        char buf[65536];
        if (fds[0].revents) {
            const ssize_t n = ::read(client, buf, static_cast<size_t>(std::min<qsizetype>(take, sizeof buf)));
            if (n <= 0) {
                // The program gave the connection up: so does the proxy, and the service sees it
                // go, after what the program had sent (unless it is held).
                if (!atOnce) {
                    if (op != 0 && request.kind != Requests::Hold)
                        send_all(service, fromClient.constData(), fromClient.size());
                    break;
                }
                clientEnded = true;
                if (op == 0)
                    break;
                continue;
            }
            if (capped && !atOnce && !burst)
                allowance -= static_cast<double>(n);
            fromClient.append(buf, n);
            if (firstBody.second < 0 && firstRequest.size() < (16 << 20))
                firstRequest.append(buf, n);
            if (op == 0) {
                op = operation_of(fromClient);
                if (op != 0)
                    proxy.count(op);
            }
        }
        if (fds[1].revents) {
            const ssize_t n = ::read(service, buf, sizeof buf);
            qsizetype held = 0;
            if (n <= 0) {
                serviceEnded = true;
            } else {
                fromService.append(buf, n);
                if (rule.jobSizeTag != 0)
                    held = retag_job_sizes_in(fromService, rule.jobSizeTag);
            }
            if (fromService.size() > held) {
                toClient.push_back({fromService.left(fromService.size() - held), Clock::now()});
                fromService.remove(0, fromService.size() - held);
            }
        }
    }
    ::close(client);
    ::close(service);
}

} // namespace

PrintServiceProxy::PrintServiceProxy(const PrivatePrintService &service, Taking taking)
    : PrintServiceProxy(service.socket(), taking)
{
}

PrintServiceProxy::PrintServiceProxy(const QByteArray &servicePath, Taking taking)
    : taking_(taking), service_(servicePath), previousServer_(qgetenv("CUPS_SERVER"))
{
    listen();
    if (listener_ < 0)
        return;
    acceptor_ = std::thread([this] { serve(); });
    talk_to_print_server(address_);
}

void PrintServiceProxy::listen()
{
    if (::pipe2(stop_, O_CLOEXEC) != 0)
        return;
    int fd = -1;
    if (taking_ == Taking::AtOnce) {
        fd = bound_socket(0, address_);
    } else {
        address_ = QFile::encodeName(dir_.filePath(QStringLiteral("proxy.sock")));
        if (!dir_.isValid() || address_.size() >= static_cast<qsizetype>(sizeof(sockaddr_un::sun_path)))
            return;
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, address_.constData(), sizeof addr.sun_path);
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0 || ::listen(fd, 64) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    listener_ = fd;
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
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].answer = {AnswerRule::Kind::Delay, ms, 0};
}

void PrintServiceProxy::hold_answers(int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].answer = {AnswerRule::Kind::Hold, 0, 0};
}

void PrintServiceProxy::trickle_answers(int bytes, int everyMs, int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].answer = {AnswerRule::Kind::Trickle, everyMs, bytes};
}

void PrintServiceProxy::hold_requests(int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].request = {RequestRule::Kind::Hold, 0, 0, 0};
}

void PrintServiceProxy::cap_requests(int bytesPerSecond, int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].request = {RequestRule::Kind::Cap, bytesPerSecond, 0, 0};
}

void PrintServiceProxy::burst_requests(int burstBytes, int bytesPerSecond, int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].request = {RequestRule::Kind::Burst, bytesPerSecond, burstBytes, 0};
}

void PrintServiceProxy::pause_at_line_ends(int ms, int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].request = {RequestRule::Kind::PauseAtLineEnds, 0, 0, ms};
}

void PrintServiceProxy::cut_requests(int bytes, int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].request = {RequestRule::Kind::Cut, 0, bytes, 0};
}

void PrintServiceProxy::retag_job_sizes(int tag, int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op].jobSizeTag = tag;
}

void PrintServiceProxy::pass()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_.clear();
}

void PrintServiceProxy::pass(int op)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    rules_[op] = Rule{};
}

PrintServiceBehindGoBetween::PrintServiceBehindGoBetween(PrintServiceProxy::Taking taking, int waitMs)
{
    if (!ProgramPrinterOnService::ok())
        return;
    proxy_ = std::make_unique<PrintServiceProxy>(*this, taking);
    if (waitMs > 0)
        wait_.emplace(waitMs);
}

SlowPrintService::SlowPrintService(int ms)
    : PrintServiceBehindGoBetween(PrintServiceProxy::Taking::AsPassedOn)
{
    if (ok())
        link().delay_answers(ms);
}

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
