#pragma once
// Samples played on the default sound device through a QAudioSink, which pulls them from the
// first one on. Recordings and rendered songs take this one path. Where the machine has no
// sound device, or the device takes no format the samples can be given in, there is no sink
// and nothing is heard.

#include <QAudioFormat>
#include <QIODevice>
#include <memory>

class QAudioSink;

namespace media {

// The format samples of rate and channels are played in on the default output device: the
// samples' own rate and channels, as floats where the device takes them (nothing lost), else
// as whole numbers; failing all of those, the device's own preferred format. Without a
// device, the samples' own format as floats.
QAudioFormat output_format(int rate, int channels);

class SoundOutput
{
public:
    // source is read from where it stands when start() is called; it must outlive this.
    SoundOutput(QIODevice &source, const QAudioFormat &format);
    ~SoundOutput();
    SoundOutput(const SoundOutput &) = delete;
    SoundOutput &operator=(const SoundOutput &) = delete;

    bool hasDevice() const { return sink_ != nullptr; }
    // Stops what plays and starts the source anew.
    void start();
    void halt();
    // Whether samples of lengthMs, started elapsedMs ago, may still be heard: for their length
    // from the start, and on while the device still holds the last of them.
    bool sounding(qint64 elapsedMs, qint64 lengthMs) const;

private:
    QIODevice &source_;
    std::unique_ptr<QAudioSink> sink_; // none without a sound device
};

} // namespace media
