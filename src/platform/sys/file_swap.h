#pragma once
// Putting a rebuilt file in place of the one in use without a moment in which the name is
// missing: keep the old file under a second name, then move the new file over the old name
// in one step. Failures raise the run-time numbers of files.h
// (53 file not found, 58 file already exists, 70 permission denied, 75 path/file access
// error, 76 path not found).

#include <QString>

namespace sys {

// Gives source a second name, newName, leaving source where it is: a hard link where the
// file system has them, a copy where it does not. 58 when newName is taken.
void KeepAs(const QString &source, const QString &newName);

// Moves source onto destination in one step, replacing the file destination named; at
// every moment destination names either the old file or the new one.
void ReplaceFile(const QString &source, const QString &destination);

} // namespace sys
