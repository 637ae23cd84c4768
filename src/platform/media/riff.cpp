#include "media/riff.h"

#include <QDataStream>
#include <QFile>
#include <QtEndian>
#include <algorithm>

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

QByteArray wave_file(const std::vector<qint16> &samples, int rate)
{
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray b;
    QDataStream out(&b, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (qint16 s : samples)
        out << s;
    return b;
}

} // namespace media
