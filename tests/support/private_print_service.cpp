#include "private_print_service.h"

#include "child_program.h"

#include "print/print_service.h"
#include "print/printer.h"
#include "print/service_wait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <thread>

// A printer on a port of localhost: keeps the bytes of each connection, one job each, until
// the sender is done with it.
class JobListener
{
public:
    JobListener()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(fd_, 8) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&addr), &len) != 0
            || ::pipe2(stop_, O_CLOEXEC) != 0)
            return;
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~JobListener()
    {
        if (thread_.joinable()) {
            const char c = 0;
            (void)::write(stop_[1], &c, 1);
            thread_.join();
        }
        for (int fd : {fd_, stop_[0], stop_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    int port() const { return port_; }
    QList<QByteArray> jobs() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return jobs_;
    }

private:
    // False once the test is done with the listener.
    bool wait_for(int fd)
    {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0)
            if (errno != EINTR)
                return false;
        return !(fds[1].revents & POLLIN);
    }
    void serve()
    {
        while (wait_for(fd_)) {
            const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0)
                continue;
            QByteArray job;
            char buf[65536];
            for (;;) {
                if (!wait_for(conn)) {
                    ::close(conn);
                    return;
                }
                const ssize_t n = ::read(conn, buf, sizeof buf);
                if (n <= 0)
                    break;
                job.append(buf, n);
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                jobs_.append(job);
            }
            ::close(conn);
        }
    }

    int fd_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    QList<QByteArray> jobs_;
};

namespace {

QString program_path(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/local/sbin")});
    return path;
}

bool accepts_connections(const QByteArray &socketPath)
{
    const int fd = connect_to_socket(socketPath);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// The scheduler's own user (lp, when the tests run as root) must reach the spool through the
// folder's parents: a TMPDIR of the user's own (mode 0700) would keep it out, so root's
// service lives in /tmp.
QString service_folder_template()
{
    const QString base = ::geteuid() == 0 ? QStringLiteral("/tmp") : QDir::tempPath();
    return base + QStringLiteral("/brelmonde-cups-XXXXXX");
}

void put_env(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// A connection of the guard's own to the service, whatever the program talks to.
class ServiceConnection
{
public:
    explicit ServiceConnection(const QByteArray &socket)
        : http_(httpConnect2(socket.constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED,
                             1, 10000, nullptr))
    {
    }
    ~ServiceConnection()
    {
        if (http_)
            httpClose(http_);
    }
    ServiceConnection(const ServiceConnection &) = delete;
    ServiceConnection &operator=(const ServiceConnection &) = delete;
    http_t *get() const { return http_; }

private:
    http_t *http_;
};

} // namespace

int connect_to_socket(const QByteArray &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// libcups keeps the server it talks to and its connection: both are taken anew.
void talk_to_print_server(const QByteArray &server)
{
    put_env("CUPS_SERVER", server);
    cupsSetServer(nullptr);
}

PrivatePrintService::PrivatePrintService()
    : dir_(service_folder_template()), previousServer_(qgetenv("CUPS_SERVER")),
      previousServerRoot_(qgetenv("CUPS_SERVERROOT"))
{
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder");
        return;
    }
    // The scheduler's own user (lp when it runs as root) reads the spool through this folder.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString socket = folder(QStringLiteral("cups.sock"));
    if (QFile::encodeName(socket).size() >= static_cast<qsizetype>(sizeof(sockaddr_un::sun_path))) {
        why_ = QStringLiteral("the temporary folder's path is too long for a socket: ") + socket;
        return;
    }
    QString account;
    if (::geteuid() == 0) {
        // Never run jobs as root.
        if (!::getpwnam("lp") || !::getgrnam("lp")) {
            why_ = QStringLiteral("there is no user lp to run the print service's jobs as");
            return;
        }
        account = QStringLiteral("User lp\nGroup lp\nSystemGroup root\n");
    } else if (const group *g = ::getgrgid(::getegid())) {
        account = QStringLiteral("SystemGroup %1\n").arg(QString::fromLocal8Bit(g->gr_name));
    }
    QFile conf(folder(QStringLiteral("cupsd.conf")));
    QFile files(folder(QStringLiteral("cups-files.conf")));
    if (!conf.open(QIODevice::WriteOnly) || !files.open(QIODevice::WriteOnly)) {
        why_ = QStringLiteral("cannot write the print service's configuration");
        return;
    }
    conf.write(QStringLiteral("Listen %1\n"
                              "Browsing Off\n"
                              "WebInterface No\n"
                              "LogLevel info\n"
                              "DefaultAuthType None\n"
                              // Jobs are on disk at once, so a service started again knows them.
                              "DirtyCleanInterval 0\n"
                              "<Policy default>\n"
                              "  <Limit All>\n"
                              "    Order deny,allow\n"
                              "  </Limit>\n"
                              "</Policy>\n")
                   .arg(socket)
                   .toUtf8());
    files.write((account
                 + QStringLiteral("ServerRoot %1\n"
                                  "StateDir %1/state\n"
                                  "CacheDir %1/cache\n"
                                  "RequestRoot %1/spool\n"
                                  "TempDir %1/spool/temp\n"
                                  "ErrorLog %1/log/error_log\n"
                                  "AccessLog %1/log/access_log\n"
                                  "PageLog %1/log/page_log\n"
                                  "Printcap %1/printcap\n"
                                  "ServerBin /usr/lib/cups\n"
                                  "DataDir /usr/share/cups\n")
                       .arg(dir_.path()))
                    .toUtf8());
    conf.close();
    files.close();
    for (const char *sub : {"state", "cache", "spool/temp", "log", "ppd"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    // The user's own choice of printer would win over the service's default.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // The machine's printer options (the server root's lpoptions) are this folder's.
    qputenv("CUPS_SERVERROOT", QFile::encodeName(dir_.path()));
    talk_to_print_server(QFile::encodeName(socket));
    start();
}

PrivatePrintService::~PrivatePrintService()
{
    stop();
    listeners_.clear();
    talk_to_print_server(previousServer_);
    put_env("CUPS_SERVERROOT", previousServerRoot_);
    if (wroteHomeOptions_)
        QFile::remove(QDir::home().filePath(QStringLiteral(".cups/lpoptions")));
}

void PrivatePrintService::start()
{
    const QString cupsd = program_path(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) {
        why_ = QStringLiteral("the print service's scheduler cupsd is not installed (package cups-daemon)");
        return;
    }
    // The system's confinement profile for the scheduler (AppArmor) holds it to the system's
    // folders, and its backends to files they own in /tmp: a copy of it in the test's folder
    // runs under none. Where the folder cannot run programs, the system's own is tried.
    const QString copy = folder(QStringLiteral("cupsd"));
    if (!QFile::exists(copy))
        QFile::copy(cupsd, copy);
    const QStringList args{QStringLiteral("-f"), QStringLiteral("-c"), folder(QStringLiteral("cupsd.conf")),
                           QStringLiteral("-s"), folder(QStringLiteral("cups-files.conf"))};
    // Its folders are the configuration's: the clients' server root is not the scheduler's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CUPS_SERVERROOT"));
    for (const QString &program : {copy, cupsd}) {
        // It goes with the test program, however that ends.
        cupsd_ = std::make_unique<ChildProgram>();
        if (cupsd_->start(program, args, folder(QStringLiteral("cupsd.out")), env.toStringList()))
            break;
    }
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(10)) {
        if (!cupsd_->running())
            break;
        if (accepts_connections(socket())) {
            cupsSetServer(nullptr);
            return;
        }
    }
    why_ = QStringLiteral("the print service did not start: ") + cupsd_->why() + ' ' + log().right(2000);
    stop();
}

void PrivatePrintService::stop()
{
    if (!cupsd_)
        return;
    if (cupsd_->running()) {
        thaw(); // a frozen scheduler would not hear the request to end
        cupsd_->signal(SIGTERM);
        if (!cupsd_->wait(10000))
            cupsd_->signal(SIGKILL);
        cupsd_->wait(5000);
    }
    cupsd_.reset();
    cupsSetServer(nullptr);
}

void PrivatePrintService::crash()
{
    if (cupsd_ && cupsd_->running()) {
        cupsd_->signal(SIGKILL);
        cupsd_->wait(5000);
    }
    cupsd_.reset();
}

void PrivatePrintService::restart_forgetting_jobs()
{
    crash();
    // Its record of jobs: the jobs' files in the spool and the cache with the next number.
    QDir spool(folder(QStringLiteral("spool")));
    for (const QString &file : spool.entryList({QStringLiteral("c*"), QStringLiteral("d*")}, QDir::Files))
        spool.remove(file);
    QFile::remove(folder(QStringLiteral("cache/job.cache")));
    QFile::remove(folder(QStringLiteral("cache/job.cache.O")));
    start();
}

QByteArray PrivatePrintService::socket() const
{
    return QFile::encodeName(folder(QStringLiteral("cups.sock")));
}

void PrivatePrintService::freeze()
{
    if (cupsd_ && cupsd_->running())
        cupsd_->signal(SIGSTOP);
}

void PrivatePrintService::thaw()
{
    if (cupsd_ && cupsd_->running())
        cupsd_->signal(SIGCONT);
}

void PrivatePrintService::set_user_options(const QString &dest, const QStringList &options, bool makeDefault)
{
    QStringList args{QStringLiteral("-p"), dest};
    for (const QString &option : options)
        args << QStringLiteral("-o") << option;
    run(QStringLiteral("lpoptions"), args);
    if (makeDefault)
        run(QStringLiteral("lpoptions"), {QStringLiteral("-d"), dest});
    // lpoptions keeps them in ~/.cups/lpoptions, root's too: the tests' own home.
    wroteHomeOptions_ = true;
}

QByteArray PrivatePrintService::run(const QString &program, const QStringList &args)
{
    const QString path = program_path(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is not installed (package cups-client)";
        return {};
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), QFile::decodeName(socket()));
    const QString output = folder(QStringLiteral("command.out"));
    QFile::remove(output);
    ChildProgram p;
    if (!p.start(path, args, output, env.toStringList())) {
        ADD_FAILURE() << p.why().toStdString();
        return {};
    }
    if (!p.wait(20000)) {
        ADD_FAILURE() << program.toStdString() << " did not end";
        return {};
    }
    QFile said(output);
    const QByteArray text = said.open(QIODevice::ReadOnly) ? said.readAll() : QByteArray();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << " " << args.join(' ').toStdString() << ": "
                               << text.toStdString();
    return text;
}

void PrivatePrintService::add_queue(const QString &name, const QString &media)
{
    auto &listener = listeners_[name];
    listener = std::make_unique<JobListener>();
    ASSERT_GT(listener->port(), 0) << "no port for the queue's printer";
    QStringList args{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("socket://127.0.0.1:%1").arg(listener->port())};
    if (!media.isEmpty())
        args << QStringLiteral("-o") << QStringLiteral("media-default=") + media;
    run(QStringLiteral("lpadmin"), args);
}

void PrivatePrintService::remove_queue(const QString &name)
{
    run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

void PrivatePrintService::make_default(const QString &name)
{
    run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

void PrivatePrintService::reject(const QString &name)
{
    run(QStringLiteral("cupsreject"), {name});
}

void PrivatePrintService::accept(const QString &name)
{
    run(QStringLiteral("cupsaccept"), {name});
}

QList<QByteArray> PrivatePrintService::jobs_received(const QString &queue)
{
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired() && jobs_to_send() > 0; QThread::msleep(20)) { }
    const auto it = listeners_.find(queue);
    return it == listeners_.end() ? QList<QByteArray>() : it->second->jobs();
}

PrivatePrintService::Jobs PrivatePrintService::jobs(int which)
{
    const ServiceConnection service(socket());
    if (!service.get())
        return {-1, 0, 0};
    cups_job_t *jobs = nullptr;
    const int n = cupsGetJobs2(service.get(), &jobs, nullptr, 0, which);
    Jobs seen{n, 0, 0};
    for (int i = 0; i < n; ++i) {
        seen.last = std::max(seen.last, jobs[i].id);
        seen.toSend += jobs[i].state == IPP_JSTATE_PENDING || jobs[i].state == IPP_JSTATE_PROCESSING;
    }
    cupsFreeJobs(n > 0 ? n : 0, jobs);
    return seen;
}

int PrivatePrintService::jobs_to_send()
{
    return jobs(CUPS_WHICHJOBS_ACTIVE).toSend;
}

int PrivatePrintService::jobs_known()
{
    return jobs(CUPS_WHICHJOBS_ALL).count;
}

int PrivatePrintService::jobs_active()
{
    return jobs(CUPS_WHICHJOBS_ACTIVE).count;
}

int PrivatePrintService::last_job()
{
    return jobs(CUPS_WHICHJOBS_ALL).last;
}

int PrivatePrintService::held_job(const QString &queue, const QString &user, const QString &name)
{
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write("a job of another's\n");
    file.flush();
    const QByteArray said = run(QStringLiteral("lp"),
                                {QStringLiteral("-U"), user, QStringLiteral("-d"), queue, QStringLiteral("-H"),
                                 QStringLiteral("indefinite"), QStringLiteral("-t"), name, file.fileName()});
    // "request id is Q-3 (1 file(s))"
    static const QRegularExpression id(QStringLiteral("request id is .*-([0-9]+) "));
    return id.match(QString::fromUtf8(said)).captured(1).toInt();
}

QString PrivatePrintService::job_attribute(int job, const char *name)
{
    const ServiceConnection service(socket());
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QByteArrayLiteral("ipp://localhost/jobs/") + QByteArray::number(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *response = service.get() ? cupsDoRequest(service.get(), request, "/")
                                    : (ippDelete(request), nullptr);
    QString value;
    if (ipp_attribute_t *attr = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
        char text[1024];
        ippAttributeString(attr, text, sizeof text);
        value = QString::fromUtf8(text);
    }
    ippDelete(response);
    return value;
}

QString PrivatePrintService::log() const
{
    QFile f(folder(QStringLiteral("log/error_log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

ProgramPrinterOnService::ProgramPrinterOnService() : previous_(print::install_print_device(nullptr))
{
    if (!ok())
        return;
    add_queue(QStringLiteral("Q"));
    make_default(QStringLiteral("Q"));
}

ProgramPrinterOnService::~ProgramPrinterOnService()
{
    print::install_print_device(std::move(previous_));
}

ServiceWait::ServiceWait(int ms) : previous_(print::set_service_wait_ms(ms)) { }

ServiceWait::~ServiceWait()
{
    print::set_service_wait_ms(previous_);
}

int pdf_pages(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}
