#pragma once
// MIDI songs rendered to sound with FluidSynth and a General MIDI sound font: the file's own
// instruments, rendered into stereo samples that are played like a recording.
//
// Opening a song reads the file and renders a moment of it; the rest is rendered on a thread of
// its own, well ahead of playing, so a long song is ready at once. Every song is played at the
// same level (song_level.h). FluidSynth's messages never reach the console; an error it
// reports while reading the file refuses it.

#include "media/media_commands.h"
#include "media/song_level.h"
#include "media/sound_output.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace media {

constexpr int kMidiSampleRate = 44100;
constexpr int kMidiChannels = 2;

// The sound font songs are played with, as the build was told (the Debian package's file).
QString default_sound_font();

class MidiSong : public SongSamples
{
public:
    MidiSong();
    ~MidiSong() override; // stops the rendering
    MidiSong(const MidiSong &) = delete;
    MidiSong &operator=(const MidiSong &) = delete;

    // Loads soundFont, reads the MIDI file at path and renders its start; the song runs from
    // its start to its last event, then what still sounds fades out. Gives ErrNone,
    // ErrFileNotFound, ErrInvalidFile (FluidSynth refuses the file, or it holds no music) or
    // ErrNoSoundFont. Call once.
    int open(const QString &path, const QString &soundFont);

    // Copies rendered samples (interleaved, full scale 1) from sample index from, at most
    // count of them; how many were copied, 0 where rendering has not got that far yet.
    qint64 read(float *into, qint64 from, qint64 count) const;
    // Whether the whole song is rendered, and how many samples there are so far.
    bool finished() const { return finished_; }
    qint64 size() const;
    // The song's length once it is rendered.
    qint64 lengthMs() const;
    // Waits for the end of rendering; the whole song.
    std::vector<float> wait_for_all();

    // The song from its start as the sound output reads it; a read that finds the rendering
    // behind waits for it a moment.
    int sampleRate() const override { return kMidiSampleRate; }
    int channels() const override { return kMidiChannels; }
    qint64 readFrames(float *into, qint64 frames) override;
    void rewind() override { at_ = 0; }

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
    std::condition_variable rendered_;
    std::vector<float> samples_;
    std::atomic<bool> finished_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    qint64 at_ = 0; // the next sample the sound output reads
};

} // namespace media
