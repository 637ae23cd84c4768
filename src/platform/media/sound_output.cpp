#include "media/sound_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

namespace media {

QAudioFormat output_format(int rate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Float);
    const QAudioDevice out = QMediaDevices::defaultAudioOutput();
    if (out.isNull())
        return format;
    for (const QAudioFormat::SampleFormat f : {QAudioFormat::Float, QAudioFormat::Int32, QAudioFormat::Int16}) {
        format.setSampleFormat(f);
        if (out.isFormatSupported(format))
            return format;
    }
    return out.preferredFormat();
}

namespace {

// The sink is fed from the event loop. A window that is busy as a song starts (painting the
// controls it disables) would leave a short buffer empty, and the sound server skips what
// comes late: the song's start would be lost. Half a second ahead is more than any such pause.
constexpr qint64 kBufferMicroseconds = 500000;
// What the sound server holds past the sink's own buffer before it is heard.
constexpr qint64 kServerMs = 300;

} // namespace

SoundOutput::SoundOutput(QIODevice &source, const QAudioFormat &format) : source_(source), format_(format)
{
    const QAudioDevice out = QMediaDevices::defaultAudioOutput();
    if (out.isNull() || !out.isFormatSupported(format))
        return;
    sink_ = std::make_unique<QAudioSink>(out, format);
    sink_->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
}

SoundOutput::~SoundOutput()
{
    halt();
}

void SoundOutput::start()
{
    halt();
    lagMs_ = 0;
    if (sink_)
        sink_->start(&source_);
}

// The PulseAudio sink handles pending events while it stops and may then feed the stream it
// has just let go of, which aborts; suspended first, it feeds nothing.
void SoundOutput::halt()
{
    if (!sink_ || sink_->state() == QAudio::StoppedState)
        return;
    sink_->suspend();
    sink_->stop();
}

bool SoundOutput::sounding(qint64 elapsedMs, qint64 lengthMs) const
{
    if (!sink_ || sink_->state() == QAudio::StoppedState)
        return elapsedMs < lengthMs;
    // Played so far: what the sink has taken less what still waits in its buffer.
    const qint64 waiting = std::max<qint64>(0, sink_->bufferSize() - sink_->bytesFree());
    const qint64 playedMs = (sink_->processedUSecs() - format_.durationForBytes(qint32(waiting))) / 1000;
    if (playedMs < lengthMs)
        lagMs_ = std::max(lagMs_, elapsedMs - playedMs);
    return elapsedMs < lengthMs + lagMs_ + kServerMs;
}

} // namespace media
