#pragma once
// The media tests' fixture: files written into a temporary folder of their own.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

    QTemporaryDir dir_;
};
