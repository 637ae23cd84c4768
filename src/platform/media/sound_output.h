#pragma once
// Songs played on the sound server's default device, which pulls them from their first sample
// on. Recordings and rendered songs take this one path: the song's floats are put in the format
// agreed with the device as they are pulled (sample_converter.h).
//
// The server is reached through libpulse (PulseAudio's protocol, which PipeWire serves too), by
// a connection of the song's own on a thread of its own (song_thread.h), made when the song is
// opened and let go of with it: a server stopped, killed or restarted meanwhile is reached
// afresh by the next song. The window waits for the server a bounded time at most. A song is
// played until the server has played it (drained, and its device's latency past); a server
// that goes away or stops answering during a song loses it, and the window is told.

#include "media/sample_converter.h"

#include <QAudioFormat>
#include <QIODevice>
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace media {

// Rates a song may come at: what sound files use, from telephone recordings to studio masters.
// A header that gives another rate is damaged.
constexpr int kMinSongRate = 1000;
constexpr int kMaxSongRate = 768000;
constexpr bool playable_rate(int rate)
{
    return rate >= kMinSongRate && rate <= kMaxSongRate;
}
// The longest a song plays: a longer one is cut there. No song is that long, and a damaged
// header must not ask for unbounded work.
constexpr int kMaxSongSeconds = 300;

// How long the window waits for the sound device to answer, unless told otherwise.
constexpr int kDeviceWaitMs = 3000;

// A song as the sound output reads it: its frames as floats (interleaved, full scale 1), from
// its start on. Read on the song's thread only, once the song is handed over.
class SongSamples
{
public:
    virtual ~SongSamples() = default;
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // At most frames of the next frames into into; 0 at the song's end. A song still being
    // made may keep the reader a moment.
    virtual qint64 readFrames(float *into, qint64 frames) = 0;
    // Back to the first frame.
    virtual void rewind() = 0;
};

// A song's samples in a device's format, converted as they are read, in whole frames. A song
// shorter than leastBytes is followed by silence up to it: a device waits for its buffer to
// fill before it plays, and would never play a song that cannot fill it.
// Read on one thread; whether it is at its end, and what it holds converted, may be asked from
// any.
class SongStream : public QIODevice
{
public:
    SongStream(std::shared_ptr<SongSamples> song, const QAudioFormat &format, qint64 leastBytes = 0);
    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    // Back to the song's start.
    void rewind();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::shared_ptr<SongSamples> song_;
    SampleConverter converter_;
    QByteArray ready_; // converted and not yet read, from readyAt_
    qsizetype readyAt_ = 0;
    // What other threads may ask: the song read to its end, and the bytes converted and not
    // yet read.
    std::atomic<bool> ended_{false};
    std::atomic<qint64> available_{0};
    qint64 leastBytes_;
    qint64 made_ = 0; // bytes converted since the start
    std::vector<float> block_;
};

// The format a song of rate and channels is played in on a device whose own rate is
// deviceRate: the song's own rate where the sound server takes it, else the device's, and at
// most two channels (more are mixed down), as floats.
QAudioFormat output_format(int rate, int channels, int deviceRate);

class SoundOutput
{
public:
    // Songs are played on the default device in the format agreed with it, or, where
    // deviceFormat is given, in that one. The window waits for the server deviceWaitMs at most,
    // and a song whose server gives no word for as long is lost.
    explicit SoundOutput(std::optional<QAudioFormat> deviceFormat = {}, int deviceWaitMs = kDeviceWaitMs);
    // Lets go of the device without waiting for it.
    ~SoundOutput();
    SoundOutput(const SoundOutput &) = delete;
    SoundOutput &operator=(const SoundOutput &) = delete;

    enum class Reach { Reached, NoDevice, NoAnswer };
    // Starts reaching the server and its default device; does not wait.
    void reach();
    // Waits for what reach() started, waitMs at most: Reached, NoDevice where no server takes
    // the connection or it has no device, NoAnswer where it did not answer in time (what was
    // started is let go of then).
    Reach reached(int waitMs);

    // Stops what plays and plays song from its start, on the device reached (reached afresh
    // where it was lost). False when it did not start, or not in time: what was started then
    // is let go of, and the next start reaches the server afresh.
    bool start(std::shared_ptr<SongSamples> song);
    void halt();

    // Where the last start is: Idle before it, Playing until the server has played the song,
    // then Played; Lost when the server went away or gave no word for the device's wait.
    enum class State { Idle, Playing, Played, Lost };
    State state() const;

private:
    struct Start;
    struct Playback;
    std::shared_ptr<Playback> playback_; // used on the song's thread
    int deviceWaitMs_;
    std::shared_ptr<Start> reaching_; // what reach() started
};

} // namespace media
