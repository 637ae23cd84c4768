#pragma once
// The expected report files the tests compare with, byte for byte (tests/reports/expected).

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>

inline QByteArray expected(const char *name)
{
    QFile f(QStringLiteral(BRELMONDE_SOURCE_DIR "/tests/reports/expected/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}
