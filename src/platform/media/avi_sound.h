#pragma once
// The sound of an AVI file, played from where it lies in the file. Opening finds the first
// sound stream and indexes its chunks (where each lies and how long it is): from the file's own
// index where that agrees with the file (a few of its chunks are checked at open, the others as
// they are played), else by a walk over the movie's chunk headers. The stream is then the image
// of a WAVE file (its format, then its chunks in order as the recording) that libsndfile reads
// as it plays, so it is decoded and played as every recording is (wave_song.h). Its pictures
// are never read.
//
// Opening does bounded work whatever the file holds: the reads it makes are counted and capped,
// and a file that needs more plays what was found by then. A chunk that runs past its list, or
// into what is no chunk, or that is not where the index says, is damaged: it is not played, and
// the sound goes on at the next chunk that is whole.

#include "media/riff.h"
#include "media/wave_song.h"

#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace media {

class AviSound : public WaveImage
{
public:
    // The first sound stream of the AVI file at path, or of file (open for reading, and kept to
    // be read as the sound plays). Null when it is no AVI file, has no sound stream or no sound
    // in it. A stream longer than five minutes is cut there, as every song is.
    static std::unique_ptr<AviSound> open(const QString &path);
    static std::unique_ptr<AviSound> open(std::unique_ptr<QIODevice> file);
    ~AviSound() override;

    qint64 size() const override { return header_.size() + soundBytes_; }
    qint64 read(qint64 at, char *into, qint64 n) override;

    // The bytes of sound in the stream's chunks: fewer once a chunk the index gives is found
    // not to be there.
    qint64 soundBytes() const { return soundBytes_; }

    // A chunk of the stream: where its sound lies in the file, where it starts in the stream's,
    // and the size its header says.
    struct Piece
    {
        qint64 at;
        qint64 start;
        quint32 said;
    };

private:
    AviSound() = default;
    qint64 piece_end(size_t i) const;
    // Checks the chunks up to the i-th against their headers, in order, where the index gave
    // them; false where one does not hold and is dropped (the chunks after it move up).
    bool check_up_to(size_t i);

    // Chunks the index gives that are not there, before the rest of it is not trusted either.
    static constexpr int kMostDropped = 16;

    std::unique_ptr<QIODevice> file_;
    FourCC chunkId_;
    QByteArray header_; // the WAVE file's, up to its recording
    std::vector<Piece> pieces_;
    size_t checked_ = 0; // the chunks before it are known to be where the index says
    int dropped_ = 0;
    qint64 soundBytes_ = 0;
};

} // namespace media
