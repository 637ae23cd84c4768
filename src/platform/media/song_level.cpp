#include "media/song_level.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace media {

namespace {

// The high-pass that takes out the offset: its pole puts the corner near 3.5 Hz at 44.1 kHz,
// far below anything heard.
constexpr float kOffsetPole = 0.9995f;

} // namespace

SongLevel::SongLevel(float gain, float ceiling, int lookahead, int release)
    : gain_(gain), ceiling_(ceiling), lookahead_(std::max(1, lookahead)),
      releaseStep_(1.0 / std::max(1, release)), recent_(size_t(lookahead_), 1.0), recentSum_(lookahead_),
      delay_(size_t(lookahead_) * 2, 0.0f)
{
}

void SongLevel::process(const float *in, size_t frames, std::vector<float> &out)
{
    out.reserve(out.size() + frames * 2);
    for (size_t i = 0; i < frames; ++i)
        take(in[i * 2], in[i * 2 + 1], out);
}

void SongLevel::finish(std::vector<float> &out)
{
    for (int i = 0; i < lookahead_; ++i)
        take(0, 0, out);
}

void SongLevel::take(float left, float right, std::vector<float> &out)
{
    float x[2] = {left * gain_, right * gain_};
    for (int c = 0; c < 2; ++c) {
        // A sample that is no number is left out: in the filter's state it would silence the
        // rest of the song.
        const float in = std::isfinite(x[c]) ? x[c] : 0.0f;
        x[c] = in - lastIn_[c] + kOffsetPole * lastOut_[c];
        // The filter's decay after the last sound would otherwise settle on numbers too small
        // for the processor's fast arithmetic and keep every sample of a silence there.
        if (std::abs(x[c]) < std::numeric_limits<float>::min())
            x[c] = 0;
        lastIn_[c] = in;
        lastOut_[c] = x[c];
    }

    // The gain this frame needs to stay under the ceiling; the smallest need of the frames
    // from lookahead ago up to this one is at the front.
    // (Aimed a hair under the ceiling, so rounding never takes a sample over it.)
    const float peak = std::max(std::abs(x[0]), std::abs(x[1]));
    const float aim = ceiling_ * 0.9999f;
    const float need = peak > aim ? aim / peak : 1.0f;
    const size_t n = taken_++;
    while (!needs_.empty() && needs_.back().gain >= need)
        needs_.pop_back();
    needs_.push_back({n, need});
    while (needs_.front().frame + size_t(lookahead_) < n)
        needs_.pop_front();
    // Lowered at once, raised slowly.
    held_ = std::min(double(needs_.front().gain), held_ + (1 - held_) * releaseStep_);

    // The average of the last lookahead gains: each of them is no more than the need of the
    // frame leaving the delay line now, so neither is the average, and it moves smoothly.
    const size_t slot = n % size_t(lookahead_);
    recentSum_ += held_ - recent_[slot];
    recent_[slot] = held_;
    const float gain = float(std::min(recentSum_ / lookahead_, 1.0));
    float *delayed = &delay_[slot * 2];
    if (n >= size_t(lookahead_)) {
        out.push_back(delayed[0] * gain);
        out.push_back(delayed[1] * gain);
    }
    delayed[0] = x[0];
    delayed[1] = x[1];
}

} // namespace media
