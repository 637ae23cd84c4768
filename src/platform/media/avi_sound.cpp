#include "media/avi_sound.h"

#include "media/riff.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace media {

namespace {

constexpr qint64 kMaxSeconds = 300;
// Where the format does not say how fast its sound runs, and however much it says.
constexpr qint64 kMaxSoundBytes = qint64(256) << 20;
// A stream's format is a few bytes; one that claims more is damaged.
constexpr qint64 kMaxFormatBytes = 64 * 1024;
// The smallest format libsndfile reads: the coding, channels, rate, bytes a second, block
// alignment and bits a sample.
constexpr qsizetype kMinFormatBytes = 16;

struct SoundStream
{
    QByteArray chunkId; // "01wb": the stream's number, then "wb"
    QByteArray format;  // its WAVEFORMATEX, as the stream header list holds it
    qint64 maxBytes = 0;
};

// The first sound stream the headers list, numbered by its place among the streams.
bool find_sound_stream(QIODevice &file, const RiffChunk &headers, SoundStream &stream)
{
    RiffChunk list;
    int number = 0;
    for (qint64 at = headers.body; riff_chunk(file, at, headers.end, list); at = list.next) {
        if (list.id != "LIST" || list.form != "strl")
            continue;
        QByteArray type;
        QByteArray format;
        RiffChunk part;
        for (qint64 in = list.body; riff_chunk(file, in, list.end, part); in = part.next) {
            if (part.id == "strh" && file.seek(part.body))
                type = file.read(std::min<qint64>(4, part.end - part.body));
            else if (part.id == "strf" && part.end - part.body <= kMaxFormatBytes && file.seek(part.body))
                format = file.read(part.end - part.body);
        }
        if (type == "auds") {
            if (format.size() < kMinFormatBytes || number > 99)
                return false;
            stream.chunkId = QByteArray::number(number).rightJustified(2, '0') + "wb";
            stream.format = format;
            const qint64 bytesPerSecond = qFromLittleEndian<quint32>(format.constData() + 8);
            stream.maxBytes = bytesPerSecond > 0 ? std::min(bytesPerSecond * kMaxSeconds, kMaxSoundBytes)
                                                 : kMaxSoundBytes;
            // Cut at a whole block: a coding of blocks decodes none of a part block.
            if (const qint64 block = qFromLittleEndian<quint16>(format.constData() + 12); block > 1)
                stream.maxBytes -= stream.maxBytes % block;
            return true;
        }
        ++number;
    }
    return false;
}

// Adds the stream's chunks of the movie list to sound, those grouped in 'rec ' lists too.
void collect_sound(QIODevice &file, qint64 at, qint64 end, const SoundStream &stream, QByteArray &sound,
                   bool inGroup = false)
{
    RiffChunk chunk;
    for (; sound.size() < stream.maxBytes && riff_chunk(file, at, end, chunk); at = chunk.next) {
        if (!inGroup && chunk.id == "LIST" && chunk.form == "rec ") {
            collect_sound(file, chunk.body, chunk.end, stream, sound, true);
        } else if (chunk.id == stream.chunkId && file.seek(chunk.body)) {
            sound.append(file.read(std::min(chunk.end - chunk.body, stream.maxBytes - sound.size())));
        }
    }
}

} // namespace

QByteArray avi_sound_as_wave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    RiffChunk riff;
    if (!riff_chunk(file, 0, size, riff) || riff.id != "RIFF" || riff.form != "AVI ")
        return {};
    SoundStream stream;
    bool found = false;
    QByteArray sound;
    // The headers come first; a long file goes on in further RIFF chunks of the form "AVIX",
    // each with a movie list of its own.
    for (qint64 at = 0; riff_chunk(file, at, size, riff) && riff.id == "RIFF"; at = riff.next) {
        RiffChunk list;
        for (qint64 in = riff.body; riff_chunk(file, in, riff.end, list); in = list.next) {
            if (list.id != "LIST")
                continue;
            if (list.form == "hdrl" && !found)
                found = find_sound_stream(file, list, stream);
            else if (list.form == "movi" && found)
                collect_sound(file, list.body, list.end, stream, sound);
        }
        if (!found)
            return {};
    }
    if (sound.isEmpty())
        return {};
    QByteArray body("WAVE");
    append_riff_chunk(body, "fmt ", stream.format);
    append_riff_chunk(body, "data", sound);
    QByteArray wave;
    append_riff_chunk(wave, "RIFF", body);
    return wave;
}

} // namespace media
