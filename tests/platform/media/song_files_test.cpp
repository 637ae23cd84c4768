// Song files of every kind: a song plays five minutes at most.

#include "avi_file.h"
#include "media_files_fixture.h"
#include "midi_bytes.h"

#include "media/avi_sound.h"
#include "media/media_commands.h"
#include "media/midi_synth.h"
#include "media/wave_song.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace media;

namespace {

std::vector<float> tone(int frames)
{
    std::vector<float> s(size_t(frames), 0.0f);
    for (int i = 0; i < frames; ++i)
        s[size_t(i)] = (i / 8) % 2 ? 0.4f : -0.4f;
    return s;
}

using SongFilesTest = MediaFilesTest;

} // namespace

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
