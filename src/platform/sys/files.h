#pragma once
// File operations with the run-time error numbers the callers tell apart, and the table of
// numbered text files (free file number, open, read a line, end-of-file test, close all).
// Every failure throws dao::DbError with the number and the run-time's text:
//   52 bad file number, 53 file not found, 55 file already open, 58 file already exists,
//   61 disk full, 62 input past end of file, 67 too many files, 70 permission denied,
//   75 path/file access error, 76 path not found.

#include "basic_error.h"

#include <QString>

namespace sys {

enum FileError : int {
    ErrBadFileNumber = 52,
    ErrFileNotFound = dao::ErrFileNotFound,
    ErrFileAlreadyOpen = dao::ErrFileAlreadyOpen,
    ErrFileAlreadyExists = 58,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrTooManyFiles = 67,
    ErrPermissionDenied = dao::ErrPermissionDenied,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

// The run-time's text for one of the numbers above.
QString file_error_text(int number);
[[noreturn]] void throw_file_error(int number);

// True when a file (not a folder) exists at path.
bool file_exists(const QString &path);

// Copies source to destination, replacing it.
void FileCopy(const QString &source, const QString &destination);
// Deletes a file; 53 when there is none.
void Kill(const QString &path);
// Renames (moves) a file; 58 when the new name is taken.
void Name(const QString &oldPath, const QString &newPath);
// Creates one folder; 75 when it exists, 76 when its parent does not.
void MkDir(const QString &path);

// ---- Numbered text files ----------------------------------------------------------------

// The lowest file number not in use (1 to 255); 67 when all are taken.
int FreeFile();
// Opens for reading; 53 when missing, 55 when the number is in use.
void OpenForInput(int fileNumber, const QString &path);
// Creates or empties the file and opens it for writing.
void OpenForOutput(int fileNumber, const QString &path);
// Writes the text as it stands (the caller adds its line ends).
void PrintText(int fileNumber, const QString &text);
// Reads one line, without its line end (CR, LF or CR LF); 62 at the end of the file.
QString LineInput(int fileNumber);
// True when nothing is left to read.
bool EndOfFile(int fileNumber);
// Writes what is buffered to the disk; a write the disk refused is 61 (disk full) or 75.
void Flush(int fileNumber);
// Closes one file; a number not in use is ignored. An output file the disk refused to close
// is closed all the same, then 61 (disk full) or 75.
void Close(int fileNumber);
// Closes every open file (errors ignored).
void CloseAll();
// Number of files open, for tests and checks.
int OpenFileCount();

} // namespace sys
