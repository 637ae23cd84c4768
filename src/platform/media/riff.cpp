#include "media/riff.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace media {

bool riff_chunk(QIODevice &file, qint64 at, qint64 end, RiffChunk &chunk)
{
    if (at < 0 || at + 8 > end || !file.seek(at))
        return false;
    const QByteArray header = file.read(8);
    if (header.size() != 8)
        return false;
    chunk.id = header.left(4);
    chunk.form.clear();
    chunk.body = at + 8;
    chunk.end = std::min(end, chunk.body + qint64(qFromLittleEndian<quint32>(header.constData() + 4)));
    chunk.next = chunk.end + ((chunk.end - chunk.body) & 1);
    if (chunk.id == "RIFF" || chunk.id == "LIST") {
        if (chunk.body + 4 > chunk.end)
            return false;
        chunk.form = file.read(4);
        if (chunk.form.size() != 4)
            return false;
        chunk.body += 4;
    }
    return true;
}

void append_riff_chunk(QByteArray &out, const char *id, const QByteArray &bytes)
{
    char size[4];
    qToLittleEndian(quint32(bytes.size()), size);
    out.append(id, 4);
    out.append(size, 4);
    out.append(bytes);
    if (bytes.size() & 1)
        out.append('\0');
}

} // namespace media
