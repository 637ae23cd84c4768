#include "media/riff.h"

#include <QFile>
#include <QtEndian>

namespace media {

qint64 avi_duration_ms(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The main header comes first, in the file's opening list.
    const QByteArray head = f.read(64 * 1024);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "AVI ")
        return -1;
    const qsizetype at = head.indexOf("avih");
    if (at < 0 || at + 8 + 20 > head.size())
        return -1;
    const quint64 microsPerFrame = qFromLittleEndian<quint32>(head.constData() + at + 8);
    const quint64 frames = qFromLittleEndian<quint32>(head.constData() + at + 8 + 16);
    if (microsPerFrame == 0 || frames == 0)
        return -1;
    return qint64(microsPerFrame * frames / 1000);
}

} // namespace media
