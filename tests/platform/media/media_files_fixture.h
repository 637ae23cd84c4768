#pragma once
// The media tests' fixture: files written into a temporary folder of their own, recordings
// among them written by libsndfile in the coding asked for.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

// The bytes of a file.
inline QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class MediaFilesTest : public ::testing::Test
{
protected:
    // Writes bytes as the file name in the folder; its full path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Writes samples (interleaved, full scale 1) as the file name through libsndfile, format
    // being its SF_FORMAT_ header and coding; its full path.
    QString write_sound(const QString &name, int format, int channels, int rate,
                        const std::vector<float> &samples)
    {
        const QString path = dir_.filePath(name);
        SF_INFO info{};
        info.format = format;
        info.channels = channels;
        info.samplerate = rate;
        SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        if (!f)
            return path;
        EXPECT_EQ(sf_writef_float(f, samples.data(), sf_count_t(samples.size()) / channels),
                  sf_count_t(samples.size()) / channels);
        sf_close(f);
        return path;
    }

    QTemporaryDir dir_;
};
