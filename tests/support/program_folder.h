#pragma once
#include <QString>
#include <QTemporaryDir>

// A temporary program folder holding copies of the shipped databases and files,
// so a test can write to them freely. The media drive (drives/) is left out unless asked for.
// An empty one is for a test that makes every file it needs itself.
class TestProgramFolder
{
public:
    enum class Contents { Shipped, Empty };
    explicit TestProgramFolder(Contents contents = Contents::Shipped);
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const;   // path of a file inside the folder
    // Copies a shipped folder the copy leaves out ("drives", the sample media drive).
    void copy_shipped(const QString &folder) const;
    static QString shipped(const QString &name); // path of a shipped file in the build tree
private:
    QTemporaryDir dir_;
};
