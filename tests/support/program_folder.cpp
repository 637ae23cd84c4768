#include "program_folder.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

static void copy_tree(const QString &from, const QString &to, bool top = false)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isExecutable() && info.isFile())
            continue; // the program itself is not needed
        if (top && info.isDir() && info.fileName() == QLatin1String("drives"))
            continue; // the media drive only for the tests that ask for it (copy_shipped)
        const QString target = to + "/" + info.fileName();
        if (info.isDir())
            copy_tree(info.filePath(), target);
        else
            QFile::copy(info.filePath(), target);
    }
}

TestProgramFolder::TestProgramFolder(Contents contents)
{
    if (contents == Contents::Shipped)
        copy_tree(QString(BRELMONDE_SHIPPED_DIR), dir_.path(), true);
}

void TestProgramFolder::copy_shipped(const QString &folder) const
{
    copy_tree(shipped(folder), file(folder));
}

QString TestProgramFolder::file(const QString &name) const
{
    return dir_.path() + "/" + name;
}

QString TestProgramFolder::shipped(const QString &name)
{
    return QString(BRELMONDE_SHIPPED_DIR) + "/" + name;
}
