/*
 * Runs whole_file_writer as a child process, passing the fill as a one-character argument and the
 * time as text. tally() waits for it to end and reads back its three space-separated numbers.
 */
#include "writing_elsewhere.h"

#include <QStringList>

WritingElsewhere::WritingElsewhere(const QString &path, char fill, int milliseconds)
{
    process_.start(QStringLiteral(BRELMONDE_WHOLE_FILE_WRITER),
                   {path, QString(QLatin1Char(fill)), QString::number(milliseconds)});
}

WritingElsewhere::~WritingElsewhere()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

WriteTally WritingElsewhere::tally()
{
    WriteTally tally;
    // A timeout after sixty seconds or a non-zero exit leaves the tally all zero.
    if (!process_.waitForFinished(60000) || process_.exitCode() != 0)
        return tally;
    const QStringList numbers = QString::fromLatin1(process_.readAllStandardOutput()).split(QLatin1Char(' '));
    if (numbers.size() == 3) {
        tally.writes = numbers[0].toInt();
        tally.failed = numbers[1].toInt();
        tally.lastError = numbers[2].toInt();
    }
    return tally;
}
