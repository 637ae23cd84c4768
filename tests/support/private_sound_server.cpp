#include "private_sound_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>

namespace {

// The server runs only what the tests need: no hardware, D-Bus, udev or session modules, so it
// starts the same on a bare machine and as root (where it warns that it should not). The sink
// never rewinds: a rewind takes back samples its monitor has already handed to the recorder,
// and stretches of what was played would be missing from the recording.
const char *const kScript = R"(load-module module-native-protocol-unix auth-anonymous=1 socket=%1
load-module module-null-sink sink_name=rec rate=44100 channels=2 norewinds=1
set-default-sink rec
)";

constexpr int kStartMs = 10000;

// Children die with the test process, even when it is killed or crashes.
void die_with_parent(QProcess &p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

PrivateSoundServer::PrivateSoundServer()
{
    if (!dir_.isValid()) {
        why_ = QStringLiteral("no temporary folder for the sound server");
        return;
    }
    const QString socket = path(QStringLiteral("native"));
    QFile script(path(QStringLiteral("server.pa")));
    QFile client(path(QStringLiteral("client.conf")));
    if (!script.open(QIODevice::WriteOnly) || !client.open(QIODevice::WriteOnly)) {
        why_ = QStringLiteral("cannot write the sound server's configuration");
        return;
    }
    script.write(QString::fromLatin1(kScript).arg(socket).toUtf8());
    script.close();
    // The test's own clients never start a server of their own.
    client.write("autospawn = no\n");
    client.close();

    // This process and the server's commands reach this server only. The cookie and the
    // client configuration are the server's own, never the user's.
    hadServer_ = qEnvironmentVariableIsSet("PULSE_SERVER");
    previousServer_ = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    qputenv("PULSE_COOKIE", path(QStringLiteral("cookie")).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", client.fileName().toUtf8());

    start_server();
}

void PrivateSoundServer::start_server()
{
    const QString socket = path(QStringLiteral("native"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), path(QStringLiteral("state")));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(env);
    server_->setProcessChannelMode(QProcess::MergedChannels);
    server_->setStandardOutputFile(path(QStringLiteral("server.log")));
    die_with_parent(*server_);
    // No CPU limit: a busy machine must not get the server killed by its own watchdog.
    server_->start(QStringLiteral("pulseaudio"),
                   {QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=false"),
                    QStringLiteral("--disable-shm=true"), QStringLiteral("--no-cpu-limit=true"),
                    QStringLiteral("--realtime=false"), QStringLiteral("--high-priority=false"),
                    QStringLiteral("--log-target=stderr"), QStringLiteral("-n"), QStringLiteral("-F"),
                    path(QStringLiteral("server.pa"))});
    if (!server_->waitForStarted()) {
        why_ = QStringLiteral("pulseaudio could not be started (is it installed?): ") + server_->errorString();
        return;
    }
    const QDeadlineTimer deadline(kStartMs);
    while (!(QFileInfo::exists(socket) && control({QStringLiteral("info")}) == 0)) {
        if (server_->state() != QProcess::Running) {
            why_ = QStringLiteral("pulseaudio ended at its start:\n") + log();
            return;
        }
        if (deadline.hasExpired()) {
            why_ = QStringLiteral("pulseaudio did not answer within %1 s:\n").arg(kStartMs / 1000) + log();
            return;
        }
        QThread::msleep(20);
    }
}

PrivateSoundServer::~PrivateSoundServer()
{
    resume();
    if (recorder_) {
        recorder_->kill();
        recorder_->waitForFinished();
    }
    if (server_) {
        server_->terminate();
        if (!server_->waitForFinished(3000)) {
            server_->kill();
            server_->waitForFinished();
        }
    }
    if (hadServer_)
        qputenv("PULSE_SERVER", previousServer_);
    else
        qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_COOKIE");
    qunsetenv("PULSE_CLIENTCONFIG");
}

int PrivateSoundServer::control(const QStringList &args, QByteArray *out) const
{
    QProcess p;
    die_with_parent(p);
    p.start(QStringLiteral("pactl"), args);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitCode();
}

void PrivateSoundServer::start_recording()
{
    if (!ok())
        return;
    recorder_ = std::make_unique<QProcess>();
    recorder_->setStandardOutputFile(path(QStringLiteral("heard.raw")));
    die_with_parent(*recorder_);
    recorder_->start(QStringLiteral("parec"),
                     {QStringLiteral("--device=rec.monitor"), QStringLiteral("--raw"),
                      QStringLiteral("--format=float32le"), QStringLiteral("--rate=%1").arg(kRate),
                      QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=50")});
    if (!recorder_->waitForStarted()) {
        why_ = QStringLiteral("parec could not be started (is pulseaudio-utils installed?)");
        return;
    }
    // Connected once the server lists it.
    const QDeadlineTimer deadline(kStartMs);
    QByteArray outputs;
    while (control({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")}, &outputs)
               != 0
           || outputs.trimmed().isEmpty()) {
        if (recorder_->state() != QProcess::Running || deadline.hasExpired()) {
            why_ = QStringLiteral("parec did not connect to the sound server:\n")
                   + recorder_->readAllStandardError() + log();
            return;
        }
        QThread::msleep(10);
    }
}

std::vector<float> PrivateSoundServer::stop_recording()
{
    if (!recorder_)
        return {};
    recorder_->terminate();
    if (!recorder_->waitForFinished(3000))
        recorder_->kill();
    recorder_->waitForFinished();
    recorder_.reset();
    QFile f(path(QStringLiteral("heard.raw")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

void PrivateSoundServer::pause()
{
    if (server_ && server_->state() == QProcess::Running)
        ::kill(pid_t(server_->processId()), SIGSTOP);
}

void PrivateSoundServer::resume()
{
    if (server_ && server_->state() == QProcess::Running)
        ::kill(pid_t(server_->processId()), SIGCONT);
}

void PrivateSoundServer::kill()
{
    if (!server_)
        return;
    server_->kill();
    server_->waitForFinished();
}

void PrivateSoundServer::restart()
{
    if (server_ && server_->state() != QProcess::NotRunning)
        return;
    // The log of the server that was killed is kept before the new one's.
    QFile::rename(path(QStringLiteral("server.log")), path(QStringLiteral("killed-server.log")));
    start_server();
}

QString PrivateSoundServer::log() const
{
    QFile f(path(QStringLiteral("server.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}
