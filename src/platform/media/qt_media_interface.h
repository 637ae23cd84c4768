#pragma once
// The program's media interface: sound and video files played through Qt Multimedia (sound
// only; a video's pictures are not shown). One device per alias.
//
// A file is checked when it is opened (it must exist and be a RIFF file of the device's
// kind), so a bad file fails at open, as the windows expect. Its length is read from its
// header: where the machine has no sound device and the player gives up, the device goes on
// "playing" for that long, so a song always runs its course and ends. A MIDI file is rendered
// at open with its own instruments (midi_synth.h) and played as sound.

#include "media/media_commands.h"
#include "media/midi_synth.h"

#include <map>
#include <memory>

namespace media {

class QtMediaInterface : public MediaInterface
{
public:
    explicit QtMediaInterface(const QString &soundFont = default_sound_font());
    ~QtMediaInterface() override;
    int send(const QString &command, QString &reply) override;

private:
    struct Device;
    std::unique_ptr<MidiSynth> midi_;
    std::map<QString, std::unique_ptr<Device>> devices_; // by alias, lower case
};

} // namespace media
