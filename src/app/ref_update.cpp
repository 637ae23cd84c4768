#include "app/ref_update.h"

#include "db/dao.h"
#include "sys/file_swap.h"
#include "sys/files.h"

#include <QDir>
#include <QFileInfo>

namespace app {

long carry_species_pointers(dao::Recordset &installed, dao::Recordset &update)
{
    long changed = 0;
    // A table recordset opens on its first row; an empty table is already at its end.
    while (!installed.Eof()) {
        const QVariant key = installed.Field(QStringLiteral("KEY_ID"));
        const QVariant pointer = installed.Field(QStringLiteral("SPECIES_ID"));
        // A species the user never pointed anywhere has nothing to carry over.
        if (!key.isNull() && !pointer.isNull()) {
            update.Seek(QStringLiteral("="), key);
            if (!update.NoMatch()) {
                const QVariant current = update.Field(QStringLiteral("SPECIES_ID"));
                if (current.isNull() || current.toLongLong() != pointer.toLongLong()) {
                    update.Edit();
                    update.SetField(QStringLiteral("SPECIES_ID"), pointer);
                    update.Update();
                    ++changed;
                }
            }
        }
        installed.MoveNext();
    }
    return changed;
}

FileMoves default_file_moves()
{
    return FileMoves{[](const QString &from, const QString &to) { sys::Name(from, to); },
                     [](const QString &path) { sys::Kill(path); }};
}

QString aside_path(const QString &installedPath)
{
    const QFileInfo info(installedPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".OLD"));
}

SwapOutcome swap_in_update(const QString &installedPath, const QString &updatePath,
                           const FileMoves &moves)
{
    const auto doneElsewhere = [&] { return !sys::file_exists(updatePath) && sys::file_exists(installedPath); };
    if (doneElsewhere())
        return SwapOutcome::AlreadyUpdated;
    if (!sys::file_exists(installedPath)) {
        try {
            moves.rename(updatePath, installedPath);
        } catch (const basic::Error &) {
            return doneElsewhere() ? SwapOutcome::AlreadyUpdated : SwapOutcome::NewNotRenamed;
        }
        return SwapOutcome::Swapped;
    }

    // The new book is open to no one the old one was closed to.
    sys::TakePermissions(updatePath, installedPath);
    const QString aside = aside_path(installedPath);
    try {
        // Left by an earlier start that stopped half-way; the installed file is newer.
        if (sys::file_exists(aside))
            moves.remove(aside);
        moves.rename(installedPath, aside);
    } catch (const basic::Error &) {
        return SwapOutcome::OldNotMovedAside;
    }

    try {
        moves.rename(updatePath, installedPath);
    } catch (const basic::Error &) {
        try {
            moves.rename(aside, installedPath);
        } catch (const basic::Error &) {
            // The old book stays at the aside name; nothing more can be done here.
        }
        return SwapOutcome::NewNotRenamed;
    }

    try {
        moves.remove(aside);
    } catch (const basic::Error &) {
        // The new book is in place; the old copy is cleared at the next update.
    }
    return SwapOutcome::Swapped;
}

} // namespace app
