#pragma once
// A database file opened past the engine, as another program would open it: to set up a case
// the windows cannot make, to damage a file on purpose, or to hold a lock the engine meets.
// Every failure to open or to run a statement is a test failure.

#include <QList>
#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

// How long the engine waits in the tests for another connection to let go of a file (the
// program waits 2 s): a commit that a reader holds off fails this soon.
constexpr int kTestLockWait = 100;

class RawDatabase
{
public:
    enum Open { Existing, Create, ReadOnly };
    explicit RawDatabase(const QString &path, Open open = Existing);
    ~RawDatabase();
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    sqlite3 *handle() const { return db_; }
    // Runs the statements; false, and a test failure, when one fails.
    bool exec(const QString &sql);
    // Every row of a query, its columns as text (Null as the empty text).
    QList<QStringList> rows(const QString &sql);
    // Runs the statements once, without waiting for a lock; a refusal is the answer.
    bool try_exec(const QString &sql);
    // Holds the file's read lock, as a reader in the middle of a query does, until
    // release_read_lock or the end of this object.
    void hold_read_lock();
    void release_read_lock();

private:
    sqlite3 *db_ = nullptr;
    sqlite3_stmt *reading_ = nullptr;
};

// Runs the statements on the file on a connection of its own.
void exec_raw(const QString &path, const QString &sql);

// Whether another connection could write the file now (it asks once, without waiting).
bool another_can_write(const QString &path);
