#pragma once
// WAVE recordings decoded with libsndfile: every coding a WAVE file may hold that the library
// reads (whole-number and float samples, A-law and mu-law, IMA and Microsoft ADPCM, GSM 6.10,
// the extensible header), its chunks in any order and of any size. The samples stay at the
// file's own level: nothing is added to a recording on its way to the sound device.
//
// Opening a recording reads its header and decodes its first block; the rest is decoded as it
// is played, so a long recording is ready at once.

#include "media/sound_output.h"

#include <QString>
#include <memory>
#include <vector>

typedef struct sf_private_tag SNDFILE;
struct SF_INFO;

namespace media {

// The image of a WAVE file that is no file of its own (the sound of a video, avi_sound.h): its
// length and its bytes, read where they lie as the recording is played. Read by one thread at a
// time.
class WaveImage
{
public:
    virtual ~WaveImage() = default;
    virtual qint64 size() const = 0;
    // Up to n bytes from at into into; how many were read, fewer where the image ends or its
    // bytes can no longer be read.
    virtual qint64 read(qint64 at, char *into, qint64 n) = 0;
};

class WaveSong : public SongSamples
{
public:
    WaveSong();
    ~WaveSong() override;
    WaveSong(const WaveSong &) = delete;
    WaveSong &operator=(const WaveSong &) = delete;

    // Opens the recording at path (a longer one is cut at five minutes: a song is never that
    // long, and a damaged header must not ask for unbounded work). Gives ErrNone,
    // ErrFileNotFound, or ErrInvalidFile when libsndfile cannot read the file, it is no WAVE
    // file, its rate is none a recording is made at, or it holds no sound. Call once.
    int open(const QString &path);
    // The same for the image of a WAVE file, which the song keeps and reads from while it
    // plays; a null image is ErrInvalidFile.
    int open_image(std::unique_ptr<WaveImage> image);

    int sampleRate() const override { return rate_; }
    int channels() const override { return channels_; }
    // The frames the header promises, up to the cut.
    qint64 frames() const { return frames_; }
    qint64 lengthMs() const { return rate_ ? frames_ * 1000 / rate_ : 0; }

    // Takes file, opened by libsndfile with info, as the recording, whatever it was opened
    // from; closes it where it is refused. Gives what open(path) gives.
    int open(SNDFILE *file, const SF_INFO &info);

    qint64 readFrames(float *into, qint64 frames) override;
    void rewind() override;

private:
    struct Closer
    {
        void operator()(SNDFILE *f) const;
    };
    struct Image;
    std::unique_ptr<Image> image_; // read through file_, so closed after it
    std::unique_ptr<SNDFILE, Closer> file_;
    int rate_ = 0;
    int channels_ = 0;
    qint64 frames_ = 0;
    qint64 at_ = 0; // the next frame to read
    // The first block, decoded at open, handed out again from the start without a seek.
    std::vector<float> first_;
};

} // namespace media
