// MIDI songs rendered through FluidSynth with the installed sound font: the shipped tune heard
// for its length, a song ending at its last event at the file's tempo, a long song ready
// before it is all rendered, every song at one level that never reaches full scale, damaged
// files and a missing sound font refused at open, and nothing of FluidSynth's on the console.

#include "media_files_fixture.h"
#include "midi_bytes.h"
#include "private_sound_server.h"

#include "media/midi_synth.h"
#include "media/sound_server_media.h"

#include <QElapsedTimer>
#include <QFile>
#include <fluidsynth.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace media;

namespace {

const QString kTune = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/EABL.MID");

const QByteArray kEnd = QByteArray::fromHex("00ff2f00");
// A flute (program 74) holding middle C for a quarter note.
const QByteArray kFlute = QByteArray::fromHex("00c049");
const QByteArray kQuarter = QByteArray::fromHex("00903c64"
                                                "60803c00");
QByteArray tempo(quint32 micros)
{
    QByteArray b = QByteArray::fromHex("00ff5103");
    b.append(char(micros >> 16)).append(char(micros >> 8)).append(char(micros));
    return b;
}

// Keys struck together on a channel after a rest of wait ticks, held for ticks.
QByteArray chord(int channel, const std::vector<int> &keys, int velocity, quint32 ticks, quint32 wait = 0)
{
    QByteArray b;
    for (size_t i = 0; i < keys.size(); ++i)
        b.append(delta(i == 0 ? wait : 0))
            .append(char(0x90 | channel))
            .append(char(keys[i]))
            .append(char(velocity));
    for (size_t i = 0; i < keys.size(); ++i)
        b.append(delta(i == 0 ? ticks : 0)).append(char(0x80 | channel)).append(char(keys[i])).append(char(0));
    return b;
}

// Every channel at once (the drums on channel 10), struck hard for a quarter note.
QByteArray full_band_beat()
{
    QByteArray b;
    for (int channel = 0; channel < 16; ++channel) {
        const std::vector<int> keys = channel == 9 ? std::vector<int>{36, 38, 42, 49}
                                                   : std::vector<int>{36 + channel * 3, 40 + channel * 3,
                                                                      43 + channel * 3};
        for (int key : keys)
            b.append(char(0)).append(char(0x90 | channel)).append(char(key)).append(char(127));
    }
    for (int channel = 0; channel < 16; ++channel) // all notes off
        b.append(delta(channel == 0 ? 96 : 0)).append(char(0xB0 | channel)).append(char(123)).append(char(0));
    return b;
}

// One instrument a channel, the drums on channel 10.
QByteArray band()
{
    QByteArray b;
    const int instruments[16] = {73, 48, 0, 56, 61, 19, 40, 32, 24, 0, 52, 71, 68, 60, 57, 30};
    for (int channel = 0; channel < 16; ++channel)
        if (channel != 9)
            b.append(char(0)).append(char(0xC0 | channel)).append(char(instruments[channel]));
    return b;
}

// A song's samples as a 16-bit device takes them.
std::vector<qint16> as_16bit(const std::vector<float> &samples)
{
    std::vector<qint16> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float v) {
        return qint16(std::lround(std::clamp(v, -1.0f, 32767 / 32768.0f) * 32768));
    });
    return out;
}

// Opens the song and waits for the whole of it, as 16-bit samples.
int render(const QString &path, std::vector<qint16> &samples, const QString &soundFont = default_sound_font())
{
    MidiSong song;
    const int error = song.open(path, soundFont);
    if (error == ErrNone)
        samples = as_16bit(song.wait_for_all());
    return error;
}

template <typename T>
double seconds(const std::vector<T> &samples)
{
    return double(samples.size()) / kMidiChannels / kMidiSampleRate;
}

// The loudest sample between two times (seconds), over both channels.
int peak(const std::vector<qint16> &samples, double from, double to)
{
    int best = 0;
    const size_t end = std::min(samples.size(), size_t(to * kMidiSampleRate) * kMidiChannels);
    for (size_t i = size_t(from * kMidiSampleRate) * kMidiChannels; i < end; ++i)
        best = std::max(best, std::abs(int(samples[i])));
    return best;
}

double rms(const std::vector<qint16> &samples)
{
    double sum = 0;
    for (qint16 v : samples)
        sum += double(v) * v;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

class MidiSynthTest : public MediaFilesTest
{
protected:
    static QString open_command(const QString &path)
    {
        return "open \"" + path + "\" type sequencer alias LDevice";
    }
};

} // namespace

TEST_F(MidiSynthTest, TheShippedTuneIsHeardForItsOwnLength)
{
    std::vector<qint16> samples;
    ASSERT_EQ(render(kTune, samples), ErrNone);
    // 298 ticks at 600,000 microseconds a quarter note of 96 ticks.
    EXPECT_NEAR(seconds(samples), 1.8625, 0.5);
    EXPECT_GT(rms(samples), 1000);
    // Sound from the first note to the last (at 1.49 s), not a burst and then nothing.
    for (double at = 0; at < 1.6; at += 0.2) {
        SCOPED_TRACE(at);
        EXPECT_GT(peak(samples, at, at + 0.2), 2000);
    }
    // Both channels carry it.
    double left = 0, right = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        left += std::abs(samples[i]);
        right += std::abs(samples[i + 1]);
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(MidiSynthTest, EverySongPlaysAtOneLevelNeverAtFullScaleAndWithoutAnOffset)
{
    // Quarter notes of a flute at 120 a minute: half a second each.
    const auto phrase = [](int velocity, quint32 wait = 0) {
        QByteArray b = kFlute;
        for (int key : {72, 74, 76, 77})
            b += chord(0, {key}, velocity, 96, key == 72 ? wait : 0);
        return b;
    };
    QByteArray loud = band();
    for (int beat = 0; beat < 4; ++beat)
        loud += full_band_beat();
    struct Case
    {
        const char *name;
        QString path;
        double split;               // seconds: the opening before, the rest of the song after
        int openingFrom, openingTo; // the opening's loudest sample lies in this range
        int restFrom, restTo;       // and the rest's in this one
    };
    const Case cases[] = {
        // As loud as the tune always was: its loudest note at half of full scale.
        {"the shipped tune", kTune, 10, 15500, 17300, 0, 0},
        // Two seconds of nothing stay silent: no click, no offset, nothing raised from noise.
        {"a rest, then notes", write("REST.MID", midi_file({phrase(100, 384) + kEnd})), 1.95, 0, 10, 10000,
         25000},
        // The soft phrase is heard softly, the full band comes just under full scale.
        {"soft, then every channel loud", write("SWELL.MID", midi_file({phrase(20) + loud + kEnd})), 1.95,
         300, 8000, 25000, 29300},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint16> samples;
        ASSERT_EQ(render(c.path, samples), ErrNone);
        EXPECT_GE(peak(samples, 0, c.split), c.openingFrom);
        EXPECT_LE(peak(samples, 0, c.split), c.openingTo);
        if (c.split < seconds(samples)) {
            EXPECT_GE(peak(samples, c.split, 60), c.restFrom);
            EXPECT_LE(peak(samples, c.split, 60), c.restTo);
        }
        EXPECT_LT(peak(samples, 0, 60), 30000);
        double sum = 0;
        for (qint16 v : samples)
            sum += v;
        EXPECT_NEAR(sum / double(samples.size()), 0, 20);
    }
}

TEST_F(MidiSynthTest, ASongEndsAtItsLastEventAtTheFilesTempoAndFadesOut)
{
    struct Case
    {
        const char *name;
        std::vector<QByteArray> tracks;
        quint16 format;
        double music; // seconds up to the last event
    };
    const QByteArray rest = QByteArray::fromHex("8200ff2f00"); // end of track 256 ticks later
    const Case cases[] = {
        {"a quarter note at the default tempo", {kFlute + kQuarter + kEnd}, 0, 0.5},
        {"at a second a quarter note", {tempo(1000000) + kFlute + kQuarter + kEnd}, 0, 1.0},
        {"a faster tempo after the first note", {kFlute + kQuarter + tempo(250000) + kQuarter + kEnd}, 0, 0.75},
        {"a rest before the end of the track", {kFlute + kQuarter + rest}, 0, 0.5 + 256 / 96.0 * 0.5},
        {"the longer of two tracks", {tempo(500000) + kEnd, kFlute + kQuarter + kQuarter + kEnd}, 1, 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qint16> samples;
        ASSERT_EQ(render(write("SONG.MID", midi_file(c.tracks, c.format)), samples), ErrNone);
        // The music, then the fade of what still sounds; never the voices' own long decay.
        EXPECT_NEAR(seconds(samples), c.music + 0.3, 0.03);
        EXPECT_GT(peak(samples, 0, 0.4), 10000);
        EXPECT_LT(peak(samples, seconds(samples) - 0.01, seconds(samples)), 1000);
    }
}

TEST_F(MidiSynthTest, ALongSongOpensWithItsStartRenderedAndTheRestFollows)
{
    // A minute of quarter notes up and down a scale.
    QByteArray notes = kFlute;
    for (int q = 0; q < 120; ++q) {
        const char key = char(60 + q % 12);
        notes.append(QByteArray::fromHex("0090")).append(key).append(char(100));
        notes.append(QByteArray::fromHex("6080")).append(key).append(char(0));
    }
    const QString path = write("LONG.MID", midi_file({notes + kEnd}));
    MidiSong song;
    ASSERT_EQ(song.open(path, default_sound_font()), ErrNone);
    // Open came back with a moment of the song rendered, for the sound device to start on (a
    // quarter of a second, and whatever the song's thread has added since).
    EXPECT_FALSE(song.finished());
    const qint64 opening = song.size();
    EXPECT_GE(opening, kMidiSampleRate / 5 * kMidiChannels);
    EXPECT_LT(opening, 2 * kMidiSampleRate * kMidiChannels);
    std::vector<float> start(size_t(opening) + 100, 0);
    EXPECT_EQ(song.read(start.data(), 0, opening), opening);
    start.resize(size_t(opening));

    const std::vector<float> all = song.wait_for_all();
    EXPECT_TRUE(song.finished());
    EXPECT_NEAR(seconds(all), 60.3, 0.03);
    EXPECT_EQ(song.lengthMs(), qint64(seconds(all) * 1000));
    // What was read while it rendered is the start of the whole song, the rest follows on.
    EXPECT_TRUE(std::equal(start.begin(), start.end(), all.begin()));
    EXPECT_GT(peak(as_16bit(all), 40, 41), 5000);
    std::vector<float> tail(1000);
    EXPECT_EQ(song.read(tail.data(), qint64(all.size()) - 10, 1000), 10);
    EXPECT_EQ(song.read(tail.data(), qint64(all.size()) + 10, 1000), 0);

    // Closed while it is still rendering: its thread stops with it.
    shared_sound_server(); // a song opens only where a server takes it
    SoundServerMedia player;
    QString ignored;
    ASSERT_EQ(player.send("open \"" + path + "\" type sequencer alias LDevice", ignored), ErrNone);
    EXPECT_EQ(player.send("play LDevice", ignored), ErrNone);
    EXPECT_EQ(player.send("close LDevice", ignored), ErrNone);
    EXPECT_EQ(player.send("status LDevice mode", ignored), ErrNotOpen);
}

TEST_F(MidiSynthTest, TheSoundDeviceReadsTheSongInWholeFramesFromItsStart)
{
    const auto song = std::make_shared<MidiSong>();
    ASSERT_EQ(song->open(kTune, default_sound_font()), ErrNone);
    const std::vector<float> all = song->wait_for_all();
    QAudioFormat format;
    format.setSampleRate(kMidiSampleRate);
    format.setChannelCount(kMidiChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    SongStream stream(song, format);
    const auto read_through = [&](qint64 chunk) {
        QByteArray got;
        for (int guard = 0; guard < 1000000; ++guard) {
            const QByteArray part = stream.read(chunk);
            if (part.isEmpty())
                break;
            EXPECT_EQ(part.size() % (2 * kMidiChannels), 0);
            got.append(part);
        }
        return got;
    };
    const QByteArray expected = samples_in_format(all, kMidiSampleRate, kMidiChannels, format);
    // Sizes that cut frames and samples in two give the whole frames before the cut.
    for (const qint64 chunk : {qint64(4096), qint64(4099), qint64(6)}) {
        SCOPED_TRACE(chunk);
        stream.rewind();
        EXPECT_EQ(read_through(chunk), expected);
        EXPECT_TRUE(stream.atEnd());
    }
    stream.rewind();
    EXPECT_FALSE(stream.atEnd());
    EXPECT_EQ(stream.read(3).size(), 0); // less than one frame
    EXPECT_EQ(stream.read(4).size(), 4);
}

TEST_F(MidiSynthTest, AFileFluidSynthRefusesFailsAtOpenAndTheNextSongStillPlays)
{
    const QByteArray note = kFlute + kQuarter + kEnd;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int error;
    };
    const Case cases[] = {
        {"no MIDI file", QByteArray("RIFF....WAVEfmt "), ErrInvalidFile},
        {"a header and nothing more", midi_file({}, 0, 96, 1), ErrInvalidFile},
        {"cut short in its track", midi_file({note}).left(26), ErrInvalidFile},
        {"a track missing", midi_file({note}, 1, 96, 2), ErrInvalidFile},
        {"a track longer than the file", midi_file({note}).replace(18, 4, QByteArray::fromHex("7fffffff")),
         ErrInvalidFile},
        {"running status with nothing to run on", midi_file({QByteArray::fromHex("003c64") + kEnd}),
         ErrInvalidFile},
        {"time-code division", midi_file({note}, 0, 0xE728), ErrInvalidFile},
        {"no music at all", midi_file({kEnd}), ErrInvalidFile},
    };
    shared_sound_server(); // a song opens only where a server takes it
    SoundServerMedia player;
    QString ignored;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(player.send(open_command(write("BAD.MID", c.bytes)), ignored), c.error);
        EXPECT_EQ(player.send("status LDevice mode", ignored), ErrNotOpen);
        ASSERT_EQ(player.send(open_command(kTune), ignored), ErrNone);
        EXPECT_EQ(player.send("close LDevice", ignored), ErrNone);
    }
    EXPECT_EQ(player.send(open_command(dir_.filePath("NONE.MID")), ignored), ErrFileNotFound);
}

TEST_F(MidiSynthTest, AMissingOrUnreadableSoundFontFailsAtOpen)
{
    const QString notAFont = write("NOTAFONT.SF2", QByteArray("sfbk, or so it says"));
    for (const QString &font : {dir_.filePath("NONE.SF2"), notAFont, dir_.path()}) {
        SCOPED_TRACE(font.toStdString());
        shared_sound_server(); // a song opens only where a server takes it
        SoundServerMedia player(font);
        QString ignored;
        EXPECT_EQ(player.send(open_command(kTune), ignored), ErrNoSoundFont);
        EXPECT_EQ(player.send("status LDevice mode", ignored), ErrNotOpen);
        // A recording needs no sound font.
        EXPECT_EQ(player.send("open \"" BRELMONDE_SHIPPED_DIR
                          "/drives/D/SONGS/CANG.WAV\" type waveaudio alias LDevice",
                          ignored),
                  ErrNone);
    }
    EXPECT_EQ(error_text(ErrNoSoundFont), "The MIDI sound font is missing or could not be loaded.");
}

TEST_F(MidiSynthTest, FluidSynthAndTheLibrariesBelowItPrintNothingOnTheConsole)
{
    const QString bad = write("BAD.MID", midi_file({kFlute + kQuarter + kEnd}, 0, 0xE728));
    // Damaged sound fonts, which the library FluidSynth reads them with complains of.
    QFile font(default_sound_font());
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    const QStringList damagedFonts{write("NOTAFONT.SF2", QByteArray("sfbk, or so it says")),
                                   write("CUT.SF2", font.read(100000))};
    // Standard output and error go to a file for the length of a few renders.
    std::fflush(stdout);
    std::fflush(stderr);
    const QString captured = dir_.filePath("console.txt");
    const int file = ::open(QFile::encodeName(captured).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    ::dup2(file, 1);
    ::dup2(file, 2);
    {
        std::vector<qint16> samples;
        render(kTune, samples);
        render(bad, samples);
        render(kTune, samples, dir_.filePath("NONE.SF2"));
        for (const QString &damaged : damagedFonts)
            EXPECT_EQ(render(kTune, samples, damaged), ErrNoSoundFont);
        // Anyone else's messages still reach the console.
        g_log(nullptr, G_LOG_LEVEL_WARNING, "not FluidSynth's");
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(savedOut);
    ::close(savedErr);
    ::close(file);
    QFile f(captured);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray console = f.readAll();
    QList<QByteArray> lines = console.split('\n');
    lines.removeAll(QByteArray());
    ASSERT_EQ(lines.size(), 1) << console.toStdString();
    EXPECT_TRUE(lines[0].contains("WARNING") && lines[0].endsWith("not FluidSynth's"))
        << console.toStdString();
}

TEST_F(MidiSynthTest, ADamagedSongOpenedAtTheSameTimeRefusesOnlyItself)
{
    // Files FluidSynth complains of while it reads them, opened over and over on one thread
    // while the shipped tune is opened over and over on another.
    const QByteArray note = kFlute + kQuarter + kEnd;
    const QStringList damaged{
        write("RUNNING.MID", midi_file({QByteArray::fromHex("003c64") + kEnd})),
        write("LONGTRACK.MID", midi_file({note}).replace(18, 4, QByteArray::fromHex("7fffffff"))),
        write("MISSING.MID", midi_file({note}, 1, 96, 2)),
    };
    const MidiSong takesFluidSynthsMessages; // from here on, none reaches the console
    constexpr int kRounds = 12;
    std::atomic<bool> healthyDone{false};
    std::vector<int> damagedResults;
    std::thread other([&] {
        for (int round = 0; round < kRounds || !healthyDone; ++round) {
            MidiSong song;
            damagedResults.push_back(song.open(damaged[round % damaged.size()], default_sound_font()));
        }
    });
    // And FluidSynth complaining all the while, as of a damaged song rendering on its own thread.
    std::thread complaining([&] {
        while (!healthyDone) {
            fluid_log(FLUID_ERR, "a damaged song elsewhere");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::vector<int> healthyResults;
    for (int round = 0; round < kRounds; ++round) {
        MidiSong song;
        healthyResults.push_back(song.open(kTune, default_sound_font()));
    }
    healthyDone = true;
    other.join();
    complaining.join();
    EXPECT_EQ(healthyResults, std::vector<int>(kRounds, ErrNone));
    EXPECT_EQ(damagedResults, std::vector<int>(damagedResults.size(), ErrInvalidFile));
}

TEST_F(MidiSynthTest, ASongThatSlowsAfterItsOpeningIsReadWholeWhileItRenders)
{
    // Sixteenth notes for the opening, then the tempo falls to a tenth: the song runs far
    // longer than its opening promised.
    QByteArray notes = kFlute;
    for (int n = 0; n < 40; ++n) {
        const char key = char(60 + n % 12);
        if (n == 8)
            notes += tempo(5000000);
        notes.append(QByteArray::fromHex("0090")).append(key).append(char(100));
        notes.append(QByteArray::fromHex("1880")).append(key).append(char(0));
    }
    MidiSong song;
    ASSERT_EQ(song.open(write("SLOWING.MID", midi_file({notes + kEnd})), default_sound_font()), ErrNone);
    // Read as a sound device would, from the start, while the rest is rendered.
    std::vector<float> heard;
    std::vector<float> chunk(4410);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        const qint64 n = song.read(chunk.data(), qint64(heard.size()), qint64(chunk.size()));
        heard.insert(heard.end(), chunk.begin(), chunk.begin() + n);
        if (n > 0)
            continue;
        if (song.finished() && qint64(heard.size()) == song.size())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::vector<float> all = song.wait_for_all();
    // 8 sixteenths at half a second a quarter note, 32 at five seconds a quarter note.
    EXPECT_NEAR(seconds(all), 8 * 0.125 + 32 * 1.25 + 0.3, 0.05);
    EXPECT_EQ(heard, all);
    EXPECT_GT(peak(as_16bit(all), 30, 31), 5000);
}
