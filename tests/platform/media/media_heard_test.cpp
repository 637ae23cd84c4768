// Songs played through the media commands on a sound server of the test's own, and recorded
// from its sink: what a listener hears of a recording, a video's sound and a MIDI song, from
// the first sample to the last, when the song says it has stopped (on a device that plays
// behind, too), and a server that does not answer. What the server is given of every kind of song is checked without playing it, in
// song_stream_test.cpp; a server that comes back after it was stopped or killed, in
// media_server_test.cpp.

#include "avi_file.h"
#include "heard_sounds.h"
#include "media_files_fixture.h"
#include "private_sound_server.h"
#include "queued_input.h"
#include "scripted_dialogs.h"

#include "media/media_commands.h"
#include "media/midi_synth.h"
#include "media/sound_server_media.h"
#include "media/sound_output.h"
#include "refbook/songs.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace media;

namespace {

const QString kSongs = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/");

// What a song still says it plays after its length: what the server and its device hold. And
// the room a loaded machine may take beyond it before the song says it has stopped.
constexpr qint64 kTailMs = 750;
constexpr qint64 kRoomMs = 2000;

// A window that counts the clicks and keys that reach it.
class Counting : public QWidget
{
public:
    Counting() { setFocusPolicy(Qt::StrongFocus); }
    int clicks = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++clicks; }
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

std::vector<Sound> sounds_heard(const std::vector<float> &recorded, float threshold = 0.05f)
{
    return sounds_in(recorded, PrivateSoundServer::kRate, threshold);
}

class HeardTest : public MediaFilesTest
{
protected:
    // One server for the whole program: the sound device is looked up once per process.
    static void SetUpTestSuite() { server_ = new PrivateSoundServer; }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->ok()) << server_->why(); }

    static QString status()
    {
        QString reply;
        EXPECT_EQ(send_command(QStringLiteral("status LDevice mode"), &reply), ErrNone);
        return reply;
    }

    // Opens and plays the file as the book does, polls its status until it stops and closes
    // it; what was heard. stoppedMs: how long after play was asked it said it had stopped (the
    // song may be heard before play answers).
    std::vector<float> play_through(const QString &path, const QString &type, qint64 &stoppedMs)
    {
        server_->start_recording();
        EXPECT_TRUE(server_->ok()) << server_->why();
        EXPECT_EQ(send_command("open \"" + path + "\" type " + type + " alias LDevice"), ErrNone);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(send_command(QStringLiteral("play LDevice")), ErrNone);
        while (status() == QLatin1String("playing") && clock.elapsed() < 20000)
            QTest::qWait(10);
        stoppedMs = clock.elapsed();
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNone);
        // What the server still held when the song said it had stopped reaches the recorder.
        QTest::qWait(300);
        return server_->stop_recording();
    }

    static PrivateSoundServer *server_;
};

PrivateSoundServer *HeardTest::server_ = nullptr;

} // namespace

TEST_F(HeardTest, ARecordingOrTheSoundOfAVideoIsHeardWholeFromItsFirstSampleAndThenStops)
{
    // Each beep louder than the one before, the first on the file's first sample: a start lost
    // to the device would show as a first beep short, or missing with a louder one first.
    constexpr int kBeeps = 6;
    const auto level = [](int b) { return 0.14f * float(b + 1); };
    // The song ends with its last beep: a song that says it has stopped, and is closed, while
    // the device still holds its last samples loses the end of that beep.
    constexpr int kLengthMs = beeps_ms(kBeeps);
    const QByteArray adpcm = file_bytes(write_sound("SOUND.WAV", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1,
                                                    22050, beeps(22050, 1, kBeeps, level)));
    AviContents video;
    video.pictures = 10;
    video.soundFormat = riff_chunk_body(adpcm, "fmt ");
    video.sound = riff_chunk_body(adpcm, "data");
    video.soundChunk = qFromLittleEndian<quint16>(video.soundFormat.constData() + 12) * 4;
    struct Case
    {
        const char *name;
        QString path;
        QString type;
        float levelError; // a coding of 4 bits a sample comes back less exactly
    };
    const Case cases[] = {
        {"a 16-bit recording",
         write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, beeps(22050, 1, kBeeps, level)),
         "waveaudio", 0.02f},
        {"a video with pictures and IMA ADPCM sound", write("ADPCM.AVI", avi_file(video)), "avivideo", 0.04f},
        // At a rate the server does not take: resampled to its device's as it plays.
        {"a 768 kHz stereo recording",
         write_sound("FAST.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 768000, beeps(768000, 2, kBeeps, level)),
         "waveaudio", 0.02f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 stoppedMs = 0;
        // At the file's own level (no gain), so the first heard is the file's first.
        expect_beeps(sounds_heard(play_through(c.path, c.type, stoppedMs)), kBeeps, level, c.levelError);
        // It says it plays until its last beep can have been heard, and stops soon after.
        EXPECT_GE(stoppedMs, kLengthMs);
        EXPECT_LT(stoppedMs, kLengthMs + kTailMs + kRoomMs);
    }
}

TEST_F(HeardTest, AMidiSongIsHeard)
{
    qint64 stoppedMs = 0;
    const std::vector<Sound> heard = sounds_heard(play_through(kSongs + "EABL.MID", "sequencer", stoppedMs),
                                                  0.01f);
    ASSERT_FALSE(heard.empty());
    // At the level every song plays at: a solo instrument at about half of full scale.
    const auto loudest = std::max_element(heard.begin(), heard.end(),
                                          [](const Sound &a, const Sound &b) { return a.level < b.level; });
    EXPECT_GT(loudest->level, 0.3f);
    EXPECT_LT(loudest->level, 0.99f);
    // The tune lasts 1.86 s; its notes are heard from its start to its end.
    EXPECT_GT(heard_span_ms(heard), 1500) << describe(heard);
    EXPECT_GE(stoppedMs, 1860);
    EXPECT_LT(stoppedMs, 1860 + 300 + kTailMs + kRoomMs); // its fading out, then the tail
}

TEST_F(HeardTest, TheBooksVideoIsHeardAndOneWithoutSoundToPlayIsReportedAtOpen)
{
    qint64 stoppedMs = 0;
    const std::vector<Sound> heard = sounds_heard(play_through(kSongs + "GBHE.AVI", "avivideo", stoppedMs),
                                                  0.01f);
    ASSERT_FALSE(heard.empty());
    // Its croaks are heard from its start to its end, two seconds.
    EXPECT_GT(heard_span_ms(heard), 1500) << describe(heard);
    EXPECT_GE(stoppedMs, 2000);
    EXPECT_LT(stoppedMs, 2000 + kTailMs + kRoomMs);

    // The same video with its sound in a coding no decoder knows, and with no sound at all:
    // the book says so when it opens them, at once.
    QByteArray unknownCoding = file_bytes(kSongs + "GBHE.AVI");
    const qsizetype audioFormat = unknownCoding.indexOf("strf", unknownCoding.indexOf("auds"));
    ASSERT_GT(audioFormat, 0);
    unknownCoding[audioFormat + 8] = char(0x34);
    unknownCoding[audioFormat + 9] = char(0x12);
    AviContents picturesOnly;
    picturesOnly.pictures = 10;
    for (const QString &video :
         {write("CODING.AVI", unknownCoding), write("SILENT.AVI", avi_file(picturesOnly))}) {
        SCOPED_TRACE(video.toStdString());
        const QString text = "Error opening device: " + error_text(ErrInvalidFile);
        ScriptedDialogsGuard dlg;
        dlg->expect(text, "REQUEST CANCELLED", ui::vbOK);
        server_->start_recording();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(refbook::open_and_play_song(video, refbook::song_device_type(video)));
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_TRUE(dlg->showed_exactly({text}));
        // Nothing was left open, and nothing was heard.
        EXPECT_EQ(send_command(QStringLiteral("status LDevice mode")), ErrNotOpen);
        QTest::qWait(300);
        EXPECT_TRUE(sounds_heard(server_->stop_recording(), 0.01f).empty());
    }
}

TEST_F(HeardTest, ASoundServerThatDoesNotAnswerGivesTheDeviceErrorAtTheBoundAndSoundComesBackAfter)
{
    // The device's wait made short, as the bound is for a test.
    constexpr int kWaitMs = 400;
    std::unique_ptr<MediaInterface> previous = install_media_interface(
        std::make_unique<SoundServerMedia>(default_sound_font(), std::nullopt, kWaitMs));
    const auto level = [](int) { return 0.5f; };
    const QString path = write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                     beeps(22050, 1, 2, level));
    const QString open = "open \"" + path + "\" type waveaudio alias LDevice";
    // Another window of the program, which takes clicks and keys while the device is awaited.
    Counting window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    server_->pause();
    for (const char *attempt : {"the first song", "the next song"}) {
        SCOPED_TRACE(attempt);
        QTimer::singleShot(kWaitMs / 4, [&] {
            queue_click(window);
            queue_key(window, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        });
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(send_command(open), ErrNoAnswer);
        // Given up on at the bound, not before.
        EXPECT_GE(clock.elapsed(), kWaitMs);
        EXPECT_LT(clock.elapsed(), kWaitMs + kRoomMs);
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNotOpen);
        // What was given meanwhile was thrown away, not acted on now.
        QTest::qWait(50);
        EXPECT_EQ(window.clicks, 0);
        EXPECT_EQ(window.keys, 0);
    }
    // The same input, given now, is.
    queue_click(window);
    queue_key(window, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QTest::qWait(50);
    EXPECT_EQ(window.clicks, 1);
    EXPECT_EQ(window.keys, 1);
    server_->resume();
    // Once it answers again songs are heard, what was given up on never among them.
    qint64 stoppedMs = 0;
    expect_beeps(sounds_heard(play_through(path, "waveaudio", stoppedMs)), 2, level);
    install_media_interface(std::move(previous));
}

TEST_F(HeardTest, ASongOnADeviceThatPlaysTwoSecondsBehindIsHeardToItsLastTone)
{
    // A second and a half of silence, then a tone of a second and a half that ends the song.
    // The sink is held for two seconds in the silence, so that it plays all of it two seconds
    // behind: the song says it plays until the server has played the tone, and the recording
    // holds it whole.
    constexpr int kRate = 22050;
    constexpr int kSilenceMs = 1500;
    constexpr int kToneMs = 1500;
    constexpr int kBehindMs = 2000;
    std::vector<float> samples(size_t(kRate) * (kSilenceMs + kToneMs) / 1000, 0.0f);
    for (size_t i = size_t(kRate) * kSilenceMs / 1000; i < samples.size(); ++i)
        samples[i] = 0.5f * float(std::sin(2 * std::numbers::pi * 1000.0 * double(i) / kRate));
    const QString path = write_sound("TONE.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, samples);
    server_->start_recording();
    ASSERT_EQ(send_command("open \"" + path + "\" type waveaudio alias LDevice"), ErrNone);
    // Timed from when play is asked: the song may be heard before play answers.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(send_command(QStringLiteral("play LDevice")), ErrNone);
    QTest::qWait(300);
    server_->hold_sink(true);
    QTest::qWait(kBehindMs);
    server_->hold_sink(false);
    while (status() == QLatin1String("playing") && clock.elapsed() < 20000)
        QTest::qWait(10);
    const qint64 stoppedMs = clock.elapsed();
    EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNone);
    QTest::qWait(300);
    const std::vector<Sound> heard = sounds_heard(server_->stop_recording());
    ASSERT_EQ(heard.size(), 1u) << describe(heard);
    EXPECT_NEAR(heard[0].lengthMs, kToneMs, 5);
    EXPECT_NEAR(heard[0].level, 0.5f, 0.02f);
    // Behind by the hold, less what the sink had taken of the song ahead of it when it was held
    // (seen: up to 6 ms).
    constexpr qint64 kTakenAheadMs = 25;
    EXPECT_GE(stoppedMs, kSilenceMs + kToneMs + kBehindMs - kTakenAheadMs);
    EXPECT_LT(stoppedMs, kSilenceMs + kToneMs + kBehindMs + kTailMs + kRoomMs);
}
