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

SoundOutput::SoundOutput(QIODevice &source, const QAudioFormat &format) : source_(source)
{
    const QAudioDevice out = QMediaDevices::defaultAudioOutput();
    if (!out.isNull() && out.isFormatSupported(format))
        sink_ = std::make_unique<QAudioSink>(out, format);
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

qint64 SoundOutput::takenMs() const
{
    return sink_ ? sink_->processedUSecs() / 1000 : 0;
}

bool SoundOutput::active() const
{
    return sink_ && sink_->state() == QAudio::ActiveState;
}

} // namespace media
