// Songs of the reference book through the program's own media interface on a sound server of
// the test's own: without a server PLAY SONG gives the open box at once, and a server started
// later is heard; a recording whose header gives a rate no recording is made at is refused
// with the box at open; with the server stopped (SIGSTOP) PLAY SONG gives the device error at
// the device's wait, the book is free, and what the user gave meanwhile is not acted on; once
// the server answers again the song is heard to its end; a server killed during a song is told
// within a few seconds, in the book and the viewer; a song file whose read is held gives the
// open box at the bound while the window repaints.
// A program of its own: it must reach this server and no other.

#include "heard_sounds.h"
#include "media_fixture.h"
#include "paint_count.h"
#include "private_sound_server.h"
#include "queued_input.h"
#include "sound_file.h"

#include "media/midi_synth.h"
#include "media/sound_server_media.h"
#include "media/sound_output.h"
#include "refbook/frmfieldviewer.h"
#include "ui/layout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString kCancelled = QStringLiteral("REQUEST CANCELLED");

// The book over the program's own media interface, its device's wait made short as it is for a
// test.
class RefBookHeardTest : public MediaDriveTest
{
protected:
    static constexpr int kWaitMs = 600;

    void SetUp() override
    {
        recording_ = media::install_media_interface(
            std::make_unique<media::SoundServerMedia>(media::default_sound_font(), std::nullopt, kWaitMs));
    }
    void TearDown() override { media::install_media_interface(std::move(recording_)); }

    // Whether the book's command buttons and navigation are as a free book has them.
    bool book_free()
    {
        refbook::FRMREFBOOK &b = book();
        for (int i = 0; i <= 3; ++i)
            if (!b.CMDMAINMENU[i]->isEnabled())
                return false;
        for (QPushButton *n : b.CMDNAVIGATE)
            if (!n->isEnabled())
                return false;
        return !b.song_playing() && b.LBLSONG->text().isEmpty();
    }

    // A whistle of 1 kHz at half of full scale, seconds long, as the song file name.
    void write_whistle(const QString &name = QStringLiteral("KILL.WAV"), int seconds = 2)
    {
        std::vector<float> whistle(size_t(8000 * seconds));
        for (size_t i = 0; i < whistle.size(); ++i)
            whistle[i] = float(0.5 * std::sin(2 * 3.14159265 * 1000.0 * double(i) / 8000));
        write_sound_file(song(name), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, whistle);
    }

    // PLAY SONG on the whistle of two seconds, recorded from server: it plays with no box, the
    // book is free once it ends, and the whole whistle was heard.
    void expect_whistle_heard(PrivateSoundServer &server)
    {
        refbook::FRMREFBOOK &b = book();
        dlg_->forget();
        server.start_recording();
        press(3);
        EXPECT_TRUE(dlg_->showed_nothing());
        EXPECT_TRUE(b.song_playing());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !b.song_playing(); }, 8000));
        EXPECT_TRUE(book_free());
        QTest::qWait(300);
        const std::vector<Sound> heard = sounds_in(server.stop_recording(), PrivateSoundServer::kRate);
        ASSERT_EQ(heard.size(), 1u) << describe(heard);
        EXPECT_NEAR(heard[0].lengthMs, 2000, 10);
        EXPECT_NEAR(heard[0].level, 0.5f, 0.03f);
    }

    static QString device_error(const char *lead, int error)
    {
        return QLatin1String(lead) + media::error_text(error);
    }

private:
    std::unique_ptr<media::MediaInterface> recording_;
};

// Before any server: the tests' PULSE_SERVER names a socket no server listens on. The device's
// wait is long here, so that a box at once is told apart from one at the wait.
class RefBookWithoutSoundTest : public RefBookHeardTest
{
protected:
    static constexpr int kLongWaitMs = 6000;

    void SetUp() override
    {
        RefBookHeardTest::SetUp();
        media::install_media_interface(std::make_unique<media::SoundServerMedia>(media::default_sound_font(),
                                                                                 std::nullopt, kLongWaitMs));
    }
};

// On the tests' own server, which each case may stop, kill and start again.
class RefBookSoundServerTest : public RefBookHeardTest
{
protected:
    static void SetUpTestSuite() { server_ = new PrivateSoundServer; }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server_->ok()) << server_->why();
        RefBookHeardTest::SetUp();
    }
    void TearDown() override
    {
        server_->resume();
        server_->restart();
        RefBookHeardTest::TearDown();
    }

    static PrivateSoundServer *server_;
};

PrivateSoundServer *RefBookSoundServerTest::server_ = nullptr;

} // namespace

TEST_F(RefBookWithoutSoundTest, PlaySongGivesTheOpenBoxAtOnceAndAServerStartedLaterIsHeard)
{
    open_book();
    show_account("Killdeer");
    write_whistle();
    const QString none = device_error("Error opening device: ", media::ErrNoDevice);
    for (const char *attempt : {"the first song", "the next song"}) {
        SCOPED_TRACE(attempt);
        dlg_->forget();
        dlg_->expect(none, kCancelled, ui::vbOK);
        QElapsedTimer clock;
        clock.start();
        press(3);
        // A refused connection: at once, not at the device's wait nor after the song's length.
        EXPECT_LT(clock.elapsed(), kLongWaitMs / 2);
        EXPECT_EQ(dlg_->shown().size(), 1u);
        EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
        EXPECT_TRUE(book_free());
    }

    // A server started since is used by the next song, which is heard whole.
    PrivateSoundServer server;
    ASSERT_TRUE(server.ok()) << server.why();
    expect_whistle_heard(server);
}

TEST_F(RefBookSoundServerTest, ALyingRateIsRefusedAtOpenAServerThatDoesNotAnswerIsReportedAndTheSongIsHeardAfter)
{
    open_book();
    show_account("Killdeer");
    const QString killdeer = song(QStringLiteral("KILL.WAV"));
    write_whistle();

    // Its header says 8 Hz: once the program ended inside the sound device's timer.
    QFile f(killdeer);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.mid(12, 4), "fmt ");
    qToLittleEndian<quint32>(8, bytes.data() + 24);
    qToLittleEndian<quint32>(16, bytes.data() + 28);
    f.seek(0);
    f.write(bytes);
    f.close();
    dlg_->expect(device_error("Error opening device: ", media::ErrInvalidFile), kCancelled, ui::vbOK);
    press(3);
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    EXPECT_TRUE(book_free());

    // The same whistle at its own rate, on a server that does not answer: the box at the
    // device's wait, not before, and with room for a loaded machine after.
    write_whistle();
    server_->pause();
    dlg_->forget();
    dlg_->expect(device_error("Error opening device: ", media::ErrNoAnswer), kCancelled, ui::vbOK);
    QElapsedTimer clock;
    clock.start();
    press(3);
    EXPECT_GE(clock.elapsed(), kWaitMs);
    EXPECT_LT(clock.elapsed(), kWaitMs + 2000);
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_TRUE(book_free());

    // Answering again, it plays the song to its end, and the whole whistle is heard.
    server_->resume();
    expect_whistle_heard(*server_);
}

TEST_F(RefBookSoundServerTest, WhatIsGivenWhileTheDeviceIsAwaitedIsNotActedOnAfterwards)
{
    refbook::FRMREFBOOK &b = open_book();
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    show_account("Killdeer");
    write_whistle();
    server_->pause();
    dlg_->expect(device_error("Error opening device: ", media::ErrNoAnswer), kCancelled, ui::vbOK);
    // While the book waits for the device: a click on Next, Ctrl+G, a click on PLAY SONG and
    // the book closed from its title bar, as the window system gives them.
    bool given = false;
    QTimer::singleShot(kWaitMs / 4, [&] {
        queue_click(*b.CMDNAVIGATE[1]);
        queue_key(b, Qt::Key_G, Qt::ControlModifier);
        queue_click(*b.CMDMAINMENU[3]);
        queue_close(b);
        given = true;
    });
    press(3);
    EXPECT_TRUE(given);
    // Whatever is left of them once the box is gone.
    QTest::qWait(100);
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_TRUE(b.loaded());
    EXPECT_EQ(shown_name(), "Killdeer");
    EXPECT_TRUE(book_free());

    // Once the server answers, the same click on PLAY SONG plays the song.
    server_->resume();
    dlg_->forget();
    queue_click(*b.CMDMAINMENU[3]);
    QTest::qWait(100);
    EXPECT_TRUE(b.song_playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b.song_playing(); }, 8000));
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(shown_name(), "Killdeer");
}

TEST_F(RefBookSoundServerTest, AServerKilledDuringASongIsToldWithinSecondsAndTheControlsComeBack)
{
    // A song of ten seconds, the server killed two seconds in: the loss is told at the next
    // poll or the one after, long before the song's length, in the book and in the viewer.
    refbook::FRMREFBOOK &b = open_book();
    show_account("Canada Goose"); // one picture and a song
    write_whistle(QStringLiteral("CANG.WAV"), 10);
    const QString lost = device_error("Error playing device: ", media::ErrDeviceLost);
    press(3);
    ASSERT_TRUE(b.song_playing());
    QTest::qWait(2000);
    dlg_->expect(lost, kCancelled, ui::vbOK);
    server_->kill();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b.song_playing(); }, 8000));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    EXPECT_TRUE(book_free());

    server_->restart();
    dlg_->forget();
    press(4, [&](refbook::FRMFIELDVIEWER &v) {
        v.CMDPLAYSONG_Click();
        ASSERT_TRUE(v.TMRSOUND->isActive());
        QTest::qWait(2000);
        dlg_->expect(lost, kCancelled, ui::vbOK);
        server_->kill();
        QElapsedTimer viewerClock;
        viewerClock.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !v.TMRSOUND->isActive(); }, 8000));
        EXPECT_LT(viewerClock.elapsed(), 3000);
        EXPECT_EQ(dlg_->shown().size(), 1u);
        EXPECT_TRUE(v.CMDPLAYSONG->isEnabled());
        EXPECT_TRUE(v.CMDOK->isEnabled());
        v.CMDOK_Click();
    });
}

TEST_F(RefBookSoundServerTest, ASongFileWhoseReadIsHeldGivesTheOpenBoxAtTheBoundWhileTheWindowRepaints)
{
    // The heron's video is a pipe no one writes to: reading it waits as a hung drive does. The
    // viewer plays the file where it is, without looking it up first.
    open_book();
    show_account("Great Blue Heron");
    const QString held = song(QStringLiteral("GBHE.AVI"));
    ASSERT_TRUE(QFile::remove(held));
    ASSERT_EQ(mkfifo(QFile::encodeName(held).constData(), 0600), 0);
    // Let go of in the end, or after five seconds where the read held the window itself.
    std::atomic<bool> done{false};
    std::thread releaser([&] {
        for (int i = 0; i < 500 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int fd = ::open(QFile::encodeName(held).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    press(4, [&](refbook::FRMFIELDVIEWER &v) {
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        PaintCount count;
        v.LBLEDITOR->installEventFilter(&count);
        QCoreApplication::processEvents();
        const int before = count.paints;
        int meanwhile = -1;
        QTimer::singleShot(kWaitMs / 4, [&] { v.LBLEDITOR->update(); });
        QTimer::singleShot(kWaitMs * 3 / 4, [&] { meanwhile = count.paints; });
        dlg_->expect(device_error("Error opening device: ", media::ErrFileNotReady), kCancelled, ui::vbOK);
        QElapsedTimer clock;
        clock.start();
        v.CMDPLAYSONG_Click();
        EXPECT_GE(clock.elapsed(), kWaitMs);
        EXPECT_LT(clock.elapsed(), kWaitMs + 2000);
        EXPECT_EQ(dlg_->shown().size(), 1u);
        EXPECT_GT(meanwhile, before);
        // The song is withdrawn, as after any failed open; the viewer is left as usual.
        EXPECT_FALSE(ui::visible(v.CMDPLAYSONG));
        EXPECT_TRUE(v.CMDOK->isEnabled());
        v.LBLEDITOR->removeEventFilter(&count);
        v.CMDOK_Click();
    });
    done = true;
    releaser.join();
}
