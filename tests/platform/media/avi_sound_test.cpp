// The sound of AVI files, taken out of them as WAVE recordings: every coding libsndfile reads,
// with or without pictures, in every layout recording software writes, gives the very samples
// the same sound gives as a WAVE file; a video without sound, or with sound no one can decode,
// is refused when it is opened.

#include "avi_file.h"
#include "media_files_fixture.h"

#include "media/avi_sound.h"
#include "media/media_commands.h"
#include "media/qt_media_interface.h"
#include "media/wave_song.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace media;

namespace {

const QString kSongs = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/");

// A warble on each channel at half of full scale, a third of a second a channel.
std::vector<float> warble(int channels, int rate, int frames)
{
    std::vector<float> s(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t(i) * size_t(channels) + size_t(c)] =
                0.5f
                * float(std::sin(2 * std::numbers::pi * (600.0 + 300.0 * c) * i / rate
                                 + 3 * std::sin(2 * std::numbers::pi * 5.0 * i / rate)));
    return s;
}

struct Layout
{
    const char *name;
    int format; // libsndfile's coding of the sound
    int channels;
    int rate;
    int pictures;
    int blocksAChunk = 0; // the sound's chunks: whole blocks of its coding; 0 for 1001 bytes
    bool grouped = false;
    bool continued = false;
};

const Layout kLayouts[] = {
    {"pictures and 8-bit mono sound at 11.025 kHz, as the book's", SF_FORMAT_PCM_U8, 1, 11025, 10},
    {"pictures and 16-bit stereo sound, its frames split between chunks", SF_FORMAT_PCM_16, 2, 22050, 10},
    {"pictures and IMA ADPCM mono sound", SF_FORMAT_IMA_ADPCM, 1, 22050, 10, 1},
    {"IMA ADPCM stereo sound and no pictures", SF_FORMAT_IMA_ADPCM, 2, 44100, 0, 2},
    {"pictures and MS ADPCM stereo sound", SF_FORMAT_MS_ADPCM, 2, 22050, 10, 1},
    {"A-law mono sound and no pictures", SF_FORMAT_ALAW, 1, 8000, 0},
    {"pictures and mu-law stereo sound", SF_FORMAT_ULAW, 2, 8000, 5},
    {"GSM 6.10 mono sound and no pictures", SF_FORMAT_GSM610, 1, 8000, 0, 3},
    {"24-bit mono sound and no pictures", SF_FORMAT_PCM_24, 1, 48000, 0},
    {"float stereo sound and pictures", SF_FORMAT_FLOAT, 2, 32000, 5},
    {"pictures and sound grouped in lists", SF_FORMAT_PCM_16, 1, 11025, 10, 0, true},
    {"a long video, its movie continued in a second RIFF chunk", SF_FORMAT_IMA_ADPCM, 1, 11025, 10, 1, false,
     true},
};

class AviSoundTest : public MediaFilesTest
{
protected:
    int send(const QString &command)
    {
        QString reply;
        return qt_.send(command, reply);
    }
    static QString open_command(const QString &path)
    {
        return "open \"" + path + "\" type avivideo alias LDevice";
    }
    // A WAVE file written by libsndfile, its format and its sound put into an AVI file of the
    // layout; the WAVE file's path.
    QString video_of(const Layout &l, const QString &aviName)
    {
        const QString wav = write_sound(QStringLiteral("SOUND.WAV"), SF_FORMAT_WAV | l.format, l.channels,
                                        l.rate, warble(l.channels, l.rate, l.rate * 3 / 2));
        const QByteArray wave = file_bytes(wav);
        AviContents c;
        c.pictures = l.pictures;
        c.soundFormat = riff_chunk_body(wave, "fmt ");
        c.sound = riff_chunk_body(wave, "data");
        const int blockAlign = qFromLittleEndian<quint16>(c.soundFormat.constData() + 12);
        c.soundChunk = l.blocksAChunk ? l.blocksAChunk * blockAlign : 1001;
        c.grouped = l.grouped;
        c.continued = l.continued;
        write(aviName, avi_file(c));
        return wav;
    }

    QtMediaInterface qt_;
};

} // namespace

TEST_F(AviSoundTest, AVideosSoundIsTheRecordingItHoldsInEveryCodingAndLayout)
{
    for (const Layout &l : kLayouts) {
        SCOPED_TRACE(l.name);
        const QString wav = video_of(l, QStringLiteral("VIDEO.AVI"));
        const QString avi = dir_.filePath(QStringLiteral("VIDEO.AVI"));
        WaveSong recording;
        ASSERT_EQ(recording.open(wav), ErrNone);
        WaveSong video;
        ASSERT_EQ(video.open_image(avi_sound_as_wave(avi)), ErrNone);
        EXPECT_EQ(video.sampleRate(), l.rate);
        EXPECT_EQ(video.channels(), l.channels);
        EXPECT_EQ(video.frames(), recording.frames());
        EXPECT_TRUE(read_all(video) == read_all(recording)) << "not the recording's own samples";

        // The program's device opens and plays it.
        EXPECT_EQ(send(open_command(avi)), ErrNone);
        EXPECT_EQ(send("play LDevice"), ErrNone);
        EXPECT_EQ(send("close LDevice"), ErrNone);
    }
}

TEST_F(AviSoundTest, TheBooksVideoHoldsTwoSecondsOf8BitSound)
{
    WaveSong song;
    ASSERT_EQ(song.open_image(avi_sound_as_wave(kSongs + "GBHE.AVI")), ErrNone);
    EXPECT_EQ(song.sampleRate(), 11025);
    EXPECT_EQ(song.channels(), 1);
    EXPECT_EQ(song.lengthMs(), 2000);
    const std::vector<float> samples = read_all(song);
    EXPECT_EQ(samples.size(), size_t(2 * 11025));
    const auto loudest = std::max_element(samples.begin(), samples.end(),
                                          [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 0.1f);
}

TEST_F(AviSoundTest, AVideoCutShortKeepsTheSoundItHas)
{
    video_of(kLayouts[1], QStringLiteral("WHOLE.AVI"));
    const QByteArray bytes = file_bytes(dir_.filePath(QStringLiteral("WHOLE.AVI")));
    WaveSong all;
    ASSERT_EQ(all.open_image(avi_sound_as_wave(dir_.filePath(QStringLiteral("WHOLE.AVI")))), ErrNone);

    // Cut in the middle of a sound chunk: what came before it, and the part of it, play.
    const QString cut = write(QStringLiteral("CUT.AVI"), bytes.left(bytes.size() / 2 + 3));
    WaveSong part;
    ASSERT_EQ(part.open_image(avi_sound_as_wave(cut)), ErrNone);
    const std::vector<float> heard = read_all(part);
    const std::vector<float> whole = read_all(all);
    EXPECT_GT(heard.size(), whole.size() / 3);
    EXPECT_LT(heard.size(), whole.size() * 2 / 3);
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole.begin()));
}

TEST_F(AviSoundTest, AVideoWithoutSoundToPlayIsRefusedAtOpenAtOnce)
{
    const QByteArray pcm = file_bytes(write_sound(QStringLiteral("PCM.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                                  1, 8000, warble(1, 8000, 4000)));
    const QByteArray format = riff_chunk_body(pcm, "fmt ");
    const QByteArray sound = riff_chunk_body(pcm, "data");
    QByteArray unknownCoding = format;
    unknownCoding[0] = char(0x7A);
    unknownCoding[1] = char(0x7A);
    const QByteArray whole = avi_file({10, format, sound});
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"pictures only", avi_file({10, {}, {}})},
        {"a sound stream with no sound in the movie", avi_file({10, format, {}})},
        {"sound in a coding no one knows", avi_file({10, unknownCoding, sound})},
        {"a sound format too short to say what it is", avi_file({10, format.left(14), sound})},
        {"cut inside its headers", whole.left(200)},
        {"a WAVE recording", pcm},
        {"a MIDI file", file_bytes(kSongs + "EABL.MID")},
        {"text", QByteArray("this is no video at all, only some text")},
        {"an empty file", QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QStringLiteral("VIDEO.AVI"), c.bytes);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(send(open_command(path)), ErrInvalidFile);
        EXPECT_LT(clock.elapsed(), 500);
        // Nothing is left open under the alias.
        EXPECT_EQ(send("close LDevice"), ErrNotOpen);
    }
    EXPECT_EQ(send(open_command(dir_.filePath(QStringLiteral("NONE.AVI")))), ErrFileNotFound);
    // The video they were made from plays.
    EXPECT_EQ(send(open_command(write(QStringLiteral("WHOLE.AVI"), whole))), ErrNone);
    EXPECT_EQ(send("close LDevice"), ErrNone);
}
