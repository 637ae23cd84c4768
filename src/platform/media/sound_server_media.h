#pragma once
// The program's media interface: WAVE recordings decoded with libsndfile (wave_song.h), the
// sound of AVI files read from them as such recordings (avi_sound.h; their pictures are not
// shown), and MIDI songs rendered with their own instruments (midi_synth.h), all streamed to the
// sound device from their first sample (sound_output.h). One device per alias.
//
// A file is checked when it is opened: a recording, a video's sound or a MIDI file the
// libraries cannot read, or a video without sound, fails at open, as the windows expect. Where
// the machine has no sound device, a song "plays" silently for its length, so it always runs
// its course and ends.

#include "media/media_commands.h"
#include "media/midi_synth.h"
#include "media/sound_output.h"

#include <QAudioFormat>
#include <map>
#include <memory>
#include <optional>

namespace media {

class MediaDevice;

class SoundServerMedia : public MediaInterface
{
public:
    // soundFont: the General MIDI sound font MIDI songs are played with. deviceFormat: the
    // format songs are put in for the sound device, where it is not to be agreed with the
    // device (a device that wants another rate, for a test). deviceWaitMs: how long play waits
    // for the device to start.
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
    QString soundFont_;
    std::optional<QAudioFormat> deviceFormat_;
    int deviceWaitMs_;
    std::map<QString, std::unique_ptr<MediaDevice>> devices_; // by alias, lower case
};

} // namespace media
