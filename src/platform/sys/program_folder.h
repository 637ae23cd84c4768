#pragma once
// The program folder: the folder that holds the executable. The databases, help file,
// documents, list files, REPORTS and BACKUP live there. Tests point it at a temporary copy.

#include <QString>

namespace sys {

QString program_folder();
// A file or folder inside the program folder ("BRELMOND.DTB", "BACKUP/BRELMOND.BUP").
QString program_file(const QString &name);
// An empty folder goes back to the executable's folder.
void set_program_folder(const QString &folder);

} // namespace sys
