#include "media/midi_render.h"

#include "media/riff.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace media {

namespace {

// Longer music than this is cut off: a song is never this long, and a damaged file must not
// ask for unbounded memory.
constexpr double kMaxSeconds = 600;

struct Note
{
    quint64 start = 0; // ticks
    quint64 end = 0;
    int key = 0;
    int velocity = 0;
};

class Reader
{
public:
    explicit Reader(const QByteArray &b, qsizetype from = 0, qsizetype to = -1)
        : b_(b), at_(from), end_(to < 0 ? b.size() : to)
    {
    }
    bool atEnd() const { return at_ >= end_; }
    qsizetype pos() const { return at_; }
    bool ok() const { return ok_; }
    int byte()
    {
        if (at_ >= end_) {
            ok_ = false;
            return 0;
        }
        return static_cast<unsigned char>(b_[at_++]);
    }
    quint32 be(int bytes)
    {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | quint32(byte());
        return v;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    quint32 vlq()
    {
        quint32 v = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = byte();
            v = (v << 7) | quint32(c & 0x7F);
            if (!(c & 0x80))
                return v;
        }
        ok_ = false;
        return v;
    }
    void skip(quint32 n)
    {
        if (n > quint32(end_ - at_)) {
            ok_ = false;
            at_ = end_;
            return;
        }
        at_ += qsizetype(n);
    }

private:
    const QByteArray &b_;
    qsizetype at_;
    qsizetype end_;
    bool ok_ = true;
};

// Reads one track's notes and tempo changes; false when the track is damaged.
bool read_track(Reader &r, std::vector<Note> &notes, std::map<quint64, quint32> &tempos)
{
    quint64 tick = 0;
    int status = 0;
    std::map<std::pair<int, int>, std::vector<Note>> sounding; // (channel, key)
    const auto note_off = [&](int channel, int key) {
        auto it = sounding.find({channel, key});
        if (it == sounding.end() || it->second.empty())
            return;
        Note n = it->second.front();
        it->second.erase(it->second.begin());
        n.end = tick;
        if (channel != 9)
            notes.push_back(n);
    };
    while (!r.atEnd() && r.ok()) {
        tick += r.vlq();
        const int c = r.byte();
        if (c == 0xFF) {
            const int type = r.byte();
            const quint32 length = r.vlq();
            if (type == 0x2F) // end of track
                break;
            if (type == 0x51 && length == 3)
                tempos[tick] = r.be(3);
            else
                r.skip(length);
            continue;
        }
        if (c == 0xF0 || c == 0xF7) {
            r.skip(r.vlq());
            status = 0;
            continue;
        }
        int data = c;
        if (c >= 0x80) {
            if (c >= 0xF0)
                return false;
            status = c;
            data = r.byte();
        } else if (status == 0) {
            return false; // running status with nothing to run on
        }
        const int channel = status & 0x0F;
        switch (status & 0xF0) {
        case 0x80:
            r.byte();
            note_off(channel, data);
            break;
        case 0x90: {
            const int velocity = r.byte();
            if (velocity == 0)
                note_off(channel, data);
            else
                sounding[{channel, data}].push_back({tick, tick, data, velocity});
            break;
        }
        case 0xA0:
        case 0xB0:
        case 0xE0:
            r.byte();
            break;
        default: // 0xC0, 0xD0: one data byte, already read
            break;
        }
    }
    // Notes never ended stop with the track.
    for (auto &[key, open] : sounding) {
        for (Note n : open) {
            n.end = tick;
            if (key.first != 9)
                notes.push_back(n);
        }
    }
    return r.ok();
}

} // namespace

std::optional<QByteArray> render_midi_as_wave(const QByteArray &midi)
{
    Reader head(midi);
    if (head.be(4) != 0x4D546864 /* MThd */ || head.be(4) != 6)
        return std::nullopt;
    const quint32 format = head.be(2);
    const quint32 tracks = head.be(2);
    const quint32 division = head.be(2);
    // Ticks per quarter note only; time-code divisions are not read.
    if (!head.ok() || format > 1 || tracks == 0 || division == 0 || (division & 0x8000))
        return std::nullopt;

    std::vector<Note> notes;
    std::map<quint64, quint32> tempos{{0, 500000}}; // microseconds a quarter note
    qsizetype at = 14;
    for (quint32 t = 0; t < tracks; ++t) {
        Reader chunk(midi, at);
        const quint32 id = chunk.be(4);
        const quint32 length = chunk.be(4);
        if (!chunk.ok() || id != 0x4D54726B /* MTrk */ || length > quint32(midi.size() - at - 8))
            return std::nullopt;
        Reader track(midi, at + 8, at + 8 + qsizetype(length));
        if (!read_track(track, notes, tempos))
            return std::nullopt;
        at += 8 + qsizetype(length);
    }

    // Ticks to seconds through the tempo changes.
    const auto seconds = [&](quint64 tick) {
        double s = 0;
        quint64 from = 0;
        quint32 tempo = 500000;
        for (const auto &[changeAt, value] : tempos) {
            if (changeAt >= tick)
                break;
            s += double(changeAt - from) * tempo / 1e6 / division;
            from = changeAt;
            tempo = value;
        }
        return s + double(tick - from) * tempo / 1e6 / division;
    };

    constexpr double kAttack = 0.01;
    constexpr double kRelease = 0.08;
    double length = 0;
    for (const Note &n : notes)
        length = std::max(length, seconds(n.end) + kRelease);
    length = std::min(length, kMaxSeconds);
    std::vector<float> mix(size_t(std::ceil(length * kMidiSampleRate)), 0.0f);
    for (const Note &n : notes) {
        const double start = seconds(n.start);
        const double held = std::max(0.0, seconds(n.end) - start);
        const double freq = 440.0 * std::pow(2.0, (n.key - 69) / 12.0);
        const double amplitude = 0.25 * n.velocity / 127.0;
        const size_t first = size_t(start * kMidiSampleRate);
        const size_t count = size_t((held + kRelease) * kMidiSampleRate);
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / kMidiSampleRate;
            double envelope = std::min(1.0, t / kAttack);
            if (t > held)
                envelope *= std::max(0.0, 1.0 - (t - held) / kRelease);
            // A soft, flute-like tone: the fundamental with a little of its octave.
            const double phase = 2 * std::numbers::pi * freq * t;
            mix[first + i] += float(amplitude * envelope * (std::sin(phase) + 0.2 * std::sin(2 * phase)));
        }
    }
    std::vector<qint16> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [](float v) { return qint16(std::clamp(v, -1.0f, 1.0f) * 32000); });
    return wave_file(samples, kMidiSampleRate);
}

} // namespace media
