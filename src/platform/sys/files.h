#pragma once
// File operations with the run-time error numbers the callers tell apart, and the table of
// numbered text files (free file number, open, read a line, end-of-file test, close all).
// Every failure raises the numbered error of error_table.h:
//   52 bad file number, 53 file not found, 55 file already open, 58 file already exists,
//   61 disk full, 62 input past end of file, 67 too many files, 70 permission denied,
//   75 path/file access error, 76 path not found.

#include "error_table.h"

#include <QString>

namespace sys {

class WholeFile;

using enum basic::FileError;

[[noreturn]] inline void throw_file_error(int number)
{
    basic::raise(number);
}

// True when a file (not a folder) exists at path.
bool file_exists(const QString &path);

// Copies source to destination, replacing it once the copy is whole (see whole_file.h).
void FileCopy(const QString &source, const QString &destination);
// Opens out for a copy that another writer puts into its temporary file (the database
// engine's own copy): 70 when its name is one of the numbered files open here, then the
// numbers of WholeFile::open (76 when the folder is missing).
void OpenCopyTarget(WholeFile &out);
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
// Opens a file for writing. What is written takes the file's name only when it is closed
// (see whole_file.h): until then a file already there stays as it was.
void OpenForOutput(int fileNumber, const QString &path);
// Writes the text as it stands (the caller adds its line ends); 61 (disk full) or 70.
void PrintText(int fileNumber, const QString &text);
// Reads one line, without its line end (CR, LF or CR LF); 62 at the end of the file.
QString LineInput(int fileNumber);
// True when nothing is left to read.
bool EndOfFile(int fileNumber);
// Closes one file; a number not in use is ignored. An output file is put on the disk and
// given its name; when the disk refuses, nothing of it is left, and 61 (disk full) or 75.
void Close(int fileNumber);
// Closes one output file without giving it its name: the name keeps what it held.
void Abandon(int fileNumber);
// Closes every open file; output files not closed before are abandoned.
void CloseAll();
// Number of files open, for tests and checks.
int OpenFileCount();

} // namespace sys
