// What the sound server is given of a song: the song opened as the book opens it and pulled
// through the stream the server pulls, in the format agreed with its device, to its end. Each
// song's beeps are checked as a listener would hear them (levels, lengths, spacing) from the
// first sample on: every coding of a recording or a video's sound, samples that are no number,
// more channels than two, rates the server does not take, a device of another format.
// Nothing is played: the songs the server itself plays are heard in media_heard_test.

#include "avi_file.h"
#include "heard_sounds.h"
#include "media_files_fixture.h"
#include "private_sound_server.h"

#include "media/media_commands.h"
#include "media/sound_server_media.h"
#include "media/sound_output.h"

#include <QtEndian>

#include <atomic>
#include <climits>
#include <limits>
#include <optional>
#include <thread>

using namespace media;

namespace {

const QString kSongs = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/");

// The rate of the tests' sound server's device.
constexpr int kDeviceRate = 44100;

// A song as the server receives it, its channels mixed to one as a mono recorder hears them.
struct Pulled
{
    std::vector<float> samples;
    int rate = 0;
};

class PulledSongTest : public MediaFilesTest
{
protected:
    // Opens the file as the book does and pulls it to its end: in format where given, else in
    // the format agreed with the server's device.
    Pulled pulled(const QString &path, const QString &type, const std::optional<QAudioFormat> &format = {})
    {
        shared_sound_server(); // a song opens only where a server takes it
        SoundServerMedia player;
        QString ignored;
        EXPECT_EQ(player.send("open \"" + path + "\" type " + type + " alias LDevice", ignored), ErrNone);
        const std::shared_ptr<SongSamples> song = player.song(QStringLiteral("LDevice"));
        if (!song)
            return {};
        const QAudioFormat f = format ? *format
                                      : output_format(song->sampleRate(), song->channels(), kDeviceRate);
        EXPECT_EQ(f.sampleFormat(), QAudioFormat::Float);
        SongStream stream(song, f);
        QByteArray bytes;
        while (!stream.atEnd())
            bytes += stream.read(1 << 16);
        const int channels = f.channelCount();
        const auto *floats = reinterpret_cast<const float *>(bytes.constData());
        Pulled p;
        p.rate = f.sampleRate();
        p.samples.resize(size_t(bytes.size()) / sizeof(float) / size_t(channels));
        for (size_t i = 0; i < p.samples.size(); ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += floats[i * size_t(channels) + size_t(c)];
            p.samples[i] = sum / float(channels);
        }
        return p;
    }

    std::vector<Sound> heard(const Pulled &p, float threshold = 0.05f)
    {
        return sounds_in(p.samples, p.rate, threshold);
    }

    // The beeps as the sound of a video: written by libsndfile in the coding, its format and
    // sound lifted into an AVI file, behind pictures or alone.
    QString video(const QString &name, int coding, int rate, int pictures, const std::vector<float> &samples)
    {
        const QByteArray wave = file_bytes(write_sound("SOUND.WAV", SF_FORMAT_WAV | coding, 1, rate, samples));
        AviContents avi;
        avi.pictures = pictures;
        avi.soundFormat = riff_chunk_body(wave, "fmt ");
        avi.sound = riff_chunk_body(wave, "data");
        avi.soundChunk = qFromLittleEndian<quint16>(avi.soundFormat.constData() + 12) * 4;
        return write(name, avi_file(avi));
    }
};

QAudioFormat float_format(int rate, int channels)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(QAudioFormat::Float);
    return f;
}

} // namespace

TEST_F(PulledSongTest, ARecordingOrTheSoundOfAVideoInEveryCodingIsGivenWholeFromItsFirstSample)
{
    // Each beep louder than the one before, the first on the file's first sample: a start lost
    // shows as a first beep short, or missing with a louder one first; an end lost, as a last
    // one short. (GSM 6.10, a speech coding, does not carry beeps: that its sound is read
    // exactly is shown in avi_sound_test.)
    constexpr int kBeeps = 6;
    const auto level = [](int b) { return 0.14f * float(b + 1); };
    const auto mono = [&](int rate) { return beeps(rate, 1, kBeeps, level); };
    // A recording, or the sound of a video with so many pictures (none: sound only).
    constexpr int kRecording = -1;
    struct Case
    {
        const char *name;
        int coding;
        int rate;
        int pictures;
        float levelError; // a coding of 4 or 8 bits a sample comes back less exactly
    };
    const Case cases[] = {
        {"a 16-bit recording", SF_FORMAT_PCM_16, 22050, kRecording, 0.02f},
        {"a video with pictures and 8-bit sound", SF_FORMAT_PCM_U8, 11025, 10, 0.02f},
        {"a video of 16-bit sound only", SF_FORMAT_PCM_16, 44100, 0, 0.02f},
        {"a video with 24-bit sound", SF_FORMAT_PCM_24, 48000, 10, 0.02f},
        {"a video with float sound", SF_FORMAT_FLOAT, 22050, 10, 0.02f},
        {"a video with pictures and IMA ADPCM sound", SF_FORMAT_IMA_ADPCM, 22050, 10, 0.04f},
        {"a video with Microsoft ADPCM sound", SF_FORMAT_MS_ADPCM, 22050, 10, 0.04f},
        {"a video with A-law sound", SF_FORMAT_ALAW, 8000, 10, 0.03f},
        {"a video with mu-law sound", SF_FORMAT_ULAW, 8000, 10, 0.03f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> written = mono(c.rate);
        const bool recording = c.pictures == kRecording;
        const QString path = recording ? write_sound("BEEPS.WAV", SF_FORMAT_WAV | c.coding, 1, c.rate, written)
                                       : video("BEEPS.AVI", c.coding, c.rate, c.pictures, written);
        // The levels of the beeps as written: at a low rate a tone's samples miss its crest.
        const std::vector<Sound> writtenSounds = sounds_in(written, c.rate);
        ASSERT_EQ(writtenSounds.size(), size_t(kBeeps));
        const Pulled p = pulled(path, recording ? "waveaudio" : "avivideo");
        // At the file's own level (no gain), so the first heard is the file's first.
        const std::vector<Sound> sounds = heard(p);
        expect_beeps(
            sounds, kBeeps, [&](int b) { return writtenSounds[size_t(b)].level; }, c.levelError);
        ASSERT_FALSE(sounds.empty());
        EXPECT_LE(sounds.front().startMs, 1);
        // The whole file, and no more than a coding's last block after it.
        const double lengthMs = double(p.samples.size()) * 1000 / p.rate;
        EXPECT_GE(lengthMs, beeps_ms(kBeeps) - 1);
        EXPECT_LT(lengthMs, beeps_ms(kBeeps) + 100);
    }
}

TEST_F(PulledSongTest, TheBooksVideoAndMidiSongAreGivenFromTheirStartToTheirEnd)
{
    {
        SCOPED_TRACE("GBHE.AVI");
        const std::vector<Sound> sounds = heard(pulled(kSongs + "GBHE.AVI", "avivideo"), 0.01f);
        // Three croaks, over its two seconds.
        EXPECT_EQ(sounds.size(), 3u) << describe(sounds);
        EXPECT_GT(heard_span_ms(sounds), 1500) << describe(sounds);
    }
    {
        SCOPED_TRACE("EABL.MID");
        const std::vector<Sound> sounds = heard(pulled(kSongs + "EABL.MID", "sequencer"), 0.01f);
        ASSERT_FALSE(sounds.empty());
        // At the level every song plays at: a solo instrument at about half of full scale.
        const auto loudest = std::max_element(
            sounds.begin(), sounds.end(), [](const Sound &a, const Sound &b) { return a.level < b.level; });
        EXPECT_GT(loudest->level, 0.3f);
        EXPECT_LT(loudest->level, 0.99f);
        // The tune lasts 1.86 s; its notes are given from its start to its end.
        EXPECT_GT(heard_span_ms(sounds), 1500) << describe(sounds);
    }
}

TEST_F(PulledSongTest, ARateNoRecordingIsMadeAtIsRefusedAtOpenAndTheOthersAreGivenWhole)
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
    shared_sound_server(); // a song opens only where a server takes it
    SoundServerMedia player;
    QString ignored;
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        const QString path = lying("LYING.WAV", c.channels, c.rate);
        EXPECT_EQ(player.send("open \"" + path + "\" type waveaudio alias LDevice", ignored), ErrInvalidFile);
        EXPECT_EQ(player.send(QStringLiteral("play LDevice"), ignored), ErrNotOpen);
    }

    // The rates at the ends of what is played: the server takes the lowest at its own rate, the
    // highest only at its device's, to which it is resampled. Each is given at its own pace
    // and level.
    EXPECT_EQ(output_format(1000, 1, kDeviceRate).sampleRate(), 1000);
    EXPECT_EQ(output_format(384000, 2, kDeviceRate).sampleRate(), 384000);
    EXPECT_EQ(output_format(768000, 2, kDeviceRate).sampleRate(), kDeviceRate);
    EXPECT_EQ(output_format(768000, 6, 48000).channelCount(), 2);
    for (const Case &c : {Case{"1000 Hz mono", 1, 1000}, Case{"768 kHz stereo", 2, 768000}}) {
        SCOPED_TRACE(c.name);
        const QString path = write_sound("EDGE.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.channels, c.rate,
                                         beeps(c.rate, c.channels, 3, [](int) { return 0.5f; }));
        const Pulled p = pulled(path, "waveaudio");
        EXPECT_EQ(p.rate, c.rate == 1000 ? 1000 : kDeviceRate);
        // A tone of 100 Hz, sampled at 1000 Hz, peaks at 0.95 of its crest.
        const float level = c.rate == 1000 ? 0.5f * float(std::sin(0.4 * std::numbers::pi)) : 0.5f;
        expect_beeps(
            heard(p), 3, [&](int) { return level; }, 0.02f, c.rate == 1000 ? 15 : 5);
    }
}

TEST_F(PulledSongTest, SamplesThatAreNoNumberAreSilence)
{
    // Beeps at 0.4 of full scale; the silences between them hold NaN and infinities, which
    // once played as clicks at full scale.
    const auto level = [](int) { return 0.4f; };
    constexpr int kRate = 44100;
    std::vector<float> samples = beeps(kRate, 1, 3, level);
    constexpr float kNoNumbers[] = {std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity()};
    for (size_t i = size_t(kRate) * kBeepMs / 1000 + 100; i < samples.size(); i += 441)
        if (samples[i] == 0.0f)
            samples[i] = kNoNumbers[(i / 441) % 3];
    const QString path = write_sound("NAN.WAV", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, kRate, samples);

    const Pulled p = pulled(path, "waveaudio");
    expect_beeps(heard(p, 0.01f), 3, level);
    float loudest = 0;
    for (float v : p.samples) {
        ASSERT_TRUE(std::isfinite(v));
        loudest = std::max(loudest, std::abs(v));
    }
    EXPECT_LE(loudest, 0.41f);
}

TEST_F(PulledSongTest, SongsAreGivenWholeToADeviceOfAnotherFormat)
{
    // A device that takes 48 kHz stereo floats only: a CD-rate recording and a MIDI song are
    // converted to it as they are pulled.
    const QAudioFormat device = float_format(48000, 2);
    const auto loud = [](int) { return 0.5f; };
    {
        SCOPED_TRACE("44.1 kHz stereo");
        const QString cd = write_sound("CD.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100,
                                       beeps(44100, 2, 6, loud));
        expect_beeps(heard(pulled(cd, "waveaudio", device)), 6, loud);
    }
    {
        // Four channels, a beep on each in turn: the rear ones are mixed in with the front, not
        // cut off. Each channel is half of its side; what is heard is the two sides' mean.
        SCOPED_TRACE("four channels");
        const QString quad = write_sound(
            "QUAD.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 22050,
            beeps(
                22050, 4, 4, [](int) { return 0.8f; }, [](int b, int c) { return b == c; }));
        expect_beeps(heard(pulled(quad, "waveaudio", device)), 4, [](int) { return 0.2f; });
    }
    {
        SCOPED_TRACE("MIDI");
        const std::vector<Sound> sounds = heard(pulled(kSongs + "EABL.MID", "sequencer", device), 0.01f);
        EXPECT_GT(heard_span_ms(sounds), 1500) << describe(sounds);
    }
}

TEST_F(PulledSongTest, WhetherTheStreamIsAtItsEndAndWhatItHoldsMayBeAskedWhileAnotherThreadReadsIt)
{
    // The sound server's thread reads the stream while another asks after it. (Under
    // ThreadSanitizer, a stream whose answers are no atomic reads is a race here.)
    const QString path = write_sound("BEEPS.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
                                     beeps(22050, 1, 6, [](int) { return 0.5f; }));
    shared_sound_server(); // a song opens only where a server takes it
    SoundServerMedia player;
    QString ignored;
    ASSERT_EQ(player.send("open \"" + path + "\" type waveaudio alias LDevice", ignored), ErrNone);
    SongStream stream(player.song(QStringLiteral("LDevice")), float_format(22050, 1));
    std::atomic<bool> read{false};
    std::atomic<qint64> bytesRead{0};
    std::thread reader([&] {
        while (!stream.atEnd())
            bytesRead += stream.read(1000).size();
        read = true;
    });
    int asked = 0;
    bool endSeen = false;
    while (!read || !endSeen) {
        endSeen = stream.atEnd();
        EXPECT_GE(stream.bytesAvailable(), 0);
        ++asked;
    }
    reader.join();
    EXPECT_GT(asked, 1);
    EXPECT_EQ(bytesRead, qint64(beeps_ms(6)) * 22050 / 1000 * qint64(sizeof(float)));
    EXPECT_EQ(stream.bytesAvailable(), 0);
}
