#pragma once
// The database engine: workspace, databases and recordsets over SQLite, in the shape the
// windows use (table recordsets with a named index and Seek, dynasets with Find and
// bookmarks, snapshots, forward-only reads). Query texts and criteria are written in the
// desktop dialect and translated by jet_sql.h. Errors are the platform's numbered error
// (error_table.h), known here as DbError.
//
// Values are QVariant: a null QVariant is Null (distinct from the empty text); date fields
// read as QDate; whole numbers as qint64 (ids are 32-bit); CLO and other reals as double.

#include "error_table.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace dao {

// The error the engine raises, and the numbers it raises.
using DbError = basic::Error;
using enum basic::EngineError;
using basic::ErrTypeMismatch;
using basic::ErrFileNotFound;
using basic::ErrFileAlreadyOpen;
using basic::ErrPermissionDenied;

// ForwardOnly: a query's rows read once, first to last, straight from the query (nothing
// kept but the current row); read-only, and RecordCount is the number of rows read so far
// (0 exactly when there are none). MoveFirst runs the query again when the walk has gone
// past the first row; moving back, bookmarks and Find are not supported (3251).
enum class RecordsetType { Table, Dynaset, Snapshot, ForwardOnly };
enum EditModeValue { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

using Bookmark = QByteArray; // opaque; valid for the recordset that gave it

class Database;
class Workspace;

class Recordset
{
public:
    virtual ~Recordset();

    RecordsetType type() const;

    // Navigation. MoveFirst/MoveLast on an empty recordset, and moving on past BOF/EOF,
    // raise 3021; a move throws a pending edit away.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows, const Bookmark &start = {}); // Move 0 from a bookmark makes it current
    bool BOF() const;
    bool Eof() const;          // EOF (a C macro name, hence the spelling)
    // The number of rows: exact at all times (so 0 right after opening exactly when empty,
    // and the full count after MoveLast); rows added through the recordset count, deleted
    // ones do not. A table recordset counts its table.
    long RecordCount() const;
    long AbsolutePosition() const;      // 0-based; -1 with no current row (dynasets, snapshots)
    void SetAbsolutePosition(long pos);

    // Fields: by name (qualified "T.F" accepted on joins) or by ordinal in column order.
    int FieldCount() const;
    QString FieldName(int ordinal) const;
    QVariant Field(const QString &name) const;
    QVariant Field(int ordinal) const;
    void SetField(const QString &name, const QVariant &value);
    void SetField(int ordinal, const QVariant &value);
    bool HasField(const QString &name) const;

    // Editing. Fields read during AddNew give what was set, else the column's default; a
    // failed Update keeps the edit so it can be mended and saved again. Only the first table
    // of a join is written through.
    int EditMode() const;
    void AddNew();
    void Edit();
    void Update();       // writes the pending row; after AddNew the current row stays where it was
    void CancelUpdate();
    void Delete();       // leaves no current row until the next move

    // Table recordsets: named index and Seek
    void SetIndex(const QString &indexName);
    QString Index() const;
    // "=", ">=", ">", "<=", "<" on the leading keys of the index. Without a match NoMatch is
    // set and the recordset stands past its end (BOF for "<" and "<=", else EOF).
    void Seek(const QString &op, const QVariantList &keys);
    void Seek(const QString &op, const QVariant &key) { Seek(op, QVariantList{key}); }

    // Dynasets and snapshots: find with a criterion in the desktop dialect. Without a match
    // NoMatch is set and the current row stays as it was.
    void FindFirst(const QString &criterion);
    void FindNext(const QString &criterion);
    void FindPrevious(const QString &criterion);
    void FindLast(const QString &criterion);
    bool NoMatch() const;

    Bookmark GetBookmark() const;        // 3021 without a current row
    void SetBookmark(const Bookmark &b); // 3159 for another recordset's; 3167 for a deleted row
    Bookmark LastModified() const;       // the row last added or edited; 3021 when none

    void Requery(); // runs the query again, from its first row; old bookmarks become invalid
    void Close();
    bool IsOpen() const;

    Database *database() const;

    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> d;
};

class Database
{
public:
    ~Database();
    QString Name() const; // the file path
    // source: a table name (Table/Dynaset/Snapshot) or a query text (Dynaset/Snapshot).
    std::unique_ptr<Recordset> OpenRecordset(const QString &source,
                                             RecordsetType type = RecordsetType::Dynaset,
                                             const QVariantList &params = {});
    void Close();
    bool IsOpen() const;
    Workspace *workspace() const;

    struct Impl;
    explicit Database(std::unique_ptr<Impl> impl);
    Impl *impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// How long a statement waits for another program to let go of a database file before it
// fails with ErrCouldNotLock: 2 s unless set. Files opened after the call wait this long.
void SetLockWait(int milliseconds);
int LockWait();

class Workspace
{
public:
    // The engine's first workspace, shared by the whole program.
    static Workspace &Default();

    std::unique_ptr<Database> OpenDatabase(const QString &path, bool readOnly = false);
    int OpenDatabaseCount() const; // includes databases opened by data controls

    void BeginTrans();
    void CommitTrans();
    void Rollback(); // without an open transaction: DbError ErrNoTransaction
    bool InTransaction() const;

    // Closes every database of the workspace and rolls back an open transaction.
    void Close();

    // Maintenance on closed files: both refuse a file open anywhere (3356): in this
    // workspace, elsewhere in this program, or in another copy of it. Each holds the file
    // alone while it works (sole_use.h).
    // Compaction refuses an existing destination (3204); a missing source is 3024. Where
    // tables are named, the source must hold them, as for repair (3343 or 3078), and no
    // destination is made. The destination is open to its owner alone while it is written,
    // then takes the source's permissions.
    void CompactDatabase(const QString &source, const QString &destination, const QStringList &tables = {});
    // Checks the file and, when damaged, rebuilds it row by row into a new file, checks that
    // and puts it in place; a missing file is 53. A rebuilt file that still fails the check
    // is 3049, and the file stays as it was. Where tables are named, the file must hold them:
    // a file with none of them is not this database (3343), one without some of them lacks
    // what no repair brings back (3078, the first missing); either way it stays as it was.
    // Failures name path, never the files the repair works with.
    void RepairDatabase(const QString &path, const QStringList &tables = {});
    // Copies the database source, as it stands once a journal left by a crash is rolled
    // back, into destination, an empty file, page by page, then checks the copy. No open
    // check: a copy is one committed state however the file is in use. A missing source
    // is 53; a source that cannot be read whole, or a copy that fails the full check, is
    // 3049 naming source. Where tables are named, the source must hold them, as for repair
    // (3343 or 3078), and nothing is copied.
    void BackupDatabase(const QString &source, const QString &destination, const QStringList &tables = {});

    struct Impl;
    Workspace();
    ~Workspace();

private:
    std::unique_ptr<Impl> d;
};

// A workspace transaction that rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(Workspace &ws = Workspace::Default());
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Workspace &ws_;
    bool done_ = false;
};

// Many small reads of one database (a report's rows, the seeks for each row) under one read
// lock of its file, taken here and dropped when the guard goes. Outside a transaction every
// statement would take and drop the lock itself, with its system calls, each time. Inside a
// transaction of the workspace, and on a closed database, it does nothing.
class ReadTogether
{
public:
    explicit ReadTogether(Database &db);
    ~ReadTogether();
    ReadTogether(const ReadTogether &) = delete;
    ReadTogether &operator=(const ReadTogether &) = delete;

private:
    struct Scope;
    std::unique_ptr<Scope> scope_;
};

} // namespace dao
