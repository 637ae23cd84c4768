#include "media/midi_synth.h"

#include <QFile>
#include <QFileInfo>
#include <fluidsynth.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace media {

namespace {

// Rendered before open returns: enough for the sound device to start on while the song's
// own thread, many times faster than the music, renders the rest.
constexpr double kReadySeconds = 0.25;
// After the last event the notes still sounding fade out over this time.
constexpr double kFadeSeconds = 0.3;
// Samples are made a block at a time; the end of the music is noticed within a block. The
// thread hands them over about a tenth of a second of music at a time.
constexpr int kBlockFrames = 512;
constexpr int kBlocksHandedOver = kMidiSampleRate / kBlockFrames / 10;
// Every song is played at one level, whatever its opening: FluidSynth's mix leaves room for a
// full orchestra, so one instrument at a firm velocity peaks near 0.04 of full scale; this
// brings it to about half. Fuller passages are held under the ceiling (1 dB below full scale)
// by the limiter, which looks 6 ms ahead and rises again over about a tenth of a second.
constexpr float kGain = 12;
constexpr float kCeiling = 0.89f;
constexpr int kLookaheadFrames = 256;
constexpr int kReleaseFrames = kMidiSampleRate / 10;

// Errors FluidSynth has reported on this thread; an open compares the count before and after.
// Each song renders on its own thread, so a damaged song elsewhere never refuses this one.
thread_local int errorsReported = 0;

void on_fluidsynth_log(int level, const char *, void *)
{
    if (level == FLUID_PANIC || level == FLUID_ERR)
        ++errorsReported;
}

// Whether this thread is inside FluidSynth: what GLib is asked to log meanwhile comes from
// FluidSynth or the libraries it reads sound fonts with (libinstpatch logs without a domain).
thread_local bool inFluidSynth = false;

class FluidSynthCall
{
public:
    FluidSynthCall() : outer_(inFluidSynth) { inFluidSynth = true; }
    ~FluidSynthCall() { inFluidSynth = outer_; }
    FluidSynthCall(const FluidSynthCall &) = delete;
    FluidSynthCall &operator=(const FluidSynthCall &) = delete;

private:
    bool outer_;
};

// GLib's handler before ours, for everyone else's messages. GLib hands it over only as ours
// goes in, so a message logged on another thread in between waits the moment until it is here.
std::atomic<GLogFunc> otherLog{nullptr};

void on_glib_log(const gchar *domain, GLogLevelFlags level, const gchar *message, gpointer data)
{
    if (!inFluidSynth) {
        otherLog.wait(nullptr);
        otherLog.load()(domain, level, message, data);
        return;
    }
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL))
        ++errorsReported;
}

// FluidSynth prints to the console by default, and GLib does for the libraries below it; here
// every message logged inside FluidSynth is taken and only the errors are counted.
void take_fluidsynth_log()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, on_fluidsynth_log, nullptr);
        const GLogFunc previous = g_log_set_default_handler(on_glib_log, nullptr);
        otherLog = previous ? previous : g_log_default_handler;
        otherLog.notify_all();
    });
}

} // namespace

QString default_sound_font()
{
    return QStringLiteral(BRELMONDE_SOUND_FONT);
}

struct MidiSong::Synth
{
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_player_t *player = nullptr;

    Synth()
    {
        const FluidSynthCall call;
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kMidiSampleRate);
        // Used by one thread at a time: first the opener, then the song's own thread.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        // Only the samples of the instruments a song uses are read, so the font loads quickly.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        synth = new_fluid_synth(settings);
    }
    ~Synth()
    {
        const FluidSynthCall call;
        if (player)
            delete_fluid_player(player);
        if (synth)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
};

MidiSong::MidiSong() : level_(kGain, kCeiling, kLookaheadFrames, kReleaseFrames)
{
    take_fluidsynth_log();
}

MidiSong::~MidiSong()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

int MidiSong::open(const QString &path, const QString &soundFont)
{
    if (!QFileInfo(path).isFile())
        return ErrFileNotFound;
    // Read here and handed to FluidSynth, which would open it by name without close-on-exec:
    // a program started meanwhile would inherit it. A MIDI file starts with its header chunk.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly) || in.peek(4) != "MThd")
        return ErrInvalidFile;
    const QByteArray song = in.readAll();
    in.close();
    const FluidSynthCall call;
    synth_ = std::make_unique<Synth>();
    if (!synth_->synth || !QFileInfo(soundFont).isFile()
        || fluid_synth_sfload(synth_->synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
        return ErrNoSoundFont;
    const int errorsBefore = errorsReported;
    synth_->player = new_fluid_player(synth_->synth);
    if (!synth_->player || fluid_player_add_mem(synth_->player, song.constData(), size_t(song.size())) != FLUID_OK
        || fluid_player_play(synth_->player) != FLUID_OK)
        return ErrInvalidFile;
    fadeFrames_ = int(kFadeSeconds * kMidiSampleRate);

    // The player reads the song with the first block.
    std::vector<float> opening;
    bool more = true;
    while (more && opening.size() < size_t(kReadySeconds * kMidiSampleRate) * kMidiChannels)
        more = renderBlock(opening);
    // A file FluidSynth could not read ends at once, without reaching its end; one that holds
    // no music has no length.
    if (errorsReported != errorsBefore || (!more && fadeLeft_ < 0)
        || fluid_player_get_total_ticks(synth_->player) <= 0)
        return ErrInvalidFile;

    // Room for the whole song, so the rendering need not copy what it has made into a larger
    // buffer while the song plays: the rest taken to go at the pace of the opening, and no
    // longer than the cut-off.
    size_t frames = size_t(kMaxSongSeconds) * kMidiSampleRate;
    if (const int tick = fluid_player_get_current_tick(synth_->player); more && tick > 0)
        frames = std::min(frames, renderedFrames_ * size_t(fluid_player_get_total_ticks(synth_->player))
                                      / size_t(tick));
    else if (!more)
        frames = renderedFrames_;
    samples_.reserve((frames + size_t(fadeFrames_ + kBlockFrames + level_.lookahead())) * kMidiChannels);

    // A song rendered whole already is finished as it is published.
    publish(opening, !more);
    if (more)
        thread_ = std::thread(&MidiSong::renderRest, this);
    return ErrNone;
}

// One more block of the song appended to into; false once the song is done (nothing appended).
bool MidiSong::renderBlock(std::vector<float> &into)
{
    if (fadeLeft_ == 0)
        return false;
    const FluidSynthCall call;
    fluid_player_t *player = synth_->player;
    if (fadeLeft_ < 0) {
        // The player would go on until the last voice has died away; the song ends at its
        // last event instead, and what still sounds then fades.
        if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING)
            return false;
        if (renderedFrames_ >= size_t(kMaxSongSeconds) * kMidiSampleRate)
            fadeLeft_ = fadeFrames_;
    }
    const size_t at = into.size();
    into.resize(at + size_t(kBlockFrames) * kMidiChannels);
    fluid_synth_write_float(synth_->synth, kBlockFrames, into.data() + at, 0, 2, into.data() + at, 1, 2);
    int frames = kBlockFrames;
    if (fadeLeft_ < 0) {
        const int total = fluid_player_get_total_ticks(player);
        if (total > 0 && fluid_player_get_current_tick(player) >= total)
            fadeLeft_ = fadeFrames_;
    } else {
        frames = std::min(frames, fadeLeft_);
        into.resize(at + size_t(frames) * kMidiChannels);
        for (int i = 0; i < frames; ++i) {
            const float left = float(fadeLeft_ - i) / float(fadeFrames_);
            into[at + size_t(i) * 2] *= left;
            into[at + size_t(i) * 2 + 1] *= left;
        }
        fadeLeft_ -= frames;
        if (fadeLeft_ == 0)
            fluid_player_stop(player);
    }
    renderedFrames_ += size_t(frames);
    return true;
}

void MidiSong::publish(const std::vector<float> &mix, bool last)
{
    std::vector<float> levelled;
    level_.process(mix.data(), mix.size() / kMidiChannels, levelled);
    if (last)
        level_.finish(levelled);
    // The limiter holds the level under the ceiling; a sample that is no number stays as it is
    // and becomes silence on its way to the device.
    std::vector<float> converted(levelled.size());
    std::transform(levelled.begin(), levelled.end(), converted.begin(),
                   [](float v) { return std::clamp(v, -kCeiling, kCeiling); });
    // Where the song runs longer than its room, a larger buffer is filled here and only swapped
    // in under the lock; this thread alone changes the samples, so it reads them unlocked.
    std::vector<float> larger;
    if (samples_.size() + converted.size() > samples_.capacity()) {
        larger.reserve(std::max(samples_.capacity() * 2, samples_.size() + converted.size()));
        larger.assign(samples_.begin(), samples_.end());
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (larger.capacity() > 0)
            samples_.swap(larger); // the old buffer is let go of after the lock
        samples_.insert(samples_.end(), converted.begin(), converted.end());
        if (last)
            finished_ = true;
    }
    rendered_.notify_all();
}

void MidiSong::renderRest()
{
    std::vector<float> mix;
    bool more = true;
    while (more && !stop_) {
        mix.clear();
        for (int i = 0; i < kBlocksHandedOver && more && !stop_; ++i)
            more = renderBlock(mix);
        publish(mix, !more);
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    rendered_.notify_all();
}

qint64 MidiSong::read(float *into, qint64 from, qint64 count) const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    const qint64 n = std::clamp<qint64>(qint64(samples_.size()) - from, 0, count);
    if (n > 0)
        std::memcpy(into, samples_.data() + from, size_t(n) * sizeof(float));
    return n;
}

qint64 MidiSong::readFrames(float *into, qint64 frames)
{
    // The song's own thread renders many times faster than it plays and always gets on, so
    // the reader is kept a moment at most; nothing read is the song's end.
    {
        std::unique_lock<std::mutex> lock(mutex_);
        rendered_.wait(lock, [&] { return finished_ || qint64(samples_.size()) > at_; });
    }
    const qint64 n = read(into, at_, frames * kMidiChannels);
    at_ += n;
    return n / kMidiChannels;
}

qint64 MidiSong::size() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return qint64(samples_.size());
}

qint64 MidiSong::lengthMs() const
{
    return size() / kMidiChannels * 1000 / kMidiSampleRate;
}

std::vector<float> MidiSong::wait_for_all()
{
    if (thread_.joinable())
        thread_.join();
    const std::lock_guard<std::mutex> lock(mutex_);
    return samples_;
}

} // namespace media
