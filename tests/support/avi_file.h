#pragma once
// AVI files for the tests that play the sound of videos: small uncompressed pictures and one
// sound stream, laid out as recording software lays them out, with the index it writes or
// none. Header only.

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
    enum Index {
        NoIndex,
        OldIndex,    // "idx1" after the movie, its places from the movie list's type
        PartIndexes, // OpenDML: an index part ("ix01") in each movie list, listed in the sound
                     // stream's header ("indx")
    };
    Index index = NoIndex;
    int pictureBytes = 8 * 8 * 3; // more for pictures as a camera's are
    bool padOddChunks = true;     // false: as a writer that leaves out the pad byte of an odd chunk
};

namespace avi_file_detail {

inline void put32(QByteArray &b, quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

inline void put64(QByteArray &b, quint64 v)
{
    put32(b, quint32(v));
    put32(b, quint32(v >> 32));
}

// A chunk of a movie list: its name, and where its header lies from the list's type.
struct Placed
{
    QByteArray id;
    qsizetype at;
    qsizetype size;
};

} // namespace avi_file_detail

inline QByteArray avi_file(const AviContents &c)
{
    using namespace avi_file_detail;
    const bool hasSound = !c.soundFormat.isEmpty();
    const int streams = (c.pictures > 0) + hasSound;
    const QByteArray soundId = c.pictures > 0 ? "01wb" : "00wb";

    // The movie: a picture, then its part of the sound; the sound left after the last picture
    // follows in chunks of its own.
    QList<QByteArray> pieces;
    qsizetype soundAt = 0;
    for (int p = 0; p < c.pictures || (hasSound && soundAt < c.sound.size()); ++p) {
        QByteArray piece;
        if (p < c.pictures)
            piece += riff_chunk_of("00db", QByteArray(c.pictureBytes, char(p * 16)));
        if (hasSound && soundAt < c.sound.size()) {
            QByteArray chunk = riff_chunk_of(soundId.constData(), c.sound.mid(soundAt, c.soundChunk));
            if (!c.padOddChunks && c.sound.mid(soundAt, c.soundChunk).size() % 2)
                chunk.chop(1);
            piece += chunk;
            soundAt += c.soundChunk;
        }
        pieces << (c.grouped ? riff_chunk_of("LIST", "rec " + piece) : piece);
    }
    const qsizetype half = c.continued ? pieces.size() / 2 : pieces.size();
    // The movie lists' bodies, from their type on, and their chunks of pictures and sound.
    QList<QByteArray> movies;
    QList<QList<Placed>> placed;
    for (const auto &[from, to] : {std::pair(qsizetype(0), half), std::pair(half, pieces.size())}) {
        if (from == to && from > 0)
            break;
        QByteArray movi("movi");
        QList<Placed> chunks;
        for (qsizetype i = from; i < to; ++i) {
            const QByteArray &piece = pieces[i];
            for (qsizetype at = c.grouped ? 12 : 0; at + 8 <= piece.size();) {
                const qsizetype size = qFromLittleEndian<quint32>(piece.constData() + at + 4);
                chunks << Placed{piece.mid(at, 4), movi.size() + at, size};
                at += 8 + size + (c.padOddChunks ? size % 2 : 0);
            }
            movi += piece;
        }
        movies << movi;
        placed << chunks;
    }

    const int pictureRate = 5;
    const auto stream_list = [&](const char *type, const QByteArray &format, const QByteArray &more) {
        QByteArray strh(type, 4);
        strh.append(QByteArray(4, '\0')); // handler
        for (int i = 0; i < 12; ++i)
            put32(strh, 0);
        return riff_chunk_of("LIST",
                             "strl" + riff_chunk_of("strh", strh) + riff_chunk_of("strf", format) + more);
    };
    // The headers, the sound stream's index of index parts given where those parts lie (each
    // at its movie list's end).
    const auto headers = [&](const QList<qint64> &partsAt) {
        QByteArray avih;
        for (const quint32 v : {1000000u / pictureRate, 0u, 0u, 0x10u, quint32(c.pictures), 0u,
                                quint32(streams), 0u, 8u, 8u, 0u, 0u, 0u, 0u})
            put32(avih, v);
        QByteArray list = "hdrl" + riff_chunk_of("avih", avih);
        if (c.pictures > 0) {
            QByteArray bitmap;
            for (const quint32 v : {40u, 8u, 8u, 0x180001u, 0u, quint32(c.pictureBytes), 0u, 0u, 0u, 0u})
                put32(bitmap, v);
            list += stream_list("vids", bitmap, {});
        }
        if (hasSound) {
            QByteArray indx;
            if (c.index == AviContents::PartIndexes) {
                indx = QByteArray::fromHex("04000000");
                put32(indx, quint32(partsAt.size()));
                indx += soundId + QByteArray(12, '\0');
                for (const qint64 at : partsAt) {
                    put64(indx, quint64(at));
                    put32(indx, 0);
                    put32(indx, 0);
                }
                indx = riff_chunk_of("indx", indx);
            }
            list += stream_list("auds", c.soundFormat, indx);
        }
        return riff_chunk_of("LIST", list);
    };

    // Where each movie list's type lies in the file, once the headers' size is known.
    const qsizetype headerBytes = headers(QList<qint64>(movies.size(), 0)).size();
    QList<qint64> moviesAt;
    QList<qint64> partsAt;
    for (qsizetype m = 0; m < movies.size(); ++m) {
        // A further movie list's type follows the one before, its RIFF header and its own.
        moviesAt << (m == 0 ? 12 + headerBytes + 8 : moviesAt.back() + movies[m - 1].size() + 20);
        if (c.index != AviContents::PartIndexes || !hasSound)
            continue;
        QByteArray part = QByteArray::fromHex("02000001");
        QByteArray entries;
        int n = 0;
        for (const Placed &p : placed[m])
            if (p.id == soundId) {
                put32(entries, quint32(p.at + 8));
                put32(entries, quint32(p.size));
                ++n;
            }
        put32(part, quint32(n));
        part += soundId;
        put64(part, quint64(moviesAt[m]));
        put32(part, 0);
        partsAt << moviesAt[m] + movies[m].size();
        movies[m] += riff_chunk_of("ix01", part + entries);
    }
    QByteArray first = "AVI " + headers(partsAt) + riff_chunk_of("LIST", movies[0]);
    if (c.index == AviContents::OldIndex) {
        QByteArray idx1;
        for (const Placed &p : placed[0]) {
            idx1 += p.id;
            put32(idx1, p.id == "00db" ? 0x10 : 0);
            put32(idx1, quint32(p.at));
            put32(idx1, quint32(p.size));
        }
        first += riff_chunk_of("idx1", idx1);
    }
    QByteArray file = riff_chunk_of("RIFF", first);
    for (qsizetype m = 1; m < movies.size(); ++m)
        file += riff_chunk_of("RIFF", "AVIX" + riff_chunk_of("LIST", movies[m]));
    return file;
}
