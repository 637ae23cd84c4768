#include "media/qt_media_interface.h"

#include "media/midi_synth.h"
#include "media/riff.h"
#include "media/sound_output.h"
#include "media/wave_song.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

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
};

namespace {

// How long play waits for a video's sound to start before it gives up.
constexpr int kVideoStartMs = 5000;

// The sound of a video file, played by Qt Multimedia. Play waits until the player's sound
// runs, so a file it cannot play, or one with no sound, is reported at once rather than
// waited out in silence. Where the machine has no sound device at all, the device "plays"
// for the length the header gives, as every song does there.
class VideoDevice : public MediaDevice
{
public:
    VideoDevice(const QString &path, qint64 lengthMs) : lengthMs_(lengthMs)
    {
        player_.setAudioOutput(&output_);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                         [this](QMediaPlayer::Error e, const QString &) {
                             if (e != QMediaPlayer::NoError)
                                 failed_ = true;
                         });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
                         [this](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::EndOfMedia)
                                 ended_ = true;
                             if (s == QMediaPlayer::InvalidMedia)
                                 failed_ = true;
                         });
        player_.setSource(QUrl::fromLocalFile(path));
    }

    int play() override
    {
        ended_ = false;
        clock_.invalidate();
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            clock_.start();
            return ErrNone;
        }
        player_.setPosition(0);
        player_.play();
        if (!started()) {
            player_.stop();
            return ErrCannotPlay;
        }
        clock_.start();
        return ErrNone;
    }

    bool playing() const override
    {
        if (!clock_.isValid())
            return false;
        if (QMediaDevices::defaultAudioOutput().isNull())
            return clock_.elapsed() < lengthMs_;
        return !ended_ && !failed_;
    }

private:
    // Waits until the player's position moves with sound to give, it fails, or it gives up.
    bool started()
    {
        QEventLoop wait;
        QTimer limit;
        limit.setSingleShot(true);
        const auto check = [&] {
            if (failed_ || ended_ || (player_.hasAudio() && player_.position() > 0))
                wait.quit();
        };
        QObject::connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
        QObject::connect(&player_, &QMediaPlayer::positionChanged, &wait, check);
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &wait, check);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &wait, check);
        limit.start(kVideoStartMs);
        check();
        if (limit.isActive())
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        return !failed_ && player_.hasAudio() && player_.position() > 0;
    }

    QMediaPlayer player_;
    QAudioOutput output_;
    qint64 lengthMs_;
    QElapsedTimer clock_; // from play
    bool failed_ = false;
    bool ended_ = false;
};

// A song's samples streamed to the sound device from its first one, converted as they go.
// complete tells whether the song's length is known yet; lengthMs gives it.
class SongDevice : public MediaDevice
{
public:
    SongDevice(std::shared_ptr<SongSamples> song, const std::optional<QAudioFormat> &deviceFormat,
               std::function<bool()> complete, std::function<qint64()> lengthMs)
        : output_(std::move(song), deviceFormat), complete_(std::move(complete)),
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

private:
    SoundOutput output_;
    std::function<bool()> complete_;
    std::function<qint64()> lengthMs_;
    QElapsedTimer clock_; // from play
};

} // namespace

QtMediaInterface::QtMediaInterface(QString soundFont, std::optional<QAudioFormat> deviceFormat)
    : soundFont_(std::move(soundFont)), deviceFormat_(std::move(deviceFormat))
{
}
QtMediaInterface::~QtMediaInterface() = default;

int QtMediaInterface::send(const QString &command, QString &reply)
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
                song, deviceFormat_, [song] { return song->finished(); }, [song] { return song->lengthMs(); });
            return ErrNone;
        }
        if (c.type == QLatin1String("waveaudio")) {
            auto song = std::make_shared<WaveSong>();
            if (const int error = song->open(c.path))
                return error;
            const qint64 length = song->lengthMs();
            devices_[alias] = std::make_unique<SongDevice>(
                std::move(song), deviceFormat_, [] { return true; }, [length] { return length; });
            return ErrNone;
        }
        const qint64 length = avi_duration_ms(c.path);
        if (length < 0)
            return ErrInvalidFile;
        devices_[alias] = std::make_unique<VideoDevice>(c.path, length);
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
