// MIDI songs rendered to sound: note timing through tempo changes, running status, note-on
// with velocity 0, percussion left out, and damaged files refused.

#include "media/midi_render.h"
#include "media/riff.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace media;

namespace {

// A standard MIDI file of format 0 at 96 ticks a quarter note holding one track of events.
QByteArray midi_file(const QByteArray &events, quint16 format = 0, quint16 division = 96)
{
    QByteArray b("MThd");
    QDataStream out(&b, QIODevice::Append);
    out << quint32(6) << format << quint16(1) << division;
    out.writeRawData("MTrk", 4);
    out << quint32(events.size());
    b.append(events);
    return b;
}

const QByteArray kEnd = QByteArray::fromHex("00ff2f00");

// The playing time of rendered bytes, in milliseconds.
qint64 length_ms(const QByteArray &wave)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("W.WAV"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wave);
    f.close();
    return riff_duration_ms(f.fileName(), "waveaudio");
}

// The loudest sample between two times (seconds).
int peak(const QByteArray &wave, double from, double to)
{
    int best = 0;
    const qsizetype data = 44;
    for (qsizetype i = data + 2 * qsizetype(from * kMidiSampleRate);
         i + 1 < wave.size() && i < data + 2 * qsizetype(to * kMidiSampleRate); i += 2) {
        const qint16 v = qint16(quint8(wave[i]) | (quint8(wave[i + 1]) << 8));
        best = std::max(best, std::abs(int(v)));
    }
    return best;
}

} // namespace

TEST(MidiRender, NotesSoundForTheirTimeAtTheTempoOfTheFile)
{
    struct Case
    {
        const char *name;
        QByteArray events;
        qint64 ms; // the last note's end and its 80 ms release
    };
    const Case cases[] = {
        // one quarter note at the default 120 beats a minute
        {"one beat",
         QByteArray::fromHex("00904864"
                             "60804800")
             + kEnd,
         580},
        // 60 beats a minute: the same beat lasts twice as long
        {"slow tempo",
         QByteArray::fromHex("00ff51030f4240"
                             "00904864"
                             "60804800")
             + kEnd,
         1080},
        // running status, and a note-on of velocity 0 ending the note
        {"running status",
         QByteArray::fromHex("00904864"
                             "604800"
                             "004c64"
                             "304c00")
             + kEnd,
         830},
        // a tempo change half way: 96 ticks at 120, then 96 at 60
        {"tempo change",
         QByteArray::fromHex("00904864"
                             "60ff51030f4240"
                             "60804800")
             + kEnd,
         1580},
        // percussion only: nothing to hear
        {"drums",
         QByteArray::fromHex("00992464"
                             "60892400")
             + kEnd,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> wave = render_midi_as_wave(midi_file(c.events));
        ASSERT_TRUE(wave.has_value());
        EXPECT_NEAR(length_ms(*wave), c.ms, 2);
        if (c.ms > 0) {
            EXPECT_GT(peak(*wave, 0.05, 0.45), 1000);
        }
    }
}

TEST(MidiRender, TheShippedTuneRendersAndDamagedFilesAreRefused)
{
    QFile tune(QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/EABL.MID"));
    ASSERT_TRUE(tune.open(QIODevice::ReadOnly));
    const std::optional<QByteArray> wave = render_midi_as_wave(tune.readAll());
    ASSERT_TRUE(wave.has_value());
    // 298 ticks at 600,000 microseconds a quarter of 96 ticks, and the release.
    EXPECT_NEAR(length_ms(*wave), 1942, 2);

    const QByteArray note = QByteArray::fromHex("00904864"
                                                "60804800")
                            + kEnd;
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"no MIDI file", QByteArray("RIFF....WAVEfmt ")},
        {"cut short", midi_file(note).left(24)},
        {"format 2", midi_file(note, 2)},
        {"time-code division", midi_file(note, 0, 0xE728)},
        {"running status first", midi_file(QByteArray::fromHex("004864") + kEnd)},
        {"track longer than the file", midi_file(note).replace(18, 4, QByteArray::fromHex("7fffffff"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(render_midi_as_wave(c.bytes).has_value());
    }
}
