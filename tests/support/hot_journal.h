#pragma once
// A database left as a crash in the middle of a save leaves it: another process changes
// many rows without committing and is killed (SIGKILL), so the file holds pages of the
// change and its journal the pages as they were (crashed_writer.cpp).

#include <QString>

// "" when the journal was left, else what went wrong.
QString leave_hot_journal(const QString &database);
