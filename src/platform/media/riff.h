#pragma once
// RIFF files (AVI, WAVE): their chunks walked one header at a time, so that what is not wanted
// (a video's pictures) is never read. The walk reads through a RiffReader, which counts its
// reads against a budget: a damaged file that seems to hold millions of chunks ends the walk
// instead of holding it.

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>

class QIODevice;

namespace media {

// A chunk's four characters.
struct FourCC
{
    char c[4] = {};

    bool operator==(const char (&id)[5]) const { return std::memcmp(c, id, 4) == 0; }
    bool operator==(const FourCC &) const = default;
    // Printable characters, as every chunk name is; bytes of a damaged file seldom are.
    bool printable() const;
};

// Reads a file in windows: a read asked for that lies in the last window read is served from
// it, and windows grow where reads come close together, so walking small chunks reads the file
// once, in few reads. What it reads is counted, and once more than the budget allows has been
// read, it reads nothing more.
class RiffReader
{
public:
    // file is open for reading.
    RiffReader(QIODevice &file, qint64 maxReads, qint64 maxBytes);

    qint64 size() const { return size_; }
    // n bytes at at, fewer where the file ends; empty past the end, where the file cannot be
    // read, or once the budget is spent. Valid until the next call.
    QByteArrayView bytes(qint64 at, qint64 n);
    bool spent() const { return reads_ >= maxReads_ || bytesRead_ >= maxBytes_; }

private:
    QIODevice &file_;
    qint64 size_;
    qint64 maxReads_;
    qint64 maxBytes_;
    qint64 reads_ = 0;
    qint64 bytesRead_ = 0;
    QByteArray window_;
    qint64 windowAt_ = -1;
    qint64 windowBytes_ = 0; // what the next read takes at the least
};

struct RiffChunk
{
    FourCC id;
    FourCC form;     // of a RIFF or LIST chunk, its type ("AVI ", "hdrl", "movi", ...); else empty
    qint64 body = 0; // where its contents start (after a list's type)
    qint64 end = 0;  // where its contents end, cut at the end of what holds it
    qint64 next = 0; // where the chunk after it starts
    bool cut = false; // it says it is longer than what holds it
};

// The chunk whose header is at `at` in the file, within what ends at `end`; false when no whole
// header fits there. A chunk that says it is longer than what holds it is cut at its end, so a
// file cut short keeps what it has.
bool riff_chunk(RiffReader &file, qint64 at, qint64 end, RiffChunk &chunk);

// The 32-bit little-endian number at bytes.
quint32 riff_number(const char *bytes);

} // namespace media
