#pragma once
// RIFF files (AVI, WAVE): their chunks walked one header at a time, so that what is not wanted
// (a video's pictures) is never read.

#include <QByteArray>

class QIODevice;

namespace media {

struct RiffChunk
{
    QByteArray id;   // its four characters
    QByteArray form; // of a RIFF or LIST chunk, its type ("AVI ", "hdrl", "movi", ...); else empty
    qint64 body = 0; // where its contents start (after a list's type)
    qint64 end = 0;  // where its contents end, cut at the end of what holds it
    qint64 next = 0; // where the chunk after it starts
};

// The chunk whose header is at `at` in file, within what ends at `end`; false when no whole
// header fits there. A chunk that says it is longer than what holds it is cut at its end, so a
// file cut short keeps what it has.
bool riff_chunk(QIODevice &file, qint64 at, qint64 end, RiffChunk &chunk);

// A chunk of id holding bytes, padded to an even length, added to out.
void append_riff_chunk(QByteArray &out, const char *id, const QByteArray &bytes);

} // namespace media
