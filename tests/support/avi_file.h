#pragma once
// AVI files for the tests that play the sound of videos: small uncompressed pictures and one
// sound stream, laid out as recording software lays them out. Header only.

#include "riff_bytes.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

struct AviContents
{
    int pictures = 0;       // 8 x 8 pictures of 24-bit colour, five a second, as stream 0
    QByteArray soundFormat; // the sound stream's format (a WAVE file's "fmt " chunk); none if empty
    QByteArray sound;       // its bytes, in chunks of soundChunk bytes after each picture
    int soundChunk = 4096;
    bool grouped = false;   // each picture and its sound in a 'rec ' list
    bool continued = false; // the second half of the movie in a further RIFF chunk, "AVIX"
};

inline QByteArray avi_file(const AviContents &c)
{
    const auto put32 = [](QByteArray &b, quint32 v) {
        char x[4];
        qToLittleEndian(v, x);
        b.append(x, 4);
    };
    const int pictureBytes = 8 * 8 * 3;
    const bool hasSound = !c.soundFormat.isEmpty();
    const int streams = (c.pictures > 0) + hasSound;
    const auto stream_list = [&](const char *type, const QByteArray &format) {
        QByteArray strh(type, 4);
        strh.append(QByteArray(4, '\0')); // handler
        for (int i = 0; i < 12; ++i)
            put32(strh, 0);
        return riff_chunk_of("LIST", "strl" + riff_chunk_of("strh", strh) + riff_chunk_of("strf", format));
    };
    QByteArray avih;
    for (const quint32 v :
         {200000u, 0u, 0u, 0x10u, quint32(c.pictures), 0u, quint32(streams), 0u, 8u, 8u, 0u, 0u, 0u, 0u})
        put32(avih, v);
    QByteArray headers = "hdrl" + riff_chunk_of("avih", avih);
    if (c.pictures > 0) {
        QByteArray bitmap;
        for (const quint32 v : {40u, 8u, 8u, 0x180001u, 0u, quint32(pictureBytes), 0u, 0u, 0u, 0u})
            put32(bitmap, v);
        headers += stream_list("vids", bitmap);
    }
    if (hasSound)
        headers += stream_list("auds", c.soundFormat);

    // The movie: a picture, then its part of the sound; the sound left after the last picture
    // follows in chunks of its own.
    const QByteArray soundId = c.pictures > 0 ? "01wb" : "00wb";
    QList<QByteArray> pieces;
    qsizetype soundAt = 0;
    for (int p = 0; p < c.pictures || (hasSound && soundAt < c.sound.size()); ++p) {
        QByteArray piece;
        if (p < c.pictures)
            piece += riff_chunk_of("00db", QByteArray(pictureBytes, char(p * 16)));
        if (hasSound && soundAt < c.sound.size()) {
            piece += riff_chunk_of(soundId.constData(), c.sound.mid(soundAt, c.soundChunk));
            soundAt += c.soundChunk;
        }
        pieces << (c.grouped ? riff_chunk_of("LIST", "rec " + piece) : piece);
    }
    const qsizetype half = c.continued ? pieces.size() / 2 : pieces.size();
    QByteArray movi("movi");
    for (qsizetype i = 0; i < half; ++i)
        movi += pieces[i];
    QByteArray file = riff_chunk_of("RIFF",
                                    "AVI " + riff_chunk_of("LIST", headers) + riff_chunk_of("LIST", movi));
    if (c.continued) {
        QByteArray rest("movi");
        for (qsizetype i = half; i < pieces.size(); ++i)
            rest += pieces[i];
        file += riff_chunk_of("RIFF", "AVIX" + riff_chunk_of("LIST", rest));
    }
    return file;
}
