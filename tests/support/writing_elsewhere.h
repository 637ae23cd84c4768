#pragma once
// A file written whole again and again, as two copies of the program do with one file: each
// write clears what stopped writes left first, as the backup does. Here, or in another process
// (a small program, whole_file_writer) for as long as the guard lives.

#include <QProcess>
#include <QString>

struct WriteTally
{
    int writes = 0;
    int failed = 0;
    int lastError = 0; // the number the last failed write raised
};

// Writes fill, 4096 times over, as the whole of the file at path, for the milliseconds given.
WriteTally write_and_clean(const QString &path, char fill, int milliseconds);

class WritingElsewhere
{
public:
    WritingElsewhere(const QString &path, char fill, int milliseconds);
    ~WritingElsewhere();
    WritingElsewhere(const WritingElsewhere &) = delete;
    WritingElsewhere &operator=(const WritingElsewhere &) = delete;

    // Waits for the other process's end: its tally, or none (writes 0) when it failed.
    WriteTally tally();

private:
    QProcess process_;
};
