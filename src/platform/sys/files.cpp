/*
 * Carries out Basic's file statements through std::filesystem and Qt, turning each refusal into a
 * run-time number of files.h, and keeps one table for the whole process that maps file numbers 1
 * to 255 to open files. Opening checks the number and whether the path is already open, then adds
 * an entry. Reading, writing and the end-of-file test look the entry up and raise 52 for the wrong
 * mode. Input is read through QFile; output goes into a WholeFile that reaches its name only when
 * Close commits it. Paths are compared after QFileInfo makes them absolute, so a relative name
 * matches its absolute form.
 */
#include "sys/files.h"

#include "sys/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>

namespace sys {

namespace fs = std::filesystem;

namespace {

fs::path to_path(const QString &p)
{
    return fs::path(p.toStdString());
}

bool folder_exists(const fs::path &p)
{
    std::error_code ec;
    // A bare file name such as "data.txt" has an empty parent path, which stands for the current
    // folder.
    return fs::is_directory(p.empty() ? fs::path(".") : p, ec);
}

// The run-time number for an operating-system refusal.
int number_for(const std::error_code &ec, int fallback = ErrPathFileAccess)
{
    if (ec == std::errc::no_such_file_or_directory)
        return ErrFileNotFound;
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted
        || ec == std::errc::read_only_file_system || ec == std::errc::text_file_busy
        || ec == std::errc::device_or_resource_busy)
        return ErrPermissionDenied;
    if (ec == std::errc::too_many_files_open || ec == std::errc::too_many_files_open_in_system)
        return ErrTooManyFiles;
    if (ec == std::errc::file_exists)
        return ErrFileAlreadyExists;
    if (ec == std::errc::not_a_directory)
        return ErrPathNotFound;
    return fallback;
}

// Exactly one of file and out is set, matching mode.
struct OpenFile
{
    enum class Mode { Input, Output };
    Mode mode;
    QString path; // absolute, for the "already open" test
    std::unique_ptr<QFile> file;    // input
    std::unique_ptr<WholeFile> out; // output: under its name only once closed
};

// A function-local static, so the table exists from its first use and is shared by every function
// below.
std::map<int, OpenFile> &open_files()
{
    static std::map<int, OpenFile> files;
    return files;
}

constexpr int kFirstFile = 1;
constexpr int kLastFile = 255;

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Only an output entry counts here: reading a file is refused while it is being written, but two
// readers of one file are allowed.
bool open_for_writing(const QString &path)
{
    const QString abs = absolute(path);
    for (const auto &[n, f] : open_files())
        if (f.path == abs && f.mode == OpenFile::Mode::Output)
            return true;
    return false;
}

bool open_at_all(const QString &path)
{
    const QString abs = absolute(path);
    for (const auto &[n, f] : open_files())
        if (f.path == abs)
            return true;
    return false;
}

OpenFile &entry(int fileNumber)
{
    auto it = open_files().find(fileNumber);
    if (it == open_files().end())
        throw_file_error(ErrBadFileNumber);
    return it->second;
}

// The file of that number out of the table, if it is open.
std::optional<OpenFile> take(int fileNumber)
{
    auto it = open_files().find(fileNumber);
    if (it == open_files().end())
        return std::nullopt;
    // Moved out before erasing and returned by value, so the caller decides whether to commit
    // before the WholeFile is destroyed.
    OpenFile f = std::move(it->second);
    open_files().erase(it);
    return f;
}

void check_number(int fileNumber)
{
    // The range is checked first, so 0 or 256 gives 52 and never 55.
    if (fileNumber < kFirstFile || fileNumber > kLastFile)
        throw_file_error(ErrBadFileNumber);
    if (open_files().count(fileNumber))
        throw_file_error(ErrFileAlreadyOpen);
}

} // namespace

bool file_exists(const QString &path)
{
    if (path.isEmpty())
        return false;
    std::error_code ec;
    return fs::is_regular_file(to_path(path), ec);
}

// A source open for input may still be copied; only a source being written is refused.
void FileCopy(const QString &source, const QString &destination)
{
    // A file this program is writing cannot be copied from or onto (it is not on the disk
    // under its name until it is closed).
    if (open_for_writing(source) || open_at_all(destination))
        throw_file_error(ErrPermissionDenied);
    if (!file_exists(source))
        throw_file_error(ErrFileNotFound);
    if (!folder_exists(to_path(destination).parent_path()))
        throw_file_error(ErrPathNotFound);
    // The copy takes the destination's name only when whole: an earlier copy stays usable
    // until then.
    WholeFile out(destination);
    copy_whole_file(source, out);
}

void OpenCopyTarget(WholeFile &out)
{
    if (open_at_all(out.path()))
        throw_file_error(ErrPermissionDenied);
    out.open();
}

void Kill(const QString &path)
{
    // An open file gives 75 here, where FileCopy gives 70.
    if (open_at_all(path))
        throw_file_error(ErrPathFileAccess);
    if (!file_exists(path))
        throw_file_error(ErrFileNotFound);
    std::error_code ec;
    fs::remove(to_path(path), ec);
    if (ec)
        throw_file_error(number_for(ec));
}

void Name(const QString &oldPath, const QString &newPath)
{
    if (open_at_all(oldPath))
        throw_file_error(ErrPathFileAccess);
    if (!file_exists(oldPath))
        throw_file_error(ErrFileNotFound);
    std::error_code ec;
    if (fs::exists(to_path(newPath), ec))
        throw_file_error(ErrFileAlreadyExists);
    if (!folder_exists(to_path(newPath).parent_path()))
        throw_file_error(ErrPathNotFound);
    fs::rename(to_path(oldPath), to_path(newPath), ec);
    if (ec)
        throw_file_error(number_for(ec));
}

void MkDir(const QString &path)
{
    const fs::path p = to_path(path);
    std::error_code ec;
    if (fs::exists(p, ec))
        throw_file_error(ErrPathFileAccess);
    if (!folder_exists(p.parent_path()))
        throw_file_error(ErrPathNotFound);
    fs::create_directory(p, ec);
    if (ec)
        throw_file_error(number_for(ec));
}

int FreeFile()
{
    // Takes the lowest free number: with 1, 2 and 4 open, this returns 3.
    for (int n = kFirstFile; n <= kLastFile; ++n)
        if (!open_files().count(n))
            return n;
    throw_file_error(ErrTooManyFiles);
}

void OpenForInput(int fileNumber, const QString &path)
{
    check_number(fileNumber);
    if (!file_exists(path))
        throw_file_error(ErrFileNotFound);
    if (open_for_writing(path))
        throw_file_error(ErrFileAlreadyOpen);
    auto file = std::make_unique<QFile>(path);
    // The file exists at this point, so a refusal to open it is reported as 70.
    if (!file->open(QIODevice::ReadOnly))
        throw_file_error(ErrPermissionDenied);
    open_files().emplace(fileNumber,
                         OpenFile{OpenFile::Mode::Input, absolute(path), std::move(file), nullptr});
}

void OpenForOutput(int fileNumber, const QString &path)
{
    check_number(fileNumber);
    if (open_at_all(path))
        throw_file_error(ErrFileAlreadyOpen);
    if (!folder_exists(to_path(path).parent_path()))
        throw_file_error(ErrPathNotFound);
    auto out = std::make_unique<WholeFile>(path);
    // Opened before the entry is added: when open raises, the table is unchanged and the number
    // stays free.
    out->open();
    open_files().emplace(fileNumber,
                         OpenFile{OpenFile::Mode::Output, absolute(path), nullptr, std::move(out)});
}

void PrintText(int fileNumber, const QString &text)
{
    OpenFile &f = entry(fileNumber);
    if (f.mode != OpenFile::Mode::Output)
        throw_file_error(ErrBadFileNumber);
    // Each text is one real write, so a write the disk refuses fails at that write.
    f.out->write(text.toUtf8());
}

QString LineInput(int fileNumber)
{
    OpenFile &f = entry(fileNumber);
    if (f.mode != OpenFile::Mode::Input)
        throw_file_error(ErrBadFileNumber);
    // Tested first, so a read at the end raises 62 instead of returning an empty line.
    if (f.file->atEnd())
        throw_file_error(ErrInputPastEnd);
    QByteArray line;
    char c = 0;
    while (f.file->getChar(&c)) {
        if (c == '\n')
            break;
        // CR LF is taken as one line end and a lone CR ends the line too: "a\r\nb" reads as "a",
        // then "b".
        if (c == '\r') {
            char next = 0;
            if (f.file->peek(&next, 1) == 1 && next == '\n')
                f.file->getChar(&next);
            break;
        }
        line.append(c);
    }
    return QString::fromUtf8(line);
}

bool EndOfFile(int fileNumber)
{
    const OpenFile &f = entry(fileNumber);
    // An output file always reports end of file, since nothing in it is read.
    return f.mode == OpenFile::Mode::Output || f.file->atEnd();
}

void Close(int fileNumber)
{
    const std::optional<OpenFile> f = take(fileNumber);
    // The entry is already out of the table, so the number is free again even when commit raises.
    if (f && f->mode == OpenFile::Mode::Output)
        f->out->commit();
}

void Abandon(int fileNumber)
{
    // An output file not committed is discarded as it goes.
    take(fileNumber);
}

void CloseAll()
{
    // Whatever is still being written here was not finished: it never takes its name.
    open_files().clear();
}

int OpenFileCount()
{
    return static_cast<int>(open_files().size());
}

} // namespace sys
