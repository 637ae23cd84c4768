#include "media/qt_media_interface.h"

#include "media/midi_synth.h"
#include "media/riff.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace media {

// An open device: started by play, asked whether it still plays, ended by close.
class MediaDevice
{
public:
    virtual ~MediaDevice() = default;
    virtual void play() = 0;
    virtual bool playing() const = 0;
};

namespace {

// A sound or video file played by Qt Multimedia.
class FileDevice : public MediaDevice
{
public:
    FileDevice(const QString &path, qint64 lengthMs) : lengthMs_(lengthMs)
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

    void play() override
    {
        ended_ = false;
        player_.setPosition(0);
        player_.play();
        clock_.start();
    }

    bool playing() const override
    {
        if (!clock_.isValid() || ended_)
            return false;
        if (failed_)
            return clock_.elapsed() < lengthMs_;
        return true;
    }

private:
    QMediaPlayer player_;
    QAudioOutput output_;
    qint64 lengthMs_;
    QElapsedTimer clock_; // from play
    bool failed_ = false; // the player gave up: the length alone tells when it ends
    bool ended_ = false;
};

// A MIDI song: rendered as it plays, its samples streamed to the sound device. The clock
// from play tells when it ends, the song's length being known once it is rendered; where
// the machine has no sound device that is all there is.
class SongDevice : public MediaDevice
{
public:
    explicit SongDevice(std::unique_ptr<MidiSong> song) : song_(std::move(song)), source_(*song_)
    {
        const QAudioDevice out = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(kMidiSampleRate);
        format.setChannelCount(kMidiChannels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!out.isNull() && out.isFormatSupported(format))
            sink_ = std::make_unique<QAudioSink>(out, format);
    }

    ~SongDevice() override { halt(); }

    void play() override
    {
        halt();
        source_.rewind();
        if (sink_)
            sink_->start(&source_);
        clock_.start();
    }

    bool playing() const override
    {
        return clock_.isValid() && (!song_->finished() || clock_.elapsed() < song_->lengthMs());
    }

private:
    // Stops the sound. The PulseAudio sink handles pending events while it stops and may
    // then feed the stream it has just let go of, which aborts; suspended first, it feeds
    // nothing.
    void halt()
    {
        if (!sink_ || sink_->state() == QAudio::StoppedState)
            return;
        sink_->suspend();
        sink_->stop();
    }

    std::unique_ptr<MidiSong> song_;
    MidiSongStream source_;
    std::unique_ptr<QAudioSink> sink_; // none without a sound device
    QElapsedTimer clock_;
};

} // namespace

QtMediaInterface::QtMediaInterface(QString soundFont) : soundFont_(std::move(soundFont)) { }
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
            auto song = std::make_unique<MidiSong>();
            if (const int error = song->open(c.path, soundFont_))
                return error;
            devices_[alias] = std::make_unique<SongDevice>(std::move(song));
            return ErrNone;
        }
        const qint64 length = riff_duration_ms(c.path, c.type);
        if (length < 0)
            return ErrInvalidFile;
        devices_[alias] = std::make_unique<FileDevice>(c.path, length);
        return ErrNone;
    }
    case Command::Play:
        if (!device)
            return ErrNotOpen;
        device->play();
        return ErrNone;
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
