#pragma once
// The media tests' fixture: files written into a temporary folder of their own, recordings
// among them written by libsndfile in the coding asked for.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "sound_file.h"

#include "media/sound_output.h"

#include <vector>

// The bytes of a file.
inline QByteArray file_bytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Every frame of the song, read as the sound device would.
inline std::vector<float> read_all(media::SongSamples &song)
{
    std::vector<float> all;
    std::vector<float> block(size_t(1000 * song.channels()));
    while (const qint64 n = song.readFrames(block.data(), 1000))
        all.insert(all.end(), block.begin(), block.begin() + n * song.channels());
    return all;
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
        write_sound_file(path, format, channels, rate, samples);
        return path;
    }

    QTemporaryDir dir_;
};
