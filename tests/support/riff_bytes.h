#pragma once
// RIFF chunks (WAVE, AVI) made and read in the tests' own files. Header only.

#include <QByteArray>
#include <QtEndian>

// A RIFF chunk: its four-letter name, its size, its body and the pad byte of an odd body.
inline QByteArray riff_chunk_of(const char *id, const QByteArray &body)
{
    QByteArray c(id, 4);
    char size[4];
    qToLittleEndian<quint32>(quint32(body.size()), size);
    c.append(size, 4).append(body);
    if (body.size() % 2)
        c.append('\0');
    return c;
}

// The body of the first chunk of id among the chunks of a RIFF file (after its 12-byte
// header); empty when there is none.
inline QByteArray riff_chunk_body(const QByteArray &file, const char *id)
{
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const quint32 size = qFromLittleEndian<quint32>(file.constData() + at + 4);
        if (file.mid(at, 4) == id)
            return file.mid(at + 8, qsizetype(size));
        at += 8 + qsizetype(size) + qsizetype(size % 2);
    }
    return {};
}
