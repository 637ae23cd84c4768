// A file system without hard links (vfat, exFAT, some network shares), for the process it is
// preloaded into (LD_PRELOAD): every link() fails with EPERM, as there. With NO_RENAMES set in
// the environment, every rename() fails too, with EIO, as on a disk that fails its writes.
#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

extern "C" {

int link(const char *, const char *)
{
    errno = EPERM;
    return -1;
}

int linkat(int, const char *, int, const char *, int)
{
    errno = EPERM;
    return -1;
}

int rename(const char *from, const char *to)
{
    if (std::getenv("NO_RENAMES")) {
        errno = EIO;
        return -1;
    }
    using Rename = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
}
