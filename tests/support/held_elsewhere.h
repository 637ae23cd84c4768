#pragma once
// A database file held open by another process for as long as the guard lives: a small
// program (db_holder) opens it through the engine, the way a copy of the program with a
// data window open does.

#include <QProcess>
#include <QString>

class HeldElsewhere
{
public:
    explicit HeldElsewhere(const QString &path);
    ~HeldElsewhere();
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

    // "open" while the other process holds the file, "error N" when it could not open it.
    QString answer() const { return answer_; }
    bool holding() const { return answer_ == QLatin1String("open"); }
    // Lets go: the other process ends.
    void release();

private:
    QProcess process_;
    QString answer_;
};
