// Song files of every kind: a program started while a song is open, or while its file is
// being read, inherits no descriptor on it; a file refused is left closed; and a song plays
// five minutes at most.

#include "avi_file.h"
#include "child_program.h"
#include "media_files_fixture.h"
#include "midi_bytes.h"

#include "media/avi_sound.h"
#include "media/media_commands.h"
#include "media/midi_synth.h"
#include "media/wave_song.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/fanotify.h>
#include <thread>
#include <unistd.h>

using namespace media;

namespace {

const QString kTune = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/EABL.MID");

// The lines of a program's listing of its own descriptors that lead to path: a program started
// now, with exec, as any program the user starts. why is set where it could not be run.
QStringList inherited(const QString &path, const QString &listing, QString &why)
{
    QFile::remove(listing);
    ChildProgram ls;
    if (!ls.start(QStringLiteral("ls"), {QStringLiteral("-l"), QStringLiteral("/proc/self/fd")}, listing)
        || !ls.wait(20000) || ls.exitCode() != 0) {
        why = QStringLiteral("ls did not list its descriptors: ") + ls.why();
        return {};
    }
    QFile out(listing);
    if (!out.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("no listing");
        return {};
    }
    QStringList found;
    for (const QString &line : QString::fromLocal8Bit(out.readAll()).split(u'\n'))
        if (line.endsWith(QStringLiteral(" -> ") + path))
            found << line;
    return found;
}

// The descriptors of this process that lead to path.
int descriptors_on(const QString &path)
{
    int n = 0;
    for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        n += fd.symLinkTarget() == path;
    return n;
}

// Holds each read of a file until a program started meanwhile has listed the descriptors it
// inherited, through fanotify's permission events (which need root, as the tests have in CI).
class ReadsHeld
{
public:
    ReadsHeld(const QString &path, const QString &listing) : path_(path), listing_(listing)
    {
        // Its own descriptors on the file are closed on exec, or every program would list them.
        fan_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC | O_LARGEFILE);
        if (fan_ < 0
            || ::fanotify_mark(fan_, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD,
                               QFile::encodeName(path).constData())
                   != 0) {
            why_ = QStringLiteral("fanotify (run as root): ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        thread_ = std::thread([this] { hold(); });
    }
    ~ReadsHeld() { stop(); }

    // Reads are no longer held; what was found may be asked.
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fan_ >= 0)
            ::close(fan_);
        fan_ = -1;
    }
    QString why() const { return why_; }
    int reads() const { return reads_; }
    const QStringList &found() const { return found_; }

private:
    // The first reads are enough: a descriptor is open from before the first read.
    static constexpr int kMostListed = 8;

    void hold()
    {
        alignas(fanotify_event_metadata) char events[4096];
        while (!stop_) {
            pollfd p{fan_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            ssize_t n = ::read(fan_, events, sizeof events);
            for (auto *e = reinterpret_cast<fanotify_event_metadata *>(events); FAN_EVENT_OK(e, n);
                 e = FAN_EVENT_NEXT(e, n)) {
                if (e->mask & FAN_ACCESS_PERM) {
                    if (reads_++ < kMostListed)
                        found_ += inherited(path_, listing_, why_);
                    const fanotify_response allow{e->fd, FAN_ALLOW};
                    (void)!::write(fan_, &allow, sizeof allow);
                }
                if (e->fd >= 0)
                    ::close(e->fd);
            }
        }
    }

    QString path_;
    QString listing_;
    int fan_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    QString why_;
    int reads_ = 0;
    QStringList found_;
};

// A kind of song: its file written in the folder, and the song opened from it (null where it
// is refused).
struct Kind
{
    const char *name;
    QString file;
    std::function<QByteArray()> whole;
    std::function<QByteArray()> damaged;
    std::function<std::shared_ptr<void>(const QString &)> open;
    bool heldWhileOpen; // read as it plays
};

std::vector<float> tone(int frames)
{
    std::vector<float> s(size_t(frames), 0.0f);
    for (int i = 0; i < frames; ++i)
        s[size_t(i)] = (i / 8) % 2 ? 0.4f : -0.4f;
    return s;
}

class SongFilesTest : public MediaFilesTest
{
protected:
    QByteArray wave(int rate)
    {
        return file_bytes(
            write_sound(QStringLiteral("TONE.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, rate, tone(rate)));
    }
    std::vector<Kind> kinds()
    {
        const auto wave_song = [](const QString &path) -> std::shared_ptr<void> {
            auto song = std::make_shared<WaveSong>();
            return song->open(path) == ErrNone ? song : nullptr;
        };
        const auto video_song = [](const QString &path) -> std::shared_ptr<void> {
            auto song = std::make_shared<WaveSong>();
            return song->open_image(AviSound::open(path)) == ErrNone ? song : nullptr;
        };
        const auto midi_song = [](const QString &path) -> std::shared_ptr<void> {
            auto song = std::make_shared<MidiSong>();
            return song->open(path, default_sound_font()) == ErrNone ? song : nullptr;
        };
        const QByteArray recording = wave(8000);
        // libsndfile reads it, and the song refuses it: no recording is made at that rate.
        const QByteArray tooSlow = wave(100);
        const QByteArray format = riff_chunk_body(recording, "fmt ");
        const QByteArray sound = riff_chunk_body(recording, "data");
        const QByteArray tune = file_bytes(kTune);
        return {
            {"a WAV recording", QStringLiteral("SONG.WAV"), [=] { return recording; },
             [=] { return tooSlow; }, wave_song, true},
            {"the sound of an AVI file", QStringLiteral("SONG.AVI"),
             [=] {
                 return avi_file({10, format, sound});
             },
             [=] {
                 return avi_file({10, {}, {}});
             },
             video_song, true},
            {"a MIDI song", QStringLiteral("SONG.MID"), [=] { return tune; }, [=] { return tune.left(10); },
             midi_song, false},
        };
    }
    QString listing() const { return dir_.filePath(QStringLiteral("listing.txt")); }
};

} // namespace

TEST_F(SongFilesTest, AProgramStartedWhileASongIsReadOrOpenInheritsNothingOfIt)
{
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.name);
        const QString path = QFileInfo(write(k.file, k.whole())).canonicalFilePath();
        ReadsHeld held(path, listing());
        ASSERT_TRUE(held.why().isEmpty()) << held.why().toStdString();
        const std::shared_ptr<void> song = k.open(path);
        held.stop();
        ASSERT_TRUE(song);
        EXPECT_TRUE(held.why().isEmpty()) << held.why().toStdString();
        EXPECT_GT(held.reads(), 0) << "the file was not read";
        EXPECT_TRUE(held.found().isEmpty())
            << "while the file was read: " << held.found().join('\n').toStdString();

        // Once open: the file is held where the song is read as it plays, and not passed on.
        EXPECT_EQ(descriptors_on(path) > 0, k.heldWhileOpen);
        QString why;
        const QStringList found = inherited(path, listing(), why);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        EXPECT_TRUE(found.isEmpty()) << "while the song is open: " << found.join('\n').toStdString();
    }
}

TEST_F(SongFilesTest, ASongFileRefusedIsLeftClosed)
{
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.name);
        const QString path = QFileInfo(write(k.file, k.damaged())).canonicalFilePath();
        EXPECT_FALSE(k.open(path));
        EXPECT_EQ(descriptors_on(path), 0);
    }
}

TEST_F(SongFilesTest, EveryKindOfSongIsCutAtFiveMinutes)
{
    // Six minutes of 8-bit mono sound at 1 kHz, as a recording and as a video's sound.
    constexpr int kRate = 1000;
    const QByteArray recording = file_bytes(write_sound(
        QStringLiteral("LONG.WAV"), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, kRate, tone(360 * kRate)));
    AviContents video;
    video.soundFormat = riff_chunk_body(recording, "fmt ");
    video.sound = riff_chunk_body(recording, "data");
    for (const AviContents::Index index :
         {AviContents::NoIndex, AviContents::OldIndex, AviContents::PartIndexes}) {
        SCOPED_TRACE("a video, its index " + std::to_string(int(index)));
        video.index = index;
        std::unique_ptr<AviSound> sound = AviSound::open(write(QStringLiteral("LONG.AVI"), avi_file(video)));
        ASSERT_TRUE(sound);
        // Its index ends there too: a byte a frame.
        EXPECT_EQ(sound->soundBytes(), 300 * kRate);
        WaveSong song;
        ASSERT_EQ(song.open_image(std::move(sound)), ErrNone);
        EXPECT_EQ(read_all(song).size(), size_t(300 * kRate));
    }
    {
        SCOPED_TRACE("a recording");
        WaveSong song;
        ASSERT_EQ(song.open(dir_.filePath(QStringLiteral("LONG.WAV"))), ErrNone);
        EXPECT_EQ(song.frames(), 300 * kRate);
        EXPECT_EQ(read_all(song).size(), size_t(300 * kRate));
    }
    {
        // A flute holding its note for six minutes (96 ticks a quarter note at 120 a minute),
        // cut at five and faded out.
        SCOPED_TRACE("a MIDI song");
        const QByteArray track = QByteArray::fromHex("00c049"
                                                     "00903c64")
                                 + delta(360 * 2 * 96)
                                 + QByteArray::fromHex("803c00"
                                                       "00ff2f00");
        MidiSong song;
        ASSERT_EQ(song.open(write(QStringLiteral("LONG.MID"), midi_file({track})), default_sound_font()),
                  ErrNone);
        song.wait_for_all();
        EXPECT_GE(song.lengthMs(), 300'000);
        EXPECT_LT(song.lengthMs(), 301'000);
    }
}
