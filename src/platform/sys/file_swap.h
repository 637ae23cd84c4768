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
// every moment destination names either the old file or the new one. The new file first
// takes the old one's permissions (TakePermissions).
void ReplaceFile(const QString &source, const QString &destination);

// Gives path the permission bits of model, and model's group where the user may set it, so
// that a file taking model's place is open to no one model was closed to. Nothing changes
// when model is missing.
void TakePermissions(const QString &path, const QString &model);

// Makes an empty file at path (58 when the name is taken) for a file that will take model's
// place: from its first moment it has model's permission bits and group. Without a model
// it has the usual mode for the umask.
void CreateEmptyLike(const QString &path, const QString &model);

} // namespace sys
