#include "media/recording_media.h"

#include <utility>

namespace media {

int RecordingMedia::send(const QString &command, QString &reply)
{
    commands_ << command;
    const Command c = parse_command(command);
    const QString alias = c.alias.toLower();
    switch (c.verb) {
    case Command::Invalid:
        return ErrUnknownCommand;
    case Command::Open:
        if (openError_ != 0)
            return std::exchange(openError_, 0);
        if (open_.contains(alias))
            return ErrAliasInUse;
        open_.insert(alias);
        playing_ = false;
        return ErrNone;
    case Command::Play:
        if (!open_.contains(alias))
            return ErrNotOpen;
        if (playError_ != 0)
            return std::exchange(playError_, 0);
        playing_ = true;
        polls_ = 0;
        return ErrNone;
    case Command::Status:
        if (!open_.contains(alias))
            return ErrNotOpen;
        ++polls_;
        if (playing_ && playingPolls_ != kAlwaysPlaying && polls_ > playingPolls_) {
            playing_ = false;
            if (lostError_ != 0)
                return std::exchange(lostError_, 0);
        }
        reply = playing_ ? QStringLiteral("playing") : QStringLiteral("stopped");
        return ErrNone;
    case Command::Close:
        if (!open_.remove(alias))
            return ErrNotOpen;
        playing_ = false;
        return ErrNone;
    }
    return ErrUnknownCommand;
}

} // namespace media
