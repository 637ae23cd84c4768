// Songs of the reference book through the program's own media interface on a sound server of
// the test's own: a recording whose header gives a rate no recording is made at is refused
// with the box at open; with the server stopped (SIGSTOP) PLAY SONG gives the device error
// within seconds and the book is free, and once the server answers again the song plays.
// A program of its own: the sound device is looked up once in a program's life, and must be
// this server.

#include "media_fixture.h"
#include "private_sound_server.h"
#include "sound_file.h"

#include "media/qt_media_interface.h"
#include "media/sound_output.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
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
    void SetUp() override
    {
        ASSERT_TRUE(server_->ok()) << server_->why();
        recording_ = media::install_media_interface(std::make_unique<media::QtMediaInterface>());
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

    static PrivateSoundServer *server_;

private:
    std::unique_ptr<media::MediaInterface> recording_;
};

PrivateSoundServer *RefBookSoundServerTest::server_ = nullptr;

} // namespace

TEST_F(RefBookSoundServerTest, ALyingRateIsRefusedAtOpenAndAServerThatDoesNotAnswerGivesTheDeviceErrorInSeconds)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Killdeer");
    const QString killdeer = song(QStringLiteral("KILL.WAV"));
    std::vector<float> whistle(8000 * 2);
    for (size_t i = 0; i < whistle.size(); ++i)
        whistle[i] = float(0.5 * std::sin(2 * 3.14159265 * 1000.0 * double(i) / 8000));
    write_sound_file(killdeer, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, whistle);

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

    // The same whistle at its own rate, on a server that does not answer.
    write_sound_file(killdeer, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, whistle);
    server_->pause();
    dlg_->forget();
    dlg_->expect("Error playing device: " + media::error_text(media::ErrCannotPlay), "REQUEST CANCELLED",
                 ui::vbOK);
    QElapsedTimer clock;
    clock.start();
    press(3);
    EXPECT_LT(clock.elapsed(), media::kDeviceWaitMs + 1500);
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_TRUE(book_free());

    // Answering again, a moment later, it plays the song to its end.
    server_->resume();
    QTest::qWait(500);
    dlg_->forget();
    press(3);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_TRUE(b.song_playing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b.song_playing(); }, 8000));
    EXPECT_TRUE(book_free());
}
