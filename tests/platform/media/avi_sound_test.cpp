// The sound of AVI files, played from where it lies as WAVE recordings: every coding libsndfile
// reads, with or without pictures, in every layout recording software writes and with every
// index it writes or none, gives the very samples the same sound gives as a WAVE file. Opening
// reads the headers, the index and the first block, however much the file holds; a damaged
// chunk is not played and the sound goes on at the next whole one; a video without sound, or
// with sound no one can decode, is refused when it is opened.

#include "avi_file.h"
#include "media_files_fixture.h"
#include "private_sound_server.h"

#include "media/avi_sound.h"
#include "media/media_commands.h"
#include "media/sound_server_media.h"
#include "media/wave_song.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace media;

namespace {

const QString kSongs = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/");

struct IndexKind
{
    const char *name;
    AviContents::Index index;
};
const IndexKind kIndexes[] = {{"no index", AviContents::NoIndex},
                              {"the old index", AviContents::OldIndex},
                              {"OpenDML index parts", AviContents::PartIndexes}};

// A file that counts what is read from it.
class CountedFile : public QFile
{
public:
    struct Count
    {
        qint64 reads = 0;
        qint64 bytes = 0;
    };
    CountedFile(const QString &path, Count &count) : QFile(path), count_(count) { }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 got = QFile::readData(data, maxSize);
        ++count_.reads;
        count_.bytes += std::max<qint64>(got, 0);
        return got;
    }

private:
    Count &count_;
};

// The sound of the video at path, read through a counted file.
std::unique_ptr<AviSound> counted_sound(const QString &path, CountedFile::Count &count)
{
    auto file = std::make_unique<CountedFile>(path, count);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return AviSound::open(std::move(file));
}

// The sound an opened video plays: its recording's bytes, read from the start as libsndfile
// reads them, to where they end.
QByteArray sound_bytes(AviSound &sound)
{
    QByteArray bytes;
    char block[4096];
    for (qint64 at = sound.size() - sound.soundBytes();;) {
        const qint64 n = sound.read(at, block, sizeof block);
        if (n <= 0)
            return bytes;
        bytes.append(block, n);
        at += n;
    }
}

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

// Where the n-th chunk named id starts among the chunks of the video's first movie list.
qsizetype movie_chunk(const QByteArray &avi, const char *id, int n)
{
    for (qsizetype at = avi.indexOf("movi") + 4; at + 8 <= avi.size();) {
        const quint32 size = qFromLittleEndian<quint32>(avi.constData() + at + 4);
        if (avi.mid(at, 4) == id && n-- == 0)
            return at;
        at += 8 + qsizetype(size) + qsizetype(size % 2);
    }
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

void set_chunk_size(QByteArray &avi, qsizetype chunk, quint32 size)
{
    qToLittleEndian(size, avi.data() + chunk + 4);
}

// The RIFF chunk and the movie list that hold the video's first movie said to be `more` bytes
// longer, for bytes put into the movie.
void grow_movie(QByteArray &avi, qint64 more)
{
    for (const qsizetype sizeAt : {qsizetype(4), avi.indexOf("movi") - 4})
        set_chunk_size(avi, sizeAt - 4, quint32(qFromLittleEndian<quint32>(avi.constData() + sizeAt) + more));
}

// Two seconds of 16-bit stereo sound at 8 kHz in 80 chunks of 800 bytes, the first 40 after a
// picture each: more than opening checks against an index, so that the chunks the index gives
// wrong are found both at open and as the sound plays.
struct TwoSeconds
{
    QByteArray format;
    QByteArray sound;

    static constexpr int kChunkBytes = 800;
    AviContents contents(AviContents::Index index) const
    {
        AviContents c;
        c.pictures = 40;
        c.soundFormat = format;
        c.sound = sound;
        c.soundChunk = kChunkBytes;
        c.index = index;
        return c;
    }
    // The sound without the bytes lost: each from, to.
    QByteArray sound_without(const QList<std::pair<qsizetype, qsizetype>> &lost) const
    {
        QByteArray left = sound;
        for (auto range = lost.rbegin(); range != lost.rend(); ++range)
            left.remove(range->first, range->second - range->first);
        return left;
    }
    static std::pair<qsizetype, qsizetype> chunk(int n) { return {n * kChunkBytes, (n + 1) * kChunkBytes}; }
};

// A video of sound alone, its sound in one movie list followed by `empties` empty movie lists,
// and an OpenDML index of one part, after them, whose `stray` entries lie in none of the lists
// (half in the headers, half in the part itself).
QByteArray many_empty_movies(const QByteArray &format, const QByteArray &sound, int empties, int stray)
{
    using avi_file_detail::put32;
    using avi_file_detail::put64;
    const auto headers = [&](qint64 partAt) {
        QByteArray indx = QByteArray::fromHex("04000000");
        put32(indx, 1);
        indx += "00wb" + QByteArray(12, '\0');
        put64(indx, quint64(partAt));
        put32(indx, 0);
        put32(indx, 0);
        const QByteArray strl = "strl" + riff_chunk_of("strh", "auds" + QByteArray(52, '\0'))
                                + riff_chunk_of("strf", format) + riff_chunk_of("indx", indx);
        return riff_chunk_of("LIST", "hdrl" + riff_chunk_of("avih", QByteArray(56, '\0'))
                                         + riff_chunk_of("LIST", strl));
    };
    QByteArray movie = "movi";
    for (qsizetype at = 0; at < sound.size(); at += TwoSeconds::kChunkBytes)
        movie += riff_chunk_of("00wb", sound.mid(at, TwoSeconds::kChunkBytes));
    QByteArray body = riff_chunk_of("LIST", movie);
    for (int i = 0; i < empties; ++i)
        body += riff_chunk_of("LIST", "movi");
    const qint64 partAt = 12 + headers(0).size() + body.size();
    QByteArray part = QByteArray::fromHex("02000001");
    put32(part, quint32(stray));
    part += "00wb";
    put64(part, 0);
    put32(part, 0);
    for (int i = 0; i < stray; ++i) {
        put32(part, quint32(i % 2 ? partAt + 8 + 24 + 8 * i : 24 + i % 64));
        put32(part, TwoSeconds::kChunkBytes);
    }
    return riff_chunk_of("RIFF", "AVI " + headers(partAt) + body + riff_chunk_of("ix00", part));
}

class AviSoundTest : public MediaFilesTest
{
protected:
    int send(const QString &command)
    {
        QString reply;
        return media_.send(command, reply);
    }
    static QString open_command(const QString &path)
    {
        return "open \"" + path + "\" type avivideo alias LDevice";
    }
    // A WAVE file written by libsndfile, its format and its sound put into an AVI file of the
    // layout; the WAVE file's path.
    QString video_of(const Layout &l, const QString &aviName, AviContents::Index index = AviContents::NoIndex)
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
        c.index = index;
        write(aviName, avi_file(c));
        return wav;
    }

    // Two seconds of sound (TWO.WAV), for damaged videos of it.
    TwoSeconds two_seconds()
    {
        const QByteArray wave = file_bytes(write_sound(
            QStringLiteral("TWO.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000, warble(2, 8000, 16000)));
        return {riff_chunk_body(wave, "fmt "), riff_chunk_body(wave, "data")};
    }

    SoundServerMedia media_;
};

} // namespace

TEST_F(AviSoundTest, AVideosSoundIsTheRecordingItHoldsInEveryCodingAndLayout)
{
    for (const Layout &l : kLayouts) {
        for (const IndexKind &k : kIndexes) {
            SCOPED_TRACE(std::string(l.name) + ", " + k.name);
            const QString wav = video_of(l, QStringLiteral("VIDEO.AVI"), k.index);
            const QString avi = dir_.filePath(QStringLiteral("VIDEO.AVI"));
            WaveSong recording;
            ASSERT_EQ(recording.open(wav), ErrNone);
            WaveSong video;
            ASSERT_EQ(video.open_image(AviSound::open(avi)), ErrNone);
            EXPECT_EQ(video.sampleRate(), l.rate);
            EXPECT_EQ(video.channels(), l.channels);
            EXPECT_EQ(video.frames(), recording.frames());
            EXPECT_TRUE(read_all(video) == read_all(recording)) << "not the recording's own samples";
            // Played again from its start, as the book's replay does.
            video.rewind();
            recording.rewind();
            EXPECT_TRUE(read_all(video) == read_all(recording)) << "not the same from the start again";

            // The program's device opens and plays it, on the tests' own sound server.
            shared_sound_server();
            EXPECT_EQ(send(open_command(avi)), ErrNone);
            EXPECT_EQ(send("play LDevice"), ErrNone);
            EXPECT_EQ(send("close LDevice"), ErrNone);
        }
    }
}

TEST_F(AviSoundTest, TheBooksVideoHoldsTwoSecondsOf8BitSound)
{
    WaveSong song;
    ASSERT_EQ(song.open_image(AviSound::open(kSongs + "GBHE.AVI")), ErrNone);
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
    for (const IndexKind &k : kIndexes) {
        SCOPED_TRACE(k.name);
        video_of(kLayouts[1], QStringLiteral("WHOLE.AVI"), k.index);
        const QByteArray bytes = file_bytes(dir_.filePath(QStringLiteral("WHOLE.AVI")));
        WaveSong all;
        ASSERT_EQ(all.open_image(AviSound::open(dir_.filePath(QStringLiteral("WHOLE.AVI")))), ErrNone);

        // Cut in the middle of a sound chunk: what came before it, and the part of it, play.
        const QString cut = write(QStringLiteral("CUT.AVI"), bytes.left(bytes.size() / 2 + 3));
        WaveSong part;
        ASSERT_EQ(part.open_image(AviSound::open(cut)), ErrNone);
        const std::vector<float> heard = read_all(part);
        const std::vector<float> whole = read_all(all);
        EXPECT_GT(heard.size(), whole.size() / 3);
        EXPECT_LT(heard.size(), whole.size() * 2 / 3);
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole.begin()));
    }
}

TEST_F(AviSoundTest, AVideosSongIsReadyBeforeItsSoundIsRead)
{
    // A minute of 16-bit stereo sound at 44.1 kHz (10 MB) between pictures of 20 KB, as a
    // camera records it.
    constexpr int kRate = 44100;
    const QString wav = write_sound(QStringLiteral("MINUTE.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, kRate,
                                    warble(2, kRate, 60 * kRate));
    WaveSong recording;
    ASSERT_EQ(recording.open(wav), ErrNone);
    const std::vector<float> samples = read_all(recording);
    const QByteArray wave = file_bytes(wav);
    AviContents c;
    c.soundFormat = riff_chunk_body(wave, "fmt ");
    c.sound = riff_chunk_body(wave, "data");
    c.pictures = 300;
    c.pictureBytes = 20000;
    c.soundChunk = kRate * 4 / 5;
    for (const IndexKind &k : kIndexes) {
        SCOPED_TRACE(k.name);
        c.index = k.index;
        const QString avi = write(QStringLiteral("MINUTE.AVI"), avi_file(c));
        CountedFile::Count count;
        WaveSong song;
        ASSERT_EQ(song.open_image(counted_sound(avi, count)), ErrNone);
        EXPECT_EQ(song.frames(), 60 * kRate);
        // The headers, the index and a few of the chunks' headers it gives, or without an
        // index each chunk's header, and the first block: not the sound, nor the pictures.
        EXPECT_LT(count.bytes, 128 * 1024);
        EXPECT_LT(count.reads, k.index == AviContents::NoIndex ? 1000 : 100);
        const qint64 atOpen = count.bytes;
        EXPECT_TRUE(read_all(song) == samples);
        // The sound is read as it plays, once.
        EXPECT_GE(count.bytes - atOpen, c.sound.size() - 64 * 1024);
        EXPECT_LT(count.bytes - atOpen, c.sound.size() + 64 * 1024);
    }
}

TEST_F(AviSoundTest, ADamagedChunkIsNotPlayedAndTheSoundGoesOnAtTheNextWholeOne)
{
    const TwoSeconds f = two_seconds();
    ASSERT_EQ(f.sound.size(), 80 * TwoSeconds::kChunkBytes);
    struct Case
    {
        const char *name;
        std::function<void(QByteArray &)> damage;
        QList<std::pair<qsizetype, qsizetype>> lost; // the sound not played, in order
    };
    const Case cases[] = {
        {"a sound chunk whose size says 0xFFFFFFFF",
         [](QByteArray &a) { set_chunk_size(a, movie_chunk(a, "01wb", 4), 0xFFFFFFFF); },
         {TwoSeconds::chunk(4)}},
        {"a sound chunk whose size runs over the picture after it",
         [](QByteArray &a) { set_chunk_size(a, movie_chunk(a, "01wb", 4), TwoSeconds::kChunkBytes + 100); },
         {TwoSeconds::chunk(4)}},
        {"a sound chunk of odd size, one byte more than it holds",
         [](QByteArray &a) { set_chunk_size(a, movie_chunk(a, "01wb", 4), TwoSeconds::kChunkBytes + 1); },
         {TwoSeconds::chunk(4)}},
        {"a picture whose size runs past its list",
         [](QByteArray &a) { set_chunk_size(a, movie_chunk(a, "00db", 5), 0x7FFFFFFF); },
         {}},
        {"a picture whose header is zero bytes",
         [](QByteArray &a) { a.replace(movie_chunk(a, "00db", 5), 8, QByteArray(8, '\0')); },
         {}},
        {"a picture and its sound overwritten with zero bytes",
         [](QByteArray &a) {
             const qsizetype from = movie_chunk(a, "00db", 5);
             const qsizetype to = movie_chunk(a, "00db", 6);
             a.replace(from, to - from, QByteArray(to - from, '\0'));
         },
         {TwoSeconds::chunk(5)}},
        {"64 KB of zero bytes put between two chunks",
         [](QByteArray &a) {
             a.insert(movie_chunk(a, "00db", 5), QByteArray(64 * 1024, '\0'));
             grow_movie(a, 64 * 1024);
         },
         {}},
        {"a sound chunk of odd size without its pad byte, the last byte of its sound lost",
         [](QByteArray &a) {
             const qsizetype at = movie_chunk(a, "01wb", 4);
             set_chunk_size(a, at, TwoSeconds::kChunkBytes - 1);
             a.remove(at + 8 + TwoSeconds::kChunkBytes - 1, 1);
             grow_movie(a, -1);
         },
         // The part of a frame before the byte lost with it, and nothing more.
         {{TwoSeconds::chunk(4).second - 4, TwoSeconds::chunk(4).second}}},
        {"bytes of pictures put between two chunks",
         [](QByteArray &a) {
             a.insert(movie_chunk(a, "00db", 5), QByteArray(1000, 'P'));
             grow_movie(a, 1000);
         },
         {}},
    };
    for (const IndexKind &k : kIndexes) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            QByteArray avi = avi_file(f.contents(k.index));
            c.damage(avi);
            const std::unique_ptr<AviSound> sound = AviSound::open(write(QStringLiteral("DAMAGED.AVI"), avi));
            ASSERT_TRUE(sound);
            const QByteArray expected = f.sound_without(c.lost);
            EXPECT_TRUE(sound_bytes(*sound) == expected) << "not the sound, or not all of it";
            EXPECT_EQ(sound->soundBytes(), expected.size());
        }
        // A writer that leaves out the pad byte after a chunk of odd size: each is whole.
        SCOPED_TRACE(std::string("sound chunks of odd size without a pad byte, ") + k.name);
        AviContents c = f.contents(k.index);
        c.soundChunk = TwoSeconds::kChunkBytes + 1;
        c.padOddChunks = false;
        WaveSong song;
        ASSERT_EQ(song.open_image(AviSound::open(write(QStringLiteral("UNPADDED.AVI"), avi_file(c)))), ErrNone);
        EXPECT_EQ(song.frames(), f.sound.size() / 4);
        WaveSong recording;
        ASSERT_EQ(recording.open(dir_.filePath(QStringLiteral("TWO.WAV"))), ErrNone);
        EXPECT_TRUE(read_all(song) == read_all(recording));
    }
}

TEST_F(AviSoundTest, OpeningAVideoIsBoundedWorkWhateverItsMovieHolds)
{
    const TwoSeconds f = two_seconds();
    QByteArray empties;
    for (int i = 0; i < 2'000'000; ++i)
        empties += QByteArray("JUNK\0\0\0\0", 8);
    struct Case
    {
        const char *name;
        qint64 zeros;     // bytes of nothing put in the movie before the sixth picture
        QByteArray bytes; // or these
    };
    const Case cases[] = {
        {"100 MB of zero bytes", qint64(100) << 20, {}},
        {"two million empty chunks", 0, empties},
    };
    for (const IndexKind &k : kIndexes) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            QByteArray avi = avi_file(f.contents(k.index));
            const qsizetype at = movie_chunk(avi, "00db", 5);
            avi.insert(at, c.bytes);
            grow_movie(avi, c.zeros + c.bytes.size());
            // Written around a hole: the zero bytes cost neither memory nor the disk.
            const QString path = dir_.filePath(QStringLiteral("HOLE.AVI"));
            {
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(avi.left(at + c.bytes.size()));
                out.seek(at + c.bytes.size() + c.zeros);
                out.write(avi.mid(at + c.bytes.size()));
            }
            QElapsedTimer clock;
            clock.start();
            CountedFile::Count count;
            WaveSong song;
            ASSERT_EQ(song.open_image(counted_sound(path, count)), ErrNone);
            EXPECT_LT(clock.elapsed(), 2000);
            // Two walks' budgets at most (the index, and the walk where it does not hold): a few
            // tens of megabytes however long the movie.
            EXPECT_LT(count.bytes, qint64(40) << 20);
            EXPECT_LT(count.reads, 140'000);
            // What lies before the damage plays; what plays is the sound from its start.
            const std::vector<float> heard = read_all(song);
            WaveSong recording;
            ASSERT_EQ(recording.open(dir_.filePath(QStringLiteral("TWO.WAV"))), ErrNone);
            const std::vector<float> whole = read_all(recording);
            EXPECT_GE(heard.size(), size_t(5 * TwoSeconds::kChunkBytes / 2));
            EXPECT_LE(heard.size(), whole.size());
            EXPECT_TRUE(std::equal(heard.begin(), heard.end(), whole.begin()));
        }
    }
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
        // At once: well before the device's wait, also in a build under the thread checker.
        EXPECT_LT(clock.elapsed(), media::kDeviceWaitMs / 3);
        // Nothing is left open under the alias.
        EXPECT_EQ(send("close LDevice"), ErrNotOpen);
    }
    EXPECT_EQ(send(open_command(dir_.filePath(QStringLiteral("NONE.AVI")))), ErrFileNotFound);
    // The video they were made from plays, on the tests' own sound server.
    shared_sound_server();
    EXPECT_EQ(send(open_command(write(QStringLiteral("WHOLE.AVI"), whole))), ErrNone);
    EXPECT_EQ(send("close LDevice"), ErrNone);
}

TEST_F(AviSoundTest, ManyEmptyMovieListsAndAStrayIndexOpenAtOnce)
{
    // 200,000 of each: a 4 MB file. The sound before them plays whole.
    const TwoSeconds f = two_seconds();
    constexpr int kMany = 200'000;
    const QString path = write(QStringLiteral("EMPTIES.AVI"), many_empty_movies(f.format, f.sound, kMany, kMany));
    QElapsedTimer clock;
    clock.start();
    WaveSong song;
    ASSERT_EQ(song.open_image(AviSound::open(path)), ErrNone);
    // Well under a second on a quiet machine; minutes where each entry is sought in every list.
    EXPECT_LT(clock.elapsed(), 4000);
    WaveSong recording;
    ASSERT_EQ(recording.open(dir_.filePath(QStringLiteral("TWO.WAV"))), ErrNone);
    EXPECT_TRUE(read_all(song) == read_all(recording));
}

TEST_F(AviSoundTest, AnIndexPlaceNearTheLargestNumberIsDamageAndTheSoundPlays)
{
    const TwoSeconds f = two_seconds();
    const auto set64 = [](QByteArray &a, const char *chunk, qsizetype offset, quint64 v) {
        const qsizetype at = a.indexOf(chunk);
        ASSERT_GE(at, 0) << chunk;
        qToLittleEndian(v, a.data() + at + 8 + offset);
    };
    struct Case
    {
        const char *name;
        const char *chunk;  // what is damaged
        qsizetype offset;   // where in its body
        quint64 value;
    };
    const Case cases[] = {
        {"the index of indexes gives a part at 2^63 - 1", "indx", 24, 0x7FFFFFFFFFFFFFFFull},
        {"an index part's base is 2^63 - 1", "ix01", 12, 0x7FFFFFFFFFFFFFFFull},
    };
    WaveSong recording;
    ASSERT_EQ(recording.open(dir_.filePath(QStringLiteral("TWO.WAV"))), ErrNone);
    const std::vector<float> whole = read_all(recording);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray avi = avi_file(f.contents(AviContents::PartIndexes));
        set64(avi, c.chunk, c.offset, c.value);
        WaveSong song;
        ASSERT_EQ(song.open_image(AviSound::open(write(QStringLiteral("LARGEST.AVI"), avi))), ErrNone);
        EXPECT_TRUE(read_all(song) == whole);
    }
}
