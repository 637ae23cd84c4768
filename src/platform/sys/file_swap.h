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
// that a file taking model's place is open to no one model was closed to. Where the group
// cannot be given, the file's own group and everyone else get only what both model's group
// and everyone else had: model's group members are among everyone else now. Nothing changes
// when model is missing.
void TakePermissions(const QString &path, const QString &model);

// Makes an empty file at path (58 when the name is taken) that only its owner may open, for
// a file that will take another's place once it is written: ReplaceFile (or TakePermissions)
// gives it that file's permissions then, so that a model the user may not write, such as a
// read-only database, does not keep its own owner from writing the new file.
void CreatePrivate(const QString &path);

// The file a symbolic link at path leads to, through every link; any other path as given.
// A file that takes a linked file's place goes beside that file, so that the link stays.
QString link_target(const QString &path);

// Whether the two names are one file: a second name (a hard link) of it, or the same path.
bool SameFile(const QString &a, const QString &b);

} // namespace sys
