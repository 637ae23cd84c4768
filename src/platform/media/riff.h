#pragma once
// AVI files: the playing time read from the header.

#include <QString>

namespace media {

// The playing time of a RIFF AVI file in milliseconds, read from its main header; -1 when the
// file is no AVI file.
qint64 avi_duration_ms(const QString &path);

} // namespace media
