#pragma once
// WAVE recordings decoded with libsndfile: every coding a WAVE file may hold that the library
// reads (whole-number and float samples, A-law and mu-law, IMA and Microsoft ADPCM, GSM 6.10,
// the extensible header), its chunks in any order and of any size. The samples stay at the
// file's own level: nothing is added to a recording on its way to the sound device.

#include <QAudioFormat>
#include <QByteArray>
#include <QString>
#include <vector>

namespace media {

class WaveSong
{
public:
    // Reads the whole recording (a longer one is cut at five minutes: a song is never that
    // long, and a damaged header must not ask for unbounded memory). Gives ErrNone,
    // ErrFileNotFound, or ErrInvalidFile when libsndfile cannot read the file, it is no WAVE
    // file, or it holds no sound.
    int open(const QString &path);

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    qint64 frames() const { return frames_; }
    qint64 lengthMs() const { return rate_ ? frames_ * 1000 / rate_ : 0; }
    // Interleaved, full scale being 1.
    const std::vector<float> &samples() const { return samples_; }
    // Hands the samples over, leaving none.
    std::vector<float> take_samples() { return std::move(samples_); }

private:
    int rate_ = 0;
    int channels_ = 0;
    qint64 frames_ = 0;
    std::vector<float> samples_;
};

// samples (interleaved, channels of them a frame, rate frames a second) in format: its
// channels (a mono recording on every one, or the channels mixed down to one), its rate, its
// kind of number. The level stays the samples' own; whole numbers clip at full scale.
QByteArray samples_in_format(const std::vector<float> &samples, int rate, int channels,
                             const QAudioFormat &format);

} // namespace media
