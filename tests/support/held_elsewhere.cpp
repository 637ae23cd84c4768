#include "held_elsewhere.h"

#include "crashed_writer.h"

#include <QFile>

HeldElsewhere::HeldElsewhere(const QString &path)
{
    process_.start(QStringLiteral(BRELMONDE_DB_HOLDER), {path});
    while (process_.waitForReadyRead(10000) && !process_.canReadLine()) { }
    answer_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
}

HeldElsewhere::~HeldElsewhere()
{
    release();
}

void HeldElsewhere::release()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished();
}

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
