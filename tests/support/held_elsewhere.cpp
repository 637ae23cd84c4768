/*
 * Starts db_holder or lock_holder on the path, with its output going to a file in a temporary
 * folder. It then reads that file every 5 ms until it holds a whole line, the child has ended or
 * ten seconds have passed, and keeps the trimmed first line as the answer. release asks the child
 * to end with SIGTERM and kills it if it is still running ten seconds later.
 */
#include "held_elsewhere.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

HeldElsewhere::HeldElsewhere(const QString &path, What what)
{
    const QString output = output_.filePath(QStringLiteral("answer"));
    const QString holder = QString::fromLocal8Bit(what == Database ? BRELMONDE_DB_HOLDER
                                                                   : BRELMONDE_LOCK_HOLDER);
    if (!process_.start(holder, {path}, output)) {
        answer_ = process_.why();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Read before asking whether it still runs: an answer and its end come together.
        const bool ended = !process_.running();
        QFile f(output);
        const QByteArray told = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (told.contains('\n') || ended || clock.elapsed() >= 10000) {
            answer_ = QString::fromLocal8Bit(told.left(told.indexOf('\n'))).trimmed();
            return;
        }
        QThread::msleep(5);
    }
}

HeldElsewhere::~HeldElsewhere()
{
    release();
}

void HeldElsewhere::release()
{
    if (!process_.running())
        return;
    // The holder blocks in sigwait for this signal and then returns normally.
    process_.signal(SIGTERM);
    if (!process_.wait(10000))
        kill();
}

void HeldElsewhere::kill()
{
    process_.signal(SIGKILL);
    process_.wait(-1);
}
