#include "media/avi_sound.h"

#include "media/riff.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <span>
#include <utility>

namespace media {

namespace {

// The most sound a WAVE header can say it holds, in whole blocks of any coding.
constexpr qint64 kMaxSoundBytes = qint64(0xFFF00000);
// A stream's format is a few bytes; one that claims more is damaged.
constexpr qint64 kMaxFormatBytes = 64 * 1024;
// The smallest format libsndfile reads: the coding, channels, rate, bytes a second, block
// alignment and bits a sample.
constexpr qsizetype kMinFormatBytes = 16;
// What opening may read, whatever the file holds: a five-minute video at 60 pictures a second
// has 36,000 chunks, each a read at most.
constexpr qint64 kMaxReads = 1 << 16;
constexpr qint64 kMaxReadBytes = qint64(16) << 20;
// The chunks of sound kept: far more than five minutes of any stream has, in a few megabytes.
constexpr size_t kMaxPieces = size_t(1) << 19;
// What a search for the next chunk after a damaged one reads at once.
constexpr qint64 kScanBytes = 64 * 1024;

struct SoundStream
{
    FourCC chunkId;     // "01wb": the stream's number, then "wb"
    QByteArray format;  // its WAVEFORMATEX, as the stream header list holds it
    qint64 maxBytes = 0;
    qint64 superIndex = -1; // its OpenDML index of indexes ("indx"), where it has one
    qint64 superIndexEnd = 0;
};

// A movie list ("movi") of the file: where its chunks lie.
struct Movie
{
    qint64 body;
    qint64 end;
    bool cutByFile; // the file ends before the list does: it was cut short
};

// The sound stream's chunks as they are found, up to the stream's cut.
class SoundIndex
{
public:
    explicit SoundIndex(qint64 maxBytes) : maxBytes_(maxBytes) { }
    bool full() const { return total_ >= maxBytes_ || pieces_.size() >= kMaxPieces; }
    // A chunk whose header says said, with size bytes of it in the file; checked where its
    // header was read and found to say so.
    void add(qint64 at, qint64 size, qint64 said, bool checked = true)
    {
        size = std::min(size, maxBytes_ - total_);
        if (size <= 0 || full())
            return;
        pieces_.push_back({at, total_, quint32(said)});
        total_ += size;
        checked_ = checked_ && checked;
    }
    qint64 total() const { return total_; }
    bool checked() const { return checked_; }
    // Where a few chunks end in part of a block (damage, or a writer that lost a byte), those
    // parts are left out, so that the blocks after them are read whole; where many do, the
    // stream was written with its blocks split between chunks, and is read as one.
    void whole_blocks(qint64 block)
    {
        const auto size = [&](size_t i) {
            return (i + 1 < pieces_.size() ? pieces_[i + 1].start : total_) - pieces_[i].start;
        };
        size_t split = 0;
        for (size_t i = 0; block > 1 && i + 1 < pieces_.size(); ++i)
            split += size(i) % block != 0;
        if (split == 0 || split * 8 > pieces_.size())
            return;
        std::vector<AviSound::Piece> kept;
        qint64 total = 0;
        for (size_t i = 0; i < pieces_.size(); ++i) {
            const qint64 n = i + 1 < pieces_.size() ? size(i) - size(i) % block : size(i);
            if (n > 0) {
                kept.push_back({pieces_[i].at, total, pieces_[i].said});
                total += n;
            }
        }
        pieces_ = std::move(kept);
        total_ = total;
    }
    std::vector<AviSound::Piece> take() { return std::move(pieces_); }

private:
    qint64 maxBytes_;
    qint64 total_ = 0;
    bool checked_ = true;
    std::vector<AviSound::Piece> pieces_;
};

// The first sound stream the headers list, numbered by its place among the streams.
bool find_sound_stream(RiffReader &file, const RiffChunk &headers, SoundStream &stream)
{
    RiffChunk list;
    int number = 0;
    for (qint64 at = headers.body; riff_chunk(file, at, headers.end, list); at = list.next) {
        if (!(list.id == "LIST") || !(list.form == "strl"))
            continue;
        QByteArray type;
        QByteArray format;
        RiffChunk part;
        for (qint64 in = list.body; riff_chunk(file, in, list.end, part); in = part.next) {
            if (part.id == "strh")
                type = file.bytes(part.body, std::min<qint64>(4, part.end - part.body)).toByteArray();
            else if (part.id == "strf" && part.end - part.body <= kMaxFormatBytes)
                format = file.bytes(part.body, part.end - part.body).toByteArray();
            else if (part.id == "indx") {
                stream.superIndex = part.body;
                stream.superIndexEnd = part.end;
            }
        }
        if (type == "auds") {
            if (format.size() < kMinFormatBytes || number > 99)
                return false;
            const QByteArray id = QByteArray::number(number).rightJustified(2, '0') + "wb";
            std::memcpy(stream.chunkId.c, id.constData(), 4);
            stream.format = format;
            const qint64 bytesPerSecond = riff_number(format.constData() + 8);
            stream.maxBytes = bytesPerSecond > 0 ? std::min(bytesPerSecond * kMaxSongSeconds, kMaxSoundBytes)
                                                 : kMaxSoundBytes;
            // Cut at a whole block: a coding of blocks decodes none of a part block.
            if (const qint64 block = qFromLittleEndian<quint16>(format.constData() + 12); block > 1)
                stream.maxBytes -= stream.maxBytes % block;
            return true;
        }
        stream.superIndex = -1;
        ++number;
    }
    return false;
}

// A chunk name movie lists hold: a stream's sound, pictures, palette change or text
// ("01wb", "00dc", "00db", "00pc", "02tx"), an index part ("ix01"), a group or padding.
bool movie_chunk_name(const char *c)
{
    const auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    const auto hex = [&](char ch) { return digit(ch) || (ch >= 'a' && ch <= 'f'); };
    switch (c[0]) {
    case 'L':
        return std::memcmp(c, "LIST", 4) == 0;
    case 'J':
        return std::memcmp(c, "JUNK", 4) == 0;
    case 'i':
        return c[1] == 'x' && hex(c[2]) && hex(c[3]);
    default:
        if (!digit(c[0]) || !digit(c[1]))
            return false;
        const QByteArrayView kind(c + 2, 2);
        return kind == "wb" || kind == "dc" || kind == "db" || kind == "pc" || kind == "tx";
    }
}

// The movie lists' chunks of the sound stream, found by their headers alone.
class MovieWalk
{
public:
    MovieWalk(RiffReader &file, const SoundStream &stream, SoundIndex &index)
        : file_(file), stream_(stream), index_(index)
    {
    }

    void walk(const Movie &movie) { list(movie.body, movie.end, movie.cutByFile, false); }

private:
    void list(qint64 at, qint64 end, bool cutByFile, bool inGroup)
    {
        while (at >= 0 && at + 8 <= end && !index_.full()) {
            // Kept: the reads below move the reader's window.
            char header[12] = {};
            const QByteArrayView read = file_.bytes(at, 12);
            if (read.size() < 8)
                return;
            std::memcpy(header, read.data(), size_t(read.size()));
            FourCC id;
            std::memcpy(id.c, header, 4);
            if (!id.printable()) {
                at = next_chunk(at + 1, end);
                continue;
            }
            const qint64 body = at + 8;
            const qint64 bodyEnd = body + riff_number(header + 4);
            if (bodyEnd > end) {
                // The file ends inside it: what there is of it plays, and the movie ends.
                if (cutByFile) {
                    if (id == stream_.chunkId)
                        index_.add(body, end - body, bodyEnd - body);
                    return;
                }
                // It runs past its list: its size is wrong.
                at = next_chunk(body, end);
                continue;
            }
            qint64 next = follower(body, bodyEnd, end);
            if (next < 0) {
                // What follows is no chunk. Where a chunk starts inside this one, its size is
                // wrong and what it holds not known; else what follows it is damaged.
                if (const qint64 inside = next_chunk(body, end, bodyEnd); inside >= 0) {
                    at = inside;
                    continue;
                }
                next = next_chunk(bodyEnd, end);
            }
            if (id == "LIST" && !inGroup && std::memcmp(header + 8, "rec ", 4) == 0)
                list(body + 4, bodyEnd, false, true);
            else if (id == stream_.chunkId)
                index_.add(body, bodyEnd - body, bodyEnd - body);
            at = next;
        }
    }

    // Where the chunk after one whose contents run from body to bodyEnd starts: after its pad
    // byte where its size is odd, or without it as some writers leave it out; the list's end;
    // -1 where what follows is no chunk a movie list holds.
    qint64 follower(qint64 body, qint64 bodyEnd, qint64 end)
    {
        for (const qint64 at : {bodyEnd + ((bodyEnd - body) & 1), bodyEnd}) {
            if (at <= end && end - at < 8)
                return at;
            const QByteArrayView id = file_.bytes(at, 4);
            if (id.size() == 4 && movie_chunk_name(id.data()))
                return at;
        }
        return -1;
    }

    // The next chunk of the movie from `from` on, starting before `before`, after a damaged
    // one: a name movie lists hold, a size within the list, and a chunk or the list's end after
    // it. -1 where none is found, or the budget is spent first.
    qint64 next_chunk(qint64 from, qint64 end, qint64 before = -1)
    {
        if (before < 0)
            before = end;
        for (qint64 at = from; at < before && at + 8 <= end;) {
            // Kept: follower() moves the reader's window.
            const QByteArray block =
                file_.bytes(at, std::min(kScanBytes, std::min(before + 7, end) - at)).toByteArray();
            if (block.size() < 8)
                return -1;
            const qsizetype last = block.size() - 8;
            for (qsizetype i = 0; i <= last; ++i) {
                const char *c = block.constData() + i;
                if (!movie_chunk_name(c))
                    continue;
                const qint64 body = at + i + 8;
                const qint64 bodyEnd = body + riff_number(c + 4);
                if (bodyEnd <= end && follower(body, bodyEnd, end) >= 0)
                    return at + i;
            }
            at += last + 1;
        }
        return -1;
    }

    RiffReader &file_;
    const SoundStream &stream_;
    SoundIndex &index_;
};

// What an index of the file gave: none, every sound chunk it lists, or only some of them (the
// others not where it says).
enum class IndexCheck { None, Whole, Partly };

// The sound stream's entries of an index that may be right: each lies in a movie list and ends
// before the next entry's chunk starts.
class IndexEntries
{
public:
    explicit IndexEntries(std::span<const Movie> movies, qint64 maxBytes)
        : movies_(movies), maxBytes_(maxBytes)
    {
    }

    // The next entry: a chunk whose contents start at `at`, the stream's with size bytes of
    // sound where sound is true.
    void next(qint64 at, bool sound, qint64 size)
    {
        settle(at - 8);
        if (sound)
            pending_ = {at, size, size};
    }
    bool full() const { return total_ >= maxBytes_ || entries_.size() >= kMaxPieces; }
    // Entries the index should give are not to be found.
    void missing()
    {
        any_ = true;
        whole_ = false;
    }

    // Checks the entries against the file's headers, those that hold added to index: a few of
    // them spread over the stream, and all where one of those does not hold. Where every one
    // checked held, those not checked are added to be checked as they are played.
    IndexCheck check(RiffReader &file, const FourCC &chunkId, SoundIndex &index)
    {
        settle(-1);
        if (entries_.empty())
            return any_ ? IndexCheck::Partly : IndexCheck::None;
        const auto holds = [&](const Entry &e) {
            const QByteArrayView header = file.bytes(e.at - 8, 8);
            return header.size() == 8 && std::memcmp(header.data(), chunkId.c, 4) == 0
                   && riff_number(header.data() + 4) == e.said;
        };
        const size_t spread = std::min<size_t>(32, entries_.size());
        bool sampled = whole_;
        for (size_t k = 0; sampled && k < spread; ++k)
            sampled = holds(entries_[k * (entries_.size() - 1) / std::max<size_t>(spread - 1, 1)]);
        for (const Entry &e : entries_) {
            const bool held = sampled || holds(e);
            if (held)
                index.add(e.at, e.size, e.said, !sampled);
            whole_ = whole_ && held;
        }
        return whole_ ? IndexCheck::Whole : IndexCheck::Partly;
    }

private:
    struct Entry
    {
        qint64 at;
        qint64 size; // cut where the file was cut short inside it
        qint64 said;
    };
    void settle(qint64 nextHeader)
    {
        if (pending_.at < 0)
            return;
        Entry e = std::exchange(pending_, {-1, 0, 0});
        any_ = true;
        if ((nextHeader < e.at || e.at + e.size <= nextHeader) && in_movie(e) && !full()) {
            entries_.push_back(e);
            total_ += e.size;
        } else {
            whole_ = false;
        }
    }
    bool in_movie(Entry &e) const
    {
        // The movie lists lie in the file's order, one after another: the one that may hold the
        // entry is the last to start at its header or before, found without walking them all (a
        // damaged file may have a great many).
        const auto after = std::upper_bound(movies_.begin(), movies_.end(), e.at - 8,
                                            [](qint64 header, const Movie &m) { return header < m.body; });
        if (after == movies_.begin())
            return false;
        const Movie &m = *(after - 1);
        if (e.at > m.end)
            return false;
        if (e.at + e.size > m.end) {
            if (!m.cutByFile)
                return false;
            e.size = m.end - e.at;
        }
        return true;
    }

    std::span<const Movie> movies_;
    qint64 maxBytes_;
    std::vector<Entry> entries_;
    Entry pending_{-1, 0, 0};
    qint64 total_ = 0;
    bool any_ = false;
    bool whole_ = true;
};

// The entries of an index part from `at` to `end`, entryBytes each, read a block at a time;
// each given to take (which reads nothing), until it says to stop.
template <typename Take>
void read_entries(RiffReader &file, qint64 at, qint64 end, qint64 entryBytes, Take take)
{
    const qint64 blockBytes = kScanBytes / entryBytes * entryBytes;
    while (at + entryBytes <= end) {
        const QByteArrayView block = file.bytes(at, std::min(blockBytes, (end - at) / entryBytes * entryBytes));
        if (block.size() < entryBytes)
            return;
        for (qsizetype i = 0; i + entryBytes <= block.size(); i += entryBytes)
            if (!take(block.data() + i))
                return;
        at += block.size() / entryBytes * entryBytes;
    }
}

// The old index ("idx1", from `at` to `end`) of the first movie list: an entry of 16 bytes a
// chunk, its name, flags, place and size, the place from the list's type or from the file's
// start.
IndexCheck read_old_index(RiffReader &file, const SoundStream &stream, const Movie &movie, qint64 at,
                          qint64 end, SoundIndex &index)
{
    IndexEntries entries(std::span(&movie, 1), stream.maxBytes);
    qint64 base = -1;
    read_entries(file, at, end, 16, [&](const char *e) {
        const qint64 place = riff_number(e + 8);
        if (base < 0)
            base = place < movie.body ? movie.body - 4 : 0;
        entries.next(base + place + 8, std::memcmp(e, stream.chunkId.c, 4) == 0, riff_number(e + 12));
        return !entries.full();
    });
    return entries.check(file, stream.chunkId, index);
}

// The OpenDML index of the sound stream: an index of index parts ("ix01"), one in each movie
// list, each giving the place (from a base of its own) and size of the stream's chunks there.
IndexCheck read_part_indexes(RiffReader &file, const SoundStream &stream, const std::vector<Movie> &movies,
                             SoundIndex &index)
{
    constexpr char kIndexOfIndexes = 0, kIndexOfChunks = 1;
    const QByteArray head = file.bytes(stream.superIndex, 24).toByteArray();
    if (head.size() < 24 || qFromLittleEndian<quint16>(head.constData()) != 4 || head[3] != kIndexOfIndexes
        || std::memcmp(head.constData() + 8, stream.chunkId.c, 4) != 0)
        return IndexCheck::None;
    IndexEntries entries(movies, stream.maxBytes);
    std::vector<qint64> parts;
    read_entries(file, stream.superIndex + 24, stream.superIndexEnd, 16, [&](const char *e) {
        if (qint64(parts.size()) >= qint64(riff_number(head.constData() + 4)))
            return false;
        parts.push_back(qint64(qFromLittleEndian<quint64>(e) & 0x7FFFFFFFFFFFFFFF));
        return true;
    });
    for (const qint64 part : parts) {
        if (entries.full())
            break;
        RiffChunk chunk;
        const QByteArray partHead = riff_chunk(file, part, file.size(), chunk)
                                        ? file.bytes(chunk.body, 24).toByteArray()
                                        : QByteArray();
        if (partHead.size() < 24 || qFromLittleEndian<quint16>(partHead.constData()) != 2
            || partHead[3] != kIndexOfChunks
            || std::memcmp(partHead.constData() + 8, stream.chunkId.c, 4) != 0) {
            entries.missing();
            continue;
        }
        const qint64 base = qint64(qFromLittleEndian<quint64>(partHead.constData() + 12) & 0x7FFFFFFFFFFFFFFF);
        // Its chunks would lie past the file's end, where the places would not even add up.
        if (base > file.size()) {
            entries.missing();
            continue;
        }
        qint64 left = riff_number(partHead.constData() + 4);
        read_entries(file, chunk.body + 24, chunk.end, 8, [&](const char *e) {
            if (left-- <= 0)
                return false;
            // The top bit marks a chunk that is no key frame.
            entries.next(base + riff_number(e), true, riff_number(e + 4) & 0x7FFFFFFF);
            return !entries.full();
        });
    }
    return entries.check(file, stream.chunkId, index);
}

} // namespace

AviSound::~AviSound() = default;

std::unique_ptr<AviSound> AviSound::open(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return open(std::move(file));
}

std::unique_ptr<AviSound> AviSound::open(std::unique_ptr<QIODevice> device)
{
    RiffReader file(*device, kMaxReads, kMaxReadBytes);
    const qint64 size = file.size();
    RiffChunk riff;
    if (!riff_chunk(file, 0, size, riff) || !(riff.id == "RIFF") || !(riff.form == "AVI "))
        return {};
    SoundStream stream;
    bool found = false;
    std::vector<Movie> movies;
    qint64 oldIndex = -1, oldIndexEnd = 0;
    // The headers come first; a long file goes on in further RIFF chunks of the form "AVIX",
    // each with a movie list of its own.
    for (qint64 at = 0; riff_chunk(file, at, size, riff) && riff.id == "RIFF"; at = riff.next) {
        RiffChunk part;
        for (qint64 in = riff.body; riff_chunk(file, in, riff.end, part); in = part.next) {
            if (part.id == "idx1" && at == 0) {
                oldIndex = part.body;
                oldIndexEnd = part.end;
            }
            if (!(part.id == "LIST"))
                continue;
            if (part.form == "hdrl" && !found)
                found = find_sound_stream(file, part, stream);
            else if (part.form == "movi" && found)
                movies.push_back({part.body, part.end, part.cut && riff.cut});
        }
        if (!found)
            return {};
    }
    if (movies.empty())
        return {};

    // The file's own index, where it has one and it lists the sound where it is: an OpenDML
    // index for every movie list, or the old index for the first (those after it walked).
    SoundIndex index(stream.maxBytes);
    IndexCheck check = IndexCheck::None;
    if (stream.superIndex >= 0)
        check = read_part_indexes(file, stream, movies, index);
    if (check == IndexCheck::None && oldIndex >= 0) {
        check = read_old_index(file, stream, movies.front(), oldIndex, oldIndexEnd, index);
        if (check == IndexCheck::Whole)
            for (auto movie = movies.begin() + 1; movie != movies.end(); ++movie)
                MovieWalk(file, stream, index).walk(*movie);
    }
    // Else the walk, with a budget of its own; where the index held in part, what finds more.
    if (check != IndexCheck::Whole) {
        RiffReader again(*device, kMaxReads, kMaxReadBytes);
        SoundIndex walked(stream.maxBytes);
        for (const Movie &movie : movies)
            MovieWalk(again, stream, walked).walk(movie);
        if (walked.total() > index.total())
            index = std::move(walked);
    }
    index.whole_blocks(qFromLittleEndian<quint16>(stream.format.constData() + 12));
    if (index.total() == 0)
        return {};

    std::unique_ptr<AviSound> sound(new AviSound);
    sound->file_ = std::move(device);
    sound->chunkId_ = stream.chunkId;
    sound->soundBytes_ = index.total();
    const bool checked = index.checked();
    sound->pieces_ = index.take();
    sound->checked_ = checked ? sound->pieces_.size() : 0;
    const auto put = [&](const char *id, qint64 n) {
        char number[4];
        qToLittleEndian(quint32(n), number);
        sound->header_.append(id, 4).append(number, 4);
    };
    const qsizetype formatBytes = stream.format.size() + (stream.format.size() & 1);
    put("RIFF", 4 + 8 + formatBytes + 8 + sound->soundBytes_);
    sound->header_.append("WAVE");
    put("fmt ", stream.format.size());
    sound->header_.append(stream.format);
    if (stream.format.size() & 1)
        sound->header_.append('\0');
    put("data", sound->soundBytes_);
    return sound;
}

qint64 AviSound::read(qint64 at, char *into, qint64 n)
{
    qint64 done = 0;
    if (at < header_.size()) {
        done = std::min(n, header_.size() - at);
        std::memcpy(into, header_.constData() + at, size_t(done));
    }
    for (qint64 in = at + done - header_.size(); done < n && in < soundBytes_;) {
        // The chunk that holds the byte: the last that starts at it or before.
        const size_t i = size_t(std::upper_bound(pieces_.begin(), pieces_.end(), in,
                                                 [](qint64 v, const Piece &p) { return v < p.start; })
                                - pieces_.begin())
                         - 1;
        if (i >= checked_ && !check_up_to(i))
            continue;
        const qint64 want = std::min(n - done, piece_end(i) - in);
        if (!file_->seek(pieces_[i].at + (in - pieces_[i].start)))
            break;
        const qint64 got = file_->read(into + done, want);
        if (got > 0)
            done += got;
        if (got != want)
            break;
        in += got;
    }
    return done;
}

qint64 AviSound::piece_end(size_t i) const
{
    return i + 1 < pieces_.size() ? pieces_[i + 1].start : soundBytes_;
}

bool AviSound::check_up_to(size_t i)
{
    for (; checked_ <= i; ++checked_) {
        const Piece &p = pieces_[checked_];
        char header[8];
        if (file_->seek(p.at - 8) && file_->read(header, 8) == 8 && std::memcmp(header, chunkId_.c, 4) == 0
            && riff_number(header + 4) == p.said)
            continue;
        // Not the chunk the index says: dropped, and the sound after it moves up. Where many
        // are not, the index is wrong from here on, and the sound ends here.
        const qint64 start = p.start;
        const qint64 size = piece_end(checked_) - start;
        if (++dropped_ > kMostDropped) {
            pieces_.resize(checked_);
            soundBytes_ = start;
            return false;
        }
        pieces_.erase(pieces_.begin() + qsizetype(checked_));
        for (size_t k = checked_; k < pieces_.size(); ++k)
            pieces_[k].start -= size;
        soundBytes_ -= size;
        return false;
    }
    return true;
}

} // namespace media
