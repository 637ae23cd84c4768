/*
 * Runs the crashed writer on the database and waits for its first line, then kills it in the
 * middle of its change. It succeeds only when the writer said "written" and a -journal file
 * remains.
 */
#include "hot_journal.h"

#include <QFile>
#include <QProcess>

QString leave_hot_journal(const QString &database)
{
    QProcess writer;
    writer.start(QStringLiteral(BRELMONDE_CRASHED_WRITER), {database});
    while (writer.waitForReadyRead(10000) && !writer.canReadLine()) { }
    const QString answer = QString::fromLocal8Bit(writer.readLine()).trimmed();
    writer.kill();
    writer.waitForFinished();
    if (answer != QLatin1String("written"))
        return answer.isEmpty() ? QStringLiteral("the writer said nothing") : answer;
    return QFile::exists(database + QStringLiteral("-journal")) ? QString() : QStringLiteral("no journal left");
}
