// Songs played through the media commands on a sound server of the test's own, and recorded
// from its sink: what a listener hears, from the first sample to the last, and when the song
// says it has stopped.

#include "avi_file.h"
#include "media_files_fixture.h"
#include "private_sound_server.h"
#include "scripted_dialogs.h"

#include "media/media_commands.h"
#include "media/midi_synth.h"
#include "media/qt_media_interface.h"
#include "media/sound_output.h"
#include "refbook/songs.h"

#include <QElapsedTimer>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

using namespace media;

namespace {

const QString kSongs = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/");

// One sound heard: where it starts and how long it lasts, in milliseconds of the recording,
// and its peak level (full scale 1).
struct Sound
{
    double startMs = 0;
    double lengthMs = 0;
    float level = 0;
};

// The sounds of a recording: stretches where it stays above threshold, a pause under 10 ms
// (the zero crossings of a tone) not ending one.
std::vector<Sound> sounds_in(const std::vector<float> &samples, float threshold = 0.05f)
{
    constexpr int kRate = PrivateSoundServer::kRate;
    constexpr size_t kBlock = kRate / 1000; // 1 ms
    constexpr int kPauseBlocks = 10;
    std::vector<Sound> sounds;
    bool in = false;
    int quiet = 0;
    for (size_t b = 0; b * kBlock < samples.size(); ++b) {
        const auto first = samples.begin() + std::ptrdiff_t(b * kBlock);
        const auto last = samples.begin() + std::ptrdiff_t(std::min(samples.size(), (b + 1) * kBlock));
        float peak = 0;
        for (auto it = first; it != last; ++it)
            peak = std::max(peak, std::abs(*it));
        if (peak >= threshold) {
            if (!in)
                sounds.push_back(Sound{double(b), 0, 0});
            in = true;
            quiet = 0;
            sounds.back().lengthMs = double(b + 1) - sounds.back().startMs;
            sounds.back().level = std::max(sounds.back().level, peak);
        } else if (in && ++quiet >= kPauseBlocks) {
            in = false;
        }
    }
    return sounds;
}

std::string describe(const std::vector<Sound> &sounds)
{
    std::string text;
    for (const Sound &s : sounds)
        text += "  at " + std::to_string(int(s.startMs)) + " ms, " + std::to_string(int(s.lengthMs))
                + " ms long, level " + std::to_string(s.level) + "\n";
    return text;
}

// Beeps of 1 kHz (a tenth of the rate, where that is less) a quarter of a second apart, each kBeepMs long, beep b at level(b) on the
// channels on(b, channel) says; the first on the file's first sample, the file ending with the
// last.
constexpr int kBeepMs = 120;
constexpr int kPeriodMs = 250;
std::vector<float> beeps(int rate, int channels, int count, const std::function<float(int)> &level,
                         const std::function<bool(int, int)> &on)
{
    const int lengthMs = (count - 1) * kPeriodMs + kBeepMs;
    std::vector<float> samples(size_t(rate) * size_t(lengthMs) / 1000 * size_t(channels), 0.0f);
    const double pitch = std::min(1000.0, rate / 10.0);
    for (int b = 0; b < count; ++b) {
        const size_t at = size_t(rate) * size_t(b * kPeriodMs) / 1000;
        for (size_t i = 0; i < size_t(rate) * kBeepMs / 1000; ++i)
            for (int c = 0; c < channels; ++c)
                if (on(b, c))
                    samples[(at + i) * size_t(channels) + size_t(c)] =
                        level(b) * float(std::sin(2 * std::numbers::pi * pitch * double(i) / rate));
    }
    return samples;
}

// The beeps heard are count, at level(b) each (give or take levelError), kPeriodMs apart.
void expect_beeps(const std::vector<Sound> &heard, int count, const std::function<float(int)> &level,
                  float levelError = 0.02f)
{
    SCOPED_TRACE("heard:\n" + describe(heard));
    ASSERT_EQ(heard.size(), size_t(count));
    for (int b = 0; b < count; ++b) {
        SCOPED_TRACE(b);
        EXPECT_NEAR(heard[b].level, level(b), levelError);
        EXPECT_NEAR(heard[b].lengthMs, kBeepMs, 5);
        if (b > 0) {
            EXPECT_NEAR(heard[b].startMs - heard[b - 1].startMs, kPeriodMs, 5);
        }
    }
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
    // it; what was heard. stoppedMs: how long after play it said it had stopped.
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
    const auto mono = [&](int rate) { return beeps(rate, 1, kBeeps, level, [](int, int) { return true; }); };
    // The song ends with its last beep: a song that says it has stopped, and is closed, while
    // the device still holds its last samples loses the end of that beep.
    constexpr int kLengthMs = (kBeeps - 1) * kPeriodMs + kBeepMs;
    // The beeps as a video: written by libsndfile in the coding, its format and sound lifted
    // into an AVI file, behind pictures or alone.
    const auto video = [&](const QString &name, int coding, int rate, int pictures) {
        const QByteArray wave = file_bytes(
            write_sound("SOUND.WAV", SF_FORMAT_WAV | coding, 1, rate, mono(rate)));
        AviContents avi;
        avi.pictures = pictures;
        avi.soundFormat = riff_chunk_body(wave, "fmt ");
        avi.sound = riff_chunk_body(wave, "data");
        avi.soundChunk = qFromLittleEndian<quint16>(avi.soundFormat.constData() + 12) * 4;
        return write(name, avi_file(avi));
    };
    struct Case
    {
        const char *name;
        QString path;
        QString type;
        float levelError; // a coding of 4 bits a sample comes back less exactly
    };
    const Case cases[] = {
        {"a 16-bit recording",
         write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, mono(22050)), "waveaudio", 0.02f},
        {"a video with pictures and 8-bit sound", video("PCM.AVI", SF_FORMAT_PCM_U8, 11025, 10), "avivideo",
         0.02f},
        {"a video with pictures and IMA ADPCM sound", video("ADPCM.AVI", SF_FORMAT_IMA_ADPCM, 22050, 10),
         "avivideo", 0.04f},
        {"a video of sound only", video("SOUND.AVI", SF_FORMAT_PCM_16, 44100, 0), "avivideo", 0.02f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qint64 stoppedMs = 0;
        // At the file's own level (no gain), so the first heard is the file's first.
        expect_beeps(sounds_in(play_through(c.path, c.type, stoppedMs)), kBeeps, level, c.levelError);
        // It says it plays until its last beep can have been heard, and stops soon after.
        EXPECT_GE(stoppedMs, kLengthMs);
        EXPECT_LT(stoppedMs, kLengthMs + 1500);
    }
}

TEST_F(HeardTest, AMidiSongIsHeard)
{
    qint64 stoppedMs = 0;
    const std::vector<Sound> heard = sounds_in(play_through(kSongs + "EABL.MID", "sequencer", stoppedMs),
                                               0.01f);
    ASSERT_FALSE(heard.empty());
    // At the level every song plays at: a solo instrument at about half of full scale.
    const auto loudest = std::max_element(heard.begin(), heard.end(),
                                          [](const Sound &a, const Sound &b) { return a.level < b.level; });
    EXPECT_GT(loudest->level, 0.3f);
    EXPECT_LT(loudest->level, 0.99f);
    // The tune lasts 1.86 s; its notes are heard from its start to its end.
    EXPECT_GT(heard.back().startMs + heard.back().lengthMs - heard.front().startMs, 1500) << describe(heard);
    EXPECT_GE(stoppedMs, 1800);
    EXPECT_LT(stoppedMs, 5000);
}

TEST_F(HeardTest, TheBooksVideoIsHeardAndOneWithoutSoundToPlayIsReportedAtOpen)
{
    qint64 stoppedMs = 0;
    const std::vector<Sound> heard = sounds_in(play_through(kSongs + "GBHE.AVI", "avivideo", stoppedMs), 0.01f);
    ASSERT_FALSE(heard.empty());
    // Its croaks are heard from its start to its end, two seconds.
    EXPECT_GT(heard.back().startMs + heard.back().lengthMs - heard.front().startMs, 1500) << describe(heard);
    EXPECT_GE(stoppedMs, 2000);
    EXPECT_LT(stoppedMs, 3500);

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
        EXPECT_TRUE(sounds_in(server_->stop_recording(), 0.01f).empty());
    }
}

TEST_F(HeardTest, ARateNoRecordingIsMadeAtIsRefusedAtOpenAndTheOthersAreHeardWhole)
{
    // A header's rate field rewritten: the samples are 8 kHz ones, the header says rate.
    const auto lying = [&](const QString &name, int channels, int rate) {
        const QString path = write_sound(name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, 8000,
                                         std::vector<float>(size_t(24 * channels), 0.25f));
        QByteArray bytes = file_bytes(path);
        EXPECT_EQ(bytes.mid(12, 4), "fmt ");
        qToLittleEndian<quint32>(quint32(rate), bytes.data() + 24);
        qToLittleEndian<quint32>(quint32(qint64(rate) * channels * 2 % (qint64(1) << 32)), bytes.data() + 28);
        return write(name, bytes);
    };
    struct Case
    {
        const char *name;
        int channels;
        int rate;
    };
    // Rates under 50 Hz once ended the program inside the audio sink; the largest played nothing.
    const Case refused[] = {
        {"1 Hz stereo", 2, 1},   {"8 Hz stereo", 2, 8},         {"16 Hz mono", 1, 16},
        {"32 Hz mono", 1, 32},   {"49 Hz stereo", 2, 49},       {"50 Hz stereo", 2, 50},
        {"999 Hz mono", 1, 999}, {"768001 Hz mono", 1, 768001}, {"2147483647 Hz stereo", 2, INT_MAX}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        const QString path = lying("LYING.WAV", c.channels, c.rate);
        EXPECT_EQ(send_command("open \"" + path + "\" type waveaudio alias LDevice"), ErrInvalidFile);
        EXPECT_EQ(send_command(QStringLiteral("play LDevice")), ErrNotOpen);
    }
    // The rates at the ends of what is played, each heard at its own pace and level.
    for (const Case &c : {Case{"1000 Hz mono", 1, 1000}, Case{"768 kHz stereo", 2, 768000}}) {
        SCOPED_TRACE(c.name);
        const QString path = write_sound(
            "EDGE.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.channels, c.rate,
            beeps(
                c.rate, c.channels, 3, [](int) { return 0.5f; }, [](int, int) { return true; }));
        qint64 stoppedMs = 0;
        const std::vector<Sound> heard = sounds_in(play_through(path, "waveaudio", stoppedMs));
        ASSERT_EQ(heard.size(), 3u) << describe(heard);
        for (const Sound &s : heard)
            EXPECT_NEAR(s.lengthMs, kBeepMs, c.rate == 1000 ? 15 : 5) << describe(heard);
    }
}

TEST_F(HeardTest, ASoundServerThatDoesNotAnswerGivesTheDeviceErrorWithinSecondsAndSoundComesBackAfter)
{
    const auto level = [](int) { return 0.5f; };
    const QString path = write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                     beeps(22050, 1, 2, level, [](int, int) { return true; }));
    const QString open = "open \"" + path + "\" type waveaudio alias LDevice";
    server_->pause();
    for (const char *attempt : {"the first song", "the next song"}) {
        SCOPED_TRACE(attempt);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(send_command(open), ErrNone);
        EXPECT_EQ(send_command(QStringLiteral("play LDevice")), ErrCannotPlay);
        EXPECT_LT(clock.elapsed(), kDeviceWaitMs + 1500);
        EXPECT_EQ(status(), "stopped");
        EXPECT_EQ(send_command(QStringLiteral("close LDevice")), ErrNone);
        EXPECT_LT(clock.elapsed(), kDeviceWaitMs + 1500);
    }
    server_->resume();
    // Once it answers again songs are heard, what was given up on never among them.
    QTest::qWait(500);
    qint64 stoppedMs = 0;
    expect_beeps(sounds_in(play_through(path, "waveaudio", stoppedMs)), 2, level);
}

TEST_F(HeardTest, SamplesThatAreNoNumberAreSilence)
{
    // Beeps at 0.4 of full scale; the silences between them hold NaN and infinities, which
    // once played as clicks at full scale.
    const auto level = [](int) { return 0.4f; };
    constexpr int kRate = 44100;
    std::vector<float> samples = beeps(kRate, 1, 3, level, [](int, int) { return true; });
    constexpr float kNoNumbers[] = {std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    for (size_t i = size_t(kRate) * kBeepMs / 1000 + 100; i < samples.size(); i += 441)
        if (samples[i] == 0.0f)
            samples[i] = kNoNumbers[(i / 441) % 3];
    const QString path = write_sound("NAN.WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate, samples);

    qint64 stoppedMs = 0;
    const std::vector<float> heard = play_through(path, "waveaudio", stoppedMs);
    expect_beeps(sounds_in(heard, 0.01f), 3, level);
    float loudest = 0;
    for (float v : heard)
        loudest = std::max(loudest, std::abs(v));
    EXPECT_LE(loudest, 0.41f);
}

TEST_F(HeardTest, SongsAreHeardWholeOnADeviceOfAnotherFormat)
{
    // A device that takes 48 kHz floats only: a CD-rate recording and a MIDI song are
    // converted to it as they play.
    QAudioFormat device;
    device.setSampleRate(48000);
    device.setChannelCount(2);
    device.setSampleFormat(QAudioFormat::Float);
    std::unique_ptr<MediaInterface> previous = install_media_interface(
        std::make_unique<QtMediaInterface>(default_sound_font(), device));

    const auto loud = [](int) { return 0.5f; };
    const QString cd = write_sound("CD.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100,
                                   beeps(44100, 2, 6, loud, [](int, int) { return true; }));
    qint64 stoppedMs = 0;
    {
        SCOPED_TRACE("44.1 kHz stereo");
        expect_beeps(sounds_in(play_through(cd, "waveaudio", stoppedMs)), 6, loud);
    }
    // Four channels, a beep on each in turn: the rear ones are mixed in with the front, not
    // cut off. Each channel is half of its side; the recording is the two sides' mean.
    const QString quad = write_sound(
        "QUAD.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 22050,
        beeps(
            22050, 4, 4, [](int) { return 0.8f; }, [](int b, int c) { return b == c; }));
    {
        SCOPED_TRACE("four channels");
        expect_beeps(sounds_in(play_through(quad, "waveaudio", stoppedMs)), 4, [](int) { return 0.2f; });
    }
    {
        SCOPED_TRACE("MIDI");
        const std::vector<Sound> heard = sounds_in(play_through(kSongs + "EABL.MID", "sequencer", stoppedMs),
                                                   0.01f);
        ASSERT_FALSE(heard.empty());
        EXPECT_GT(heard.back().startMs + heard.back().lengthMs - heard.front().startMs, 1500)
            << describe(heard);
    }
    install_media_interface(std::move(previous));
}
