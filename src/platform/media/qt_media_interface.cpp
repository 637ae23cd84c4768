#include "media/qt_media_interface.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QtEndian>

namespace media {

namespace {

quint32 le32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    return qFromLittleEndian<quint32>(b.constData() + at);
}

} // namespace

qint64 riff_duration_ms(const QString &path, const QString &type)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The headers that matter sit near the start of the file.
    const QByteArray head = f.read(64 * 1024);
    if (head.size() < 12 || !head.startsWith("RIFF"))
        return -1;
    const QByteArray form = head.mid(8, 4);
    if (type == QLatin1String("waveaudio")) {
        if (form != "WAVE")
            return -1;
        quint32 byteRate = 0;
        qint64 dataBytes = -1;
        qsizetype at = 12;
        while (at + 8 <= head.size()) {
            const QByteArray id = head.mid(at, 4);
            const quint32 size = le32(head, at + 4);
            if (id == "fmt ")
                byteRate = le32(head, at + 8 + 8);
            if (id == "data") {
                // The data may run past what was read; the header gives its size.
                dataBytes = std::min<qint64>(size, f.size() - (at + 8));
                break;
            }
            at += 8 + qsizetype(size) + (size & 1);
        }
        if (byteRate == 0 || dataBytes < 0)
            return -1;
        return dataBytes * 1000 / byteRate;
    }
    if (type == QLatin1String("avivideo")) {
        if (form != "AVI ")
            return -1;
        const qsizetype at = head.indexOf("avih");
        if (at < 0)
            return -1;
        const quint64 microsPerFrame = le32(head, at + 8);
        const quint64 frames = le32(head, at + 8 + 16);
        if (microsPerFrame == 0 || frames == 0)
            return -1;
        return qint64(microsPerFrame * frames / 1000);
    }
    return -1;
}

struct QtMediaInterface::Device
{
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

QtMediaInterface::QtMediaInterface() = default;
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
        if (c.type == QLatin1String("sequencer"))
            return ErrNoDevice;
        if (c.type != QLatin1String("waveaudio") && c.type != QLatin1String("avivideo"))
            return ErrUnknownCommand;
        if (!QFileInfo(c.path).isFile())
            return ErrFileNotFound;
        const qint64 length = riff_duration_ms(c.path, c.type);
        if (length < 0)
            return ErrInvalidFile;
        auto d = std::make_unique<Device>(c.path);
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
