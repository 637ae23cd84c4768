#pragma once
// The one way a song's samples reach the sound device's format, for recordings and rendered
// songs alike: floats (interleaved, full scale 1) at the song's rate and channels in, the
// device's rate, channels and kind of number out. A sample that is no number (NaN, infinity)
// is silence. The level stays the song's own; whole numbers clip at full scale.
//
// A song is converted a block at a time as it plays: the resampler keeps its state from one
// block to the next, so the blocks join without a seam.

#include <QAudioFormat>
#include <QByteArray>
#include <cstddef>
#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

namespace media {

class SampleConverter
{
public:
    SampleConverter(int rate, int channels, const QAudioFormat &to);
    ~SampleConverter();
    SampleConverter(const SampleConverter &) = delete;
    SampleConverter &operator=(const SampleConverter &) = delete;

    // Appends frames of in, converted, to out; last: the song ends with them, and what the
    // resampler still holds comes out too.
    void convert(const float *in, size_t frames, bool last, QByteArray &out);
    // Back to the song's start: nothing held over.
    void reset();

    const QAudioFormat &format() const { return to_; }

private:
    int rate_;
    int channels_;
    QAudioFormat to_;
    SRC_STATE *resampler_ = nullptr; // none at the device's own rate
    std::vector<float> mapped_;
    std::vector<float> resampled_;
};

// samples (interleaved, channels of them a frame, rate frames a second) converted whole.
QByteArray samples_in_format(const std::vector<float> &samples, int rate, int channels,
                             const QAudioFormat &format);

} // namespace media
