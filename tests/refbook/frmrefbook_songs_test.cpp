// Songs of the reference book through the recording media interface: the command texts per
// file kind, refusals and device failures, the poll until the song ends or reaches its cap,
// the controls held during the song and given back after, a press repeated while a song starts,
// and the field viewer's own song.
// Last, through the program's own media interface: a MIDI song played, damaged and without its
// sound font; recordings in other codings played, and damaged ones refused.

#include "media_fixture.h"
#include "private_sound_server.h"
#include "queued_input.h"
#include "sound_file.h"

#include "data/brelmond.h"
#include "media/midi_synth.h"
#include "media/sound_server_media.h"
#include "refbook/quiz.h"
#include "refbook/songs.h"
#include "ui/bound_memo_box.h"
#include "ui/data_control.h"
#include "ui/layout.h"
#include "ui/screen.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <vector>

using namespace BRELMOND;
using refbook::FRMFIELDVIEWER;

namespace {

const QString kCapText = QStringLiteral(
    "Your CD-ROM drive may have experienced one or more disk read errors while playing this song.  Please "
    "consult "
    "the Error Messages section of your User's Manual for more information.");

class RefBookSongTest : public MediaDriveTest
{
protected:
    QString open_command(const QString &file, const QString &type) const
    {
        return "open \"" + song(file) + "\" type " + type + " alias LDevice";
    }

    // The enabled state of every control a song holds back: buttons 0-5, navigation, the
    // record engine, the four menus and every item in them.
    std::vector<bool> control_states()
    {
        refbook::FRMREFBOOK &b = book();
        std::vector<bool> states;
        for (int i = 0; i <= 5; ++i)
            states.push_back(b.CMDMAINMENU[i]->isEnabled());
        for (QPushButton *n : b.CMDNAVIGATE)
            states.push_back(n->isEnabled());
        states.push_back(b.DTAQUELMAR->isEnabled());
        std::vector<const QMenu *> menus{b.MNUUTIL, b.MNUV, b.MNUHELP, b.MNUSEARCH2};
        for (size_t i = 0; i < menus.size(); ++i) {
            if (i < 4)
                states.push_back(menus[i]->menuAction()->isEnabled());
            for (QAction *a : menus[i]->actions()) {
                if (a->menu())
                    menus.push_back(a->menu());
                else if (!a->isSeparator())
                    states.push_back(a->isEnabled());
            }
        }
        return states;
    }

    bool every_control_disabled()
    {
        const std::vector<bool> s = control_states();
        return std::none_of(s.begin(), s.end(), [](bool on) { return on; });
    }

    void poll(int times)
    {
        for (int i = 0; i < times; ++i)
            book().TMRSOUND_Timer();
    }
};

} // namespace

TEST_F(RefBookSongTest, ASongHoldsTheBookUntilThePollFindsItStoppedThenEverythingComesBack)
{
    refbook::FRMREFBOOK &b = open_book();
    // The wren has a song and a picture but no map: the map stays disabled afterwards.
    show_account("Carolina Wren");
    const std::vector<bool> before = control_states();
    ASSERT_FALSE(b.CMDMAINMENU[5]->isEnabled());
    media_->setPlayingPolls(3);

    press(3);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_EQ(media_->commands(), (QStringList{open_command("CARW.WAV", "waveaudio"), "play LDevice"}));
    EXPECT_EQ(b.LBLSONG->text(), "This song is Copyright Priya Achterberg, backyard song archive");
    EXPECT_TRUE(b.song_playing());
    EXPECT_EQ(b.TMRSOUND->interval(), 1000);
    EXPECT_TRUE(every_control_disabled());

    // Nothing moves the book or starts a second song while it plays.
    QTest::keyClick(b.TXTRECORD[0], Qt::Key_G, Qt::ControlModifier);
    QTest::keyClick(b.TXTRECORD[0], Qt::Key_F7);
    b.CMDMAINMENU_Click(3);
    poll(3);
    EXPECT_TRUE(b.song_playing());
    EXPECT_EQ(shown_name(), "Carolina Wren");
    EXPECT_EQ(media_->commands().count(open_command("CARW.WAV", "waveaudio")), 1);

    poll(1);
    EXPECT_FALSE(b.song_playing());
    EXPECT_EQ(media_->commands().mid(2),
              (QStringList{"status LDevice mode", "status LDevice mode", "status LDevice mode",
                           "status LDevice mode", "close LDevice"}));
    EXPECT_FALSE(media_->isOpen("LDevice"));
    EXPECT_EQ(b.LBLSONG->text(), "");
    EXPECT_EQ(control_states(), before);
    EXPECT_TRUE(dlg_->showed_nothing());

    // Ctrl+G plays it again once the book is free.
    media_->clear();
    QTest::keyClick(b.TXTRECORD[0], Qt::Key_G, Qt::ControlModifier);
    if (media_->commands().isEmpty())
        b.MNUSONG->trigger(); // where the display delivers no shortcuts
    EXPECT_EQ(media_->commands().value(0), open_command("CARW.WAV", "waveaudio"));
    poll(4);
    EXPECT_FALSE(b.song_playing());
}

TEST_F(RefBookSongTest, APressRepeatedWhileTheSongStartsStartsNothingAndShowsNothing)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Carolina Wren"); // a song and a picture
    const std::vector<bool> before = control_states();
    // The song quiz draws the first song, the Canada Goose's.
    refbook::QuizRandom previousRandom = refbook::set_quiz_random([] { return 0.0; });
    media_->setPlayingPolls(1);
    struct Case
    {
        const char *name;
        std::function<void()> press;
        const char *answer; // the song quiz names the bird at the end
    };
    const Case cases[] = {
        {"PLAY SONG", [&] { b.CMDMAINMENU[3]->click(); }, nullptr},
        {"Ctrl+G", [&] { b.MNUSONG->trigger(); }, nullptr},
        {"the song quiz", [&] { b.MNUQUIZER[1]->trigger(); }, "This species is Canada Goose"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        media_->clear();
        dlg_->forget();
        // Three quick presses: the second and third wait among the events the start lets
        // through while it paints the credit.
        for (int i = 0; i < 2; ++i)
            QMetaObject::invokeMethod(&b, c.press, Qt::QueuedConnection);
        c.press();
        QCoreApplication::processEvents();
        EXPECT_EQ(media_->commands().size(), 2) << media_->commands().join(" | ").toStdString();
        EXPECT_EQ(media_->commands().value(1), "play LDevice");
        EXPECT_TRUE(b.song_playing());
        EXPECT_TRUE(dlg_->showed_nothing());

        if (c.answer)
            dlg_->expect(c.answer, "WHAT WAS THAT BIRD SONG?", ui::vbOK);
        poll(2);
        EXPECT_FALSE(b.song_playing());
        EXPECT_EQ(control_states(), before);
        EXPECT_EQ(dlg_->shown().size(), c.answer ? 1u : 0u);
    }

    // In the field viewer, the same.
    dlg_->forget();
    press(4, [&](FRMFIELDVIEWER &v) {
        media_->clear();
        for (int i = 0; i < 2; ++i)
            QMetaObject::invokeMethod(
                &v, [&] { v.CMDPLAYSONG->click(); }, Qt::QueuedConnection);
        v.CMDPLAYSONG->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(media_->commands().size(), 2) << media_->commands().join(" | ").toStdString();
        EXPECT_TRUE(v.TMRSOUND->isActive());
        v.TMRSOUND_Timer();
        v.TMRSOUND_Timer();
        EXPECT_FALSE(v.TMRSOUND->isActive());
        EXPECT_TRUE(v.CMDPLAYSONG->isEnabled());
        v.CMDOK_Click();
    });
    EXPECT_TRUE(dlg_->showed_nothing());
    refbook::set_quiz_random(std::move(previousRandom));
}

TEST_F(RefBookSongTest, AClickOnNextGivenWithTheSongKeyMovesNothingWhileTheSongPlaysNorAfter)
{
    refbook::FRMREFBOOK &b = open_book();
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    show_account("Canada Goose");
    media_->setPlayingPolls(1);
    const QString credit = "This song is Copyright " + refbook::GET_SONG_CREDIT();
    for (const char *key : {"Ctrl+G", "the song quiz"}) {
        SCOPED_TRACE(key);
        // The click waits in the window system's queue while the song starts, among the events
        // the start lets through to paint its credit.
        queue_click(*b.CMDNAVIGATE[1]);
        if (std::string(key) == "Ctrl+G") {
            b.MNUSONG->trigger();
        } else {
            // The quiz draws the goose's song and names it at the end.
            refbook::QuizRandom previousRandom = refbook::set_quiz_random([] { return 0.0; });
            dlg_->expect("This species is Canada Goose", "WHAT WAS THAT BIRD SONG?", ui::vbOK);
            b.MNUQUIZER[1]->trigger();
            refbook::set_quiz_random(std::move(previousRandom));
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(b.song_playing());
        EXPECT_EQ(b.LBLSONG->text(), credit);
        EXPECT_EQ(shown_name(), "Canada Goose");
        // The quiz's species has a song: held back all the same.
        EXPECT_TRUE(every_control_disabled());
        poll(2);
        EXPECT_FALSE(b.song_playing());
        QCoreApplication::processEvents();
        EXPECT_EQ(shown_name(), "Canada Goose");
    }

    // The same click given to the free book moves it on.
    queue_click(*b.CMDNAVIGATE[1]);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown_name(), "Mute Swan");
}

TEST_F(RefBookSongTest, ASongStillPlayingAtThe56thPollIsClosedThenTheWarningShows)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Canada Goose");
    const std::vector<bool> before = control_states();
    media_->setPlayingPolls(media::RecordingMedia::kAlwaysPlaying);
    press(3);
    poll(55);
    EXPECT_TRUE(b.song_playing());
    EXPECT_TRUE(dlg_->showed_nothing());

    dlg_->expect(kCapText, "POSSIBLE CD-ROM INCOMPATIBILITY", ui::vbOK);
    poll(1);
    EXPECT_FALSE(b.song_playing());
    EXPECT_FALSE(media_->isOpen("LDevice"));
    EXPECT_EQ(dlg_->last().icon(), ui::vbInformation);
    EXPECT_EQ(media_->commands().count("status LDevice mode"), 56);
    EXPECT_EQ(media_->commands().last(), "close LDevice");
    EXPECT_EQ(control_states(), before);
    EXPECT_EQ(b.LBLSONG->text(), "");
}

TEST_F(RefBookSongTest, TheDeviceTypeFollowsTheFilesExtensionAndOthersAreRefused)
{
    // The bald eagle's song is of a kind no device plays; the kestrel's is renamed lower case.
    ASSERT_TRUE(QFile::rename(song("RTHA.WAV"), song("rtha.wav")));
    exec("BMREF.MDB", "UPDATE SONG_INDEX SET FILENAME = 'rtha.wav' WHERE KEY_ID = 1027");
    struct Case
    {
        const char *species;
        const char *file;
        const char *type; // nullptr: refused
    };
    const Case cases[] = {
        {"Canada Goose", "CANG.WAV", "waveaudio"},    {"Red-tailed Hawk", "rtha.wav", "waveaudio"},
        {"Great Blue Heron", "GBHE.AVI", "avivideo"}, {"Eastern Bluebird", "EABL.MID", "sequencer"},
        {"Bald Eagle", "BAEA.SND", nullptr},
    };
    refbook::FRMREFBOOK &b = open_book();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.species);
        show_account(c.species);
        media_->clear();
        dlg_->forget();
        if (!c.type)
            dlg_->expect("Invalid file format", "REQUEST CANCELLED", ui::vbOK);
        press(3);
        if (c.type) {
            EXPECT_EQ(media_->commands().value(0), open_command(c.file, c.type));
            poll(3);
        } else {
            EXPECT_TRUE(media_->commands().isEmpty());
            EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
            EXPECT_EQ(b.LBLSONG->text(), "");
        }
        EXPECT_FALSE(b.song_playing());
        EXPECT_TRUE(b.CMDMAINMENU[3]->isEnabled());
    }
    EXPECT_EQ(refbook::song_device_type("/x/SONGS/A.WAVE"), "");
    EXPECT_EQ(refbook::song_device_type("/x/SONGS/AMID"), "sequencer"); // the last three characters
}

TEST_F(RefBookSongTest, AnOpenOrPlayThatFailsIsReportedAndTheBookStaysFree)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Killdeer");
    const std::vector<bool> before = control_states();

    media_->failOpen(media::ErrFileNotFound);
    dlg_->expect("Error opening device: " + media::error_text(media::ErrFileNotFound), "REQUEST CANCELLED",
                 ui::vbOK);
    press(3);
    EXPECT_EQ(media_->commands(), QStringList{open_command("KILL.WAV", "waveaudio")});
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);

    media_->clear();
    media_->failPlay(media::ErrCannotPlay);
    dlg_->expect("Error playing device: " + media::error_text(media::ErrCannotPlay), "REQUEST CANCELLED",
                 ui::vbOK);
    press(3);
    EXPECT_EQ(media_->commands(),
              (QStringList{open_command("KILL.WAV", "waveaudio"), "play LDevice", "close LDevice"}));
    EXPECT_FALSE(media_->isOpen("LDevice"));

    EXPECT_FALSE(b.song_playing());
    EXPECT_EQ(b.LBLSONG->text(), "");
    EXPECT_EQ(control_states(), before);
}

TEST_F(RefBookSongTest, AMissingSongFileIsLookedForAndNothingIsSent)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Mourning Dove");
    ASSERT_TRUE(QFile::remove(song("MODO.WAV")));
    dlg_->answer_input("").expect("Unable to locate file.  Please retry operation.", "REQUEST CANCELLED",
                                  ui::vbOK);
    press(3);
    EXPECT_TRUE(media_->commands().isEmpty());
    EXPECT_FALSE(b.song_playing());
    EXPECT_EQ(b.LBLSONG->text(), "");
}

TEST_F(RefBookSongTest, LeavingTheBookClosesASongStillPlaying)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Laughing Gull");
    media_->setPlayingPolls(media::RecordingMedia::kAlwaysPlaying);
    press(3);
    ASSERT_TRUE(media_->isOpen("LDevice"));
    b.Unload();
    EXPECT_FALSE(media_->isOpen("LDevice"));
    EXPECT_EQ(media_->commands().last(), "close LDevice");
}

TEST_F(RefBookSongTest, TheViewerPlaysTheSongInPlaceOfItsTextLineAndCanPlayItAgain)
{
    open_book();
    show_account("Northern Cardinal"); // two pictures and a song
    media_->setPlayingPolls(2);
    int okWidthOffered = 0;
    press(4, [&](FRMFIELDVIEWER &v) {
        EXPECT_TRUE(ui::visible(v.CMDPLAYSONG));
        EXPECT_TRUE(v.CMDPLAYSONG->isEnabled());
        okWidthOffered = v.CMDOK->width();
        const QString line = v.LBLEDITOR->text();

        QTest::keyClick(v.Picture1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(media_->commands(), (QStringList{open_command("NOCA.WAV", "waveaudio"), "play LDevice"}));
        EXPECT_EQ(v.LBLEDITOR->text(),
                  "This song is Copyright TORVEL Software, recorded and arranged for this book");
        EXPECT_FALSE(v.CMDPLAYSONG->isEnabled());
        EXPECT_FALSE(v.CMDOK->isEnabled());
        EXPECT_FALSE(v.CMDNEXTIMAGE->isEnabled());
        EXPECT_TRUE(v.TMRSOUND->isActive());

        // Ctrl+G again during the song starts nothing.
        QTest::keyClick(v.Picture1, Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(media_->commands().count("play LDevice"), 1);

        v.TMRSOUND_Timer();
        v.TMRSOUND_Timer();
        EXPECT_TRUE(v.TMRSOUND->isActive());
        v.TMRSOUND_Timer();
        EXPECT_FALSE(v.TMRSOUND->isActive());
        EXPECT_EQ(media_->commands().last(), "close LDevice");
        EXPECT_EQ(v.LBLEDITOR->text(), line);
        EXPECT_TRUE(v.CMDPLAYSONG->isEnabled());
        EXPECT_TRUE(v.CMDOK->isEnabled());
        EXPECT_TRUE(v.CMDNEXTIMAGE->isEnabled());

        // Again, this time left while it plays: leaving closes it.
        media_->setPlayingPolls(media::RecordingMedia::kAlwaysPlaying);
        v.CMDPLAYSONG_Click();
        EXPECT_TRUE(media_->isOpen("LDevice"));
        QTest::keyClick(v.Picture1, Qt::Key_F11);
    });
    EXPECT_FALSE(media_->isOpen("LDevice"));
    EXPECT_LT(okWidthOffered, ui::twips_to_pixels_x(4695));
    EXPECT_FALSE(book().song_playing());
}

TEST_F(RefBookSongTest, AViewerSongThatFailsWithdrawsTheSongButtonAndTheCapWarns)
{
    open_book();
    show_account("Snow Goose"); // two pictures, no song: no song button
    press(4, [&](FRMFIELDVIEWER &v) {
        EXPECT_FALSE(ui::visible(v.CMDPLAYSONG));
        v.CMDOK_Click();
    });

    show_account("Canada Goose"); // one picture and a song
    media_->failOpen(media::ErrInvalidFile);
    press(4, [&](FRMFIELDVIEWER &v) {
        dlg_->expect("Error opening device: " + media::error_text(media::ErrInvalidFile), "REQUEST CANCELLED",
                     ui::vbOK);
        v.CMDPLAYSONG_Click();
        EXPECT_FALSE(ui::visible(v.CMDPLAYSONG));
        EXPECT_EQ(v.CMDOK->width(), ui::twips_to_pixels_x(4695));
        EXPECT_TRUE(v.CMDOK->isEnabled());
        EXPECT_FALSE(v.CMDNEXTIMAGE->isEnabled()); // one picture: it was disabled before
        v.CMDOK_Click();
    });

    // The cap: 56 polls still playing close the song, then the warning.
    media_->setPlayingPolls(media::RecordingMedia::kAlwaysPlaying);
    press(4, [&](FRMFIELDVIEWER &v) {
        v.CMDPLAYSONG_Click();
        for (int i = 0; i < 55; ++i)
            v.TMRSOUND_Timer();
        EXPECT_TRUE(v.TMRSOUND->isActive());
        dlg_->expect(kCapText, "POSSIBLE CD-ROM INCOMPATIBILITY", ui::vbOK);
        v.TMRSOUND_Timer();
        EXPECT_FALSE(v.TMRSOUND->isActive());
        EXPECT_FALSE(media_->isOpen("LDevice"));
        EXPECT_TRUE(v.CMDPLAYSONG->isEnabled());
        v.CMDOK_Click();
    });
}

TEST_F(RefBookSongTest, ASongTheDeviceLosesIsClosedTheControlsComeBackAndTheLossIsTold)
{
    // The poll whose status gives an error in place of "playing" ends the song as any other
    // reply does, then tells the loss: in the book and in the viewer.
    const QString lost = "Error playing device: " + media::error_text(media::ErrDeviceLost);
    refbook::FRMREFBOOK &b = open_book();
    show_account("Canada Goose"); // one picture and a song
    const std::vector<bool> before = control_states();
    media_->setPlayingPolls(2);
    media_->loseSong(media::ErrDeviceLost);
    press(3);
    poll(2);
    EXPECT_TRUE(b.song_playing());
    EXPECT_TRUE(dlg_->showed_nothing());
    dlg_->expect(lost, "REQUEST CANCELLED", ui::vbOK);
    poll(1);
    EXPECT_EQ(dlg_->shown().size(), 1u);
    EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
    EXPECT_FALSE(b.song_playing());
    EXPECT_FALSE(media_->isOpen("LDevice"));
    EXPECT_EQ(b.LBLSONG->text(), "");
    EXPECT_EQ(control_states(), before);

    dlg_->forget();
    media_->loseSong(media::ErrDeviceLost);
    press(4, [&](FRMFIELDVIEWER &v) {
        const QString caption = v.LBLEDITOR->text();
        v.CMDPLAYSONG_Click();
        v.TMRSOUND_Timer();
        v.TMRSOUND_Timer();
        EXPECT_TRUE(dlg_->showed_nothing());
        dlg_->expect(lost, "REQUEST CANCELLED", ui::vbOK);
        v.TMRSOUND_Timer();
        EXPECT_EQ(dlg_->shown().size(), 1u);
        EXPECT_FALSE(v.TMRSOUND->isActive());
        EXPECT_FALSE(media_->isOpen("LDevice"));
        EXPECT_EQ(v.LBLEDITOR->text(), caption);
        // As after a song that ended: it may be played again.
        EXPECT_TRUE(v.CMDPLAYSONG->isEnabled());
        EXPECT_TRUE(v.CMDOK->isEnabled());
        v.CMDOK_Click();
    });
}

namespace {

// The book over the program's own media interface: a MIDI song rendered by FluidSynth, a
// recording decoded by libsndfile, played on a sound server of the test's own.
class RefBookMidiSongTest : public RefBookSongTest
{
protected:
    ~RefBookMidiSongTest() override
    {
        if (recording_)
            media::install_media_interface(std::move(recording_));
    }
    void use_program_media(const QString &soundFont = media::default_sound_font())
    {
        ASSERT_TRUE(shared_sound_server().ok()) << shared_sound_server().why();
        auto previous = media::install_media_interface(std::make_unique<media::SoundServerMedia>(soundFont));
        if (!recording_)
            recording_ = std::move(previous);
    }

private:
    std::unique_ptr<media::MediaInterface> recording_;
};

} // namespace

TEST_F(RefBookMidiSongTest, TheBluebirdsMidiSongPlaysThroughTheSynthAndGivesTheBookBackWhenItEnds)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Eastern Bluebird");
    const std::vector<bool> before = control_states();
    use_program_media();

    press(3);
    EXPECT_TRUE(dlg_->showed_nothing());
    EXPECT_TRUE(b.song_playing());
    EXPECT_TRUE(b.LBLSONG->text().startsWith("This song is Copyright "));
    EXPECT_TRUE(every_control_disabled());

    // The book's own timer polls once a second; the tune and its fade last 2.2 s.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !b.song_playing(); }, 8000));
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_EQ(control_states(), before);
    EXPECT_EQ(b.LBLSONG->text(), "");
    EXPECT_TRUE(dlg_->showed_nothing());
}

TEST_F(RefBookMidiSongTest, ADamagedMidiFileOrAMissingSoundFontIsReportedAtOpen)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Eastern Bluebird");
    const std::vector<bool> before = control_states();
    struct Case
    {
        const char *name;
        QByteArray file; // written over the song; empty: the shipped tune
        QString soundFont;
        int error;
    };
    const Case cases[] = {
        {"a damaged file", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\x40\0\x90", 24),
         media::default_sound_font(), media::ErrInvalidFile},
        {"no sound font", QByteArray(), folder_.file(QStringLiteral("NONE.SF2")), media::ErrNoSoundFont},
    };
    const QString tune = song(QStringLiteral("EABL.MID"));
    QFile shipped(tune);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray tuneBytes = shipped.readAll();
    shipped.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(tune);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.file.isEmpty() ? tuneBytes : c.file);
        f.close();
        use_program_media(c.soundFont);
        dlg_->forget();
        dlg_->expect("Error opening device: " + media::error_text(c.error), "REQUEST CANCELLED", ui::vbOK);
        press(3);
        EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
        EXPECT_FALSE(b.song_playing());
        EXPECT_EQ(b.LBLSONG->text(), "");
        EXPECT_EQ(control_states(), before);
    }
}

namespace {

// Writes a second and a half of a whistle as a WAVE file in the coding asked for.
void write_recording(const QString &path, int format, int channels, int rate)
{
    std::vector<float> samples(size_t(rate) * 3 / 2 * size_t(channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2 * 3.14159265 * 2000.0 * double(i / size_t(channels)) / rate));
    write_sound_file(path, format, channels, rate, samples);
}

} // namespace

TEST_F(RefBookMidiSongTest, RecordingsInOtherCodingsPlayAndOneThatCannotBeReadIsRefusedAtOnce)
{
    refbook::FRMREFBOOK &b = open_book();
    show_account("Carolina Wren");
    const std::vector<bool> before = control_states();
    use_program_media();
    const QString wren = song(QStringLiteral("CARW.WAV"));

    struct Coding
    {
        int format;
        int channels;
        int rate;
    };
    for (const Coding &c : {Coding{SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 22050},
                            Coding{SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000}}) {
        SCOPED_TRACE(c.format);
        write_recording(wren, c.format, c.channels, c.rate);
        dlg_->forget();
        press(3);
        EXPECT_TRUE(dlg_->showed_nothing());
        EXPECT_TRUE(b.song_playing());
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !b.song_playing(); }, 8000));
        EXPECT_GE(clock.elapsed(), 1000);
        EXPECT_EQ(control_states(), before);
        EXPECT_TRUE(dlg_->showed_nothing());
    }

    // A file cut inside its header, and a recording of another kind under a WAVE name.
    QFile cut(wren);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    ASSERT_TRUE(cut.resize(30));
    cut.close();
    const QString aiff = wren + QStringLiteral(".AIFF");
    write_recording(aiff, SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 8000);
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other);
        if (other) {
            ASSERT_TRUE(QFile::remove(wren));
            ASSERT_TRUE(QFile::rename(aiff, wren));
        }
        dlg_->forget();
        dlg_->expect("Error opening device: " + media::error_text(media::ErrInvalidFile), "REQUEST CANCELLED",
                     ui::vbOK);
        QElapsedTimer clock;
        clock.start();
        press(3);
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(dlg_->last().icon(), ui::vbCritical);
        EXPECT_FALSE(b.song_playing());
        EXPECT_EQ(b.LBLSONG->text(), "");
        EXPECT_EQ(control_states(), before);
    }
}
