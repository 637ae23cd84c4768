#include "held_elsewhere.h"

HeldElsewhere::HeldElsewhere(const QString &path, What what)
{
    process_.start(QString::fromLocal8Bit(what == Database ? BRELMONDE_DB_HOLDER : BRELMONDE_LOCK_HOLDER),
                   {path});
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

void HeldElsewhere::kill()
{
    process_.kill();
    process_.waitForFinished();
}
