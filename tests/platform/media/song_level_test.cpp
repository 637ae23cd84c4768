// The level songs are played at: the fixed gain, the offset taken out, and the look-ahead
// limiter that keeps every sample under the ceiling without flattening the wave.

#include "media/song_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using media::SongLevel;

namespace {

constexpr double kRate = 44100;
constexpr float kGain = 10;
constexpr float kCeiling = 0.9f;
constexpr int kLookahead = 256;

// Interleaved stereo frames of a wave: amplitude(t) times a 440 Hz sine, plus offset.
std::vector<float> wave(double seconds, const std::function<double(double)> &amplitude, double offset = 0)
{
    std::vector<float> frames;
    for (int i = 0; i < int(seconds * kRate); ++i) {
        const double t = i / kRate;
        const float v = float(amplitude(t) * std::sin(2 * M_PI * 440 * t) + offset);
        frames.push_back(v);
        frames.push_back(-v);
    }
    return frames;
}

// The wave through a level, fed in uneven pieces as the song's thread hands them over.
std::vector<float> levelled(const std::vector<float> &in)
{
    SongLevel level(kGain, kCeiling, kLookahead, int(kRate / 10));
    std::vector<float> out;
    size_t at = 0;
    for (size_t piece = 1; at < in.size() / 2; piece = piece * 3 + 7) {
        const size_t frames = std::min(piece, in.size() / 2 - at);
        level.process(in.data() + at * 2, frames, out);
        at += frames;
    }
    level.finish(out);
    return out;
}

float peak(const std::vector<float> &v, double from, double to)
{
    float best = 0;
    for (size_t i = size_t(from * kRate) * 2; i < std::min(v.size(), size_t(to * kRate) * 2); ++i)
        best = std::max(best, std::abs(v[i]));
    return best;
}

double mean(const std::vector<float> &v, double from, double to)
{
    double sum = 0;
    const size_t begin = size_t(from * kRate) * 2, end = std::min(v.size(), size_t(to * kRate) * 2);
    for (size_t i = begin; i < end; ++i)
        sum += v[i];
    return sum / double(end - begin);
}

} // namespace

TEST(SongLevel, AQuietSongIsOnlyMadeLouderByTheGainFrameForFrame)
{
    const std::vector<float> in = wave(1, [](double) { return 0.05; });
    const std::vector<float> out = levelled(in);
    ASSERT_EQ(out.size(), in.size());
    // Past the offset filter's first few milliseconds, every sample is the input times the gain.
    float worst = 0;
    for (size_t i = size_t(0.05 * kRate) * 2; i < out.size(); ++i)
        worst = std::max(worst, std::abs(out[i] - kGain * in[i]));
    EXPECT_LT(worst, 0.01f);
}

TEST(SongLevel, LoudPassagesStayUnderTheCeilingKeepTheirShapeAndTheLevelComesBack)
{
    struct Case
    {
        const char *name;
        std::function<double(double)> amplitude;
    };
    const Case cases[] = {
        {"soft, then suddenly very loud, then soft",
         [](double t) { return t < 0.5 || t >= 1.5 ? 0.02 : 2.0; }},
        {"a single loud click in silence", [](double t) { return t >= 0.5 && t < 0.5005 ? 5.0 : 0.0; }},
        {"swelling far past the ceiling", [](double t) { return t * 0.5; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> in = wave(2, c.amplitude);
        const std::vector<float> out = levelled(in);
        ASSERT_EQ(out.size(), in.size());
        EXPECT_LE(peak(out, 0, 2), kCeiling);
        EXPECT_GT(peak(out, 0, 2), kCeiling * 0.8f);
    }

    const std::vector<float> in = wave(2.5, cases[0].amplitude);
    const std::vector<float> out = levelled(in);
    // Before the loud passage the soft one is untouched (but for the last few milliseconds the
    // limiter looks ahead over); once it has settled, the loud one is a steady, smaller copy of
    // the wave, not one flattened against the ceiling.
    EXPECT_NEAR(peak(out, 0.1, 0.48), 0.2, 0.01);
    double ratio = 0;
    for (size_t i = size_t(0.6 * kRate) * 2; i < size_t(1.4 * kRate) * 2; ++i) {
        if (std::abs(in[i]) < 1.9f) // near the crests, where the offset filter shifts nothing
            continue;
        const double r = out[i] / in[i];
        if (ratio == 0)
            ratio = r;
        EXPECT_NEAR(r, ratio, 0.01 * ratio) << i;
    }
    EXPECT_NEAR(peak(out, 0.6, 1.4), kCeiling, 0.01);
    // After it the level comes back within a second.
    EXPECT_NEAR(peak(out, 2.4, 2.5), 0.2, 0.01);
}

TEST(SongLevel, AnOffsetIsTakenOutAndSilenceStaysSilent)
{
    const std::vector<float> offset = levelled(wave(
        1, [](double) { return 0.03; }, 0.01));
    EXPECT_NEAR(mean(offset, 0.3, 1), 0, 0.001);
    EXPECT_NEAR(peak(offset, 0.3, 1), 0.3, 0.01);

    // The noise of a synthesizer with nothing to play.
    const std::vector<float> silence = levelled(wave(
        1, [](double) { return 3e-8; }, -2e-8));
    EXPECT_LT(peak(silence, 0, 1), 1e-6f);
}

TEST(SongLevel, TheSilenceAfterAToneComesOutAsTrueZeros)
{
    // Half a second of a tone with an offset, then half a minute of nothing: the offset filter
    // decays into numbers below the normal range unless it lets go of them.
    std::vector<float> in = wave(
        0.5, [](double) { return 0.05; }, 0.01);
    in.resize(in.size() + size_t(30 * kRate) * 2, 0.0f);
    const std::vector<float> out = levelled(in);
    ASSERT_EQ(out.size(), in.size());
    size_t tiny = 0, lastSound = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (std::fpclassify(out[i]) == FP_SUBNORMAL)
            ++tiny;
        if (out[i] != 0)
            lastSound = i;
    }
    EXPECT_EQ(tiny, 0u);
    // Silent within seconds of the tone's end, and exactly so to the end.
    EXPECT_LT(double(lastSound) / 2 / kRate, 8);
    EXPECT_GT(peak(out, 0.1, 0.5), 0.4f);
}

TEST(SongLevel, ASampleThatIsNoNumberDoesNotSilenceTheRest)
{
    struct Case
    {
        const char *name;
        float bad;
    };
    const Case cases[] = {
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"infinite", std::numeric_limits<float>::infinity()},
        {"minus infinite", -std::numeric_limits<float>::infinity()},
        {"too large once the gain is applied", std::numeric_limits<float>::max()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> in = wave(2, [](double) { return 0.05; });
        const size_t at = size_t(0.5 * kRate) * 2;
        in[at] = c.bad;
        in[at + 3] = c.bad; // the other channel, a frame later
        const std::vector<float> out = levelled(in);
        ASSERT_EQ(out.size(), in.size());
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return std::isfinite(v); }));
        // The tone goes on at its level after the bad sample.
        EXPECT_NEAR(peak(out, 0.6, 2), 0.5, 0.01);
        EXPECT_NEAR(peak(out, 1.9, 2), 0.5, 0.01);
    }
}
