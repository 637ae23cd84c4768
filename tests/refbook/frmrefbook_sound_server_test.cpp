// Songs of the reference book through the program's own media interface on a sound server of
// the test's own: a recording whose header gives a rate no recording is made at is refused
// with the box at open; with the server stopped (SIGSTOP) PLAY SONG gives the device error
// at the device's wait, the book is free, and what the user gave meanwhile is not acted on;
// once the server answers again the song is heard to its end.
// A program of its own: it must reach this server and no other.

#include "heard_sounds.h"
#include "media_fixture.h"
#include "private_sound_server.h"
#include "queued_input.h"
#include "sound_file.h"

#include "media/midi_synth.h"
#include "media/sound_server_media.h"
#include "media/sound_output.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cmath>

namespace {

class RefBookSoundServerTest : public MediaDriveTest
{
protected:
    static void SetUpTestSuite() { server_ = new PrivateSoundServer; }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    // The device's wait, made short as it is for a test.
    static constexpr int kWaitMs = 600;

    void SetUp() override
    {
        ASSERT_TRUE(server_->ok()) << server_->why();
        recording_ = media::install_media_interface(
            std::make_unique<media::SoundServerMedia>(media::default_sound_font(), std::nullopt, kWaitMs));
    }
    void TearDown() override
    {
        server_->resume();
        media::install_media_interface(std::move(recording_));
    }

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

    // The killdeer's song: a whistle of 1 kHz at half of full scale, two seconds long.
    void write_whistle()
    {
        std::vector<float> whistle(8000 * 2);
        for (size_t i = 0; i < whistle.size(); ++i)
            whistle[i] = float(0.5 * std::sin(2 * 3.14159265 * 1000.0 * double(i) / 8000));
        write_sound_file(song(QStringLiteral("KILL.WAV")), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, whistle);
    }

    static PrivateSoundServer *server_;

private:
    std::unique_ptr<media::MediaInterface> recording_;
};

PrivateSoundServer *RefBookSoundServerTest::server_ = nullptr;

} // namespace

TEST_F(RefBookSoundServerTest, ALyingRateIsRefusedAtOpenAServerThatDoesNotAnswerIsReportedAndTheSongIsHeardAfter)
{
    refbook::FRMREFBOOK &b = open_book();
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
    dlg_->expect("Error opening device: " + media::error_text(media::ErrInvalidFile), "REQUEST CANCELLED",
                 ui::vbOK);
    press(3);
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    EXPECT_TRUE(book_free());

    // The same whistle at its own rate, on a server that does not answer: the box at the
    // device's wait, not before, and with room for a loaded machine after.
    write_whistle();
    server_->pause();
    dlg_->forget();
    dlg_->expect("Error playing device: " + media::error_text(media::ErrCannotPlay), "REQUEST CANCELLED",
                 ui::vbOK);
    QElapsedTimer clock;
    clock.start();
    press(3);
    EXPECT_GE(clock.elapsed(), kWaitMs);
    EXPECT_LT(clock.elapsed(), kWaitMs + 2000);
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_TRUE(book_free());

    // Answering again, it plays the song to its end, and the whole whistle is heard.
    server_->resume();
    dlg_->forget();
    server_->start_recording();
    press(3);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_TRUE(b.song_playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b.song_playing(); }, 8000));
    EXPECT_TRUE(book_free());
    QTest::qWait(300);
    const std::vector<Sound> heard = sounds_in(server_->stop_recording(), PrivateSoundServer::kRate);
    ASSERT_EQ(heard.size(), 1u) << describe(heard);
    EXPECT_NEAR(heard[0].lengthMs, 2000, 10);
    EXPECT_NEAR(heard[0].level, 0.5f, 0.03f);
}

TEST_F(RefBookSoundServerTest, WhatIsGivenWhileTheDeviceIsAwaitedIsNotActedOnAfterwards)
{
    refbook::FRMREFBOOK &b = open_book();
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    show_account("Killdeer");
    write_whistle();
    server_->pause();
    dlg_->expect("Error playing device: " + media::error_text(media::ErrCannotPlay), "REQUEST CANCELLED",
                 ui::vbOK);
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
