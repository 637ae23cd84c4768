#pragma once
// MIDI songs rendered to sound with FluidSynth and a General MIDI sound font: the file's own
// instruments, played offline into 16-bit stereo samples that are then played like any
// recording. FluidSynth's messages never reach the console; an error it reports while reading
// the file refuses the file.

#include "media/media_commands.h"

#include <QString>
#include <memory>
#include <vector>

namespace media {

constexpr int kMidiSampleRate = 44100;
constexpr int kMidiChannels = 2;

// The sound font songs are played with, as the build was told (the Debian package's file).
QString default_sound_font();

class MidiSynth
{
public:
    explicit MidiSynth(QString soundFont);
    ~MidiSynth();
    MidiSynth(const MidiSynth &) = delete;
    MidiSynth &operator=(const MidiSynth &) = delete;

    // Renders the MIDI file at path into interleaved stereo samples at kMidiSampleRate, from
    // its start to its last event and a short fade after it. Gives ErrNone, ErrFileNotFound,
    // ErrInvalidFile (FluidSynth refuses the file, or it holds no music) or ErrNoSoundFont.
    // The sound font is loaded by the first render and kept for the next.
    int render(const QString &path, std::vector<qint16> &samples);

private:
    struct Synth;
    int load();

    QString soundFont_;
    std::unique_ptr<Synth> synth_;
};

} // namespace media
