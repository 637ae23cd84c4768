#include "media/sound_server_media.h"

#include "media/avi_sound.h"
#include "media/midi_synth.h"
#include "media/song_thread.h"
#include "media/sound_output.h"
#include "media/wave_song.h"

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QFileInfo>

#include <functional>

namespace media {

// An open device: started by play, asked whether it still plays, ended by close.
class MediaDevice
{
public:
    virtual ~MediaDevice() = default;
    // ErrNone, or ErrCannotPlay when the device gives no sound.
    virtual int play() = 0;
    virtual bool playing() const = 0;
    virtual std::shared_ptr<SongSamples> song() const = 0;
};

namespace {

// A song's samples streamed to the sound device from its first one, converted as they go.
// complete tells whether the song's length is known yet; lengthMs gives it.
class SongDevice : public MediaDevice
{
public:
    SongDevice(std::shared_ptr<SongSamples> song, const std::optional<QAudioFormat> &deviceFormat,
               int deviceWaitMs, std::function<bool()> complete, std::function<qint64()> lengthMs)
        : song_(song), output_(std::move(song), deviceFormat, deviceWaitMs), complete_(std::move(complete)),
          lengthMs_(std::move(lengthMs))
    {
    }

    int play() override
    {
        clock_.invalidate();
        if (!output_.start())
            return ErrCannotPlay;
        clock_.start();
        return ErrNone;
    }

    // A song still being rendered always plays on.
    bool playing() const override
    {
        return clock_.isValid() && (!complete_() || output_.sounding(clock_.elapsed(), lengthMs_()));
    }

    std::shared_ptr<SongSamples> song() const override { return song_; }

private:
    std::shared_ptr<SongSamples> song_;
    SoundOutput output_;
    std::function<bool()> complete_;
    std::function<qint64()> lengthMs_;
    QElapsedTimer clock_; // from play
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

int SoundServerMedia::send(const QString &command, QString &reply)
{
    const Command c = parse_command(command);
    const QString alias = c.alias.toLower();
    const auto it = devices_.find(alias);
    MediaDevice *device = it == devices_.end() ? nullptr : it->second.get();
    switch (c.verb) {
    case Command::Invalid:
        return ErrUnknownCommand;
    case Command::Open: {
        if (device)
            return ErrAliasInUse;
        if (c.type != QLatin1String("waveaudio") && c.type != QLatin1String("avivideo")
            && c.type != QLatin1String("sequencer"))
            return ErrUnknownCommand;
        if (!QFileInfo(c.path).isFile())
            return ErrFileNotFound;
        if (c.type == QLatin1String("sequencer")) {
            // The song's own instruments, rendered from here on while it plays.
            auto song = std::make_shared<MidiSong>();
            if (const int error = song->open(c.path, soundFont_))
                return error;
            devices_[alias] = std::make_unique<SongDevice>(
                song, deviceFormat_, deviceWaitMs_, [song] { return song->finished(); },
                [song] { return song->lengthMs(); });
            return ErrNone;
        }
        // A recording, or the sound of a video taken out of it as one.
        auto song = std::make_shared<WaveSong>();
        const int error = c.type == QLatin1String("waveaudio") ? song->open(c.path)
                                                               : song->open_image(AviSound::open(c.path));
        if (error)
            return error;
        const qint64 length = song->lengthMs();
        devices_[alias] = std::make_unique<SongDevice>(
            std::move(song), deviceFormat_, deviceWaitMs_, [] { return true; }, [length] { return length; });
        return ErrNone;
    }
    case Command::Play:
        if (!device)
            return ErrNotOpen;
        return device->play();
    case Command::Status:
        if (!device)
            return ErrNotOpen;
        if (c.item != QLatin1String("mode"))
            return ErrUnknownCommand;
        reply = device->playing() ? QStringLiteral("playing") : QStringLiteral("stopped");
        return ErrNone;
    case Command::Close:
        if (!device)
            return ErrNotOpen;
        devices_.erase(it);
        return ErrNone;
    }
    return ErrUnknownCommand;
}

} // namespace media
