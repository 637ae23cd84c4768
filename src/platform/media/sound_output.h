#pragma once
// Songs played on the default sound device through a QAudioSink, which pulls them from their
// first sample on. Recordings and rendered songs take this one path: the song's floats are
// put in the format the device takes as they are pulled (sample_converter.h).
//
// Everything of Qt Multimedia runs on a sound thread of its own: a sound server that does not
// answer holds that thread, never the window's. The window waits for the device a few seconds
// at most. Where the machine has no sound device there is no sink and nothing is heard.

#include "media/sample_converter.h"

#include <QAudioFormat>
#include <QIODevice>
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

// How long the window waits for the sound device to answer.
constexpr int kDeviceWaitMs = 3000;

// A song as the sound output reads it: its frames as floats (interleaved, full scale 1), from
// its start on. Read on the sound thread only, once the song is handed over.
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
class SongStream : public QIODevice
{
public:
    SongStream(std::shared_ptr<SongSamples> song, const QAudioFormat &format, qint64 leastBytes = 0);
    bool isSequential() const override { return true; }
    bool atEnd() const override;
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
    bool ended_ = false;
    qint64 leastBytes_;
    qint64 made_ = 0; // bytes converted since the start
    std::vector<float> block_;
};

// The format a song of rate and channels is played in on the default device: its own rate
// and at most two channels (more are mixed down), as floats where the device takes them,
// else as whole numbers; failing all of those, the device's own format, to which the song is
// converted. Without a device, the song's own format as floats. Call on the sound thread.
QAudioFormat output_format(int rate, int channels);

class SoundOutput
{
public:
    // song is played on the default device in the format agreed with it, or, where
    // deviceFormat is given, in that one. Waits for the device a few seconds at most.
    explicit SoundOutput(std::shared_ptr<SongSamples> song, std::optional<QAudioFormat> deviceFormat = {});
    // Lets go of the device without waiting for it.
    ~SoundOutput();
    SoundOutput(const SoundOutput &) = delete;
    SoundOutput &operator=(const SoundOutput &) = delete;

    bool hasDevice() const { return hasDevice_; }
    // Stops what plays and starts the song anew. False when the device did not start, or did
    // not answer within a few seconds; true without a device (nothing is heard).
    bool start();
    void halt();
    // Whether a song of lengthMs, started elapsedMs ago, may still be heard: for its length
    // from the start, and on while the device still holds the last of it.
    bool sounding(qint64 elapsedMs, qint64 lengthMs) const;

private:
    struct Playback;
    std::shared_ptr<Playback> playback_; // on the sound thread
    bool hasDevice_ = true;
};

} // namespace media
