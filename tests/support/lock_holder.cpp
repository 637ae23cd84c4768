// Another copy of the program in the middle of a settings save: takes the lock file named on
// the command line as a save takes it (Qt's QLockFile) and keeps it until it is told to let go
// (holder_answer.h).
#include "holder_answer.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QString>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    // Its name in the lock, as a copy of the program writes its own.
    const QCoreApplication app(argc, argv);
    QLockFile lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.tryLock(10000))
        return answer_error(int(lock.error()));
    return answer_open_and_hold();
}
