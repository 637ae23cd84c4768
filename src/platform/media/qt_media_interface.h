#pragma once
// The program's media interface: sound and video files played through Qt Multimedia (sound
// only; a video's pictures are not shown). One device per alias.
//
// A file is checked when it is opened (it must exist and be a RIFF file of the device's
// kind, or a MIDI file FluidSynth reads), so a bad file fails at open, as the windows expect. Its length is read from its
// header: where the machine has no sound device and the player gives up, the device goes on
// "playing" for that long, so a song always runs its course and ends. A MIDI file is rendered
// with its own instruments (midi_synth.h) and its samples streamed to the sound device.

#include "media/media_commands.h"
#include "media/midi_synth.h"

#include <map>
#include <memory>

namespace media {

class MediaDevice;

class QtMediaInterface : public MediaInterface
{
public:
    // soundFont: the General MIDI sound font MIDI songs are played with.
    explicit QtMediaInterface(QString soundFont = default_sound_font());
    ~QtMediaInterface() override;
    int send(const QString &command, QString &reply) override;

private:
    QString soundFont_;
    std::map<QString, std::unique_ptr<MediaDevice>> devices_; // by alias, lower case
};

} // namespace media
