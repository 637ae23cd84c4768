#include "media/wave_song.h"

#include "media/media_commands.h"

#include <QFile>
#include <QFileInfo>
#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace media {

namespace {

constexpr qint64 kMaxSeconds = 300;

struct SndFileCloser
{
    void operator()(SNDFILE *f) const { sf_close(f); }
};

// The WAVE family: the plain header, the extensible one and its 64-bit form.
bool is_wave(int format)
{
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
}

std::vector<float> to_channels(const std::vector<float> &in, int from, int to)
{
    const size_t frames = in.size() / size_t(from);
    std::vector<float> out(frames * size_t(to));
    for (size_t i = 0; i < frames; ++i) {
        const float *f = &in[i * size_t(from)];
        float *o = &out[i * size_t(to)];
        if (to == 1) {
            float sum = 0;
            for (int c = 0; c < from; ++c)
                sum += f[c];
            o[0] = sum / float(from);
            continue;
        }
        for (int c = 0; c < to; ++c)
            o[c] = from == 1 ? f[0] : c < from ? f[c] : 0.0f;
    }
    return out;
}

std::vector<float> to_rate(const std::vector<float> &in, int channels, int from, int to)
{
    if (in.empty())
        return {};
    const double ratio = double(to) / double(from);
    const long frames = long(in.size() / size_t(channels));
    std::vector<float> out((size_t(std::ceil(frames * ratio)) + 16) * size_t(channels));
    SRC_DATA d{};
    d.data_in = in.data();
    d.input_frames = frames;
    d.data_out = out.data();
    d.output_frames = long(out.size() / size_t(channels));
    d.src_ratio = ratio;
    if (src_simple(&d, SRC_SINC_MEDIUM_QUALITY, channels) != 0)
        return {};
    out.resize(size_t(d.output_frames_gen) * size_t(channels));
    return out;
}

template <typename T>
void put_whole(const std::vector<float> &in, QByteArray &out, double scale, double offset)
{
    out.resize(qsizetype(in.size() * sizeof(T)));
    T *o = reinterpret_cast<T *>(out.data());
    const double lo = std::numeric_limits<T>::min();
    const double hi = std::numeric_limits<T>::max();
    for (size_t i = 0; i < in.size(); ++i)
        o[i] = T(std::clamp(std::round(double(in[i]) * scale + offset), lo, hi));
}

} // namespace

int WaveSong::open(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return ErrFileNotFound;
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndFileCloser> file(
        sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!file || !is_wave(info.format) || info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0)
        return ErrInvalidFile;
    const sf_count_t wanted = std::min<sf_count_t>(info.frames, kMaxSeconds * info.samplerate);
    std::vector<float> samples(size_t(wanted) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(file.get(), samples.data(), wanted);
    // A file cut short keeps what it has; one with nothing to hear is refused.
    if (got <= 0)
        return ErrInvalidFile;
    samples.resize(size_t(got) * size_t(info.channels));
    rate_ = info.samplerate;
    channels_ = info.channels;
    frames_ = got;
    samples_ = std::move(samples);
    return ErrNone;
}

QByteArray samples_in_format(const std::vector<float> &samples, int rate, int channels,
                             const QAudioFormat &format)
{
    // Copied only where the channels or the rate change: a song may be tens of megabytes.
    const std::vector<float> *fitted = &samples;
    std::vector<float> mapped;
    std::vector<float> resampled;
    if (channels != format.channelCount()) {
        mapped = to_channels(samples, channels, format.channelCount());
        fitted = &mapped;
    }
    if (rate != format.sampleRate()) {
        resampled = to_rate(*fitted, format.channelCount(), rate, format.sampleRate());
        fitted = &resampled;
    }
    QByteArray out;
    switch (format.sampleFormat()) {
    case QAudioFormat::Float:
        out.resize(qsizetype(fitted->size() * sizeof(float)));
        std::memcpy(out.data(), fitted->data(), size_t(out.size()));
        break;
    case QAudioFormat::Int32:
        put_whole<qint32>(*fitted, out, 2147483648.0, 0);
        break;
    case QAudioFormat::Int16:
        put_whole<qint16>(*fitted, out, 32768.0, 0);
        break;
    case QAudioFormat::UInt8:
        put_whole<quint8>(*fitted, out, 128.0, 128.0);
        break;
    default:
        break;
    }
    return out;
}

} // namespace media
