// Compaction, repair, backup and re-sequencing of the databases.
#include "app/maintenance.h"

#include "data/brelmond.h"
#include "data/database_tables.h"
#include "data/services.h"
#include "db/sole_use.h"
#include "sys/file_swap.h"
#include "sys/files.h"
#include "sys/program_folder.h"
#include "sys/whole_file.h"
#include "ui/dialogs.h"
#include "ui/keys.h"
#include "ui/screen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace app {

using namespace BRELMOND;

namespace {

const QString kCompactedFile = QStringLiteral("BRELMONDNEW.DTB");
const QString kCompactionBackup = QStringLiteral("BRELMOND.BAK");
const QString kBackupFolder = QStringLiteral("BACKUP");
const QString kBackupFile = QStringLiteral("BRELMOND.BUP");
const QString kReferenceBook = QStringLiteral("BMREF.MDB");

CompactionSteps &installed_steps()
{
    static CompactionSteps steps;
    return steps;
}

void keep_backup(const QString &database, const QString &backup)
{
    if (installed_steps().keep_backup)
        installed_steps().keep_backup(database, backup);
    else
        sys::KeepAs(database, backup);
}

void replace_database(const QString &compacted, const QString &database)
{
    if (installed_steps().replace_database)
        installed_steps().replace_database(compacted, database);
    else
        sys::ReplaceFile(compacted, database);
}

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

void refuse_open_database(const QString &refusalTitle)
{
    ui::MsgBox(QStringLiteral("Can't perform operation -- database still open."), ui::vbCritical,
               refusalTitle);
}

// True when no database is open, and the file given (if any) is not open in another copy of
// the program either; otherwise says so under the caller's title.
bool no_database_open(const QString &refusalTitle, const QString &file = {})
{
    if (DB_WORKSPACE->OpenDatabaseCount() == 0 && (file.isEmpty() || !dao::open_anywhere(file)))
        return true;
    refuse_open_database(refusalTitle);
    return false;
}

bool confirmed(const QString &question, const QString &title)
{
    return ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, title) == ui::vbYes;
}

// Removes what this run made and will not use; a leftover is reported by the next run.
void discard(const QString &path)
{
    QFile::remove(path);
}

// The files of a compaction. Where the database's name is a symbolic link to a file
// elsewhere, the compaction works beside that file: the compacted file takes its place and
// the link stays the user's way to it.
struct CompactionFiles
{
    QString database;  // the file itself
    QString compacted; // BRELMONDNEW.DTB beside it
    QString backup;    // BRELMOND.BAK beside it
};

CompactionFiles compaction_files()
{
    const QString database = sys::link_target(DB_PATH);
    const QDir folder = QFileInfo(database).absoluteDir();
    return {database, folder.filePath(kCompactedFile), folder.filePath(kCompactionBackup)};
}

// A file without the database's tables (3343), or with only some of them (3078).
bool not_the_database(const basic::Error &err)
{
    return err.number() == dao::ErrUnrecognizedFormat || err.number() == dao::ErrTableNotFound;
}

// A compaction stopped between its two file steps leaves BRELMOND.BAK a second name of the
// database, a "backup" that would change with every edit: it gets a file of its own, the
// database as it is now, which is what it held when the compaction stopped. Where no copy
// can be made it goes. Called while the database is held alone.
void separate_backup(const CompactionFiles &files)
{
    if (!sys::SameFile(files.database, files.backup))
        return;
    try {
        sys::FileCopy(files.database, files.backup);
    } catch (const basic::Error &) {
        discard(files.backup);
    }
}

// A separation stopped part way (a kill, a power cut) left its unfinished copy, as large as
// the database, beside BRELMOND.BAK; not one another copy of the program is writing now.
void remove_unfinished_separations(const CompactionFiles &files)
{
    sys::remove_unfinished_writes(files.backup);
}

void COMPACT_DATABASE(MaintenanceHost &host)
{
    if (!no_database_open(QStringLiteral("ZUD4"), DB_PATH))
        return;
    if (!confirmed(QStringLiteral("This operation will compact the BRELMOND.DTB database file. "
                                  "Do you wish to continue?"),
                   QStringLiteral("COMPACT DATABASE?")))
        return;
    ui::hourglass();
    call(host.lock_menu);

    const CompactionFiles files = compaction_files();
    const QString &database = files.database;
    const QString &compacted = files.compacted;
    const QString &backup = files.backup;
    const QString failed = QStringLiteral("Error during compaction: ");
    // Held alone from the copy until the swap: another copy that opened the database in
    // between would go on writing to the file that becomes the backup. Let go before any box.
    std::optional<dao::SoleUse> sole;
    auto give_up = [&](const QString &text, const QString &title) {
        sole.reset();
        ui::arrow();
        ui::MsgBox(failed + text, ui::vbCritical, title);
        call(host.unlock_menu);
    };

    try {
        sole.emplace(database);
        remove_unfinished_separations(files);
        separate_backup(files);
        DB_WORKSPACE->CompactDatabase(database, compacted, sighting_database_tables());
    } catch (const dao::DbError &err) {
        if (err.number() == dao::ErrDatabaseOpen) {
            sole.reset();
            ui::arrow();
            refuse_open_database(QStringLiteral("ZUD4"));
            call(host.unlock_menu);
            return;
        }
        // Not the database: an empty file or another's. Nothing was made, BRELMOND.BAK
        // stays, and the refusal reads as Repair's does.
        if (not_the_database(err)) {
            give_up(err.text(), QStringLiteral("OPERATION NOT COMPLETED!"));
            return;
        }
        QString text = err.text();
        // A file left by an earlier run blocks every compaction until it goes: name it.
        if (err.number() == dao::ErrFileExists)
            text += NL + NL + QStringLiteral("The file ") + compacted
                    + QStringLiteral(" is left over from an earlier compaction. Move it out of "
                                     "that folder or delete it, then compact again.");
        give_up(text, QStringLiteral("ZUD5"));
        return;
    }

    try {
        sys::Kill(backup);
    } catch (const basic::Error &err) {
        if (err.number() != sys::ErrFileNotFound) {
            discard(compacted);
            give_up(err.text(), QStringLiteral("OPERATION NOT COMPLETED!"));
            return;
        }
    }

    // The database keeps its name throughout: it is kept as BRELMOND.BAK by a second name,
    // and the compacted file then takes its place in one step. A failure of either step
    // leaves the database as it was.
    bool kept = false;
    try {
        keep_backup(database, backup);
        kept = true;
        replace_database(compacted, database);
    } catch (const basic::Error &err) {
        discard(compacted);
        // A kept name may be a second name of the very file still in use, which would go
        // on changing with it: no backup at all is more honest than that.
        if (kept)
            discard(backup);
        give_up(err.text(), QStringLiteral("OPERATION NOT COMPLETED!"));
        return;
    }

    sole.reset();
    ui::Beep();
    ui::arrow();
    ui::MsgBox(QStringLiteral("Database has been compacted."), ui::vbInformation,
               QStringLiteral("OPERATION SUCCESSFUL"));
    call(host.unlock_menu);
}

void REPAIR_DATABASE(MaintenanceHost &host, bool referenceBook)
{
    const QString path = referenceBook ? sys::program_file(kReferenceBook) : DB_PATH;
    if (!no_database_open(QStringLiteral("ZUD4"), path))
        return;
    const QString file = referenceBook ? QStringLiteral("BMREF.MDB") : QStringLiteral("BRELMOND.DTB");
    if (!confirmed(QStringLiteral("This operation will repair the ") + file
                       + QStringLiteral(" database file. Do you wish to continue?"),
                   QStringLiteral("REPAIR DATABASE?")))
        return;
    if (!confirmed(QStringLiteral("You should use this function only if the database is behaving "
                                  "unpredictably.  Do you want to continue?"),
                   QStringLiteral("ARE YOU SURE?")))
        return;
    ui::hourglass();
    call(host.lock_menu);

    try {
        DB_WORKSPACE->RepairDatabase(path,
                                     referenceBook ? reference_book_tables() : sighting_database_tables());
    } catch (const dao::DbError &err) {
        ui::arrow();
        if (err.number() == dao::ErrDatabaseOpen)
            refuse_open_database(QStringLiteral("ZUD4"));
        else if (err.number() == sys::ErrFileNotFound)
            ui::MsgBox(QStringLiteral("File not found."), ui::vbCritical, QStringLiteral("ZUD6"));
        else
            ui::MsgBox(QStringLiteral("Error during repair operation: ") + err.text(),
                       ui::vbCritical, QStringLiteral("OPERATION NOT COMPLETED!"));
        call(host.unlock_menu);
        return;
    }
    ui::arrow();
    ui::Beep();
    ui::MsgBox(QStringLiteral("Database has been repaired."), ui::vbInformation,
               QStringLiteral("OPERATION COMPLETED"));
    call(host.unlock_menu);
}

// One pass over the species in the order of the query: CLO := first, first + 1, ...
long renumber_pass(dao::Database &db, long rows, double first)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT SPECIES.* FROM SPECIES ORDER BY CLO"),
                               dao::RecordsetType::Dynaset);
    long count = 0;
    if (rows > 0)
        rs->MoveFirst();
    for (long k = 0; k < rows; ++k) {
        rs->Edit();
        rs->SetField(QStringLiteral("CLO"), first + double(k));
        rs->Update();
        ++count;
        rs->MoveNext();
    }
    rs->Close();
    return count;
}

long species_count(dao::Database &db)
{
    auto rs = db.OpenRecordset(QStringLiteral("SELECT SPECIES.* FROM SPECIES ORDER BY CLO"),
                               dao::RecordsetType::Dynaset);
    long n = 0;
    // An empty table has no last row to move to: nothing to renumber.
    if (rs->RecordCount() > 0) {
        rs->MoveLast();
        n = rs->RecordCount();
    }
    rs->Close();
    return n;
}

// The file at the database's name is not the sighting database (an empty file, another
// program's database, the reference book): a backup of it would take the place of a good one.
void backup_not_the_database(const basic::Error &err, bool earlierBackup)
{
    QString text = QStringLiteral("The backup was not made: the file is not the sighting database.") + NL + NL
                   + err.text();
    if (earlierBackup)
        text += NL + NL + QStringLiteral("The earlier backup was left as it was.");
    ui::MsgBox(text, ui::vbCritical, QStringLiteral("OPERATION NOT COMPLETED!"));
}

// The database could not be copied into a sound database: no backup is better than a
// damaged one, so an earlier backup stays.
void backup_not_sound(const dao::DbError &err, bool earlierBackup)
{
    QString text = QStringLiteral("The backup was not made: the copy of the database did not "
                                  "pass its check.")
                   + NL + NL + err.text();
    if (earlierBackup)
        text += NL + NL + QStringLiteral("The earlier backup was left as it was.");
    text += NL + NL + QStringLiteral("Repair the database, then back it up again.");
    ui::MsgBox(text, ui::vbCritical, QStringLiteral("OPERATION NOT COMPLETED!"));
}

} // namespace

void MAINTAIN_DATABASE(MaintenanceHost &host, int operation)
{
    switch (operation) {
    case CompactSightingDatabase: COMPACT_DATABASE(host); break;
    case RepairSightingDatabase: REPAIR_DATABASE(host, false); break;
    case RepairReferenceBook: REPAIR_DATABASE(host, true); break;
    default: break;
    }
}

void BACKUP_DATABASE(MaintenanceHost &host)
{
    if (!confirmed(QStringLiteral("Do you wish to back up your database now?"),
                   QStringLiteral("BACKUP DATABASE?"))) {
        call(host.focus_default);
        return;
    }
    ui::hourglass();
    call(host.lock_menu);

    const QString folder = sys::program_file(kBackupFolder);
    const QString target = sys::program_file(kBackupFolder + QLatin1Char('/') + kBackupFile);
    // A backup that was stopped part way (a kill, a power cut) left its unfinished copy, as
    // large as the database, and the engine's journal of it.
    sys::remove_unfinished_writes(target);
    bool folderMade = false;
    for (;;) {
        try {
            // Made by the engine, not byte for byte: a file a crash left with its journal is
            // copied as it stands once that journal is rolled back. The copy takes the
            // backup's name only once it is whole and has passed its check, and with the
            // database's permissions: it holds the same records.
            sys::WholeFile copy(target);
            copy.takePermissionsOf(DB_PATH);
            sys::OpenCopyTarget(copy);
            DB_WORKSPACE->BackupDatabase(DB_PATH, copy.tempPath(), sighting_database_tables());
            copy.commit();
            break;
        } catch (const basic::Error &err) {
            ui::arrow();
            switch (err.number()) {
            case dao::ErrUnrecognizedFormat:
            case dao::ErrTableNotFound:
                backup_not_the_database(err, sys::file_exists(target));
                call(host.unlock_menu);
                return;
            case dao::ErrCannotOpen:
                backup_not_sound(err, sys::file_exists(target));
                call(host.unlock_menu);
                return;
            case sys::ErrFileAlreadyOpen:
            case sys::ErrPermissionDenied:
                ui::MsgBox(QStringLiteral("ERROR: File is already open."), ui::vbCritical,
                           QStringLiteral("FILE OPEN ERROR"));
                call(host.unlock_menu);
                return;
            case sys::ErrTooManyFiles:
                ui::MsgBox(QStringLiteral("ERROR: Maximum number of allowed files exceeded."),
                           ui::vbCritical, QStringLiteral("TOO MANY FILES"));
                call(host.unlock_menu);
                return;
            case sys::ErrPathNotFound:
                if (!folderMade) {
                    // First backup: make the folder once and copy again.
                    folderMade = true;
                    try {
                        sys::MkDir(folder);
                        ui::hourglass();
                        continue;
                    } catch (const basic::Error &mkdirErr) {
                        show_error_line(mkdirErr, QStringLiteral("ZUD7"));
                        call(host.unlock_menu);
                        return;
                    }
                }
                // The folder is there and the copy still finds no path: give up, go on.
                show_error_line(err, QStringLiteral("ZUD7"));
                call(host.unlock_menu);
                return;
            default:
                show_error_line(err, QStringLiteral("ZUD7"));
                end_program();
            }
        }
    }
    ui::arrow();
    call(host.unlock_menu);
    ui::MsgBox(QStringLiteral("The database has been successfully backed up!"), ui::vbInformation,
               QStringLiteral("BACKUP COMPLETED"));
}

void RESEQUENCE_SPECIES(MaintenanceHost &host)
{
    if (!no_database_open(QStringLiteral("RE-SEQUENCE FUNCTION UNAVAILABLE")))
        return;
    if (!confirmed(QStringLiteral("This function removes fractional numbers from the CLO field "
                                  "of the SPECIES table, and renumbers all values as sequential "
                                  "whole numbers.  You should backup your database before "
                                  "performing this function.  Are you sure you want to "
                                  "continue.?"),
                   QStringLiteral("RESEQUENCE THE SPECIES TABLE?")))
        return;
    ui::hourglass();
    call(host.lock_menu);

    long first = 0;
    long second = 0;
    try {
        auto db = DB_WORKSPACE->OpenDatabase(DB_PATH);
        // Both passes or neither: a failure part-way leaves every CLO as it was.
        dao::Transaction work(*DB_WORKSPACE);
        const long n = species_count(*db);
        first = renumber_pass(*db, n, 900000.0);
        second = renumber_pass(*db, n, 1.0);
        work.commit();
        db->Close();
    } catch (const dao::DbError &err) {
        ui::arrow();
        show_error_line(err, QStringLiteral("RE-SEQUENCE FUNCTION FAILED"));
        end_program();
    }
    // Both rounds are told once they are written: no step is reported done while it could
    // still be undone.
    ui::arrow();
    ui::MsgBox(QString::number(first) + QStringLiteral(" records processed, first round."),
               ui::vbInformation, QStringLiteral("STEP 1 COMPLETED!"));
    call(host.unlock_menu);
    ui::MsgBox(QString::number(second) + QStringLiteral(" records processed, second round."),
               ui::vbExclamation, QStringLiteral("RE-SEQUENCE FUNCTION COMPLETED!"));
}

bool is_resequence_key(int keyCode, int shift)
{
    return keyCode == 89 && shift == (ui::vbShiftMask | ui::vbCtrlMask);
}

void SEPARATE_COMPACTION_BACKUP()
{
    const CompactionFiles files = compaction_files();
    remove_unfinished_separations(files);
    if (!sys::SameFile(files.database, files.backup))
        return;
    // Another copy that has the database open may be the compaction itself, between its two
    // steps: it puts a backup of its own in place.
    try {
        dao::SoleUse sole(files.database);
        separate_backup(files);
    } catch (const dao::DbError &) {
        // held elsewhere: left to that copy, or to the next start
    }
}

CompactionSteps set_compaction_steps(CompactionSteps steps)
{
    CompactionSteps previous = installed_steps();
    installed_steps() = std::move(steps);
    return previous;
}

} // namespace app
