#include "media/qt_media_interface.h"

#include "media/midi_synth.h"
#include "media/riff.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTemporaryFile>
#include <QUrl>

namespace media {

struct QtMediaInterface::Device
{
    std::unique_ptr<QTemporaryFile> rendered; // a MIDI song as samples
    QMediaPlayer player;
    QAudioOutput output;
    qint64 lengthMs = 0;
    QElapsedTimer clock; // from play
    bool failed = false; // the player gave up: the length alone tells when it ends
    bool ended = false;

    explicit Device(const QString &path)
    {
        player.setAudioOutput(&output);
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &player,
                         [this](QMediaPlayer::Error e, const QString &) {
                             if (e != QMediaPlayer::NoError)
                                 failed = true;
                         });
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &player,
                         [this](QMediaPlayer::MediaStatus s) {
                             if (s == QMediaPlayer::EndOfMedia)
                                 ended = true;
                             if (s == QMediaPlayer::InvalidMedia)
                                 failed = true;
                         });
        player.setSource(QUrl::fromLocalFile(path));
    }

    bool playing() const
    {
        if (!clock.isValid() || ended)
            return false;
        if (failed)
            return clock.elapsed() < lengthMs;
        return true;
    }
};

QtMediaInterface::QtMediaInterface(const QString &soundFont) : midi_(std::make_unique<MidiSynth>(soundFont)) {}
QtMediaInterface::~QtMediaInterface() = default;

int QtMediaInterface::send(const QString &command, QString &reply)
{
    const Command c = parse_command(command);
    const QString alias = c.alias.toLower();
    const auto it = devices_.find(alias);
    Device *device = it == devices_.end() ? nullptr : it->second.get();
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
        QString path = c.path;
        QString type = c.type;
        std::unique_ptr<QTemporaryFile> rendered;
        if (type == QLatin1String("sequencer")) {
            // The song's instruments are rendered to samples here and played as a recording.
            std::vector<qint16> samples;
            if (const int error = midi_->render(path, samples))
                return error;
            const QByteArray wave = wave_file(samples, kMidiSampleRate, kMidiChannels);
            rendered = std::make_unique<QTemporaryFile>(
                QDir::temp().filePath(QStringLiteral("song-XXXXXX.wav")));
            if (!rendered->open() || rendered->write(wave) != wave.size() || !rendered->flush())
                return ErrCannotPlay;
            path = rendered->fileName();
            type = QStringLiteral("waveaudio");
        }
        const qint64 length = riff_duration_ms(path, type);
        if (length < 0)
            return ErrInvalidFile;
        auto d = std::make_unique<Device>(path);
        d->rendered = std::move(rendered);
        d->lengthMs = length;
        devices_[alias] = std::move(d);
        return ErrNone;
    }
    case Command::Play:
        if (!device)
            return ErrNotOpen;
        device->ended = false;
        device->player.setPosition(0);
        device->player.play();
        device->clock.start();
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
