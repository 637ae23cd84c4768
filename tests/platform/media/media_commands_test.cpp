// The media commands: how command texts are taken apart, and the program's media interface
// opening, playing, polling and closing real files, with the refusals a window must report.

#include "media_files_fixture.h"
#include "private_sound_server.h"

#include "media/media_commands.h"
#include "media/sound_server_media.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace media;

namespace {

const QString kSongs = QStringLiteral(BRELMONDE_SHIPPED_DIR "/drives/D/SONGS/");

class ServerMediaTest : public MediaFilesTest
{
protected:
    int send(const QString &command, QString *reply = nullptr)
    {
        shared_sound_server(); // a song opens only where a server takes it
        QString ignored;
        return media_.send(command, reply ? *reply : ignored);
    }
    // A WAVE file of ms milliseconds of silence, 16-bit mono at 8 kHz.
    QString wave(const QString &name, int ms)
    {
        return write_sound(name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000,
                           std::vector<float>(size_t(8 * ms), 0.0f));
    }
    QString status()
    {
        QString reply;
        EXPECT_EQ(send("status LDevice mode", &reply), ErrNone);
        return reply;
    }

    SoundServerMedia media_;
};

} // namespace

TEST(MediaCommandParse, CommandsAreTakenApartAndAnythingElseIsRefused)
{
    struct Case
    {
        const char *text;
        Command::Verb verb;
        const char *alias;
        const char *path;
        const char *type;
    };
    const Case cases[] = {
        {"open \"/m/drives/D/SONGS/CANG.WAV\" type waveaudio alias LDevice", Command::Open, "LDevice",
         "/m/drives/D/SONGS/CANG.WAV", "waveaudio"},
        // a path with blanks stays whole between its quotes
        {"open \"/my media/A B.AVI\" type avivideo alias LDevice", Command::Open, "LDevice",
         "/my media/A B.AVI", "avivideo"},
        {"OPEN \"/x/E.MID\" TYPE Sequencer ALIAS dev", Command::Open, "dev", "/x/E.MID", "sequencer"},
        {"play LDevice", Command::Play, "LDevice", "", ""},
        {"status LDevice mode", Command::Status, "LDevice", "", ""},
        {"close LDevice", Command::Close, "LDevice", "", ""},
        {"", Command::Invalid, "", "", ""},
        {"open \"/x/A.WAV type waveaudio alias LDevice", Command::Invalid, "", "", ""}, // quote left open
        {"open \"/x/A.WAV\" alias LDevice", Command::Invalid, "", "", ""},              // no type
        {"open \"/x/A.WAV\" type waveaudio alias LDevice extra", Command::Invalid, "", "", ""},
        {"play", Command::Invalid, "", "", ""},
        {"status LDevice", Command::Invalid, "", "", ""},
        {"seek LDevice to start", Command::Invalid, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const Command got = parse_command(QString::fromLatin1(c.text));
        EXPECT_EQ(got.verb, c.verb);
        if (c.verb == Command::Invalid)
            continue;
        EXPECT_EQ(got.alias, QLatin1String(c.alias));
        EXPECT_EQ(got.path, QLatin1String(c.path));
        EXPECT_EQ(got.type, QLatin1String(c.type));
    }
}

TEST_F(ServerMediaTest, AMidiSongPlaysForTheLengthOfItsMusic)
{
    ASSERT_EQ(send("open \"" + kSongs + "EABL.MID\" type sequencer alias LDevice"), ErrNone);
    EXPECT_EQ(status(), "stopped");
    ASSERT_EQ(send("play LDevice"), ErrNone);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(status(), "playing");
    while (status() == QLatin1String("playing") && clock.elapsed() < 10000)
        QTest::qWait(50);
    // The tune lasts 1.86 s and fades for 0.3 s after.
    EXPECT_GE(clock.elapsed(), 1800);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(status(), "stopped");
    EXPECT_EQ(send("close LDevice"), ErrNone);
}

TEST_F(ServerMediaTest, ASongPlaysItsCourseAndStops)
{
    // A recording plays for its length, then stops, and may be played again; so does the
    // sound of a video (2 s).
    struct Case
    {
        QString path;
        QString type;
        int ms;
    };
    const QString wav = wave("SHORT.WAV", 400);
    for (const Case &c : {Case{wav, "waveaudio", 400}, Case{wav, "waveaudio", 400},
                          Case{kSongs + "GBHE.AVI", "avivideo", 2000}}) {
        SCOPED_TRACE(c.type.toStdString());
        const QString path = c.path;
        ASSERT_EQ(send("open \"" + path + "\" type " + c.type + " alias LDevice"), ErrNone);
        ASSERT_EQ(send("play LDevice"), ErrNone);
        EXPECT_EQ(status(), "playing");
        QElapsedTimer clock;
        clock.start();
        while (status() == QLatin1String("playing") && clock.elapsed() < 10000)
            QTest::qWait(50);
        EXPECT_EQ(status(), "stopped");
        // It ends near its length: neither cut short nor left running.
        EXPECT_GE(clock.elapsed(), c.ms - 100);
        EXPECT_LT(clock.elapsed(), c.ms + 4000);
        EXPECT_EQ(send("close LDevice"), ErrNone);
        EXPECT_EQ(send("status LDevice mode"), ErrNotOpen);
        // The alias is free again.
        EXPECT_EQ(send("open \"" + path + "\" type " + c.type + " alias LDevice"), ErrNone);
        EXPECT_EQ(send("close LDevice"), ErrNone);
    }
}

TEST_F(ServerMediaTest, OpenRefusesWhatItCannotPlay)
{
    const QString wav = wave("A.WAV", 100);
    const QString notWave = write("B.WAV", QByteArray("this is no sound at all, only some text"));
    struct Case
    {
        QString command;
        int error;
    };
    const Case cases[] = {
        {"open \"" + dir_.filePath("MISSING.WAV") + "\" type waveaudio alias LDevice", ErrFileNotFound},
        {"open \"" + notWave + "\" type waveaudio alias LDevice", ErrInvalidFile},
        {"open \"" + wav + "\" type avivideo alias LDevice", ErrInvalidFile},
        {"open \"" + notWave + "\" type sequencer alias LDevice", ErrInvalidFile},
        {"open \"" + wav + "\" type cdaudio alias LDevice", ErrUnknownCommand},
        {"open " + wav, ErrUnknownCommand},
        {"play LDevice", ErrNotOpen},
        {"close LDevice", ErrNotOpen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        EXPECT_EQ(send(c.command), c.error);
    }
    // One file per alias.
    ASSERT_EQ(send("open \"" + wav + "\" type waveaudio alias LDevice"), ErrNone);
    EXPECT_EQ(send("open \"" + wav + "\" type waveaudio alias ldevice"), ErrAliasInUse);
    EXPECT_EQ(status(), "stopped"); // open, not yet played
    EXPECT_EQ(send("close LDevice"), ErrNone);
}
