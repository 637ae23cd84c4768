#include "refbook/songs.h"

#include "data/brelmond.h"
#include "media/media_commands.h"
#include "refbook/refbook_queries.h"
#include "ui/dialogs.h"

namespace refbook {

namespace {

const QString kCancelled = QStringLiteral("REQUEST CANCELLED");

void show_device_error(const QString &lead, int error)
{
    ui::MsgBox(lead + media::error_text(error), ui::vbCritical, kCancelled);
}

} // namespace

QString song_device_type(const QString &path)
{
    const QString ext = path.right(3).toUpper();
    if (ext == QLatin1String("WAV"))
        return QStringLiteral("waveaudio");
    if (ext == QLatin1String("AVI"))
        return QStringLiteral("avivideo");
    if (ext == QLatin1String("MID"))
        return QStringLiteral("sequencer");
    return {};
}

QString song_open_command(const QString &path, const QString &type)
{
    return QStringLiteral("open \"") + path + QStringLiteral("\" type ") + type + QStringLiteral(" alias ")
           + kSongAlias;
}

QString song_command(const QString &verb)
{
    return verb + QLatin1Char(' ') + kSongAlias;
}

QString song_status_command()
{
    return QStringLiteral("status ") + kSongAlias + QStringLiteral(" mode");
}

QString choose_song_device(const QString &path)
{
    const QString type = song_device_type(path);
    if (type.isEmpty())
        ui::MsgBox(QStringLiteral("Invalid file format"), ui::vbCritical, kCancelled);
    return type;
}

bool open_and_play_song(const QString &path, const QString &type)
{
    int error = media::send_command(song_open_command(path, type));
    if (error != 0) {
        show_device_error(QStringLiteral("Error opening device: "), error);
        return false;
    }
    error = media::send_command(song_command(QStringLiteral("play")));
    if (error != 0) {
        show_device_error(QStringLiteral("Error playing device: "), error);
        close_song();
        return false;
    }
    return true;
}

void close_song()
{
    media::send_command(song_command(QStringLiteral("close")));
}

void poll_song(int &ticks, const std::function<void()> &finish)
{
    QString reply;
    // Any reply but "playing" ends the song. A device lost under the song is told besides: a
    // song cut short in silence would pass for one that played.
    const int error = media::send_command(song_status_command(), &reply);
    if (reply.left(7) != QLatin1String("playing")) {
        finish();
        if (error != 0)
            show_device_error(QStringLiteral("Error playing device: "), error);
        return;
    }
    if (++ticks < kSongPollCap)
        return;
    finish();
    ui::MsgBox(
        QStringLiteral("Your CD-ROM drive may have experienced one or more disk read errors while playing "
                       "this song.  Please consult the Error Messages section of your User's Manual for "
                       "more information."),
        ui::vbInformation, QStringLiteral("POSSIBLE CD-ROM INCOMPATIBILITY"));
}

QString GET_SONG_CREDIT()
{
    return song_credit(BRELMOND::SONG_RS->Field(QStringLiteral("COPYRIGHT")));
}

} // namespace refbook
