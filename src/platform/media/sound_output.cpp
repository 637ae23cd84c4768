#include "media/sound_output.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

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
// What is still to be heard when the clock reaches a song's length: the sink's buffer and what
// the sound server holds.
constexpr qint64 kTailMs = kBufferMicroseconds / 1000 + 250;

} // namespace

SoundOutput::SoundOutput(QIODevice &source, const QAudioFormat &format) : source_(source)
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
    // The last samples are still in the sink's buffer and the server's when the clock reaches
    // the length. (The sink's own count of what it has processed lags by seconds on some
    // servers, so it cannot tell the end.)
    const bool feeding = sink_ && sink_->state() != QAudio::StoppedState;
    return elapsedMs < lengthMs + (feeding ? kTailMs : 0);
}

} // namespace media
