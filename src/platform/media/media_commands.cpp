#include "media/media_commands.h"

#include "media/sound_server_media.h"

#include <QStringList>

namespace media {

namespace {

std::unique_ptr<MediaInterface> &installed()
{
    static std::unique_ptr<MediaInterface> current;
    return current;
}

// Splits the text into words; a word in double quotes may hold blanks. False when a quote
// is left open.
bool split_words(const QString &text, QStringList &words)
{
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        if (text[i] == QLatin1Char('"')) {
            const int end = text.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                return false;
            words << text.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        int end = i;
        while (end < n && !text[end].isSpace())
            ++end;
        words << text.mid(i, end - i);
        i = end;
    }
    return true;
}

} // namespace

Command parse_command(const QString &text)
{
    Command c;
    QStringList w;
    if (!split_words(text, w) || w.isEmpty())
        return c;
    const QString verb = w[0].toLower();
    if (verb == QLatin1String("open")) {
        // open <path> type <type> alias <name>
        if (w.size() != 6 || w[2].toLower() != QLatin1String("type")
            || w[4].toLower() != QLatin1String("alias"))
            return c;
        c.path = w[1];
        c.type = w[3].toLower();
        c.alias = w[5];
        c.verb = Command::Open;
    } else if (verb == QLatin1String("status")) {
        if (w.size() != 3)
            return c;
        c.alias = w[1];
        c.item = w[2].toLower();
        c.verb = Command::Status;
    } else if (verb == QLatin1String("play") || verb == QLatin1String("close")) {
        if (w.size() != 2)
            return c;
        c.alias = w[1];
        c.verb = verb == QLatin1String("play") ? Command::Play : Command::Close;
    }
    return c;
}

int send_command(const QString &command, QString *reply)
{
    if (!installed())
        installed() = std::make_unique<SoundServerMedia>();
    QString ignored;
    QString &out = reply ? *reply : ignored;
    out.clear();
    return installed()->send(command, out);
}

QString error_text(int error)
{
    switch (error) {
    case ErrNone:
        return QStringLiteral("The command was carried out.");
    case ErrUnknownCommand:
        return QStringLiteral("The media command is not understood.");
    case ErrFileNotFound:
        return QStringLiteral("The file could not be found.");
    case ErrInvalidFile:
        return QStringLiteral("The file is not one this device can play.");
    case ErrAliasInUse:
        return QStringLiteral("Another file is already open under that alias.");
    case ErrNotOpen:
        return QStringLiteral("No file is open under that alias.");
    case ErrCannotPlay:
        return QStringLiteral("The device could not play the file.");
    case ErrNoSoundFont:
        return QStringLiteral("The MIDI sound font is missing or could not be loaded.");
    case ErrFileNotReady:
        return QStringLiteral("The file could not be read in time.");
    case ErrNoDevice:
        return QStringLiteral("No sound device is available.");
    case ErrNoAnswer:
        return QStringLiteral("The sound device did not answer in time.");
    case ErrDeviceLost:
        return QStringLiteral("The sound device stopped while playing the file.");
    default:
        return QStringLiteral("Unknown media error.");
    }
}

std::unique_ptr<MediaInterface> install_media_interface(std::unique_ptr<MediaInterface> m)
{
    std::unique_ptr<MediaInterface> previous = std::move(installed());
    installed() = std::move(m);
    return previous;
}

} // namespace media
