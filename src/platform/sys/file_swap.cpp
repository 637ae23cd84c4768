#include "sys/file_swap.h"

#include "sys/files.h"
#include "sys/whole_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace fs = std::filesystem;

namespace {

fs::path path_of(const QString &p)
{
    return fs::path(p.toStdString());
}

[[noreturn]] void fail(const std::error_code &ec)
{
    if (ec == std::errc::no_such_file_or_directory)
        throw_file_error(ErrFileNotFound);
    if (ec == std::errc::file_exists)
        throw_file_error(ErrFileAlreadyExists);
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted
        || ec == std::errc::read_only_file_system || ec == std::errc::device_or_resource_busy)
        throw_file_error(ErrPermissionDenied);
    if (ec == std::errc::not_a_directory)
        throw_file_error(ErrPathNotFound);
    throw_file_error(ErrPathFileAccess);
}

QByteArray native(const QString &p)
{
    return QFile::encodeName(p);
}

// The group is kept where the user may give it: its owner's groups, or any group for root.
void take_mode(int fd, const struct stat &model)
{
    const mode_t mode = model.st_mode & 07777;
    // The group first: a change of group may clear the set-group bit.
    ::fchown(fd, uid_t(-1), model.st_gid);
    struct stat now = {};
    if (::fstat(fd, &now) == 0 && now.st_gid == model.st_gid) {
        ::fchmod(fd, mode);
        return;
    }
    // Elsewhere the file has the user's group, whose members model's bits did not name, and
    // the members of model's group are among everyone else.
    const mode_t both = (mode >> 3) & mode & 07;
    ::fchmod(fd, (mode & ~mode_t(077)) | both << 3 | both);
}

void check_source(const QString &source)
{
    if (!file_exists(source))
        throw_file_error(ErrFileNotFound);
}

void check_folder_of(const QString &target)
{
    std::error_code ec;
    const fs::path parent = path_of(target).parent_path();
    if (!fs::is_directory(parent.empty() ? fs::path(".") : parent, ec))
        throw_file_error(ErrPathNotFound);
}

} // namespace

void KeepAs(const QString &source, const QString &newName)
{
    check_source(source);
    std::error_code ec;
    if (fs::exists(path_of(newName), ec))
        throw_file_error(ErrFileAlreadyExists);
    check_folder_of(newName);
    fs::create_hard_link(path_of(source), path_of(newName), ec);
    if (!ec)
        return;
    // No hard links here (another device, a file system without them): a copy instead, which
    // takes the name only once whole.
    WholeFile copy(newName, WholeFile::Existing::Keep);
    copy.takePermissionsOf(source);
    copy_whole_file(source, copy);
}

void ReplaceFile(const QString &source, const QString &destination)
{
    check_source(source);
    check_folder_of(destination);
    std::error_code ec;
    if (fs::is_directory(path_of(destination), ec))
        throw_file_error(ErrPathFileAccess);
    TakePermissions(source, destination);
    // rename(2) replaces the destination atomically.
    fs::rename(path_of(source), path_of(destination), ec);
    if (ec)
        fail(ec);
}

void TakePermissions(const QString &path, const QString &model)
{
    struct stat st = {};
    if (::stat(native(model).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    take_mode(fd, st);
    ::close(fd);
}

void CreatePrivate(const QString &path)
{
    check_folder_of(path);
    const int fd = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(std::error_code(errno, std::generic_category()));
    // Whatever the umask took away: the owner writes it next.
    ::fchmod(fd, 0600);
    ::close(fd);
}

QString link_target(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat sa = {}, sb = {};
    return ::stat(native(a).constData(), &sa) == 0 && ::stat(native(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace sys
