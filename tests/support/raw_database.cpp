/*
 * Works a database file directly through the SQLite C API, beside the engine's own connections.
 * db_ stays null after a failed open, and exec, try_exec and rows then return at once.
 * hold_read_lock keeps a stepped statement in reading_, and the destructor finalizes it before the
 * handle closes. exec_raw and another_can_write each open a connection that closes when they
 * return.
 */
#include "raw_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

RawDatabase::RawDatabase(const QString &path, Open open)
{
    const QByteArray name = path.toUtf8();
    // Existing opens read-write without create, so a missing file fails to open instead of being
    // made. Create adds the create flag, and ReadOnly opens for reading only.
    const int flags = open == ReadOnly ? SQLITE_OPEN_READONLY
                      : open == Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                       : SQLITE_OPEN_READWRITE;
    if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK) {
        // The handle from a failed open still carries the error, so the message is read before the
        // handle is closed and nulled.
        ADD_FAILURE() << "cannot open " << name.constData() << ": " << sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

RawDatabase::~RawDatabase()
{
    // sqlite3_close refuses a connection that still has unfinalized statements, so the held
    // statement goes first.
    release_read_lock();
    sqlite3_close(db_);
}

bool RawDatabase::try_exec(const QString &sql)
{
    if (!db_)
        return false;
    // This connection sets no busy timeout, so a lock held elsewhere makes the statement fail at
    // once instead of waiting.
    const bool ran = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // A failure inside a transaction that the script began leaves it open, for example BEGIN
    // IMMEDIATE; ...; COMMIT. It is rolled back so no lock stays held.
    if (!ran && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return ran;
}

bool RawDatabase::exec(const QString &sql)
{
    if (!db_)
        return false;
    char *error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The test goes on after a failure; the message shows the error and the statement.
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n  " << sql.toStdString();
    sqlite3_free(error);
    return rc == SQLITE_OK;
}

QList<QStringList> RawDatabase::rows(const QString &sql)
{
    QList<QStringList> out;
    if (!db_)
        return out;
    sqlite3_stmt *st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << "\n  " << text.constData();
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        out << row;
    }
    sqlite3_finalize(st);
    return out;
}

void RawDatabase::hold_read_lock()
{
    // A second call keeps the first statement.
    if (!db_ || reading_)
        return;
    // A query stepped to its first row and left there keeps the file's read lock.
    ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT * FROM sqlite_master", -1, &reading_, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(reading_), SQLITE_ROW);
}

void RawDatabase::release_read_lock()
{
    sqlite3_finalize(reading_);
    reading_ = nullptr;
}

void exec_raw(const QString &path, const QString &sql)
{
    RawDatabase(path).exec(sql);
}

bool another_can_write(const QString &path)
{
    RawDatabase other(path);
    // Writing the header's user version as it stands changes nothing but needs the write lock.
    const QString version = [&] {
        // The current value is read so the write sets it to itself; a failed read writes 0.
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(other.handle(), "PRAGMA user_version", -1, &st, nullptr);
        const QString v = sqlite3_step(st) == SQLITE_ROW ? QString::number(sqlite3_column_int(st, 0)) : "0";
        sqlite3_finalize(st);
        return v;
    }();
    // When another connection's lock bars the write, BEGIN IMMEDIATE or COMMIT is refused at once,
    // try_exec rolls back and the answer is false.
    return other.try_exec(QStringLiteral("BEGIN IMMEDIATE; PRAGMA user_version = %1; COMMIT").arg(version));
}
