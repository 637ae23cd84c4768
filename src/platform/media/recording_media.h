#pragma once
// A media interface for tests: records every command text sent, keeps track of which aliases
// are open, and answers as a test sets it up: an open or a play that fails with a chosen
// error, and a status that says "playing" for a chosen number of polls after a play, then
// "stopped" or the error of a song lost.
//
//     auto *rec = new media::RecordingMedia;
//     auto previous = media::install_media_interface(std::unique_ptr<media::MediaInterface>(rec));
//     rec->setPlayingPolls(3);
//     ... play, poll ...
//     EXPECT_EQ(rec->commands().front(), "open \"/x/SONGS/A.WAV\" type waveaudio alias LDevice");
//     media::install_media_interface(std::move(previous));

#include "media/media_commands.h"

#include <QSet>
#include <QStringList>

namespace media {

class RecordingMedia : public MediaInterface
{
public:
    static constexpr int kAlwaysPlaying = -1;

    int send(const QString &command, QString &reply) override;

    // The next open fails with this error (0: opens succeed).
    void failOpen(int error) { openError_ = error; }
    // The next play fails with this error (0: plays succeed).
    void failPlay(int error) { playError_ = error; }
    // After each play, this many status polls reply "playing", then "stopped"; kAlwaysPlaying
    // never stops.
    void setPlayingPolls(int polls) { playingPolls_ = polls; }
    // The next song is lost in place of stopping: the poll that would say "stopped" gives
    // this error, and no reply.
    void loseSong(int error) { lostError_ = error; }

    const QStringList &commands() const { return commands_; }
    // Status polls answered since the last play.
    int polls() const { return polls_; }
    bool isOpen(const QString &alias) const { return open_.contains(alias.toLower()); }
    void clear() { commands_.clear(); }

private:
    QStringList commands_;
    QSet<QString> open_;
    int openError_ = 0;
    int playError_ = 0;
    int lostError_ = 0;
    int playingPolls_ = 2;
    int polls_ = 0;
    bool playing_ = false;
};

} // namespace media
