#pragma once
// A file written whole or not at all. The bytes go to a file of their own in the same folder
// (a hidden name beside the target); only when they are all written, on the disk and closed
// is that file renamed to its name, in one step. A write stopped at any point (a full disk,
// a kill, a power cut) leaves under the name what was there before, or nothing: never a
// partial file. Failures raise the run-time numbers of files.h:
//   58 file already exists, 61 disk full, 67 too many files, 70 permission denied,
//   75 path/file access error, 76 path not found.
//
// A name that holds a device rather than a file (/dev/null, a pipe) is written directly.

#include <QByteArray>
#include <QString>
#include <functional>

namespace sys {

class WholeFile
{
public:
    // What commit does with a file already under the name.
    enum class Existing { Replace, Keep };

    explicit WholeFile(const QString &path, Existing existing = Existing::Replace);
    // Discards what was written unless it was committed.
    ~WholeFile();
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // The file whose permission bits (and group, where the user may give it) the new file
    // takes when it gets its name, in place of the file it replaces. Called before open.
    void takePermissionsOf(const QString &model) { model_ = model; }
    // Makes the temporary file: 76 when the folder is missing, 75 when the name is a folder,
    // 70 when the folder or the file there may not be written. It is open to its owner alone
    // until it gets its name (with the permissions of the file it replaces, or of the model),
    // or has the usual mode for the umask when it replaces nothing and has no model. While
    // this object has it, the file is marked as in use (remove_unfinished_writes).
    void open();
    // 61 when the disk has no room, 70 for any other refusal.
    void write(const QByteArray &bytes);
    // What was written so far on the disk, still under the temporary name: 61 or 75 when the
    // disk refuses it, and nothing of the write is left then.
    void sync();
    // On the disk, closed, then under its name. 61 or 75 when the disk refused the end of
    // the file; with Existing::Keep, 58 when the name is taken. After a failure nothing of
    // the write is left.
    void commit();
    // Drops what was written; the name keeps what it held.
    void discard();

    bool isOpen() const { return fd_ >= 0; }
    // The name the file gets.
    const QString &path() const { return path_; }
    // Where it is written until then (the name itself for a device).
    const QString &tempPath() const { return temp_; }

private:
    bool hold_mark();
    void drop_mark();

    QString path_;   // as given
    QString target_; // the file a symbolic link leads to, else path_
    Existing existing_;
    QString model_;  // whose permissions the file takes; empty: the file it replaces
    QString modeOf_; // resolved at open: the model, the file replaced, or none
    QString temp_;
    int fd_ = -1;
    int markFd_ = -1; // holds the in-use mark until the rename or the discard
    bool direct_ = false;
};

// Removes what writes of the file at path that were stopped part way (a kill, a power cut)
// left in its folder: their hidden files, and the files another writer kept beside them
// (the hidden name followed by "-" and more, such as a database engine's journal). A hidden
// file still marked as in use, by this program or another copy of it, is left alone.
void remove_unfinished_writes(const QString &path);

// The run-time number for a file or folder the system refused to make or open (its errno):
// 70, 76, 67, 61 or 75.
int open_error_number(int error);

// The whole of bytes written to the open file fd, through short writes and interruptions: 0,
// or the errno that stopped it.
int write_all(int fd, const QByteArray &bytes);

// The file at source, copied into out (opened here) and given out's name: 70 when source
// cannot be read, then the numbers of WholeFile.
void copy_whole_file(const QString &source, WholeFile &out);

// The whole of bytes as the file at path, by WholeFile.
void write_whole_file(const QString &path, const QByteArray &bytes,
                      WholeFile::Existing existing = WholeFile::Existing::Replace);

// The steps of a commit a test can stop a write at, to see what a kill there leaves.
enum class WholeFileStep {
    BeforeRename, // written, on the disk and closed under its temporary name
    AfterRename,  // under its name
};
using WholeFileWatch = std::function<void(WholeFileStep, const WholeFile &)>;
// Installs the watch (an empty one removes it) and hands back the one it replaces.
WholeFileWatch set_whole_file_watch(WholeFileWatch watch);

} // namespace sys
