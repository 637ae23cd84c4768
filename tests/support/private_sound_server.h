#pragma once
// A sound server of the test's own: PulseAudio with one null sink, "rec", as the default
// output, its runtime folder, state and socket in a temporary folder, and PULSE_SERVER pointing
// at it while the guard lives. What is played on the sink is recorded from its monitor, so a
// test hears what the program played. Where the server cannot be started, ok() is false and
// why() says why.
//
//     PrivateSoundServer pulse; // before the first sound device is asked for
//     ASSERT_TRUE(pulse.ok()) << pulse.why();
//     pulse.start_recording();
//     ... play ...
//     const std::vector<float> heard = pulse.stop_recording();
//
// The server and the recorder die with the test process, however it ends.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

class ChildProgram;

class PrivateSoundServer
{
public:
    // What is recorded: mono floats at this rate, the sink's own.
    static constexpr int kRate = 44100;

    PrivateSoundServer();
    ~PrivateSoundServer();
    PrivateSoundServer(const PrivateSoundServer &) = delete;
    PrivateSoundServer &operator=(const PrivateSoundServer &) = delete;

    bool ok() const { return why_.isEmpty(); }
    std::string why() const { return why_.toStdString(); }

    // Starts recording the sink's monitor; returns once the recorder is connected. The null
    // sink's monitor gives nothing while nothing plays, so a recording starts with the first
    // sound played, and silences between sounds are kept.
    void start_recording();
    // What was recorded since start_recording().
    std::vector<float> stop_recording();
    // Stops the server as SIGSTOP does: it is there, and answers nothing, until resume(). Once
    // resumed its sink plays on from the moment it answers again, as a sound card would.
    void pause();
    void resume();
    // Holds the sink (suspends it: it plays nothing, and what is given it waits), or lets it
    // play on from where it was.
    void hold_sink(bool held);
    // Ends the server as SIGKILL does: its socket is left behind, and refuses connections.
    void kill();
    // Starts it again on the same socket, after kill(); returns once it answers.
    void restart();
    // The server's own log, for a failure message.
    QString log() const;

private:
    // Starts the server and waits for it to answer.
    void start_server();
    // Runs one of the server's commands against it; its exit code, or -1.
    int control(const QStringList &args, QByteArray *out = nullptr) const;
    QString path(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString why_;
    QByteArray previousServer_;
    bool hadServer_ = false;
    bool paused_ = false;
    std::unique_ptr<ChildProgram> server_;
    std::unique_ptr<ChildProgram> recorder_;
};

// One server for the whole test program, started at the first call, for the tests that open
// songs without listening to them: a song opens only where a sound server takes it.
PrivateSoundServer &shared_sound_server();
