#include "no_sync_vfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <list>
#include <mutex>
#include <utility>

namespace {

sqlite3_vfs *g_system = nullptr;
sqlite3_vfs g_noSync;

int no_sync(sqlite3_file *, int)
{
    return SQLITE_OK;
}

// The system's method tables with xSync replaced, one copy for each table seen. The file
// itself stays the system's, so its other methods get what they expect.
const sqlite3_io_methods *without_sync(const sqlite3_io_methods *methods)
{
    static std::mutex lock;
    static std::list<std::pair<const sqlite3_io_methods *, sqlite3_io_methods>> copies;
    std::lock_guard guard(lock);
    for (const auto &[original, copy] : copies)
        if (original == methods)
            return &copy;
    sqlite3_io_methods copy = *methods;
    copy.xSync = no_sync;
    copies.emplace_back(methods, copy);
    return &copies.back().second;
}

int open_without_sync(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = g_system->xOpen(g_system, name, file, flags, outFlags);
    if (file->pMethods)
        file->pMethods = without_sync(file->pMethods);
    return rc;
}

} // namespace

void install_no_sync_vfs()
{
    if (g_system)
        return;
    g_system = sqlite3_vfs_find(nullptr);
    if (!g_system)
        std::abort();
    g_noSync = *g_system; // same file size, path length and app data as the system's
    g_noSync.zName = "brel-no-sync";
    g_noSync.pNext = nullptr;
    g_noSync.xOpen = open_without_sync;
    if (sqlite3_vfs_register(&g_noSync, 1) != SQLITE_OK)
        std::abort();
}
