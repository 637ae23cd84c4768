#pragma once
// The reference-book update at start: the update file BM3X.MDB replaces BMREF.MDB after the
// user's species pointers have been carried into it.

#include <QString>
#include <functional>

namespace dao {
class Recordset;
}

namespace app {

// Walks the installed SPECIES table and, for each row whose SPECIES_ID holds a value, seeks
// the same KEY_ID in the update's SPECIES table (both opened on index SPECIESX) and writes
// the pointer there where it differs (also where the update's pointer is empty). Returns the
// number of rows changed. Engine errors are thrown.
long carry_species_pointers(dao::Recordset &installed, dao::Recordset &update);

// Puts the update file in place of the installed one, with the installed one's permissions.
// The installed file is moved aside first and removed only once the update has its name;
// when the update cannot be moved in, the installed file is put back, so the program never
// loses its reference book.
enum class SwapOutcome {
    Swapped,          // the update now has the installed name
    OldNotMovedAside, // nothing changed: the installed file could not be moved out of the way
    NewNotRenamed,    // nothing changed: the update could not take the name (old one restored)
    AlreadyUpdated,   // no update file any more, a book in place: another copy of the
                      // program started with this one has put the update in
};

struct FileMoves
{
    // Both throw dao::DbError on failure; the defaults are sys::Name and sys::Kill.
    std::function<void(const QString &from, const QString &to)> rename;
    std::function<void(const QString &path)> remove;
};
FileMoves default_file_moves();

SwapOutcome swap_in_update(const QString &installedPath, const QString &updatePath,
                           const FileMoves &moves = default_file_moves());

// Where the installed file waits while the update moves in.
QString aside_path(const QString &installedPath);

} // namespace app
