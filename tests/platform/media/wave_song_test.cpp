// WAVE recordings decoded by libsndfile: every coding and layout a recording may come in
// decodes to its length, at its own level, from its first sample on; what cannot be played is
// refused when it is opened. And the samples as the sound device takes them.

#include "media_files_fixture.h"
#include "private_sound_server.h"
#include "riff_bytes.h"

#include "media/media_commands.h"
#include "media/sound_server_media.h"
#include "media/wave_song.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

using namespace media;

namespace {

const QString kSongs = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/");
constexpr double kPi = 3.14159265358979323846;

// A tone on each channel (440 Hz, 660 Hz, ...), at its crest on the first sample, so the first
// sample played is unmistakable, and at half of full scale, so any gain would show.
std::vector<float> tones(int channels, int rate, qint64 frames)
{
    std::vector<float> s(size_t(frames) * size_t(channels));
    for (qint64 i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t(i) * size_t(channels) + size_t(c)] = float(
                (c ? 0.4 : 0.5) * std::cos(2 * kPi * (440.0 + 220.0 * c) * double(i) / rate));
    return s;
}

// Signal to error in decibels over the samples of want.
double snr_db(const std::vector<float> &want, const std::vector<float> &got)
{
    double signal = 0;
    double error = 0;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) {
        signal += double(want[i]) * want[i];
        error += (double(got[i]) - want[i]) * (double(got[i]) - want[i]);
    }
    return error == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(signal / error);
}

// The chunks of a RIFF WAVE file, whole (header and pad byte included), in their order.
QList<QByteArray> chunks(const QByteArray &file)
{
    QList<QByteArray> out;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qsizetype whole = 8 + qsizetype(size) + qsizetype(size % 2);
        out << file.mid(at, whole);
        at += whole;
    }
    return out;
}

QByteArray riff(const QList<QByteArray> &parts)
{
    QByteArray body("WAVE");
    for (const QByteArray &p : parts)
        body += p;
    QByteArray out("RIFF");
    char size[4];
    qToLittleEndian<quint32>(quint32(body.size()), size);
    return out.append(size, 4).append(body);
}

enum class Layout {
    AsWritten,
    ListBeforeData, // recording software's 100 KB LIST chunk between the format and the samples
    ChunksAnywhere, // an odd-sized chunk before the format, lists before and after the samples
};

// The file libsndfile wrote, its chunks laid out anew.
void lay_out(const QString &path, Layout layout)
{
    if (layout == Layout::AsWritten)
        return;
    QList<QByteArray> parts = chunks(file_bytes(path));
    const QByteArray info = riff_chunk_of("LIST",
                                          "INFOICMT" + QByteArray(4, '\0') + QByteArray(100 * 1024, 'n'));
    const qsizetype data = parts.indexOf(parts.last()); // libsndfile writes the samples last
    ASSERT_TRUE(parts[data].startsWith("data"));
    parts.insert(data, info);
    if (layout == Layout::ChunksAnywhere) {
        parts.prepend(riff_chunk_of("junk", QByteArray("odd", 3)));
        parts.append(riff_chunk_of("LIST", "INFOISFT" + QByteArray("\x05\0\0\0tool\0", 9)));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(riff(parts));
}

struct Recording
{
    const char *name;
    int format;
    int channels;
    int rate;
    qint64 frames;
    double snrDb;       // the least signal to error the coding keeps
    double firstError;  // how far the first sample may come back from what was written
    qint64 blockFrames; // a coding of blocks rounds the length up to a whole block
    Layout layout = Layout::AsWritten;
};

const Recording kRecordings[] = {
    {"8-bit mono 8 kHz, odd data chunk", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000, 2001, 35, 1.0 / 128, 0},
    {"8-bit stereo 22.05 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 22050, 5000, 35, 1.0 / 128, 0},
    {"16-bit mono 11.025 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 11025, 3000, 85, 1.0 / 32768, 0},
    {"16-bit stereo 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 11025, 85, 1.0 / 32768, 0},
    {"24-bit mono 48 kHz, odd data chunk", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 48000, 12001, 130, 1e-6, 0},
    {"24-bit stereo 32 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 32000, 8000, 130, 1e-6, 0},
    {"32-bit mono 16 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1, 16000, 4000, 130, 1e-7, 0},
    {"32-bit stereo 22.05 kHz", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 2, 22050, 5513, 130, 1e-7, 0},
    {"float mono 8 kHz", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 8000, 2000, 140, 0, 0},
    {"float stereo 48 kHz", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 12000, 140, 0, 0},
    {"A-law mono 48 kHz, odd data chunk", SF_FORMAT_WAV | SF_FORMAT_ALAW, 1, 48000, 12001, 30, 1.0 / 32, 0},
    {"A-law stereo 8 kHz", SF_FORMAT_WAV | SF_FORMAT_ALAW, 2, 8000, 2000, 30, 1.0 / 32, 0},
    {"mu-law mono 8 kHz", SF_FORMAT_WAV | SF_FORMAT_ULAW, 1, 8000, 2001, 30, 1.0 / 32, 0},
    {"mu-law stereo 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_ULAW, 2, 44100, 11025, 30, 1.0 / 32, 0},
    {"IMA ADPCM mono 8 kHz", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 8000, 2000, 15, 1.0 / 32768, 2048},
    {"IMA ADPCM stereo 44.1 kHz", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 44100, 11025, 15, 1.0 / 32768, 2048},
    {"MS ADPCM mono 11.025 kHz", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 1, 11025, 3000, 25, 1.0 / 32768, 2048},
    {"MS ADPCM stereo 48 kHz", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 48000, 12000, 25, 1.0 / 32768, 2048},
    {"GSM 6.10 mono 8 kHz", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000, 4000, 20, 0.15, 640},
    {"extensible 16-bit stereo 48 kHz", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 2, 48000, 12000, 85, 1.0 / 32768, 0},
    {"extensible 24-bit mono 44.1 kHz", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 1, 44100, 11025, 130, 1e-6, 0},
    {"extensible float stereo 32 kHz", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, 2, 32000, 8000, 140, 0, 0},
    {"extensible mu-law mono 8 kHz", SF_FORMAT_WAVEX | SF_FORMAT_ULAW, 1, 8000, 2000, 30, 1.0 / 32, 0},
    {"16-bit mono 22.05 kHz, 100 KB LIST chunk before the data", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050,
     5000, 85, 1.0 / 32768, 0, Layout::ListBeforeData},
    {"A-law stereo 44.1 kHz, chunks before, between and after", SF_FORMAT_WAV | SF_FORMAT_ALAW, 2, 44100,
     11025, 30, 1.0 / 32, 0, Layout::ChunksAnywhere},
    {"IMA ADPCM mono 22.05 kHz, 100 KB LIST chunk before the data", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1,
     22050, 5000, 15, 1.0 / 32768, 2048, Layout::ListBeforeData},
};

QAudioFormat format_of(int rate, int channels, QAudioFormat::SampleFormat kind)
{
    QAudioFormat f;
    f.setSampleRate(rate);
    f.setChannelCount(channels);
    f.setSampleFormat(kind);
    return f;
}

class WaveSongTest : public MediaFilesTest
{
protected:
    int send(const QString &command)
    {
        QString reply;
        return media_.send(command, reply);
    }
    QString open_command(const QString &path) { return "open \"" + path + "\" type waveaudio alias LDevice"; }

    SoundServerMedia media_;
};

} // namespace

TEST_F(WaveSongTest, EveryCodingDecodesToItsLengthAtItsOwnLevelFromItsFirstSample)
{
    for (const Recording &r : kRecordings) {
        SCOPED_TRACE(r.name);
        const std::vector<float> written = tones(r.channels, r.rate, r.frames);
        const QString path = write_sound("SONG.WAV", r.format, r.channels, r.rate, written);
        lay_out(path, r.layout);
        if (std::strstr(r.name, "odd data chunk")) {
            const QByteArray data = chunks(file_bytes(path)).last();
            ASSERT_TRUE(data.startsWith("data"));
            EXPECT_EQ(qFromLittleEndian<quint32>(data.constData() + 4) % 2, 1u);
            EXPECT_EQ(file_bytes(path).size() % 2, 0) << "the data chunk ends with its pad byte";
        }

        WaveSong song;
        ASSERT_EQ(song.open(path), ErrNone);
        EXPECT_EQ(song.sampleRate(), r.rate);
        EXPECT_EQ(song.channels(), r.channels);
        EXPECT_GE(song.frames(), r.frames);
        EXPECT_LE(song.frames(), r.frames + r.blockFrames);
        EXPECT_EQ(song.lengthMs(), song.frames() * 1000 / r.rate);
        const std::vector<float> samples = read_all(song);
        EXPECT_EQ(qint64(samples.size()), song.frames() * r.channels);
        EXPECT_GE(snr_db(written, samples), r.snrDb);
        for (int c = 0; c < r.channels; ++c)
            EXPECT_NEAR(samples[size_t(c)], written[size_t(c)], r.firstError) << "channel " << c;

        // What the sound device is handed begins with the first frame, as floats untouched and
        // as whole numbers at the same level.
        const QByteArray asFloat = samples_in_format(samples, r.rate, r.channels,
                                                     format_of(r.rate, r.channels, QAudioFormat::Float));
        ASSERT_EQ(asFloat.size(), qsizetype(samples.size() * sizeof(float)));
        EXPECT_EQ(std::memcmp(asFloat.constData(), samples.data(), size_t(asFloat.size())), 0);
        const QByteArray asInt16 = samples_in_format(samples, r.rate, r.channels,
                                                     format_of(r.rate, r.channels, QAudioFormat::Int16));
        ASSERT_EQ(asInt16.size(), qsizetype(samples.size() * 2));
        for (int c = 0; c < r.channels; ++c)
            EXPECT_EQ(qFromLittleEndian<qint16>(asInt16.constData() + 2 * c),
                      qint16(std::lround(samples[size_t(c)] * 32768.0)));

        // The program's device opens and plays it, on the tests' own sound server.
        shared_sound_server();
        EXPECT_EQ(send(open_command(path)), ErrNone);
        EXPECT_EQ(send("play LDevice"), ErrNone);
        EXPECT_EQ(send("close LDevice"), ErrNone);
    }
}

TEST_F(WaveSongTest, WhatLibsndfileCannotPlayAsAWaveRecordingIsRefusedAtOpen)
{
    const std::vector<float> tone = tones(1, 8000, 800);
    const QByteArray whole = file_bytes(
        write_sound("WHOLE.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, tone));
    QByteArray unknownCoding = whole;
    unknownCoding[20] = char(0x7A); // the format tag
    unknownCoding[21] = char(0x7A);
    struct Case
    {
        const char *name;
        QString path;
    };
    const Case cases[] = {
        {"cut inside its format chunk", write("CUT1.WAV", whole.left(30))},
        {"cut inside the data chunk's header", write("CUT2.WAV", whole.left(40))},
        {"an empty file", write("EMPTY.WAV", QByteArray())},
        {"text", write("TEXT.WAV", QByteArray("this is no sound at all, only some text"))},
        {"an AIFF recording", write_sound("AIFF.WAV", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 8000, tone)},
        {"a video", write("VIDEO.WAV", file_bytes(kSongs + "GBHE.AVI"))},
        {"a MIDI file", write("TUNE.WAV", file_bytes(kSongs + "EABL.MID"))},
        {"a coding no one knows", write("CODING.WAV", unknownCoding)},
        {"no samples", write_sound("NOTHING.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, {})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WaveSong song;
        EXPECT_EQ(song.open(c.path), ErrInvalidFile);
        EXPECT_EQ(send(open_command(c.path)), ErrInvalidFile);
        // Nothing is left open under the alias.
        EXPECT_EQ(send("close LDevice"), ErrNotOpen);
    }
    EXPECT_EQ(error_text(ErrInvalidFile), "The file is not one this device can play.");
    WaveSong song;
    EXPECT_EQ(song.open(dir_.filePath("NONE.WAV")), ErrFileNotFound);
    // The file it was cut from plays.
    EXPECT_EQ(song.open(dir_.filePath("WHOLE.WAV")), ErrNone);
}

TEST(WaveSamplesInFormat, ChannelsRateAndNumbersAreTheDevicesAndTheLevelStaysTheRecordings)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    using F = QAudioFormat;
    // Two stereo frames, the second louder than full scale (a float recording may be).
    const std::vector<float> stereo = {0.5f, -0.25f, 1.5f, -1.5f};
    struct Case
    {
        const char *name;
        std::vector<float> in;
        int channels;
        QAudioFormat to;
        std::vector<double> want; // the samples as numbers of the format
    };
    const Case cases[] = {
        {"floats kept as they are, past full scale too",
         stereo,
         2,
         format_of(8000, 2, F::Float),
         {0.5, -0.25, 1.5, -1.5}},
        {"16-bit clips at full scale", stereo, 2, format_of(8000, 2, F::Int16), {16384, -8192, 32767, -32768}},
        {"32-bit", {0.5f, -1.0f}, 2, format_of(8000, 2, F::Int32), {1073741824.0, -2147483648.0}},
        {"8-bit is unsigned about 128",
         {0.0f, -1.0f, 0.5f, 2.0f},
         2,
         format_of(8000, 2, F::UInt8),
         {128, 0, 192, 255}},
        {"mono on both channels", {0.5f, -0.25f}, 1, format_of(8000, 2, F::Float), {0.5, 0.5, -0.25, -0.25}},
        {"stereo mixed down to one", stereo, 2, format_of(8000, 1, F::Float), {0.125, 0.0}},
        {"mono on every one of six", {0.5f}, 1, format_of(8000, 6, F::Float), {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}},
        {"stereo on the first two of four", {0.5f, -0.25f}, 2, format_of(8000, 4, F::Float), {0.5, -0.25, 0, 0}},
        // What is no number is silence, in every kind of number.
        {"no number as floats", {kNaN, kInf, -kInf, 0.5f}, 2, format_of(8000, 2, F::Float), {0, 0, 0, 0.5}},
        {"no number as 16-bit", {kNaN, kInf, -kInf, 0.5f}, 2, format_of(8000, 2, F::Int16), {0, 0, 0, 16384}},
        {"no number as 32-bit", {kNaN, -kInf}, 2, format_of(8000, 2, F::Int32), {0, 0}},
        {"no number as 8-bit", {kNaN, kInf}, 2, format_of(8000, 2, F::UInt8), {128, 128}},
        {"no number mixed down", {kNaN, 0.5f}, 2, format_of(8000, 1, F::Float), {0.25}},
        // More than two channels are mixed down to two, not cut: front left and right, the
        // centre on both, the low frequencies left out, the rear on their sides; a sound alike
        // on every channel keeps its level.
        {"four: the rear with the front",
         {0.8f, 0, 0, 0, 0, 0, 0, 0.8f},
         4,
         format_of(8000, 2, F::Float),
         {0.4, 0, 0, 0.4}},
        {"six: centre on both sides, low frequencies left out",
         {0, 0, 0.8f, 0, 0, 0, 0, 0, 0, 0.8f, 0, 0},
         6,
         format_of(8000, 2, F::Float),
         {0.8 * 0.7071 / 2.7071, 0.8 * 0.7071 / 2.7071, 0, 0}},
        {"six alike keep their level", std::vector<float>(6, 0.5f), 6, format_of(8000, 2, F::Float), {0.5, 0.5}},
        {"six to one", {0.6f, 0, 0, 0, 0, 0}, 6, format_of(8000, 1, F::Float), {0.1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray out = samples_in_format(c.in, 8000, c.channels, c.to);
        ASSERT_EQ(out.size(), qsizetype(c.want.size()) * c.to.bytesPerSample());
        for (size_t i = 0; i < c.want.size(); ++i) {
            const char *at = out.constData() + i * size_t(c.to.bytesPerSample());
            double got = 0;
            switch (c.to.sampleFormat()) {
            case F::Float:
                got = qFromLittleEndian<float>(at);
                break;
            case F::Int32:
                got = qFromLittleEndian<qint32>(at);
                break;
            case F::Int16:
                got = qFromLittleEndian<qint16>(at);
                break;
            default:
                got = quint8(*at);
                break;
            }
            EXPECT_NEAR(got, c.want[i], std::abs(c.want[i]) * 1e-5) << "sample " << i;
        }
    }
}

TEST(WaveSamplesInFormat, ADeviceAtAnotherRateGetsTheSameSoundAsLongAndAsLoud)
{
    {
        SCOPED_TRACE("silence holding what is no number, 44.1 to 48 kHz");
        std::vector<float> in(44100, 0.0f);
        for (size_t i = 0; i < in.size(); i += 97)
            in[i] = i % 2 ? std::numeric_limits<float>::quiet_NaN() : -std::numeric_limits<float>::infinity();
        const QByteArray out = samples_in_format(in, 44100, 1, format_of(48000, 1, QAudioFormat::Float));
        std::vector<float> got(size_t(out.size()) / sizeof(float));
        std::memcpy(got.data(), out.constData(), size_t(out.size()));
        EXPECT_NEAR(double(got.size()), 48000, 2);
        EXPECT_TRUE(std::all_of(got.begin(), got.end(), [](float v) { return v == 0.0f; }));
    }
    for (const auto &[from, to] : {std::pair{8000, 48000}, std::pair{48000, 44100}, std::pair{11025, 22050}}) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        const std::vector<float> in = tones(2, from, from); // one second
        const QByteArray out = samples_in_format(in, from, 2, format_of(to, 2, QAudioFormat::Float));
        std::vector<float> got(size_t(out.size()) / sizeof(float));
        std::memcpy(got.data(), out.constData(), size_t(out.size()));
        EXPECT_NEAR(double(got.size()) / 2, to, 2);
        // The same tones at the same level, compared with the tones made at the device's rate
        // away from the ends.
        const std::vector<float> want = tones(2, to, to);
        const std::vector<float> middle(want.begin() + to / 10 * 2, want.end() - to / 10 * 2);
        const std::vector<float> gotMiddle(got.begin() + to / 10 * 2, got.begin() + (to - to / 10) * 2);
        EXPECT_GE(snr_db(middle, gotMiddle), 30);
        EXPECT_NEAR(*std::max_element(gotMiddle.begin(), gotMiddle.end()), 0.5, 0.01);
    }
}

TEST_F(WaveSongTest, ARecordingPlayedAgainStartsAgainFromItsFirstSample)
{
    // Played again after a part of it, past the block decoded at open, or after the whole.
    for (const int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM}) {
        SCOPED_TRACE(format);
        const QString path = write_sound("AGAIN.WAV", format, 2, 22050, tones(2, 22050, 20000));
        WaveSong song;
        ASSERT_EQ(song.open(path), ErrNone);
        const std::vector<float> whole = read_all(song);
        ASSERT_EQ(qint64(whole.size()), song.frames() * 2);
        for (const qint64 partFrames : {qint64(10), qint64(4096), qint64(7000), song.frames()}) {
            SCOPED_TRACE(partFrames);
            song.rewind();
            std::vector<float> part(size_t(partFrames) * 2);
            ASSERT_EQ(song.readFrames(part.data(), partFrames), partFrames);
            song.rewind();
            EXPECT_EQ(read_all(song), whole);
        }
    }
}
