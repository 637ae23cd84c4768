#pragma once
// The sound of an AVI file, taken out of it as a WAVE recording in memory, so that it is
// decoded and played as every recording is (wave_song.h). Its pictures are not read.

#include <QByteArray>
#include <QString>

namespace media {

// The AVI file's first sound stream as the image of a WAVE file: the stream's own format (its
// coding, with whatever more the coding needs) and its sound chunks, in order, as the
// recording. Empty when the file is no AVI file, has no sound stream, or no sound in it. A
// stream longer than five minutes is cut there, as every song is.
QByteArray avi_sound_as_wave(const QString &path);

} // namespace media
