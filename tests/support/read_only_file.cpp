/*
 * Removes every write permission from the file and, when it still reads as writable, as it does
 * for root, sets the file system's immutable flag. ok_ is true only when the file then reads as
 * unwritable. The destructor clears the flag only if it was set and then gives the owner read and
 * write.
 */
#include "read_only_file.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

ReadOnlyFile::ReadOnlyFile(const QString &path) : path_(path)
{
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadUser
                                     | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (QFileInfo(path_).isWritable())
        set_immutable(true); // permissions do not bind the superuser
    ok_ = !QFileInfo(path_).isWritable();
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (immutable_)
        set_immutable(false);
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ReadOnlyFile::set_immutable(bool on)
{
    const int fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0)
        return;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        // Only the immutable bit changes; immutable_ follows a successful set alone.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
            immutable_ = on;
    }
    ::close(fd);
}
