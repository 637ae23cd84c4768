#pragma once
// The level a rendered song is played at: one fixed gain for every song, the mix's constant
// offset taken out, and whatever would still go past the ceiling brought under it by a
// look-ahead limiter, so no sample ever reaches full scale and silence stays silent.
//
// The limiter looks a few milliseconds ahead: it is lowered smoothly before a loud passage
// arrives and rises slowly after it, so it never flattens a wave. The frames it looks ahead
// over are held back; finish() hands them over at the end of the song.

#include <cstddef>
#include <deque>
#include <vector>

namespace media {

class SongLevel
{
public:
    // Interleaved stereo frames. gain multiplies everything; peaks are held at or under ceiling
    // (a fraction of full scale); lookahead and release are in frames.
    SongLevel(float gain, float ceiling, int lookahead, int release);

    // Appends to out the frames of in that the limiter has looked past (lookahead frames behind).
    void process(const float *in, size_t frames, std::vector<float> &out);
    // Appends the frames still held back; the song has ended.
    void finish(std::vector<float> &out);

    int lookahead() const { return lookahead_; }

private:
    void take(float left, float right, std::vector<float> &out);

    float gain_;
    float ceiling_;
    int lookahead_;
    double releaseStep_;

    // Offset removal, per channel: the last input and output of a high-pass a few hertz low.
    float lastIn_[2] = {0, 0};
    float lastOut_[2] = {0, 0};

    // Frames taken so far; the gain each one needs (smallest over the window ahead, held in a
    // rising sequence); the recent gains, averaged to lower the level smoothly; the frames held.
    size_t taken_ = 0;
    struct Need
    {
        size_t frame;
        float gain;
    };
    std::deque<Need> needs_;
    double held_ = 1; // the gain allowed at the last frame, after its slow rise
    std::vector<double> recent_;
    double recentSum_;
    std::vector<float> delay_;
};

} // namespace media
