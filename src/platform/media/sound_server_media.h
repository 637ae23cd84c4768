#pragma once
// The program's media interface, which plays songs on the sound server through libpulse: WAVE
// recordings decoded with libsndfile (wave_song.h), the sound of AVI files read from them as
// such recordings (avi_sound.h; their pictures are not shown), and MIDI songs rendered with
// their own instruments (midi_synth.h), all streamed to the server's default device from their
// first sample (sound_output.h). One device per alias.
//
// Open reads the song's file off the window's thread, since the drive it lies on may be slow or
// hung, while the song's connection reaches the sound server; the window waits for both the
// device wait at most. A file the libraries cannot read, a video without sound, no server that
// takes the connection (or no device on it) and one that does not answer in time fail at open,
// as the windows expect. A song plays until the server has played it; one the server loses
// meanwhile answers the status command with ErrDeviceLost.

#include "media/media_commands.h"
#include "media/midi_synth.h"
#include "media/sound_output.h"

#include <QAudioFormat>
#include <map>
#include <memory>
#include <optional>

namespace media {

class MediaDevice;

// A song file opened as the device type (waveaudio, avivideo, sequencer) plays it, soundFont
// for MIDI songs: ErrNone and its samples, or the error open gives for it. Reads the file: off
// the window's thread.
struct OpenedSong
{
    int error = ErrNone;
    std::shared_ptr<SongSamples> song;
};
OpenedSong open_song(const QString &path, const QString &type, const QString &soundFont);

class SoundServerMedia : public MediaInterface
{
public:
    // soundFont: the General MIDI sound font MIDI songs are played with. deviceFormat: the
    // format songs are put in for the sound device, where it is not to be agreed with the
    // device (a device that wants another rate, for a test). deviceWaitMs: how long open and
    // play wait for the song's file and the device.
    explicit SoundServerMedia(QString soundFont = default_sound_font(),
                              std::optional<QAudioFormat> deviceFormat = {}, int deviceWaitMs = kDeviceWaitMs);
    // Closes what is open, and waits a moment for the songs' threads to end: at exit, nothing
    // of a song may run on once the libraries it uses are let go of.
    ~SoundServerMedia() override;
    int send(const QString &command, QString &reply) override;
    // The song open under alias, as the sound server would pull it (none where nothing is
    // open under it): a test reads it through a SongStream, in place of playing it.
    std::shared_ptr<SongSamples> song(const QString &alias) const;

private:
    int open(const Command &c);

    QString soundFont_;
    std::optional<QAudioFormat> deviceFormat_;
    int deviceWaitMs_;
    std::map<QString, std::unique_ptr<MediaDevice>> devices_; // by alias, lower case
};

} // namespace media
