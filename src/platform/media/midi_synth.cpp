#include "media/midi_synth.h"

#include <QFile>
#include <QFileInfo>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace media {

namespace {

// Longer music than this is cut off: a song is never this long, and a damaged file must not
// ask for unbounded memory.
constexpr int kMaxSeconds = 300;
// After the last event the notes still sounding fade out over this time.
constexpr double kFadeSeconds = 0.3;
// Samples are made a block at a time; the end of the music is noticed within a block.
constexpr int kBlockFrames = 512;
// Every song is brought to this peak, whatever the file's velocities and the font's levels.
constexpr float kPeak = 0.7f;

// Errors FluidSynth has reported; a render compares the count before and after.
std::atomic<int> errorsReported{0};

void on_fluidsynth_log(int level, const char *, void *)
{
    if (level == FLUID_PANIC || level == FLUID_ERR)
        ++errorsReported;
}

// FluidSynth prints to the console by default; here every message is taken and only its
// errors are counted.
void take_fluidsynth_log()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, on_fluidsynth_log, nullptr);
    });
}

struct PlayerDeleter
{
    void operator()(fluid_player_t *p) const { delete_fluid_player(p); }
};

} // namespace

QString default_sound_font()
{
    return QStringLiteral(BRELMONDE_SOUND_FONT);
}

struct MidiSynth::Synth
{
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;

    Synth()
    {
        settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", kMidiSampleRate);
        // Rendered offline on one thread, as fast as it goes.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        // Only the samples of the instruments a song uses are read, so the font loads quickly.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        synth = new_fluid_synth(settings);
    }
    ~Synth()
    {
        if (synth)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
    }
};

MidiSynth::MidiSynth(QString soundFont) : soundFont_(std::move(soundFont))
{
    take_fluidsynth_log();
}

MidiSynth::~MidiSynth() = default;

int MidiSynth::load()
{
    if (synth_)
        return ErrNone;
    auto s = std::make_unique<Synth>();
    if (!s->synth || !QFileInfo(soundFont_).isFile()
        || fluid_synth_sfload(s->synth, QFile::encodeName(soundFont_).constData(), 1) == FLUID_FAILED)
        return ErrNoSoundFont;
    synth_ = std::move(s);
    return ErrNone;
}

int MidiSynth::render(const QString &path, std::vector<qint16> &samples)
{
    samples.clear();
    if (!QFileInfo(path).isFile())
        return ErrFileNotFound;
    const QByteArray file = QFile::encodeName(path);
    if (!fluid_is_midifile(file.constData()))
        return ErrInvalidFile;
    if (const int error = load())
        return error;
    fluid_synth_t *synth = synth_->synth;
    // Nothing of the song before: no note still held, no controller still moved.
    fluid_synth_system_reset(synth);

    std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth));
    const int errorsBefore = errorsReported;
    if (!player || fluid_player_add(player.get(), file.constData()) != FLUID_OK
        || fluid_player_play(player.get()) != FLUID_OK)
        return ErrInvalidFile;

    // The player reads the file with its first block. It would go on until the last voice has
    // died away; the song ends at its last event instead, and what still sounds then fades.
    std::vector<float> mix;
    const size_t maxFrames = size_t(kMaxSeconds) * kMidiSampleRate;
    const auto write_block = [&] {
        const size_t at = mix.size();
        mix.resize(at + size_t(kBlockFrames) * kMidiChannels);
        fluid_synth_write_float(synth, kBlockFrames, mix.data() + at, 0, 2, mix.data() + at, 1, 2);
    };
    bool reachedEnd = false;
    while (fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING
           && mix.size() / kMidiChannels < maxFrames) {
        write_block();
        const int total = fluid_player_get_total_ticks(player.get());
        if (total > 0 && fluid_player_get_current_tick(player.get()) >= total) {
            reachedEnd = true;
            break;
        }
    }
    const bool cutOff = mix.size() / kMidiChannels >= maxFrames;
    // A file FluidSynth could not read ends at once; so does one that holds no music.
    if (errorsReported != errorsBefore || (!reachedEnd && !cutOff))
        return ErrInvalidFile;

    const size_t fadeFrom = mix.size();
    const size_t fadeFrames = size_t(kFadeSeconds * kMidiSampleRate);
    while (mix.size() < fadeFrom + fadeFrames * kMidiChannels)
        write_block();
    mix.resize(fadeFrom + fadeFrames * kMidiChannels);
    for (size_t i = fadeFrom; i < mix.size(); ++i)
        mix[i] *= 1.0f - float((i - fadeFrom) / kMidiChannels) / float(fadeFrames);
    fluid_player_stop(player.get());

    float peak = 0;
    for (float v : mix)
        peak = std::max(peak, std::abs(v));
    const float gain = peak > 0 ? kPeak / peak : 0.0f;
    samples.resize(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [gain](float v) { return qint16(std::lround(std::clamp(v * gain, -1.0f, 1.0f) * 32767)); });
    return ErrNone;
}

} // namespace media
