#pragma once
// A sound file written with libsndfile, for the tests that play songs. Header only: a test
// that includes it links libsndfile itself.

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

// Writes samples (interleaved, full scale 1) to path; format is libsndfile's header and coding
// (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, ...).
inline void write_sound_file(const QString &path, int format, int channels, int rate,
                             const std::vector<float> &samples)
{
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    EXPECT_EQ(sf_writef_float(f, samples.data(), frames), frames);
    sf_close(f);
}
