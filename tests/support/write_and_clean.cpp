// The writes of writing_elsewhere.h, here and in whole_file_writer.
#include "writing_elsewhere.h"

#include "basic_error.h"
#include "sys/whole_file.h"

#include <QElapsedTimer>

WriteTally write_and_clean(const QString &path, char fill, int milliseconds)
{
    const QByteArray bytes(4096, fill);
    WriteTally tally;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        // Leftovers of stopped writes are cleared before each attempt, and every attempt counts as
        // a write whether or not it fails.
        sys::remove_unfinished_writes(path);
        ++tally.writes;
        try {
            sys::write_whole_file(path, bytes);
        } catch (const basic::Error &err) {
            // Failures are counted rather than rethrown, and only the last error number is kept.
            ++tally.failed;
            tally.lastError = err.number();
        }
    }
    return tally;
}
