#include "media/sample_converter.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace media {

namespace {

// How much of each of a song's channels goes to each of two. The first two channels of a WAVE
// file are front left and right; with three, or five and more, the third is the centre, heard
// on both sides; with six and more the fourth carries the low frequencies alone, which
// loudspeakers leave out; the others come in left and right pairs. Each side's weights add
// up to one, so a sound alike on every channel keeps its level.
std::vector<float> stereo_weights(int from)
{
    std::vector<float> w(size_t(from) * 2, 0.0f);
    const bool centre = from == 3 || from >= 5;
    const bool lows = from >= 6;
    int side = 0;
    for (int c = 0; c < from; ++c) {
        if (c == 2 && centre) {
            w[size_t(c) * 2] = w[size_t(c) * 2 + 1] = 0.7071f;
        } else if (!(c == 3 && lows)) {
            w[size_t(c) * 2 + size_t(side)] = 1.0f;
            side = 1 - side;
        }
    }
    for (int s = 0; s < 2; ++s) {
        float sum = 0;
        for (int c = 0; c < from; ++c)
            sum += w[size_t(c) * 2 + size_t(s)];
        for (int c = 0; c < from; ++c)
            w[size_t(c) * 2 + size_t(s)] /= sum;
    }
    return w;
}

// in (from channels a frame) as to channels: mono on every channel, every channel mixed down
// to one or two, or the song's channels on the first of more.
void map_channels(const float *in, size_t frames, int from, int to, std::vector<float> &out)
{
    out.resize(frames * size_t(to));
    const std::vector<float> weights = from > 2 && to == 2 ? stereo_weights(from) : std::vector<float>();
    for (size_t i = 0; i < frames; ++i) {
        const float *f = in + i * size_t(from);
        float *o = &out[i * size_t(to)];
        if (to == 1) {
            float sum = 0;
            for (int c = 0; c < from; ++c)
                sum += f[c];
            o[0] = sum / float(from);
        } else if (!weights.empty()) {
            o[0] = o[1] = 0;
            for (int c = 0; c < from; ++c) {
                o[0] += f[c] * weights[size_t(c) * 2];
                o[1] += f[c] * weights[size_t(c) * 2 + 1];
            }
        } else {
            for (int c = 0; c < to; ++c)
                o[c] = from == 1 ? f[0] : c < from ? f[c] : 0.0f;
        }
    }
}

template <typename T>
void put_whole(const float *in, size_t count, QByteArray &out, double scale, double offset)
{
    const qsizetype at = out.size();
    out.resize(at + qsizetype(count * sizeof(T)));
    T *o = reinterpret_cast<T *>(out.data() + at);
    const double lo = std::numeric_limits<T>::min();
    const double hi = std::numeric_limits<T>::max();
    for (size_t i = 0; i < count; ++i)
        o[i] = T(std::clamp(std::round(double(in[i]) * scale + offset), lo, hi));
}

void put(const float *in, size_t count, QAudioFormat::SampleFormat kind, QByteArray &out)
{
    switch (kind) {
    case QAudioFormat::Float:
        out.append(reinterpret_cast<const char *>(in), qsizetype(count * sizeof(float)));
        break;
    case QAudioFormat::Int32:
        put_whole<qint32>(in, count, out, 2147483648.0, 0);
        break;
    case QAudioFormat::Int16:
        put_whole<qint16>(in, count, out, 32768.0, 0);
        break;
    case QAudioFormat::UInt8:
        put_whole<quint8>(in, count, out, 128.0, 128.0);
        break;
    default:
        break;
    }
}

} // namespace

SampleConverter::SampleConverter(int rate, int channels, const QAudioFormat &to)
    : rate_(rate), channels_(channels), to_(to)
{
    if (rate_ != to_.sampleRate()) {
        int error = 0;
        resampler_ = src_new(SRC_SINC_MEDIUM_QUALITY, to_.channelCount(), &error);
    }
}

SampleConverter::~SampleConverter()
{
    if (resampler_)
        src_delete(resampler_);
}

void SampleConverter::reset()
{
    if (resampler_)
        src_reset(resampler_);
}

void SampleConverter::convert(const float *in, size_t frames, bool last, QByteArray &out)
{
    // What is no number is silence before anything else: the resampler would spread it over
    // every sample its filter reaches.
    mapped_.assign(in, in + frames * size_t(channels_));
    for (float &v : mapped_)
        if (!std::isfinite(v))
            v = 0.0f;
    if (channels_ != to_.channelCount()) {
        std::vector<float> clean;
        clean.swap(mapped_);
        map_channels(clean.data(), frames, channels_, to_.channelCount(), mapped_);
    }
    const int outChannels = to_.channelCount();
    if (!resampler_) {
        put(mapped_.data(), mapped_.size(), to_.sampleFormat(), out);
        return;
    }
    const double ratio = double(to_.sampleRate()) / double(rate_);
    SRC_DATA d{};
    d.src_ratio = ratio;
    d.data_in = mapped_.data();
    d.input_frames = long(frames);
    d.end_of_input = last ? 1 : 0;
    // Room for what these frames make and what the filter held back; the end is taken in
    // turns until the resampler has given everything.
    resampled_.resize((size_t(std::ceil(double(frames) * ratio)) + 4096) * size_t(outChannels));
    for (;;) {
        d.data_out = resampled_.data();
        d.output_frames = long(resampled_.size() / size_t(outChannels));
        if (src_process(resampler_, &d) != 0)
            return;
        put(resampled_.data(), size_t(d.output_frames_gen) * size_t(outChannels), to_.sampleFormat(), out);
        d.data_in += d.input_frames_used * outChannels;
        d.input_frames -= d.input_frames_used;
        if (d.input_frames == 0 && (!last || d.output_frames_gen == 0))
            break;
    }
}

QByteArray samples_in_format(const std::vector<float> &samples, int rate, int channels,
                             const QAudioFormat &format)
{
    SampleConverter converter(rate, channels, format);
    QByteArray out;
    converter.convert(samples.data(), samples.size() / size_t(channels), true, out);
    return out;
}

} // namespace media
