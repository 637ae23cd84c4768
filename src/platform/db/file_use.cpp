#include "db/file_use.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao::detail {

namespace {

// Far past SQLite's lock bytes (at 1 GiB) and past the end of any database of ours.
constexpr off_t kMarkByte = off_t(1) << 42;

// A file as this process uses it, by device and inode: one name may come to stand for
// another file (a swap), and two names may stand for one.
struct Entry
{
    std::vector<int> descriptors; // closed together when the last user goes
    int users = 0;
    int markDescriptor = -1; // carries this process's mark (shared, or alone)
    bool alone = false;
};

std::map<FileUse::Key, Entry> &entries()
{
    // Never destroyed: connections held by program-wide objects close during exit, after
    // a static of this file would be gone.
    static auto *files = new std::map<FileUse::Key, Entry>;
    return *files;
}

bool key_at(const QString &path, FileUse::Key &key)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    key = {st.st_dev, st.st_ino};
    return true;
}

// Opens the file and files the descriptor under the file it opened; -1 on failure (errno set).
int open_tracked(const QString &path, int flags, FileUse::Key &key)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st = {};
    ::fstat(fd, &st);
    key = {st.st_dev, st.st_ino};
    entries()[key].descriptors.push_back(fd);
    return fd;
}

enum class Mark { Set, TakenByAnother, NotPossible };

struct flock mark_of(short type)
{
    struct flock mark = {};
    mark.l_type = type;
    mark.l_whence = SEEK_SET;
    mark.l_start = kMarkByte;
    mark.l_len = 1;
    return mark;
}

Mark set_mark(int fd, short type)
{
    struct flock mark = mark_of(type);
    if (::fcntl(fd, F_OFD_SETLK, &mark) == 0)
        return Mark::Set;
    // Any other failure (a file system without locks, a descriptor only for reading): the
    // mark cannot be made, which must not keep anyone from the file.
    return errno == EAGAIN || errno == EACCES ? Mark::TakenByAnother : Mark::NotPossible;
}

// For a file this process may only read, which cannot carry the mark of a sole holder.
bool marked_by_another(int fd)
{
    struct flock mark = mark_of(F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &mark) == 0 && mark.l_type != F_UNLCK;
}

} // namespace

std::shared_ptr<FileUse> FileUse::share(const QString &path)
{
    Key key;
    if (key_at(path, key))
        if (auto it = entries().find(key); it != entries().end() && it->second.users > 0) {
            ++it->second.users; // its mark, or this process's hold alone, covers one more
            return std::shared_ptr<FileUse>(new FileUse(key));
        }
    using Clock = std::chrono::steady_clock;
    // A copy that only looks whether the file is free holds it for an instant: wait that out.
    const auto giveUp = Clock::now() + std::chrono::milliseconds(500);
    for (;;) {
        const int fd = open_tracked(path, O_RDONLY, key);
        if (fd < 0)
            return std::shared_ptr<FileUse>(new FileUse(Key{})); // SQLite will say why
        Entry &entry = entries()[key];
        std::shared_ptr<FileUse> use(new FileUse(key));
        if (++entry.users > 1)
            return use;
        const Mark mark = set_mark(fd, F_RDLCK);
        if (mark == Mark::NotPossible)
            return use;
        if (mark == Mark::Set) {
            entry.markDescriptor = fd;
            // The name may have gone to another file between the open and the mark.
            Key now;
            if (key_at(path, now) && now == key)
                return use;
            continue;
        }
        use.reset();
        if (Clock::now() >= giveUp)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::shared_ptr<FileUse> FileUse::alone(const QString &path)
{
    Key key;
    if (key_at(path, key))
        if (auto it = entries().find(key); it != entries().end() && it->second.users > 0) {
            if (!it->second.alone)
                return nullptr;
            ++it->second.users;
            return std::shared_ptr<FileUse>(new FileUse(key));
        }
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = open_tracked(path, O_RDWR, key);
        const bool writable = fd >= 0;
        if (!writable && (errno == EACCES || errno == EROFS || errno == EPERM))
            fd = open_tracked(path, O_RDONLY, key);
        if (fd < 0)
            return std::shared_ptr<FileUse>(new FileUse(Key{})); // the caller's own step fails
        Entry &entry = entries()[key];
        std::shared_ptr<FileUse> use(new FileUse(key));
        if (++entry.users > 1)
            return nullptr;
        const Mark mark = writable ? set_mark(fd, F_WRLCK) : Mark::NotPossible;
        if (mark == Mark::TakenByAnother || (mark == Mark::NotPossible && marked_by_another(fd)))
            return nullptr;
        Key now;
        if (!key_at(path, now) || now != key)
            continue;
        entry.alone = true;
        if (mark == Mark::Set)
            entry.markDescriptor = fd;
        use->ownsAlone_ = true;
        return use;
    }
    return nullptr;
}

FileUse::~FileUse()
{
    const auto it = entries().find(key_);
    if (it == entries().end())
        return;
    Entry &entry = it->second;
    if (ownsAlone_) {
        entry.alone = false;
        // Connections opened inside the hold keep the file marked as theirs.
        if (entry.users > 1 && entry.markDescriptor >= 0)
            set_mark(entry.markDescriptor, F_RDLCK);
    }
    if (--entry.users > 0)
        return;
    for (int fd : entry.descriptors)
        ::close(fd);
    entries().erase(it);
}

} // namespace dao::detail
