#pragma once
// RIFF sound and video files: the playing time read from a WAVE or AVI header, and a WAVE
// file made from samples.

#include <QByteArray>
#include <QString>
#include <vector>

namespace media {

// The playing time of a RIFF WAVE or AVI file in milliseconds, read from its header; -1 when
// the file is not one of that kind ("waveaudio" or "avivideo").
qint64 riff_duration_ms(const QString &path, const QString &type);

// A WAVE file of plain 16-bit mono samples at rate samples a second.
QByteArray wave_file(const std::vector<qint16> &samples, int rate);

} // namespace media
