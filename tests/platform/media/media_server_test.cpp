// A sound server that comes and goes under a program that plays songs through the media
// commands: none at the program's start, one killed between songs or during one and started
// again, one stopped for longer than libpulse waits for an answer (30 s). Songs are heard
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

// What a song still says it plays after its length where there is a device; the room a loaded
// machine may take beyond a bound.
constexpr qint64 kTailMs = 750;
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

    static QString status()
    {
        QString reply;
        EXPECT_EQ(send_command(QStringLiteral("status LDevice mode"), &reply), ErrNone);
        return reply;
    }

    // Opens and plays the beeps; what play gave, and in playMs how long it took.
    int play(qint64 &playMs)
    {
        EXPECT_EQ(send_command("open \"" + song_ + "\" type waveaudio alias LDevice"), ErrNone);
        QElapsedTimer clock;
        clock.start();
        const int error = send_command(QStringLiteral("play LDevice"));
        playMs = clock.elapsed();
        return error;
    }

    // Polls the song until it says it has stopped, 20 s at most, and closes it; how long that took.
    static qint64 play_out()
    {
        QElapsedTimer clock;
        clock.start();
        while (status() == QLatin1String("playing") && clock.elapsed() < 20000)
            QTest::qWait(10);
        const qint64 ms = clock.elapsed();
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNone);
        return ms;
    }

    // The beeps played on the server and recorded: each heard whole, at its level.
    void expect_heard()
    {
        ASSERT_TRUE(server().ok()) << server().why();
        server().start_recording();
        qint64 playMs = 0;
        ASSERT_EQ(play(playMs), ErrNone);
        const qint64 ms = play_out();
        EXPECT_GE(ms, beeps_ms(kBeeps));
        QTest::qWait(300);
        expect_beeps(sounds_in(server().stop_recording(), PrivateSoundServer::kRate), kBeeps, kLevel);
    }

    QString song_;
    static std::unique_ptr<PrivateSoundServer> server_;
};

std::unique_ptr<PrivateSoundServer> ServerTest::server_;

} // namespace

TEST_F(ServerTest, WithoutAServerASongPlaysSilentlyForItsLengthAndOnceOneAnswersSongsAreHeard)
{
    // The tests' PULSE_SERVER names a socket no server listens on: a machine without sound.
    ASSERT_FALSE(server_);
    qint64 playMs = 0;
    EXPECT_EQ(play(playMs), ErrNone);
    EXPECT_LT(playMs, kRoomMs);
    EXPECT_EQ(status(), "playing");
    const qint64 ms = play_out();
    EXPECT_GE(ms, beeps_ms(kBeeps) - 20);
    EXPECT_LT(ms, beeps_ms(kBeeps) + kRoomMs);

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
        qint64 playMs = 0;
        EXPECT_EQ(play(playMs), ErrCannotPlay);
        // Refused at once, long before the device's wait is over.
        EXPECT_LT(playMs, kDeviceWaitMs / 2);
        EXPECT_EQ(status(), "stopped");
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNone);
    }
    server().restart();
    expect_heard();
}

TEST_F(ServerTest, AServerKilledDuringASongLetsItRunItsCourseAndOnceStartedAgainSongsAreHeard)
{
    // A song of two seconds, the server killed a moment into it: it runs its course unheard,
    // says it has stopped after its length, and is closed; the program goes on, and ends,
    // without a fault.
    song_ = write_sound("LONG.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                        std::vector<float>(22050 * 2, 0.25f));
    ASSERT_TRUE(server().ok()) << server().why();
    qint64 playMs = 0;
    ASSERT_EQ(play(playMs), ErrNone);
    QTest::qWait(300);
    server().kill();
    const qint64 ms = play_out();
    EXPECT_GE(ms, 2000 - 300);
    EXPECT_LT(ms, 2000 + kTailMs + kRoomMs);

    song_ = write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                        beeps(22050, 1, kBeeps, kLevel));
    server().restart();
    expect_heard();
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
        qint64 playMs = 0;
        EXPECT_EQ(play(playMs), ErrCannotPlay);
        EXPECT_GE(playMs, kWaitMs);
        EXPECT_LT(playMs, kWaitMs + kRoomMs);
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNone);
        QTest::qWait(int(std::max<qint64>(0, kStopMs / 2 - stopped.elapsed())));
    }
    QTest::qWait(int(std::max<qint64>(0, kStopMs - stopped.elapsed())));
    server().resume();
    expect_heard();
    install_media_interface(std::move(previous));
}
