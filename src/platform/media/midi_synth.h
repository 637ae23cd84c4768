#pragma once
// MIDI songs rendered to sound with FluidSynth and a General MIDI sound font: the file's own
// instruments, rendered into 16-bit stereo samples that are played like a recording.
//
// Opening a song reads the file and renders a moment of it; the rest is rendered on a thread of
// its own, well ahead of playing, so a long song is ready at once. Every song is played at the
// same level (song_level.h). FluidSynth's messages never reach the console; an error it
// reports while reading the file refuses it.

#include "media/media_commands.h"
#include "media/song_level.h"

#include <QIODevice>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace media {

constexpr int kMidiSampleRate = 44100;
constexpr int kMidiChannels = 2;

// The sound font songs are played with, as the build was told (the Debian package's file).
QString default_sound_font();

class MidiSong
{
public:
    MidiSong();
    ~MidiSong(); // stops the rendering
    MidiSong(const MidiSong &) = delete;
    MidiSong &operator=(const MidiSong &) = delete;

    // Loads soundFont, reads the MIDI file at path and renders its start; the song runs from
    // its start to its last event, then what still sounds fades out. Gives ErrNone,
    // ErrFileNotFound, ErrInvalidFile (FluidSynth refuses the file, or it holds no music) or
    // ErrNoSoundFont. Call once.
    int open(const QString &path, const QString &soundFont);

    // Copies rendered samples (interleaved) from sample index from, at most count of them;
    // how many were copied, 0 where rendering has not got that far yet.
    qint64 read(void *into, qint64 from, qint64 count) const;
    // Whether the whole song is rendered, and how many samples there are so far.
    bool finished() const { return finished_; }
    qint64 size() const;
    // The song's length once it is rendered.
    qint64 lengthMs() const;
    // Waits for the end of rendering; the whole song.
    std::vector<qint16> wait_for_all();

private:
    struct Synth;
    bool renderBlock(std::vector<float> &into);
    // Levels the mix and hands it over; last: the song ends with it.
    void publish(const std::vector<float> &mix, bool last);
    void renderRest();

    std::unique_ptr<Synth> synth_;
    SongLevel level_;
    int fadeLeft_ = -1; // frames of the fade still to make; -1 before the end
    int fadeFrames_ = 0;
    size_t renderedFrames_ = 0;

    mutable std::mutex mutex_; // guards samples_
    std::vector<qint16> samples_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A song's samples as a sound device pulls them: from the start, whole frames, as far as they
// are rendered (a read finds nothing where rendering has not got that far yet).
class MidiSongStream : public QIODevice
{
public:
    explicit MidiSongStream(const MidiSong &song);
    bool isSequential() const override { return true; }
    // Back to the start of the song.
    void rewind() { at_ = 0; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const MidiSong &song_;
    qint64 at_ = 0; // samples
};

} // namespace media
