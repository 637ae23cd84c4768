#pragma once
// A disk that really is full: a small file system of its own mounted over a folder (made
// when missing) while the guard lives, its first `taken` bytes filled by a file FILLER.
// It is unmounted whenever the guard goes, whichever way the test leaves. Mounting needs
// root; where it cannot be done, why() says why and the test skips.
//
//     FullDisk disk(folder + "/PRINTS", 16 * 1024);
//     if (!disk.ok())
//         GTEST_SKIP() << disk.why().toStdString();

#include <QString>

class FullDisk
{
public:
    FullDisk(const QString &folder, long bytes, long taken = 0);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool ok() const { return why_.isEmpty(); }
    QString why() const { return why_; }
    // Gives the room FILLER took back.
    void free_room();
    // The blocks (pages) still free for the user; -1 when the file system cannot tell.
    long free_pages() const;

private:
    QString folder_;
    QString why_;
    bool mounted_ = false;
};
