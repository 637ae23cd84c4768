/*
 * Mounts a tmpfs capped at `bytes` over the folder and can fill `taken` bytes of it with FILLER,
 * so writes there really run out of room. why_ keeps the first failure, and only mounted_ decides
 * whether the destructor unmounts, so a failed mkpath or mount leaves nothing to undo.
 */
#include "full_disk.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

FullDisk::FullDisk(const QString &folder, long bytes, long taken) : folder_(folder)
{
    if (!QDir().mkpath(folder)) {
        why_ = QStringLiteral("cannot make ") + folder;
        return;
    }
    const QByteArray where = QFile::encodeName(folder);
    // The mount option caps the file system's size, e.g. 16 * 1024 gives "size=16384".
    const QByteArray size = "size=" + QByteArray::number(qlonglong(bytes));
    if (mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, size.constData()) != 0) {
        why_ = QStringLiteral("cannot mount a small file system here (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
    if (taken > 0) {
        QFile filler(folder + QStringLiteral("/FILLER"));
        if (filler.open(QIODevice::WriteOnly))
            filler.write(QByteArray(taken, 'x'));
    }
}

FullDisk::~FullDisk()
{
    if (!mounted_)
        return;
    const QByteArray where = QFile::encodeName(folder_);
    // A file still open there keeps it busy: detached, it goes once that file is closed.
    if (umount2(where.constData(), 0) != 0)
        umount2(where.constData(), MNT_DETACH);
}

void FullDisk::free_room()
{
    QFile::remove(folder_ + QStringLiteral("/FILLER"));
}

long FullDisk::free_pages() const
{
    struct statvfs fs = {};
    // f_bavail counts blocks free to an unprivileged user, not bytes.
    return ::statvfs(QFile::encodeName(folder_).constData(), &fs) == 0 ? long(fs.f_bavail) : -1;
}
