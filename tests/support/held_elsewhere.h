#pragma once
// A file held by another process for as long as the guard lives, as another copy of the
// program holds it: a database opened through the engine (a small program, db_holder), as a
// copy with a data window open does, or the lock of the settings file taken (lock_holder), as
// a copy in the middle of a save does. The process is started as a ChildProgram.

#include "child_program.h"

#include <QString>
#include <QTemporaryDir>

class HeldElsewhere
{
public:
    enum What { Database, SettingsLock };

    // path: the database, or the lock file (the settings file's name and ".lock").
    explicit HeldElsewhere(const QString &path, What what = Database);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

    // "open" while the other process holds the file, "error N" when it could not take it.
    QString answer() const { return answer_; }
    bool holding() const { return answer_ == QLatin1String("open"); }
    // Lets go: the other process ends in order.
    void release();
    // The other process is killed, holding the file: what it held stays as it left it.
    void kill();

private:
    QTemporaryDir output_;
    ChildProgram process_;
    QString answer_;
};
