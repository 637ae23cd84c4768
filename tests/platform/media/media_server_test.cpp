// A sound server that comes and goes under a program that plays songs through the media
// commands: none at the program's start, one killed between songs or during one and started
// again, one stopped during a song, or for longer than libpulse waits for an answer (30 s).
// Each is told (at open, or by the status of the song it lost), within a bound; songs are heard
// again, from their first beep, once the server answers. A program of its own: the first case
// needs a program that has never reached a sound server.

#include "heard_sounds.h"
#include "media_files_fixture.h"
#include "private_sound_server.h"

#include "media/media_commands.h"
#include "media/midi_synth.h"
#include "media/sound_server_media.h"
#include "media/sound_output.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace media;

namespace {

// The room a loaded machine may take beyond a bound.
constexpr qint64 kRoomMs = 2000;

constexpr int kBeeps = 4;
const auto kLevel = [](int b) { return 0.2f * float(b + 1); };

class ServerTest : public MediaFilesTest
{
protected:
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override
    {
        song_ = write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                            beeps(22050, 1, kBeeps, kLevel));
    }

    // The server, started at the first call.
    static PrivateSoundServer &server()
    {
        if (!server_)
            server_ = std::make_unique<PrivateSoundServer>();
        return *server_;
    }

    // Opens the beeps; what open gave, and in openMs how long it took.
    int open(qint64 &openMs)
    {
        QElapsedTimer clock;
        clock.start();
        const int error = send_command("open \"" + song_ + "\" type waveaudio alias LDevice");
        openMs = clock.elapsed();
        return error;
    }

    // The status of a song until it no longer says "playing", 20 s at most: what it said then
    // (its error, or ErrNone), and in ms how long that took.
    static int play_until_stopped(qint64 &ms)
    {
        QElapsedTimer clock;
        clock.start();
        QString reply;
        int error = ErrNone;
        while ((error = send_command(QStringLiteral("status LDevice mode"), &reply)) == ErrNone
               && reply == QLatin1String("playing") && clock.elapsed() < 20000)
            QTest::qWait(10);
        ms = clock.elapsed();
        return error;
    }

    // Polls the song until it says it has stopped, and closes it; how long that took.
    static qint64 play_out()
    {
        qint64 ms = 0;
        EXPECT_EQ(play_until_stopped(ms), ErrNone);
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNone);
        return ms;
    }

    // The beeps played on the server and recorded: each heard whole, at its level.
    void expect_heard()
    {
        ASSERT_TRUE(server().ok()) << server().why();
        server().start_recording();
        qint64 openMs = 0;
        ASSERT_EQ(open(openMs), ErrNone);
        // It says it plays for the song's length at least, from when play was asked: the song
        // may be heard before play answers, which it does once the window has taken the
        // device's word, so the time play takes counts.
        QElapsedTimer asked;
        asked.start();
        ASSERT_EQ(send_command(QStringLiteral("play LDevice")), ErrNone);
        const qint64 playMs = asked.elapsed();
        EXPECT_GE(playMs + play_out(), beeps_ms(kBeeps));
        QTest::qWait(300);
        expect_beeps(sounds_in(server().stop_recording(), PrivateSoundServer::kRate), kBeeps, kLevel);
    }

    QString song_;
    static std::unique_ptr<PrivateSoundServer> server_;
};

std::unique_ptr<PrivateSoundServer> ServerTest::server_;

} // namespace

TEST_F(ServerTest, WithoutAServerOpenIsRefusedAtOnceAndOnceOneAnswersSongsAreHeard)
{
    // The tests' PULSE_SERVER names a socket no server listens on: a machine without sound. No
    // song plays in silence for its length; each open is refused at once, and nothing is left
    // open.
    ASSERT_FALSE(server_);
    for (const char *attempt : {"the first song", "the next song"}) {
        SCOPED_TRACE(attempt);
        qint64 openMs = 0;
        EXPECT_EQ(open(openMs), ErrNoDevice);
        EXPECT_LT(openMs, kDeviceWaitMs / 2);
        EXPECT_EQ(send_command(QStringLiteral("status LDevice mode")), ErrNotOpen);
    }

    // A server started since is reached by the next song.
    expect_heard();
}

TEST_F(ServerTest, AServerKilledBetweenSongsIsReportedAtOnceAndOnceStartedAgainSongsAreHeard)
{
    ASSERT_TRUE(server().ok()) << server().why();
    expect_heard();
    server().kill();
    for (const char *attempt : {"the first song", "the next song"}) {
        SCOPED_TRACE(attempt);
        qint64 openMs = 0;
        EXPECT_EQ(open(openMs), ErrNoDevice);
        // Refused at once, long before the device's wait is over.
        EXPECT_LT(openMs, kDeviceWaitMs / 2);
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNotOpen);
    }
    server().restart();
    expect_heard();
}

TEST_F(ServerTest, AServerLostDuringASongIsToldByItsStatusAndOnceBackSongsAreHeard)
{
    // A song of six seconds, the server killed or stopped a moment into it: the song's status
    // tells the loss, at once for a server gone, once the device's wait has passed without a
    // word for one stopped; never at the song's length. The program goes on without a fault.
    constexpr int kWaitMs = 600;
    std::unique_ptr<MediaInterface> previous = install_media_interface(
        std::make_unique<SoundServerMedia>(default_sound_font(), std::nullopt, kWaitMs));
    struct Case
    {
        const char *name;
        void (PrivateSoundServer::*lose)();
        void (PrivateSoundServer::*bringBack)();
        qint64 atLeastMs; // how long after the loss it is told, at least
    };
    const Case cases[] = {
        {"killed", &PrivateSoundServer::kill, &PrivateSoundServer::restart, 0},
        {"stopped", &PrivateSoundServer::pause, &PrivateSoundServer::resume, kWaitMs - 250},
    };
    ASSERT_TRUE(server().ok()) << server().why();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        song_ = write_sound("LONG.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                            std::vector<float>(22050 * 6, 0.25f));
        qint64 openMs = 0;
        ASSERT_EQ(open(openMs), ErrNone);
        ASSERT_EQ(send_command(QStringLiteral("play LDevice")), ErrNone);
        QTest::qWait(300);
        (server().*c.lose)();
        qint64 ms = 0;
        EXPECT_EQ(play_until_stopped(ms), ErrDeviceLost);
        EXPECT_GE(ms, c.atLeastMs);
        EXPECT_LT(ms, c.atLeastMs + kRoomMs);
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNone);

        (server().*c.bringBack)();
        song_ = write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                            beeps(22050, 1, kBeeps, kLevel));
        expect_heard();
    }
    install_media_interface(std::move(previous));
}

TEST_F(ServerTest, AServerStoppedFortySecondsIsReportedAtTheBoundAndAfterwardsSongsAreHeard)
{
    // The device's wait made short, as the bound is for a test; the stop is as long as a user's
    // was, past every time-out of the library's.
    constexpr int kWaitMs = 500;
    constexpr int kStopMs = 40000;
    std::unique_ptr<MediaInterface> previous = install_media_interface(
        std::make_unique<SoundServerMedia>(default_sound_font(), std::nullopt, kWaitMs));
    ASSERT_TRUE(server().ok()) << server().why();
    expect_heard();
    QElapsedTimer stopped;
    stopped.start();
    server().pause();
    for (const char *attempt : {"at the stop", "half way"}) {
        SCOPED_TRACE(attempt);
        qint64 openMs = 0;
        EXPECT_EQ(open(openMs), ErrNoAnswer);
        EXPECT_GE(openMs, kWaitMs);
        EXPECT_LT(openMs, kWaitMs + kRoomMs);
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNotOpen);
        QTest::qWait(int(std::max<qint64>(0, kStopMs / 2 - stopped.elapsed())));
    }
    QTest::qWait(int(std::max<qint64>(0, kStopMs - stopped.elapsed())));
    server().resume();
    expect_heard();
    install_media_interface(std::move(previous));
}
