#pragma once
// Who has a database file open, across copies of the program. SQLite takes its locks only
// while it reads or writes, so an idle connection leaves no trace another process could
// see. Every connection therefore marks its file as in use, and compaction and repair hold
// it alone while they work and put a new file in its place.
//
// The mark is an open-file-description lock (F_OFD_SETLK) on one byte far past SQLite's own
// lock bytes: it never meets SQLite's locks, and it belongs to its own descriptor, so it
// holds within one process too. Closing any descriptor of a file drops every POSIX lock the
// process holds on it, SQLite's included, so a descriptor opened here is closed only once no
// connection of this process uses the file any more.

#include <QString>

#include <memory>

namespace dao::detail {

class FileUse
{
public:
    // Marks the file as open here. nullptr when another copy holds it alone (it waits a
    // moment first); a file that cannot be read is left to SQLite to refuse.
    static std::shared_ptr<FileUse> share(const QString &path);
    // Holds the file alone: no other connection can mark it meanwhile. Inside a hold of this
    // process alone it joins that hold. nullptr when the file is in use elsewhere, in this
    // process or another.
    static std::shared_ptr<FileUse> alone(const QString &path);

    ~FileUse();
    FileUse(const FileUse &) = delete;
    FileUse &operator=(const FileUse &) = delete;

    struct Key
    {
        unsigned long long dev = 0, ino = 0;
        auto operator<=>(const Key &) const = default;
    };

private:
    explicit FileUse(Key key) : key_(key) { }
    Key key_;
    bool ownsAlone_ = false;
};

} // namespace dao::detail
