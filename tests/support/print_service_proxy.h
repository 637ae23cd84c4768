#pragma once
// A go-between for the print tests: while it lives the program reaches the print service of the
// test's own through it (CUPS_SERVER names its socket), and it passes each exchange on as it is
// or as a slow or failing service or link would: its answer late, never, or a few bytes at a
// time, its request held back or taken no faster than so many bytes a second. An exchange is told by the IPP operation of its connection's first request
// (IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT ...); 0 stands for every one.
//
//     PrintServiceProxy proxy(cups);
//     proxy.hold_answers(IPP_OP_SEND_DOCUMENT);
//     ... the job is made and its document reaches the service, whose answer never comes ...
//     proxy.pass();
//
// Also here, the hosts a print server may name: one whose connections are never taken (a full
// accept queue) and one that refuses them at once.

#include "private_print_service.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class PrintServiceProxy
{
public:
    explicit PrintServiceProxy(const PrivatePrintService &service);
    ~PrintServiceProxy();
    PrintServiceProxy(const PrintServiceProxy &) = delete;
    PrintServiceProxy &operator=(const PrintServiceProxy &) = delete;

    bool ok() const { return listener_ >= 0; }

    // From now on, for the exchanges of operation op (0: every one):
    // the service's answer comes ms late;
    void delay_answers(int ms, int op = 0);
    // the service's answer never comes (the connection stays open);
    void hold_answers(int op = 0);
    // the request never reaches the service (the connection stays open);
    void hold_requests(int op = 0);
    // the service's answer comes `bytes` at a time, one piece every `everyMs`;
    void trickle_answers(int bytes, int everyMs, int op = 0);
    // what the program sends is taken from its connection no faster than bytesPerSecond, as
    // over a slow link (0: nothing more is taken, a link that stopped).
    void cap_requests(int bytesPerSecond, int op = 0);
    // Everything passes at once, what was held included.
    void pass();

    // The connections made to it so far, and those whose first request was of operation op.
    int connections(int op = 0) const;

    struct Rule
    {
        enum class Kind { Pass, Delay, HoldAnswer, HoldRequest, Trickle, Cap } kind = Kind::Pass;
        int ms = 0;
        int bytes = 0; // a piece of a trickle; a second's worth for a cap
    };
    Rule rule_for(int op) const;
    void count(int op);

private:
    void set(int op, Rule rule);
    void serve();

    QTemporaryDir dir_;
    QByteArray socket_;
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
// Q (ProgramPrinterOnService), reached through a go-between that gives every answer ms late.
class SlowPrintService : public ProgramPrinterOnService
{
public:
    explicit SlowPrintService(int ms);
    bool ok() const { return ProgramPrinterOnService::ok() && proxy_ && proxy_->ok(); }
    std::string why() const
    {
        return ProgramPrinterOnService::ok() ? "no go-between" : ProgramPrinterOnService::why();
    }

private:
    std::unique_ptr<PrintServiceProxy> proxy_;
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
