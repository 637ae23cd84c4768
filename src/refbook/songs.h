#pragma once
// Songs of the reference book through the media commands, shared by the book, its song quiz
// and the field viewer: the device type of a file, open and play under the one alias, the
// once-a-second status poll with its cap, and the song credit.

#include <QString>
#include <functional>

namespace refbook {

// The one alias every song is opened under.
inline const QString kSongAlias = QStringLiteral("LDevice");
// A song still playing at this poll is closed (about 56 seconds).
inline constexpr int kSongPollCap = 56;

// The device type of a song file by the last three characters of its path: "waveaudio",
// "avivideo", "sequencer", or the empty text for any other.
QString song_device_type(const QString &path);
QString song_open_command(const QString &path, const QString &type);
QString song_command(const QString &verb); // "play LDevice", "close LDevice"
QString song_status_command();

// The device type of the file; for one outside the table shows "Invalid file format" and
// gives the empty text.
QString choose_song_device(const QString &path);
// Opens and plays the file. A failure shows its message (a device that opened is closed
// again) and gives false.
bool open_and_play_song(const QString &path, const QString &type);
void close_song();

// One poll of a playing song. When the device no longer says "playing", finish runs, and where
// the device answered with an error (it lost the song) "Error playing device: " follows; at the
// kSongPollCap-th poll that finds it still playing (ticks counts those polls), finish runs and
// the "POSSIBLE CD-ROM INCOMPATIBILITY" message follows.
void poll_song(int &ticks, const std::function<void()> &finish);

// The credit of the current row of SONG_RS.
QString GET_SONG_CREDIT();

} // namespace refbook
