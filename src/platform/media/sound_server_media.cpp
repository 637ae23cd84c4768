#include "media/sound_server_media.h"

#include "media/avi_sound.h"
#include "media/midi_synth.h"
#include "media/song_thread.h"
#include "media/sound_output.h"
#include "media/wave_song.h"

#include "sys/outside_wait.h"

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

namespace media {

// An open device: started by play, asked how it plays, ended by close.
class MediaDevice
{
public:
    virtual ~MediaDevice() = default;
    // ErrNone, or ErrCannotPlay when the device gives no sound.
    virtual int play() = 0;
    // The status command's answer: "playing" until the song is played out; ErrDeviceLost
    // where the server lost it.
    virtual int mode(QString &reply) const = 0;
    virtual std::shared_ptr<SongSamples> song() const = 0;
};

namespace {

// A song's samples streamed to the sound device from its first one, converted as they go.
class SongDevice : public MediaDevice
{
public:
    SongDevice(std::shared_ptr<SongSamples> song, std::unique_ptr<SoundOutput> output)
        : song_(std::move(song)), output_(std::move(output))
    {
    }

    int play() override { return output_->start(song_) ? ErrNone : ErrCannotPlay; }

    int mode(QString &reply) const override
    {
        switch (output_->state()) {
        case SoundOutput::State::Playing:
            reply = QStringLiteral("playing");
            return ErrNone;
        case SoundOutput::State::Lost:
            return ErrDeviceLost;
        default:
            reply = QStringLiteral("stopped");
            return ErrNone;
        }
    }

    std::shared_ptr<SongSamples> song() const override { return song_; }

private:
    std::shared_ptr<SongSamples> song_;
    std::unique_ptr<SoundOutput> output_;
};

// Songs' threads end at once when let go of, unless a song's file holds one.
constexpr int kSongThreadsEndMs = 1000;

} // namespace

SoundServerMedia::SoundServerMedia(QString soundFont, std::optional<QAudioFormat> deviceFormat, int deviceWaitMs)
    : soundFont_(std::move(soundFont)), deviceFormat_(std::move(deviceFormat)), deviceWaitMs_(deviceWaitMs)
{
}

SoundServerMedia::~SoundServerMedia()
{
    devices_.clear();
    wait_for_song_threads(kSongThreadsEndMs);
}

std::shared_ptr<SongSamples> SoundServerMedia::song(const QString &alias) const
{
    const auto it = devices_.find(alias.toLower());
    return it == devices_.end() ? nullptr : it->second->song();
}

OpenedSong open_song(const QString &path, const QString &type, const QString &soundFont)
{
    // Anything but a folder is read as the device reads it: a special file may hold a song too.
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return {ErrFileNotFound, nullptr};
    if (type == QLatin1String("sequencer")) {
        // The song's own instruments, rendered from here on while it plays.
        auto song = std::make_shared<MidiSong>();
        return {song->open(path, soundFont), song};
    }
    // A recording, or the sound of a video taken out of it as one.
    auto song = std::make_shared<WaveSong>();
    return {type == QLatin1String("waveaudio") ? song->open(path) : song->open_image(AviSound::open(path)),
            song};
}

int SoundServerMedia::open(const Command &c)
{
    if (c.type != QLatin1String("waveaudio") && c.type != QLatin1String("avivideo")
        && c.type != QLatin1String("sequencer"))
        return ErrUnknownCommand;
    QElapsedTimer clock;
    clock.start();
    // The device is reached while the file is read, and both are waited for the device's wait.
    auto output = std::make_unique<SoundOutput>(deviceFormat_, deviceWaitMs_);
    output->reach();
    // The job owns what it fills: once given up on, it may end long after.
    const auto opened = std::make_shared<OpenedSong>();
    const bool read = sys::run_off_window(
        [opened, path = c.path, type = c.type, font = soundFont_] { *opened = open_song(path, type, font); },
        deviceWaitMs_);
    if (!read)
        return ErrFileNotReady;
    if (opened->error != ErrNone)
        return opened->error;
    switch (output->reached(int(std::max<qint64>(0, deviceWaitMs_ - clock.elapsed())))) {
    case SoundOutput::Reach::NoDevice:
        return ErrNoDevice;
    case SoundOutput::Reach::NoAnswer:
        return ErrNoAnswer;
    case SoundOutput::Reach::Reached:
        break;
    }
    devices_[c.alias.toLower()] = std::make_unique<SongDevice>(opened->song, std::move(output));
    return ErrNone;
}

int SoundServerMedia::send(const QString &command, QString &reply)
{
    const Command c = parse_command(command);
    const QString alias = c.alias.toLower();
    const auto it = devices_.find(alias);
    MediaDevice *device = it == devices_.end() ? nullptr : it->second.get();
    switch (c.verb) {
    case Command::Invalid:
        return ErrUnknownCommand;
    case Command::Open:
        return device ? ErrAliasInUse : open(c);
    case Command::Play:
        if (!device)
            return ErrNotOpen;
        return device->play();
    case Command::Status:
        if (!device)
            return ErrNotOpen;
        if (c.item != QLatin1String("mode"))
            return ErrUnknownCommand;
        return device->mode(reply);
    case Command::Close:
        if (!device)
            return ErrNotOpen;
        devices_.erase(it);
        return ErrNone;
    }
    return ErrUnknownCommand;
}

} // namespace media
