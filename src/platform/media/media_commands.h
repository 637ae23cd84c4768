#pragma once
// Media commands as text: a window opens a sound or video file under an alias, plays it, asks
// for its mode while it plays and closes it.
//
//     open "<full path>" type waveaudio|avivideo|sequencer alias <name>
//     play <name>
//     status <name> mode          reply "playing" while it plays, else "stopped" (nothing, and
//                                 an error, where the device was lost while it played)
//     close <name>
//
// send_command() gives 0 for success or an error number whose text error_text() gives. The
// commands are carried out by the installed interface: the program's plays on the sound server
// (sound_server_media.h); tests install a RecordingMedia (recording_media.h) and look at what
// was sent.

#include <QString>
#include <memory>

namespace media {

enum Error : int {
    ErrNone = 0,
    ErrUnknownCommand = 1, // the text is not one of the commands above
    ErrFileNotFound = 2,   // no such file
    ErrInvalidFile = 3,    // the file is not of the kind the device plays
    ErrAliasInUse = 5,     // open: a device is already open under the alias
    ErrNotOpen = 6,        // no device is open under the alias
    ErrCannotPlay = 7,     // the device would not start
    ErrNoSoundFont = 8,    // open: the sequencer's sound font is missing or will not load
    ErrFileNotReady = 9,   // open: the file was not read within the device's wait
    ErrNoDevice = 10,      // open: no sound server takes the connection, or it has no device
    ErrNoAnswer = 11,      // open: the sound server did not answer within the device's wait
    ErrDeviceLost = 12,    // status: the sound server went away or stopped answering mid-song
};

// One command taken apart.
struct Command
{
    enum Verb { Invalid, Open, Play, Status, Close };
    Verb verb = Invalid;
    QString alias;
    QString path; // open
    QString type; // open: waveaudio, avivideo, sequencer
    QString item; // status: mode
};

// Takes a command text apart; verb Invalid when it is not one of the four commands.
Command parse_command(const QString &text);

// What carries the commands out.
class MediaInterface
{
public:
    virtual ~MediaInterface() = default;
    // Carries out one command text; reply is emptied first.
    virtual int send(const QString &command, QString &reply) = 0;
};

// Sends a command to the installed interface. reply may be null when no reply is wanted.
int send_command(const QString &command, QString *reply = nullptr);
// The text of an error number of send_command.
QString error_text(int error);

// Installs m (nullptr puts the program's own interface back) and hands back the one it
// replaces. Devices still open on the old interface are closed with it.
std::unique_ptr<MediaInterface> install_media_interface(std::unique_ptr<MediaInterface> m);

} // namespace media
