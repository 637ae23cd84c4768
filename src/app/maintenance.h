#pragma once
// Database maintenance of the main menu: compaction and repair of the sighting database,
// repair of the reference-book database, the backup copy, and the renumbering of
// SPECIES.CLO into whole numbers. Each operation runs as one command, to its last message:
// it asks first, then shows the hourglass and keeps the main menu locked while it works.
// None needs a window; the main menu hands in its lock, unlock and focus through a host.
//
// Wiring in the main menu:
//     MNU_TOOLS_Click(index)       MAINTAIN_DATABASE(host, index)   0 compact, 1 repair
//     MNU_REFBOOK_REPAIR_Click()   MAINTAIN_DATABASE(host, 2)       repair BMREF.MDB
//     MNUBACKUP_Click()            BACKUP_DATABASE(host)
//     Form_KeyDown(keyCode, shift) RESEQUENCE_SPECIES(host) when is_resequence_key(...)
// with a host such as
//     app::MaintenanceHost host{[this] { LOCK_MENU(); }, [this] { UNLOCK_MENU(); },
//                               [this] { CMDMAINMENU[4]->setFocus(); }};
//
// Paths: the sighting database is BRELMOND::DB_PATH; BACKUP/BRELMOND.BUP and BMREF.MDB are
// files of sys::program_folder(). BRELMONDNEW.DTB and BRELMOND.BAK lie beside the database's
// file: in the program folder, or where a symbolic link at DB_PATH leads. Every box goes
// through ui::MsgBox. Fatal errors (an unknown backup error, any re-sequencing failure)
// end the program through BRELMOND::end_program().

#include <QString>
#include <functional>

namespace app {

// What an operation needs of the window that starts it. Empty members do nothing.
struct MaintenanceHost
{
    std::function<void()> lock_menu;     // LOCK_MENU: buttons and menus disabled
    std::function<void()> unlock_menu;   // UNLOCK_MENU: enabled again, focus, arrow pointer
    std::function<void()> focus_default; // focus to the reference-book button
};

enum MaintenanceOperation : int {
    CompactSightingDatabase = 0,
    RepairSightingDatabase = 1,
    RepairReferenceBook = 2,
};

// Compacts (0) or repairs (1) the sighting database, or repairs the reference book (2).
// Refused while the shared workspace holds any database open, or another copy of the
// program has the file open.
void MAINTAIN_DATABASE(MaintenanceHost &host, int operation);

// Copies the sighting database to BACKUP/BRELMOND.BUP, making the folder when it is missing.
void BACKUP_DATABASE(MaintenanceHost &host);

// At start: where a compaction stopped between its two file steps left BRELMOND.BAK a second
// name of the database, gives it a file of its own (or removes it when no copy can be made).
// Nothing is done while another copy of the program has the database open. The unfinished
// copies of such a start that was stopped part way go first, but not one another copy of the
// program is writing.
void SEPARATE_COMPACTION_BACKUP();

// Renumbers SPECIES.CLO 1, 2, 3 ... in the present CLO order, in one transaction.
// Refused while the shared workspace holds any database open.
void RESEQUENCE_SPECIES(MaintenanceHost &host);

// The key chord that starts the re-sequencing: Y with exactly Ctrl and Shift held.
bool is_resequence_key(int keyCode, int shift);

// ---- Test seam --------------------------------------------------------------------------

// The two file steps that put the compacted file in place: keep the database as it was
// under BRELMOND.BAK (the database stays at its name), then move BRELMONDNEW.DTB over the
// database's name in one step. Tests replace them to make one fail.
struct CompactionSteps
{
    std::function<void(const QString &database, const QString &backup)> keep_backup;
    std::function<void(const QString &compacted, const QString &database)> replace_database;
};
// Installs steps (empty members use the real ones) and returns the ones replaced.
CompactionSteps set_compaction_steps(CompactionSteps steps);

} // namespace app
