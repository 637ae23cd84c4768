#pragma once
// What a listener hears in a song, for the tests that play or pull songs: the sounds it holds
// (where each starts, how long it lasts, how loud it is), and songs of beeps written for them.
// Header only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

// One sound heard: where it starts and how long it lasts, in milliseconds of the recording,
// and its peak level (full scale 1).
struct Sound
{
    double startMs = 0;
    double lengthMs = 0;
    float level = 0;
};

// The sounds of mono samples at rate: stretches where they stay above threshold, a pause under
// 10 ms (the zero crossings of a tone) not ending one.
inline std::vector<Sound> sounds_in(const std::vector<float> &samples, int rate, float threshold = 0.05f)
{
    const size_t block = size_t(rate) / 1000; // 1 ms
    constexpr int kPauseBlocks = 10;
    std::vector<Sound> sounds;
    bool in = false;
    int quiet = 0;
    for (size_t b = 0; b * block < samples.size(); ++b) {
        const auto first = samples.begin() + std::ptrdiff_t(b * block);
        const auto last = samples.begin() + std::ptrdiff_t(std::min(samples.size(), (b + 1) * block));
        float peak = 0;
        for (auto it = first; it != last; ++it)
            peak = std::max(peak, std::abs(*it));
        if (peak >= threshold) {
            if (!in)
                sounds.push_back(Sound{double(b), 0, 0});
            in = true;
            quiet = 0;
            sounds.back().lengthMs = double(b + 1) - sounds.back().startMs;
            sounds.back().level = std::max(sounds.back().level, peak);
        } else if (in && ++quiet >= kPauseBlocks) {
            in = false;
        }
    }
    return sounds;
}

inline std::string describe(const std::vector<Sound> &sounds)
{
    std::string text;
    for (const Sound &s : sounds)
        text += "  at " + std::to_string(int(s.startMs)) + " ms, " + std::to_string(int(s.lengthMs))
                + " ms long, level " + std::to_string(s.level) + "\n";
    return text;
}

// From the first sound heard to the end of the last, in milliseconds.
inline double heard_span_ms(const std::vector<Sound> &sounds)
{
    return sounds.empty() ? 0 : sounds.back().startMs + sounds.back().lengthMs - sounds.front().startMs;
}

// Beeps of 1 kHz (a tenth of the rate, where that is less) a quarter of a second apart, each
// kBeepMs long, beep b at level(b) on the channels on(b, channel) says; the first on the
// file's first sample, the file ending with the last.
constexpr int kBeepMs = 120;
constexpr int kPeriodMs = 250;
constexpr int beeps_ms(int count)
{
    return (count - 1) * kPeriodMs + kBeepMs;
}
inline std::vector<float> beeps(
    int rate, int channels, int count, const std::function<float(int)> &level,
    const std::function<bool(int, int)> &on = [](int, int) { return true; })
{
    std::vector<float> samples(size_t(rate) * size_t(beeps_ms(count)) / 1000 * size_t(channels), 0.0f);
    const double pitch = std::min(1000.0, rate / 10.0);
    for (int b = 0; b < count; ++b) {
        const size_t at = size_t(rate) * size_t(b * kPeriodMs) / 1000;
        for (size_t i = 0; i < size_t(rate) * kBeepMs / 1000; ++i)
            for (int c = 0; c < channels; ++c)
                if (on(b, c))
                    samples[(at + i) * size_t(channels) + size_t(c)] =
                        level(b) * float(std::sin(2 * std::numbers::pi * pitch * double(i) / rate));
    }
    return samples;
}

// The beeps heard are count, at level(b) each (give or take levelError), kPeriodMs apart,
// each kBeepMs long (give or take lengthError).
inline void expect_beeps(const std::vector<Sound> &heard, int count, const std::function<float(int)> &level,
                         float levelError = 0.02f, double lengthError = 5)
{
    SCOPED_TRACE("heard:\n" + describe(heard));
    ASSERT_EQ(heard.size(), size_t(count));
    for (int b = 0; b < count; ++b) {
        SCOPED_TRACE(b);
        EXPECT_NEAR(heard[b].level, level(b), levelError);
        EXPECT_NEAR(heard[b].lengthMs, kBeepMs, lengthError);
        if (b > 0) {
            EXPECT_NEAR(heard[b].startMs - heard[b - 1].startMs, kPeriodMs, 5);
        }
    }
}
