#include "media/sound_output.h"

#include "media/song_thread.h"
#include "sys/outside_wait.h"

#include <QCoreApplication>
#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>

#include <chrono>
#include <cstring>
#include <utility>

namespace media {

namespace {

// What the server holds ahead of what it plays: half a second covers any pause of the song's
// thread, so the server never skips what came late.
constexpr qint64 kBufferMicroseconds = 500000;
// How often a playing song asks the server for word of it: a server that stops answering is
// noticed within the device's wait.
constexpr pa_usec_t kAskMicroseconds = 200000;
// Frames converted at a time as the server asks for them.
constexpr qint64 kBlockFrames = 2048;

pa_sample_format_t sample_format(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return PA_SAMPLE_U8;
    case QAudioFormat::Int16:
        return PA_SAMPLE_S16NE;
    case QAudioFormat::Int32:
        return PA_SAMPLE_S32NE;
    case QAudioFormat::Float:
        return PA_SAMPLE_FLOAT32NE;
    default:
        return PA_SAMPLE_INVALID;
    }
}

// An operation libpulse handed back, let go of: it hands back none for a stream or connection
// the server has dropped, and none is ever waited for.
void forget(pa_operation *operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

SongStream::SongStream(std::shared_ptr<SongSamples> song, const QAudioFormat &format, qint64 leastBytes)
    : song_(std::move(song)), converter_(song_->sampleRate(), song_->channels(), format),
      leastBytes_(leastBytes)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool SongStream::atEnd() const
{
    // What is available was told before the end was: once the end is seen, so is what is left.
    return ended_.load(std::memory_order_acquire) && available_.load(std::memory_order_acquire) == 0;
}

qint64 SongStream::bytesAvailable() const
{
    return available_.load(std::memory_order_acquire) + QIODevice::bytesAvailable();
}

void SongStream::rewind()
{
    song_->rewind();
    converter_.reset();
    ready_.clear();
    readyAt_ = 0;
    made_ = 0;
    available_.store(0, std::memory_order_release);
    ended_.store(false, std::memory_order_release);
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
    bool ended = ended_.load(std::memory_order_relaxed);
    while (ready_.size() - readyAt_ < wanted && !ended) {
        const qint64 frames = song_->readFrames(block_.data(), kBlockFrames);
        ended = frames <= 0;
        const qsizetype before = ready_.size();
        converter_.convert(block_.data(), size_t(std::max<qint64>(frames, 0)), ended, ready_);
        made_ += ready_.size() - before;
        if (ended && made_ < leastBytes_) {
            const qint64 silence = (leastBytes_ - made_ + frameBytes - 1) / frameBytes * frameBytes;
            ready_.append(qsizetype(silence),
                          converter_.format().sampleFormat() == QAudioFormat::UInt8 ? '\x80' : '\0');
            made_ += silence;
        }
    }
    const qint64 n = std::min<qint64>(wanted, ready_.size() - readyAt_);
    std::memcpy(data, ready_.constData() + readyAt_, size_t(n));
    readyAt_ += qsizetype(n);
    available_.store(ready_.size() - readyAt_, std::memory_order_release);
    ended_.store(ended, std::memory_order_release);
    return n;
}

QAudioFormat output_format(int rate, int channels, int deviceRate)
{
    QAudioFormat format;
    format.setSampleRate(pa_sample_rate_valid(uint32_t(rate)) ? rate : deviceRate);
    format.setChannelCount(std::min(channels, 2));
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

namespace {

enum class Outcome { Pending, Reached, Playing, NoDevice, Failed, GivenUp };

std::chrono::steady_clock::time_point now()
{
    return std::chrono::steady_clock::now();
}

} // namespace

// One wait of the window's on the song's thread (reaching the device, starting the song), and
// how it went.
struct SoundOutput::Start
{
    sys::Completion known;
    Outcome outcome = Outcome::Pending; // recorded only by the answer known takes

    // Tells how it went, unless that is told already (the window gave up on it, say); whether
    // it was this.
    bool settle(Outcome o)
    {
        return known.finish([&] { outcome = o; });
    }

    // Waits for the answer, waitMs at most; after that it is told for good.
    Outcome wait(int waitMs)
    {
        known.wait(waitMs);
        return known.give_up() ? outcome : Outcome::GivenUp;
    }
};

// A song's connection to the sound server and its stream on it, made, used and let go of on the
// song's thread, in libpulse's callbacks and the jobs the window gives.
struct SoundOutput::Playback
{
    std::shared_ptr<SongThread> thread;
    std::optional<QAudioFormat> deviceFormat;
    int deviceWaitMs = kDeviceWaitMs;

    pa_context *context = nullptr;
    pa_operation *lookup = nullptr; // the device asked for
    int deviceRate = 0;             // the device's, once found
    pa_stream *stream = nullptr;
    std::shared_ptr<SongSamples> song;
    std::unique_ptr<SongStream> samples;
    std::shared_ptr<Start> starting; // the last wait of the window's
    bool wantsSong = false;          // the wait is for the song to start, not only for the device
    bool playing = false;            // the stream is the window's to hear: it is fed
    bool triggered = false;          // the end is written, and played whether or not it fills the buffer
    bool asking = false;             // word of the stream is asked for
    pa_time_event *ask = nullptr;    // the next time word is asked for
    pa_time_event *ending = nullptr; // the end, once the device's latency is past
    std::chrono::steady_clock::time_point lastWord;
    std::atomic<State> state{State::Idle};

    // Reaches the device, over the connection where it works, else a new one.
    void reach(std::shared_ptr<Start> start)
    {
        starting = std::move(start);
        wantsSong = false;
        if (context && pa_context_get_state(context) == PA_CONTEXT_READY)
            ask_for_device();
        else
            connect();
    }

    // Stops what plays, and starts the song anew on the device, reached first where it is not.
    void begin(std::shared_ptr<Start> start, std::shared_ptr<SongSamples> s)
    {
        halt();
        song = std::move(s);
        starting = std::move(start);
        wantsSong = true;
        if (!context || pa_context_get_state(context) != PA_CONTEXT_READY)
            connect();
        else if (deviceRate > 0)
            play_on(deviceRate);
        else
            ask_for_device();
    }

    void connect()
    {
        drop_connection();
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        context = pa_context_new(thread->api(), name.isEmpty() ? "songs" : name.constData());
        if (!context) {
            settle(Outcome::Failed);
            return;
        }
        pa_context_set_state_callback(context, &Playback::connection_changed, this);
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
            connection_failed();
    }

    static void connection_changed(pa_context *c, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            p->ask_for_device();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            p->connection_failed();
            break;
        default:
            break;
        }
    }

    // The connection is not used again: the next start makes another. A song playing on it is
    // lost.
    void connection_failed()
    {
        deviceRate = 0;
        lose();
        settle(pa_context_errno(context) == PA_ERR_CONNECTIONREFUSED ? Outcome::NoDevice : Outcome::Failed);
    }

    // The default device, for its rate; none is no device.
    void ask_for_device()
    {
        if (!starting || lookup || stream)
            return;
        lookup = pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", &Playback::device_found, this);
        if (!lookup)
            settle(Outcome::Failed);
    }

    static void device_found(pa_context *c, const pa_sink_info *info, int last, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        if (info) {
            p->deviceRate = int(info->sample_spec.rate);
            return;
        }
        forget(p->lookup);
        p->lookup = nullptr;
        if (p->deviceRate <= 0)
            p->settle(last < 0 && pa_context_errno(c) != PA_ERR_NOENTITY ? Outcome::Failed : Outcome::NoDevice);
        else if (p->wantsSong)
            p->play_on(p->deviceRate);
        else
            p->settle(Outcome::Reached);
    }

    void play_on(int rate)
    {
        if (stream || !song)
            return;
        const QAudioFormat format = deviceFormat ? *deviceFormat
                                                 : output_format(song->sampleRate(), song->channels(), rate);
        pa_sample_spec spec;
        spec.format = sample_format(format.sampleFormat());
        spec.rate = uint32_t(format.sampleRate());
        spec.channels = uint8_t(format.channelCount());
        if (!pa_sample_spec_valid(&spec)) {
            settle(Outcome::Failed);
            return;
        }
        samples = std::make_unique<SongStream>(song, format, format.bytesForDuration(kBufferMicroseconds));
        samples->rewind();
        stream = pa_stream_new(context, "Song", &spec, nullptr);
        if (!stream) {
            settle(Outcome::Failed);
            return;
        }
        pa_stream_set_state_callback(stream, &Playback::stream_changed, this);
        pa_stream_set_write_callback(stream, &Playback::wanted, this);
        pa_buffer_attr buffer;
        std::memset(&buffer, 0xff, sizeof buffer); // the server's choice, but for:
        buffer.tlength = uint32_t(format.bytesForDuration(kBufferMicroseconds));
        if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0)
            settle(Outcome::Failed);
    }

    static void stream_changed(pa_stream *s, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        switch (pa_stream_get_state(s)) {
        case PA_STREAM_READY:
            // Playing before the window is told, so that it finds it so.
            p->state = State::Playing;
            p->playing = p->settle(Outcome::Playing);
            if (!p->playing) {
                p->state = State::Idle;
                break;
            }
            p->lastWord = now();
            p->ask = p->thread->api()->time_new(p->thread->api(), nullptr, &Playback::time_to_ask, p);
            p->ask_later();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            p->lose();
            p->settle(Outcome::Failed);
            break;
        default:
            break;
        }
    }

    // The server has room for bytes more of the song.
    static void wanted(pa_stream *s, size_t bytes, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        if (!p->playing)
            return;
        p->lastWord = now();
        const QByteArray part = p->samples->read(qint64(bytes));
        if (!part.isEmpty())
            pa_stream_write(s, part.constData(), size_t(part.size()), nullptr, 0, PA_SEEK_RELATIVE);
        if (p->samples->atEnd() && !p->triggered) {
            // All of it is written: played out whether or not it fills the buffer, and the song
            // ends once the server has played it.
            p->triggered = true;
            forget(pa_stream_trigger(s, nullptr, nullptr));
            if (pa_operation *o = pa_stream_drain(s, &Playback::drained, p))
                pa_operation_unref(o);
            else
                p->lose();
        }
    }

    // The server has taken the last of the song; what its device holds is heard within its
    // latency, which is asked for.
    static void drained(pa_stream *s, int success, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        if (!success || !p->playing)
            return;
        p->lastWord = now();
        if (pa_operation *o = pa_stream_update_timing_info(s, &Playback::latency_known, p))
            pa_operation_unref(o);
        else
            p->lose();
    }

    static void latency_known(pa_stream *s, int success, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        if (!p->playing || p->ending)
            return;
        pa_usec_t latency = 0;
        int negative = 0;
        if (!success || pa_stream_get_latency(s, &latency, &negative) < 0 || negative)
            latency = 0;
        // A device that says it holds more than the wait is not waited for longer.
        latency = std::min<pa_usec_t>(latency, pa_usec_t(p->deviceWaitMs) * 1000);
        timeval at;
        pa_timeval_add(pa_gettimeofday(&at), latency);
        p->ending = p->thread->api()->time_new(p->thread->api(), &at, &Playback::played, p);
    }

    static void played(pa_mainloop_api *, pa_time_event *, const timeval *, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        p->stop_asking();
        p->playing = false;
        p->state = State::Played;
    }

    // Word of the stream is asked for now and then; a server that gives none for the device's
    // wait has stopped answering, and the song is lost.
    void ask_later()
    {
        timeval at;
        pa_timeval_add(pa_gettimeofday(&at), kAskMicroseconds);
        thread->api()->time_restart(ask, &at);
    }

    static void time_to_ask(pa_mainloop_api *, pa_time_event *, const timeval *, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        if (!p->playing || !p->stream)
            return;
        if (now() - p->lastWord > std::chrono::milliseconds(p->deviceWaitMs)) {
            p->lose();
            return;
        }
        if (!p->asking) {
            pa_operation *o = pa_stream_update_timing_info(p->stream, &Playback::word_given, p);
            if (!o) {
                p->lose();
                return;
            }
            pa_operation_unref(o);
            p->asking = true;
        }
        p->ask_later();
    }

    static void word_given(pa_stream *, int, void *self)
    {
        auto *p = static_cast<Playback *>(self);
        p->asking = false;
        p->lastWord = now();
    }

    // A song playing is lost: the window is told when it next asks.
    void lose()
    {
        if (!playing)
            return;
        playing = false;
        stop_asking();
        state = State::Lost;
    }

    void stop_asking()
    {
        for (pa_time_event **event : {&ask, &ending})
            if (*event) {
                thread->api()->time_free(*event);
                *event = nullptr;
            }
        asking = false;
    }

    // Whether it was this, for the last wait.
    bool settle(Outcome o) { return starting && starting->settle(o); }

    // What plays stops; the connection stays.
    void halt()
    {
        playing = false;
        triggered = false;
        stop_asking();
        state = State::Idle;
        if (lookup) {
            pa_operation_cancel(lookup);
            forget(lookup);
            lookup = nullptr;
        }
        if (stream) {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_write_callback(stream, nullptr, nullptr);
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
            stream = nullptr;
        }
    }

    void drop_connection()
    {
        halt();
        deviceRate = 0;
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
    }
};

SoundOutput::SoundOutput(std::optional<QAudioFormat> deviceFormat, int deviceWaitMs)
    : playback_(std::make_shared<Playback>()), deviceWaitMs_(deviceWaitMs)
{
    playback_->thread = SongThread::start();
    playback_->deviceFormat = std::move(deviceFormat);
    playback_->deviceWaitMs = deviceWaitMs;
}

SoundOutput::~SoundOutput()
{
    // The song and its connection are let go of on the song's thread, which then ends.
    const std::shared_ptr<SongThread> thread = playback_->thread;
    thread->post([p = std::move(playback_)]() mutable {
        p->drop_connection();
        p.reset();
    });
    thread->end();
}

void SoundOutput::reach()
{
    reaching_ = std::make_shared<Start>();
    playback_->thread->post([p = playback_, start = reaching_] { p->reach(start); });
}

SoundOutput::Reach SoundOutput::reached(int waitMs)
{
    if (!reaching_)
        reach();
    const Outcome outcome = std::exchange(reaching_, nullptr)->wait(waitMs);
    if (outcome == Outcome::Reached)
        return Reach::Reached;
    // What was started is let go of, and the next song reaches the server afresh.
    playback_->thread->post([p = playback_] { p->drop_connection(); });
    return outcome == Outcome::GivenUp ? Reach::NoAnswer : Reach::NoDevice;
}

bool SoundOutput::start(std::shared_ptr<SongSamples> song)
{
    const auto start = std::make_shared<Start>();
    playback_->thread->post([p = playback_, start, song = std::move(song)] { p->begin(start, song); });
    if (start->wait(deviceWaitMs_) == Outcome::Playing)
        return true;
    // What was started is let go of, and the next start reaches the server afresh.
    playback_->thread->post([p = playback_] { p->drop_connection(); });
    return false;
}

void SoundOutput::halt()
{
    playback_->thread->post([p = playback_] { p->halt(); });
}

SoundOutput::State SoundOutput::state() const
{
    return playback_->state.load();
}

} // namespace media
