#pragma once
// A test over a temporary folder of files: write one, read one back ("<missing>" for none).
// Files the test left open are closed after it.

#include "sys/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FileFolderTest : public ::testing::Test
{
protected:
    void TearDown() override { sys::CloseAll(); }

    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
};
