#include "media/riff.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace media {

namespace {

// What one read takes at the least: a chunk's header and those after it where chunks are small.
// Where the reads come close together, each takes twice the one before, up to the most.
constexpr qint64 kWindowBytes = 64;
constexpr qint64 kMostWindowBytes = 64 * 1024;

} // namespace

bool FourCC::printable() const
{
    return std::all_of(std::begin(c), std::end(c), [](char ch) { return ch >= 0x20 && ch <= 0x7E; });
}

RiffReader::RiffReader(QIODevice &file, qint64 maxReads, qint64 maxBytes)
    : file_(file), size_(file.size()), maxReads_(maxReads), maxBytes_(maxBytes)
{
}

QByteArrayView RiffReader::bytes(qint64 at, qint64 n)
{
    n = std::min(n, size_ - at);
    if (at < 0 || n <= 0)
        return {};
    if (windowAt_ >= 0 && at >= windowAt_ && at + n <= windowAt_ + window_.size())
        return QByteArrayView(window_).sliced(at - windowAt_, n);
    if (spent())
        return {};
    const qint64 gap = at - (windowAt_ + window_.size());
    const bool close = windowAt_ >= 0 && at >= windowAt_ && gap < window_.size();
    windowBytes_ = close ? std::min(2 * windowBytes_, kMostWindowBytes) : kWindowBytes;
    const qint64 want = std::min(std::max(n, windowBytes_), size_ - at);
    window_.resize(want);
    ++reads_;
    windowAt_ = -1;
    if (!file_.seek(at))
        return {};
    const qint64 got = file_.read(window_.data(), want);
    if (got <= 0)
        return {};
    bytesRead_ += got;
    window_.resize(got);
    windowAt_ = at;
    return QByteArrayView(window_).first(std::min(n, got));
}

quint32 riff_number(const char *bytes)
{
    return qFromLittleEndian<quint32>(bytes);
}

bool riff_chunk(RiffReader &file, qint64 at, qint64 end, RiffChunk &chunk)
{
    // Compared without adding to at: an index may give a place near the largest number.
    if (at < 0 || at > end - 8)
        return false;
    const QByteArrayView header = file.bytes(at, 12);
    if (header.size() < 8)
        return false;
    std::memcpy(chunk.id.c, header.data(), 4);
    chunk.form = {};
    chunk.body = at + 8;
    const qint64 said = chunk.body + riff_number(header.data() + 4);
    chunk.cut = said > end;
    chunk.end = std::min(end, said);
    chunk.next = chunk.end + ((chunk.end - chunk.body) & 1);
    if (chunk.id == "RIFF" || chunk.id == "LIST") {
        if (chunk.body + 4 > chunk.end || header.size() < 12)
            return false;
        std::memcpy(chunk.form.c, header.data() + 8, 4);
        chunk.body += 4;
    }
    return true;
}

} // namespace media
