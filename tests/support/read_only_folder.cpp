/*
 * Bind-mounts the folder on itself and then remounts it read-only, keeping in why_ the step that
 * failed along with its system error. mounted_ is set after the first mount, so the destructor
 * unmounts even when only the read-only step failed.
 */
#include "read_only_folder.h"

#include <QFile>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

ReadOnlyFolder::ReadOnlyFolder(const QString &folder) : folder_(folder)
{
    const QByteArray where = QFile::encodeName(folder);
    if (mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = QStringLiteral("cannot mount the folder over itself (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
    // A bind mount takes the read-only flag only when it is mounted again.
    if (mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        why_ = QStringLiteral("cannot make the folder read-only (%1)")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (!mounted_)
        return;
    const QByteArray where = QFile::encodeName(folder_);
    // A busy mount falls back to a lazy detach.
    if (umount2(where.constData(), 0) != 0)
        umount2(where.constData(), MNT_DETACH);
}
