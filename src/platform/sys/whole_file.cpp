#include "sys/whole_file.h"

#include "sys/file_swap.h"
#include "sys/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <utility>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

WholeFileWatch &watch()
{
    static WholeFileWatch w;
    return w;
}

void tell_watch(WholeFileStep step, const WholeFile &file)
{
    if (watch())
        watch()(step, file);
}

bool no_room(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

} // namespace

int open_error_number(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        return ErrPermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return ErrPathNotFound;
    case EMFILE:
    case ENFILE:
        return ErrTooManyFiles;
    default:
        return no_room(error) ? ErrDiskFull : ErrPathFileAccess;
    }
}

int write_all(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    return 0;
}

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

QString random_suffix()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return s;
}

// The hidden name of a file being written, less its six random characters.
QString hidden_stem(const QString &target)
{
    const QFileInfo info(target);
    return QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName().left(64) + QLatin1Char('.'));
}

// Renames without replacing: 58 when the name is taken.
void rename_keeping(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        throw_file_error(errno == EEXIST ? ErrFileAlreadyExists : open_error_number(errno));
    // A file system that cannot refuse to replace: look first.
    struct stat st = {};
    if (::lstat(to.constData(), &st) == 0)
        throw_file_error(ErrFileAlreadyExists);
    if (::rename(from.constData(), to.constData()) != 0)
        throw_file_error(open_error_number(errno));
}

} // namespace

WholeFile::WholeFile(const QString &path, Existing existing) : path_(path), target_(path), existing_(existing)
{
}

WholeFile::~WholeFile()
{
    discard();
}

void WholeFile::open()
{
    discard();
    // Writing to a link writes the file it leads to; the link stays.
    target_ = link_target(path_);
    const QByteArray target = native(target_);
    struct stat st = {};
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw_file_error(ErrPathFileAccess);
    const QString folder = QFileInfo(target_).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw_file_error(ErrPathNotFound);

    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be put in place by a rename.
        fd_ = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0)
            throw_file_error(open_error_number(errno));
        direct_ = true;
        temp_ = target_;
        return;
    }
    // A file the user may not write stays as it is, although the folder would take a new one;
    // not a copy that takes its model's permissions, whose earlier one had them too.
    if (exists && model_.isEmpty() && ::access(target.constData(), W_OK) != 0)
        throw_file_error(ErrPermissionDenied);

    modeOf_ = !model_.isEmpty() ? model_ : exists ? target_ : QString();
    const QString stem = hidden_stem(target_);
    for (int attempt = 0;; ++attempt) {
        temp_ = stem + random_suffix();
        // Owner only while it takes another file's permissions, until commit gives them: a
        // model its owner may not write would keep another writer of the file out too.
        fd_ = ::open(native(temp_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     modeOf_.isEmpty() ? 0666 : 0600);
        if (fd_ >= 0 && hold_mark())
            return;
        const int error = fd_ >= 0 ? EEXIST : errno;
        if (fd_ >= 0) {
            // Found by another copy's cleaning before it was marked: that copy removes it.
            ::close(fd_);
            fd_ = -1;
        }
        if (error != EEXIST || attempt == 100) {
            temp_.clear();
            throw_file_error(open_error_number(error));
        }
    }
}

// Marks the file just made as in use, before anything is written to it. A cleaning that
// found it first holds it, or has removed its name: then it is no longer this writer's.
bool WholeFile::hold_mark()
{
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return errno != EWOULDBLOCK; // a file system without locks: written unmarked
    struct stat held = {}, named = {};
    if (::fstat(fd_, &held) != 0 || ::lstat(native(temp_).constData(), &named) != 0
        || held.st_dev != named.st_dev || held.st_ino != named.st_ino)
        return false;
    // Its own descriptor, so that the mark outlives the close before the rename.
    markFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    return true;
}

void WholeFile::write(const QByteArray &bytes)
{
    if (fd_ < 0)
        throw_file_error(ErrBadFileNumber);
    if (const int error = write_all(fd_, bytes))
        throw_file_error(no_room(error) ? ErrDiskFull : ErrPermissionDenied);
}

void WholeFile::sync()
{
    if (fd_ < 0)
        throw_file_error(ErrBadFileNumber);
    // A device or a pipe may not sync.
    if (::fsync(fd_) != 0 && !(direct_ && (errno == EINVAL || errno == EROFS))) {
        const int error = errno;
        discard();
        throw_file_error(no_room(error) ? ErrDiskFull : ErrPathFileAccess);
    }
}

void WholeFile::commit()
{
    // A file must be on the disk before it is renamed, or a power cut could leave it partial,
    // or empty, under its name after all.
    sync();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        discard();
        throw_file_error(no_room(error) ? ErrDiskFull : ErrPathFileAccess);
    }
    if (direct_) {
        temp_.clear();
        direct_ = false;
        return;
    }
    // The new file replaces the old one with the old one's permissions (or the model's), and
    // its group where the user may give it.
    if (!modeOf_.isEmpty())
        TakePermissions(temp_, modeOf_);
    tell_watch(WholeFileStep::BeforeRename, *this);
    try {
        if (existing_ == Existing::Keep) {
            rename_keeping(native(temp_), native(target_));
        } else if (::rename(native(temp_).constData(), native(target_).constData()) != 0) {
            throw_file_error(open_error_number(errno));
        }
    } catch (...) {
        discard();
        throw;
    }
    // The folder is not synced: a power cut that loses the rename leaves the old file, which
    // is whole too.
    temp_.clear();
    drop_mark();
    tell_watch(WholeFileStep::AfterRename, *this);
}

void WholeFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!direct_ && !temp_.isEmpty())
        ::unlink(native(temp_).constData());
    temp_.clear();
    drop_mark();
    direct_ = false;
}

void WholeFile::drop_mark()
{
    if (markFd_ >= 0)
        ::close(markFd_);
    markFd_ = -1;
}

void remove_unfinished_writes(const QString &path)
{
    const QString target = link_target(path);
    const QString stem = hidden_stem(target);
    const QDir folder = QFileInfo(stem).absoluteDir();
    const QString prefix = QFileInfo(stem).fileName();
    QStringList names;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(prefix))
            names << name;
    // The hidden files themselves first: the name and six characters, nothing after.
    QStringList inUse;
    for (const QString &name : names) {
        if (name.size() != prefix.size() + 6)
            continue;
        const QByteArray file = native(folder.filePath(name));
        const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(file.constData());
        else
            inUse << name;
        ::close(fd);
    }
    // What a writer kept beside a hidden file goes with it.
    for (const QString &name : names) {
        if (name.size() <= prefix.size() + 7 || name.at(prefix.size() + 6) != QLatin1Char('-'))
            continue;
        if (!inUse.contains(name.left(prefix.size() + 6)))
            ::unlink(native(folder.filePath(name)).constData());
    }
}

void copy_whole_file(const QString &source, WholeFile &out)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw_file_error(ErrPermissionDenied);
    out.open();
    constexpr qint64 kChunk = 1 << 20;
    for (;;) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                throw_file_error(ErrPathFileAccess);
            break;
        }
        out.write(chunk);
    }
    out.commit();
}

void write_whole_file(const QString &path, const QByteArray &bytes, WholeFile::Existing existing)
{
    WholeFile file(path, existing);
    file.open();
    file.write(bytes);
    file.commit();
}

WholeFileWatch set_whole_file_watch(WholeFileWatch w)
{
    return std::exchange(watch(), std::move(w));
}

} // namespace sys
