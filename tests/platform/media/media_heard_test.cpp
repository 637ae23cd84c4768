// Songs played through the media commands on a sound server of the test's own, and recorded
// from its sink: what a listener hears, from the first sample to the last, and when the song
// says it has stopped. (Videos are left out: Qt 6.4's GStreamer player can deadlock in
// QMediaPlayer::setSource on a loaded machine, which would hang the test.)

#include "media_files_fixture.h"
#include "private_sound_server.h"

#include "media/media_commands.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

TEST_F(HeardTest, ARecordingIsHeardWholeFromItsFirstSampleAndThenStops)
{
    // Beeps a quarter of a second apart, each louder than the one before, the first on the
    // file's first sample: a start lost to the device would show as a first beep short, or
    // missing with a louder one first.
    constexpr int kRate = 22050;
    constexpr int kBeeps = 6;
    constexpr int kBeepMs = 120;
    constexpr int kPeriodMs = 250;
    constexpr float kStep = 0.14f;
    // The song ends with its last beep: a song that says it has stopped, and is closed, while
    // the device still holds its last samples loses the end of that beep.
    constexpr int kLengthMs = (kBeeps - 1) * kPeriodMs + kBeepMs;
    std::vector<float> samples(size_t(kRate * kLengthMs / 1000), 0.0f);
    for (int b = 0; b < kBeeps; ++b) {
        const size_t at = size_t(kRate * b * kPeriodMs / 1000);
        for (size_t i = 0; i < size_t(kRate * kBeepMs / 1000); ++i)
            samples[at + i] = kStep * float(b + 1)
                              * float(std::sin(2 * std::numbers::pi * 1000.0 * double(i) / kRate));
    }
    const QString path = write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, samples);

    qint64 stoppedMs = 0;
    const std::vector<Sound> heard = sounds_in(play_through(path, "waveaudio", stoppedMs));
    SCOPED_TRACE("heard:\n" + describe(heard));
    ASSERT_EQ(heard.size(), size_t(kBeeps));
    for (int b = 0; b < kBeeps; ++b) {
        SCOPED_TRACE(b);
        // At the file's own level (no gain), so the first heard is the file's first.
        EXPECT_NEAR(heard[b].level, kStep * float(b + 1), 0.02f);
        EXPECT_NEAR(heard[b].lengthMs, kBeepMs, 5);
        if (b > 0) {
            EXPECT_NEAR(heard[b].startMs - heard[b - 1].startMs, kPeriodMs, 5);
        }
    }
    // It says it plays until its last beep can have been heard, and stops soon after.
    EXPECT_GE(stoppedMs, kLengthMs);
    EXPECT_LT(stoppedMs, kLengthMs + 1500);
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
