// Records, for the processes it is preloaded into (LD_PRELOAD) and those they start, each call that
// puts a file on the disk or gives it a name: one line a call, appended to the file that
// FILE_CALLS names, in the order the calls were made, whichever process made them:
//   fsync PATH | fdatasync PATH | link FROM TO | rename FROM TO
// (linkat and renameat are recorded as link and rename, their paths as given).
// The calls themselves are then made as they would be.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The file's path, as the process's table of descriptors shows it.
std::string path_of(int fd)
{
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    return n < 0 ? std::string("?") : std::string(path, static_cast<size_t>(n));
}

// Appends one line to the record, whole, keeping errno as the caller left it.
void record(const std::string &line)
{
    const char *file = std::getenv("FILE_CALLS");
    if (!file)
        return;
    const int saved = errno;
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const std::string text = line + "\n";
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    }
    errno = saved;
}

template <typename Function>
Function real(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    record("fsync " + path_of(fd));
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

int fdatasync(int fd)
{
    record("fdatasync " + path_of(fd));
    static const auto call = real<int (*)(int)>("fdatasync");
    return call(fd);
}

int link(const char *from, const char *to)
{
    record(std::string("link ") + from + " " + to);
    static const auto call = real<int (*)(const char *, const char *)>("link");
    return call(from, to);
}

int rename(const char *from, const char *to)
{
    record(std::string("rename ") + from + " " + to);
    static const auto call = real<int (*)(const char *, const char *)>("rename");
    return call(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    record(std::string("link ") + from + " " + to);
    static const auto call = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    return call(fromDir, from, toDir, to, flags);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    record(std::string("rename ") + from + " " + to);
    static const auto call = real<int (*)(int, const char *, int, const char *)>("renameat");
    return call(fromDir, from, toDir, to);
}
}
