#include "media/sound_output.h"

#include "sys/outside_wait.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QThread>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

namespace media {

namespace {

// The sink is fed from the sound thread's event loop; half a second ahead covers any pause of
// it, so the sound server never skips what came late.
constexpr qint64 kBufferMicroseconds = 500000;
// What is still to be heard when the clock reaches a song's length: the sink's buffer and what
// the sound server holds.
constexpr qint64 kTailMs = kBufferMicroseconds / 1000 + 250;
// Frames converted at a time as the sink pulls.
constexpr qint64 kBlockFrames = 2048;

// The thread every call into Qt Multimedia runs on, for the program's life. The sound server
// it talks to may stop answering (stopped, swapped out, hung): then a call waits on it, here,
// for as long as it takes, and the window gives up on it after a few seconds. Jobs are run
// one after the other, so what the window gave up on still happens in order, later.
class SoundThread
{
public:
    static SoundThread &instance()
    {
        // Never deleted: a thread held by a sound server that does not answer cannot be
        // waited for at exit.
        static SoundThread *const thread = new SoundThread;
        return *thread;
    }

    // Runs job on the sound thread and waits for it, at most waitMs (sys::Completion::wait).
    // False when it did not finish in time, or a job given up on earlier still holds the thread
    // (the job runs later all the same).
    bool run(std::function<void()> job, int waitMs)
    {
        if (held_) {
            post(std::move(job));
            return false;
        }
        struct Watch
        {
            sys::Completion completion;
            std::mutex mutex;
            bool done = false;
            bool givenUp = false;
        };
        const auto watch = std::make_shared<Watch>();
        post([this, job = std::move(job), watch] {
            job();
            {
                const std::lock_guard<std::mutex> lock(watch->mutex);
                watch->done = true;
                if (watch->givenUp)
                    held_ = false;
            }
            watch->completion.finish();
        });
        if (watch->completion.wait(waitMs))
            return true;
        const std::lock_guard<std::mutex> lock(watch->mutex);
        if (watch->done)
            return true;
        watch->givenUp = true;
        held_ = true;
        return false;
    }

    // Runs job on the sound thread; does not wait. Once the thread has ended (the program
    // exits), here.
    void post(std::function<void()> job)
    {
        if (!thread_.isRunning()) {
            job();
            return;
        }
        QMetaObject::invokeMethod(context_, std::move(job));
    }

private:
    SoundThread()
    {
        thread_.setObjectName(QStringLiteral("sound"));
        context_ = new QObject;
        context_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
        thread_.start();
        // Ended with the application, before Qt Multimedia's own objects are destroyed at exit:
        // they must not be in use on this thread (a reconnection to the sound server, a sink
        // let go of) while they are. One the sound server holds is left to it.
        qAddPostRoutine([] {
            QThread &t = instance().thread_;
            t.quit();
            t.wait(QDeadlineTimer(kDeviceWaitMs));
        });
    }

    QThread thread_;
    QObject *context_;
    // A job the window gave up on has not finished: the sound server holds the thread.
    std::atomic<bool> held_{false};
};

} // namespace

SongStream::SongStream(std::shared_ptr<SongSamples> song, const QAudioFormat &format, qint64 leastBytes)
    : song_(std::move(song)), converter_(song_->sampleRate(), song_->channels(), format),
      leastBytes_(leastBytes)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool SongStream::atEnd() const
{
    return ended_ && readyAt_ >= ready_.size();
}

void SongStream::rewind()
{
    song_->rewind();
    converter_.reset();
    ready_.clear();
    readyAt_ = 0;
    ended_ = false;
    made_ = 0;
}

qint64 SongStream::readData(char *data, qint64 maxSize)
{
    const qint64 frameBytes = converter_.format().bytesPerFrame();
    const qint64 wanted = maxSize / frameBytes * frameBytes;
    if (readyAt_ > 0 && readyAt_ >= ready_.size() / 2) {
        ready_.remove(0, readyAt_);
        readyAt_ = 0;
    }
    block_.resize(size_t(kBlockFrames) * size_t(song_->channels()));
    while (ready_.size() - readyAt_ < wanted && !ended_) {
        const qint64 frames = song_->readFrames(block_.data(), kBlockFrames);
        ended_ = frames <= 0;
        const qsizetype before = ready_.size();
        converter_.convert(block_.data(), size_t(std::max<qint64>(frames, 0)), ended_, ready_);
        made_ += ready_.size() - before;
        if (ended_ && made_ < leastBytes_) {
            const qint64 silence = (leastBytes_ - made_ + frameBytes - 1) / frameBytes * frameBytes;
            ready_.append(qsizetype(silence),
                          converter_.format().sampleFormat() == QAudioFormat::UInt8 ? '\x80' : '\0');
            made_ += silence;
        }
    }
    const qint64 n = std::min<qint64>(wanted, ready_.size() - readyAt_);
    std::memcpy(data, ready_.constData() + readyAt_, size_t(n));
    readyAt_ += qsizetype(n);
    return n;
}

QAudioFormat output_format(int rate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(std::min(channels, 2));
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

// What plays a song, made, used and let go of on the sound thread.
struct SoundOutput::Playback
{
    std::unique_ptr<SongStream> stream;
    std::unique_ptr<QAudioSink> sink; // none without a sound device

    // The PulseAudio sink handles pending events while it stops and may then feed the stream
    // it has just let go of, which aborts; suspended first, it feeds nothing.
    void halt()
    {
        if (!sink || sink->state() == QAudio::StoppedState)
            return;
        sink->suspend();
        sink->stop();
    }
};

SoundOutput::SoundOutput(std::shared_ptr<SongSamples> song, std::optional<QAudioFormat> deviceFormat)
    : playback_(std::make_shared<Playback>())
{
    // Filled in on the sound thread; where the device does not answer in time it is filled in
    // when it does, and start() finds the thread still held.
    const auto made = std::make_shared<std::atomic<bool>>(true);
    const bool answered = SoundThread::instance().run(
        [p = playback_, song = std::move(song), deviceFormat, made] {
            const QAudioDevice out = QMediaDevices::defaultAudioOutput();
            const QAudioFormat format = deviceFormat ? *deviceFormat
                                                     : output_format(song->sampleRate(), song->channels());
            p->stream = std::make_unique<SongStream>(song, format,
                                                     format.bytesForDuration(kBufferMicroseconds));
            if (out.isNull() || !out.isFormatSupported(format)) {
                *made = false;
                return;
            }
            p->sink = std::make_unique<QAudioSink>(out, format);
            p->sink->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
        },
        kDeviceWaitMs);
    hasDevice_ = !answered || *made;
}

SoundOutput::~SoundOutput()
{
    // The last hold on the sink is let go of on its own thread.
    SoundThread::instance().post([p = std::move(playback_)]() mutable {
        p->halt();
        p.reset();
    });
}

bool SoundOutput::start()
{
    const auto started = std::make_shared<std::atomic<bool>>(false);
    const bool answered = SoundThread::instance().run(
        [p = playback_, started] {
            p->halt();
            p->stream->rewind();
            if (!p->sink) {
                *started = true;
                return;
            }
            p->sink->start(p->stream.get());
            *started = p->sink->state() != QAudio::StoppedState && p->sink->error() == QAudio::NoError;
        },
        kDeviceWaitMs);
    if (answered && *started)
        return true;
    halt();
    return false;
}

void SoundOutput::halt()
{
    SoundThread::instance().post([p = playback_] { p->halt(); });
}

bool SoundOutput::sounding(qint64 elapsedMs, qint64 lengthMs) const
{
    // The last samples are still in the sink's buffer and the server's when the clock reaches
    // the length. (The sink's own count of what it has processed lags by seconds on some
    // servers, so it cannot tell the end.)
    return elapsedMs < lengthMs + (hasDevice_ ? kTailMs : 0);
}

} // namespace media
