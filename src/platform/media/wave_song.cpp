#include "media/wave_song.h"

#include "media/media_commands.h"

#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>

namespace media {

namespace {

// Decoded at open: enough to know the file holds sound, little enough to be ready at once.
constexpr qint64 kFirstFrames = 4096;

// The WAVE family: the plain header, the extensible one and its 64-bit form.
bool is_wave(int format)
{
    const int major = format & SF_FORMAT_TYPEMASK;
    return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
}

} // namespace

void WaveSong::Closer::operator()(SNDFILE *f) const
{
    sf_close(f);
}

// An image read by libsndfile as a file.
struct WaveSong::Image
{
    std::unique_ptr<WaveImage> image;
    sf_count_t at = 0;

    static sf_count_t length(void *self) { return static_cast<Image *>(self)->image->size(); }
    static sf_count_t seek(sf_count_t offset, int whence, void *self)
    {
        Image &i = *static_cast<Image *>(self);
        const sf_count_t from = whence == SEEK_CUR ? i.at : whence == SEEK_END ? i.image->size() : 0;
        if (from + offset < 0)
            return -1;
        i.at = from + offset;
        return i.at;
    }
    static sf_count_t read(void *to, sf_count_t count, void *self)
    {
        Image &i = *static_cast<Image *>(self);
        const sf_count_t n = i.at < i.image->size() ? i.image->read(i.at, static_cast<char *>(to), count) : 0;
        i.at += std::max<sf_count_t>(n, 0);
        return std::max<sf_count_t>(n, 0);
    }
    static sf_count_t write(const void *, sf_count_t, void *) { return 0; }
    static sf_count_t tell(void *self) { return static_cast<Image *>(self)->at; }
};

WaveSong::WaveSong() = default;
WaveSong::~WaveSong() = default;

int WaveSong::open(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return ErrFileNotFound;
    // Opened here rather than by libsndfile, which would leave the descriptor to every program
    // started while the song is open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ErrInvalidFile;
    SF_INFO info{};
    // libsndfile closes it with the file, or at once where it refuses it.
    SNDFILE *file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file)
        return ErrInvalidFile;
    return open(file, info);
}

int WaveSong::open_image(std::unique_ptr<WaveImage> image)
{
    static SF_VIRTUAL_IO io{&Image::length, &Image::seek, &Image::read, &Image::write, &Image::tell};
    if (!image)
        return ErrInvalidFile;
    image_ = std::make_unique<Image>(Image{std::move(image)});
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, image_.get());
    if (!file)
        return ErrInvalidFile;
    return open(file, info);
}

int WaveSong::open(SNDFILE *file, const SF_INFO &info)
{
    file_.reset(file);
    if (!is_wave(info.format) || info.channels <= 0 || !playable_rate(info.samplerate) || info.frames <= 0) {
        file_.reset();
        return ErrInvalidFile;
    }
    rate_ = info.samplerate;
    channels_ = info.channels;
    frames_ = std::min<sf_count_t>(info.frames, sf_count_t(kMaxSongSeconds) * info.samplerate);
    first_.resize(size_t(std::min(frames_, kFirstFrames)) * size_t(channels_));
    const sf_count_t got = sf_readf_float(file_.get(), first_.data(), sf_count_t(first_.size()) / channels_);
    // A file cut short plays what it has; one with nothing to hear is refused.
    if (got <= 0) {
        file_.reset();
        return ErrInvalidFile;
    }
    first_.resize(size_t(got) * size_t(channels_));
    at_ = 0;
    return ErrNone;
}

qint64 WaveSong::readFrames(float *into, qint64 frames)
{
    if (!file_)
        return 0;
    frames = std::clamp<qint64>(frames_ - at_, 0, frames);
    const qint64 firstFrames = qint64(first_.size()) / channels_;
    qint64 n = 0;
    if (at_ < firstFrames) {
        n = std::min(frames, firstFrames - at_);
        std::memcpy(into, first_.data() + at_ * channels_, size_t(n * channels_) * sizeof(float));
    }
    if (n < frames)
        n += std::max<sf_count_t>(sf_readf_float(file_.get(), into + n * channels_, frames - n), 0);
    at_ += n;
    return n;
}

void WaveSong::rewind()
{
    const qint64 firstFrames = qint64(first_.size()) / channels_;
    if (file_ && at_ > firstFrames)
        sf_seek(file_.get(), firstFrames, SEEK_SET);
    at_ = 0;
}

} // namespace media
