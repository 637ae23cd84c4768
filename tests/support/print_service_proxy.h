#pragma once
// A go-between for the print tests: while it lives the program reaches the print service of the
// test's own through it (CUPS_SERVER names it), and it passes each exchange on as it is or as a
// slow or failing service or link would: its answer late, never, or a few bytes at a time, its
// request held back, passed on no faster than so many bytes a second, or in bursts with pauses
// between them. An exchange is told by the IPP operation of its connection's first request
// (IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT ...); 0 stands for every one.
//
//     PrintServiceProxy proxy(cups);
//     proxy.hold_answers(IPP_OP_SEND_DOCUMENT);
//     ... the job is made and its document reaches the service, whose answer never comes ...
//     proxy.pass();
//
// It takes what the program sends in one of two ways (Taking): from a socket of its own as it
// passes it on, so that what it has not passed on counts against the program's send, as over a
// direct link; or over TCP at once into a buffer of its own, passed on at its own pace, as a
// tunnel or a forwarded port does, so that the program's socket shows nothing of the link's
// pace.
//
// Also here, the hosts a print server may name: one whose connections are never taken (a full
// accept queue) and one that refuses them at once.

#include "private_print_service.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class PrintServiceProxy
{
public:
    enum class Taking {
        // A unix socket: the program's bytes wait in it until they are passed on.
        AsPassedOn,
        // A TCP port of localhost: everything the program sends is read at once.
        AtOnce,
    };
    explicit PrintServiceProxy(const PrivatePrintService &service, Taking taking = Taking::AsPassedOn);
    // In front of whatever listens on the unix socket at servicePath.
    PrintServiceProxy(const QByteArray &servicePath, Taking taking);
    ~PrintServiceProxy();
    PrintServiceProxy(const PrintServiceProxy &) = delete;
    PrintServiceProxy &operator=(const PrintServiceProxy &) = delete;

    bool ok() const { return listener_ >= 0; }
    // As CUPS_SERVER names it: the socket's path, or "127.0.0.1:port".
    QByteArray address() const { return address_; }

    // From now on, for the exchanges of operation op (0: every one, but those with rules of
    // their own); what the program sends and what the service answers are ruled apart:
    // the service's answer comes ms late;
    void delay_answers(int ms, int op = 0);
    // the service's answer never comes (the connection stays open);
    void hold_answers(int op = 0);
    // the request never reaches the service (the connection stays open);
    void hold_requests(int op = 0);
    // the service's answer comes `bytes` at a time, one piece every `everyMs`;
    void trickle_answers(int bytes, int everyMs, int op = 0);
    // what the program sends is passed on no faster than bytesPerSecond, as over a slow link
    // (0: nothing more is passed on, a link that stopped).
    void cap_requests(int bytesPerSecond, int op = 0);
    // what the program sends is passed on burstBytes at a time, no faster than bytesPerSecond
    // on the whole, with a pause after each burst, as over a congested tunnel or a lossy
    // wireless link;
    void burst_requests(int burstBytes, int bytesPerSecond, int op = 0);
    // what the program sends is held ms after each line end (CRLF) inside the body of the
    // first request of each connection: where a body sent in chunks has its size lines, a
    // body sent with its length only where its bytes happen to hold one;
    void pause_at_line_ends(int ms, int op = 0);
    // the first request of each connection is passed on without its last `bytes` bytes, the
    // length it tells (Content-Length) made to match, as by a go-between that loses the end of
    // what it carries: the service takes a document cut short for a whole one;
    void cut_requests(int bytes, int op = 0);
    // the job-k-octets of the service's answers (an integer) is given with the value tag `tag`
    // (IPP_TAG_STRING, IPP_TAG_NOVALUE ...), its four bytes kept, as by a service that tells a
    // job's size in another syntax;
    void retag_job_sizes(int tag, int op = 0);
    // Everything passes at once, what was held included.
    void pass();
    // The same for the exchanges of operation op alone.
    void pass(int op);

    // The connections made to it so far, and those whose first request was of operation op.
    int connections(int op = 0) const;

    struct RequestRule
    {
        enum class Kind { Pass, Hold, Cap, Burst, PauseAtLineEnds, Cut } kind = Kind::Pass;
        int bytesPerSecond = 0;
        int bytes = 0; // a burst, or what is cut
        int ms = 0;    // a pause
    };
    struct AnswerRule
    {
        enum class Kind { Pass, Delay, Hold, Trickle } kind = Kind::Pass;
        int ms = 0;
        int bytes = 0; // a piece of a trickle
    };
    struct Rule
    {
        RequestRule request;
        AnswerRule answer;
        // The value tag the job-k-octets of its answers is given with; 0: as the service gives it.
        int jobSizeTag = 0;
    };
    Rule rule_for(int op) const;
    Taking taking() const { return taking_; }
    void count(int op);

private:
    void listen();
    void serve();

    const Taking taking_;
    QTemporaryDir dir_;
    QByteArray address_;
    QByteArray service_;
    QByteArray previousServer_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::map<int, Rule> rules_;
    std::map<int, int> counts_;
};

// The program's own print device on a print service of the test's own whose default queue is
// Q (ProgramPrinterOnService), reached through a go-between that takes what the program sends
// as given, with the program's wait on the service waitMs while it lives (0: the program's
// own).
class PrintServiceBehindGoBetween : public ProgramPrinterOnService
{
public:
    explicit PrintServiceBehindGoBetween(PrintServiceProxy::Taking taking, int waitMs = 0);
    bool ok() const { return ProgramPrinterOnService::ok() && proxy_ && proxy_->ok(); }
    std::string why() const
    {
        return ProgramPrinterOnService::ok() ? "no go-between" : ProgramPrinterOnService::why();
    }
    PrintServiceProxy &link() { return *proxy_; }

private:
    std::unique_ptr<PrintServiceProxy> proxy_;
    std::optional<ServiceWait> wait_;
};

// The same through a go-between that gives every answer ms late.
class SlowPrintService : public PrintServiceBehindGoBetween
{
public:
    explicit SlowPrintService(int ms);
};

// A listening socket on localhost whose accept queue is full: a connection to it is neither
// taken nor refused, as with a host that does not answer.
class FullAcceptQueue
{
public:
    FullAcceptQueue();
    ~FullAcceptQueue();
    FullAcceptQueue(const FullAcceptQueue &) = delete;
    FullAcceptQueue &operator=(const FullAcceptQueue &) = delete;
    // "127.0.0.1:port", as CUPS_SERVER names a server; empty when it could not be made.
    QByteArray address() const { return address_; }

private:
    int listener_ = -1;
    std::vector<int> waiting_;
    QByteArray address_;
};

// A port of localhost taken but not listened on: a connection to it is refused at once.
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;
    QByteArray address() const { return address_; }

private:
    int fd_ = -1;
    QByteArray address_;
};
