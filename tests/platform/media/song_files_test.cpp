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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <iterator>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Makes every read call of this thread, and of the threads it starts from now on, wait for the
// word of whoever holds the descriptor returned: a seccomp filter, which any user may put on a
// thread of their own. -1, with errno, where the system refuses it.
int hold_this_threads_reads()
{
    const unsigned reads[] = {__NR_read, __NR_readv, __NR_pread64, __NR_preadv, __NR_preadv2};
    constexpr unsigned n = std::size(reads);
    std::vector<sock_filter> code{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (unsigned i = 0; i < n; ++i)
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, reads[i], static_cast<__u8>(n - i), 0));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    const sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    // Without it only the superuser may filter a thread's calls.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -1;
    return int(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// Opens a song on a thread of its own and holds each of its reads of the file until a program
// started meanwhile has listed the descriptors it inherited. The reads of the threads the song
// starts are let through until the holder goes, so a song that still plays must go first.
class ReadsHeld
{
public:
    ReadsHeld(const QString &path, const QString &listing) : path_(path), listing_(listing) { }
    ~ReadsHeld()
    {
        stop_ = true;
        if (answering_.joinable())
            answering_.join();
        if (calls_ >= 0)
            ::close(calls_);
    }
    ReadsHeld(const ReadsHeld &) = delete;
    ReadsHeld &operator=(const ReadsHeld &) = delete;

    // What open returned, run on the thread whose reads are held; null, with why(), where they
    // could not be held. Reads are listed only until it returns.
    std::shared_ptr<void> open(const std::function<std::shared_ptr<void>()> &open)
    {
        std::promise<int> held;
        std::shared_ptr<void> song;
        std::thread opener([&] {
            const int calls = hold_this_threads_reads();
            held.set_value(calls >= 0 ? calls : -errno);
            if (calls >= 0)
                song = open();
        });
        const int calls = held.get_future().get();
        if (calls >= 0) {
            calls_ = calls;
            answering_ = std::thread([this] { answer(); });
        } else {
            why_ = QStringLiteral("the reads could not be held (seccomp): ")
                   + QString::fromLocal8Bit(std::strerror(-calls));
        }
        opener.join();
        const std::lock_guard lock(mutex_);
        listed_ = true;
        return song;
    }
    QString why() const { return why_; }
    int reads() const { return reads_; }
    const QStringList &found() const { return found_; }

private:
    // The first reads are enough: a descriptor is open from before the first read.
    static constexpr int kMostListed = 8;

    void answer()
    {
        // The kernel's records may be larger than the ones these headers know.
        seccomp_notif_sizes sizes{};
        ::syscall(SYS_seccomp, SECCOMP_GET_NOTIF_SIZES, 0, &sizes);
        std::vector<std::uint64_t> call((std::max<size_t>(sizeof(seccomp_notif), sizes.seccomp_notif) + 7) / 8);
        std::vector<std::uint64_t> word(
            (std::max<size_t>(sizeof(seccomp_notif_resp), sizes.seccomp_notif_resp) + 7) / 8);
        auto *c = reinterpret_cast<seccomp_notif *>(call.data());
        auto *w = reinterpret_cast<seccomp_notif_resp *>(word.data());
        while (!stop_) {
            pollfd p{calls_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            // No thread is held any more, nor can one be.
            if (!(p.revents & POLLIN))
                return;
            std::fill(call.begin(), call.end(), 0);
            if (::ioctl(calls_, SECCOMP_IOCTL_NOTIF_RECV, c) != 0)
                continue;
            const QString file =
                QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(int(c->data.args[0]))).symLinkTarget();
            {
                const std::lock_guard lock(mutex_);
                if (!listed_ && file == path_ && reads_++ < kMostListed)
                    found_ += inherited(path_, listing_, why_);
            }
            std::fill(word.begin(), word.end(), 0);
            w->id = c->id;
            w->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ::ioctl(calls_, SECCOMP_IOCTL_NOTIF_SEND, w);
        }
    }

    QString path_;
    QString listing_;
    // Where the calls held are told, and answered.
    int calls_ = -1;
    std::thread answering_;
    std::atomic<bool> stop_{false};
    // What is found, until open returns.
    std::mutex mutex_;
    bool listed_ = false;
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
        const std::shared_ptr<void> song = held.open([&] { return k.open(path); });
        ASSERT_TRUE(held.why().isEmpty()) << held.why().toStdString();
        ASSERT_TRUE(song);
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
