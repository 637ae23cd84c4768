#pragma once
// A small player for standard MIDI files: reads the notes and tempo changes of every track
// and renders them as a soft tone into 16-bit mono samples, so a MIDI song can be played
// where the machine has no sequencer. Percussion (channel 10) is left out.

#include <QByteArray>
#include <optional>

namespace media {

constexpr int kMidiSampleRate = 22050;

// The file's music as a RIFF WAVE file (mono, 16-bit, kMidiSampleRate), or nothing when the
// bytes are not a standard MIDI file this reader understands.
std::optional<QByteArray> render_midi_as_wave(const QByteArray &midi);

} // namespace media
