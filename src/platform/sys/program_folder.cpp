/*
 * Uses the folder set by set_program_folder, else the executable's folder; program_file joins a
 * name onto whichever applies.
 */
#include "sys/program_folder.h"

#include <QCoreApplication>
#include <QDir>

namespace sys {

namespace {
QString &folder_override()
{
    static QString folder;
    return folder;
}
} // namespace

QString program_folder()
{
    if (!folder_override().isEmpty())
        return folder_override();
    return QCoreApplication::applicationDirPath();
}

QString program_file(const QString &name)
{
    return QDir(program_folder()).filePath(name);
}

void set_program_folder(const QString &folder)
{
    // cleanPath keeps an empty folder empty, so the override is dropped and the executable's
    // folder returns.
    folder_override() = QDir::cleanPath(folder);
}

} // namespace sys
