#include "private_sound_server.h"

#include "child_program.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <cstring>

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
    server_ = std::make_unique<ChildProgram>();
    // No CPU limit: a busy machine must not get the server killed by its own watchdog.
    if (!server_->start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=false"),
                         QStringLiteral("--disable-shm=true"), QStringLiteral("--no-cpu-limit=true"),
                         QStringLiteral("--realtime=false"), QStringLiteral("--high-priority=false"),
                         QStringLiteral("--log-target=stderr"), QStringLiteral("-n"), QStringLiteral("-F"),
                         path(QStringLiteral("server.pa"))},
                        path(QStringLiteral("server.log")), env.toStringList())) {
        why_ = QStringLiteral("pulseaudio could not be started (is it installed?): ") + server_->why();
        return;
    }
    const QDeadlineTimer deadline(kStartMs);
    while (!(QFileInfo::exists(socket) && control({QStringLiteral("info")}) == 0)) {
        if (!server_->running()) {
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
    recorder_.reset();
    if (server_) {
        server_->signal(SIGTERM);
        server_->wait(3000);
        server_.reset();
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
    const QString output = path(QStringLiteral("control.out"));
    QFile::remove(output);
    ChildProgram p;
    if (!p.start(QStringLiteral("pactl"), args, output) || !p.wait(5000))
        return -1;
    if (out) {
        QFile f(output);
        *out = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return p.exitCode();
}

void PrivateSoundServer::start_recording()
{
    if (!ok())
        return;
    recorder_ = std::make_unique<ChildProgram>();
    QFile::remove(path(QStringLiteral("heard.raw")));
    QFile::remove(path(QStringLiteral("recorder.log")));
    // The recording goes to the file through parec's own argument, its messages to a log.
    if (!recorder_->start(QStringLiteral("parec"),
                          {QStringLiteral("--device=rec.monitor"), QStringLiteral("--raw"),
                           QStringLiteral("--format=float32le"), QStringLiteral("--rate=%1").arg(kRate),
                           QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=50"),
                           path(QStringLiteral("heard.raw"))},
                          path(QStringLiteral("recorder.log")))) {
        why_ = QStringLiteral("parec could not be started (is pulseaudio-utils installed?): ")
               + recorder_->why();
        return;
    }
    // Connected once the server lists it.
    const QDeadlineTimer deadline(kStartMs);
    QByteArray outputs;
    while (control({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")}, &outputs)
               != 0
           || outputs.trimmed().isEmpty()) {
        if (!recorder_->running() || deadline.hasExpired()) {
            QFile recorderLog(path(QStringLiteral("recorder.log")));
            why_ = QStringLiteral("parec did not connect to the sound server:\n")
                   + (recorderLog.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(recorderLog.readAll())
                                                            : QString())
                   + log();
            return;
        }
        QThread::msleep(10);
    }
}

std::vector<float> PrivateSoundServer::stop_recording()
{
    if (!recorder_)
        return {};
    recorder_->signal(SIGTERM);
    recorder_->wait(3000);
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
    if (!server_)
        return;
    server_->signal(SIGSTOP);
    paused_ = true;
}

void PrivateSoundServer::resume()
{
    if (!server_ || !paused_)
        return;
    server_->signal(SIGCONT);
    paused_ = false;
    // A null sink that was stopped renders the time it missed as fast as the machine lets it
    // once it runs again: on a busy machine that can outlast the next song, which is then eaten
    // faster than it plays, with the missed time recorded as silence around it. A sink that is
    // held and let go starts its clock again from now, so the stop leaves nothing behind.
    hold_sink(true);
    hold_sink(false);
}

void PrivateSoundServer::hold_sink(bool held)
{
    control({QStringLiteral("suspend-sink"), QStringLiteral("rec"),
             held ? QStringLiteral("1") : QStringLiteral("0")});
}

void PrivateSoundServer::kill()
{
    if (!server_)
        return;
    server_->signal(SIGKILL);
    server_->wait(-1);
    paused_ = false;
}

void PrivateSoundServer::restart()
{
    if (server_ && server_->running())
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

PrivateSoundServer &shared_sound_server()
{
    static PrivateSoundServer server;
    return server;
}
