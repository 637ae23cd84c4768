#include "no_disk_sync.h"

#include <dlfcn.h>
#include <unistd.h>

extern "C" int fsync(int)
{
    return 0;
}

extern "C" int fdatasync(int)
{
    return 0;
}

bool disk_sync_skipped()
{
    // What a library's call is bound to.
    return dlsym(RTLD_DEFAULT, "fsync") == reinterpret_cast<void *>(&fsync)
           && dlsym(RTLD_DEFAULT, "fdatasync") == reinterpret_cast<void *>(&fdatasync);
}
