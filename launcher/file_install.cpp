#include "launcher/file_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "base/atomic_file.h"
#include "base/file_io.h"

namespace {

bool CopyAll(int from, int to) {
    std::vector<char> chunk(64 * 1024);
    for (;;) {
        const ssize_t got = read(from, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!WriteAll(to, std::string_view(chunk.data(), static_cast<std::size_t>(got))))
            return false;
    }
}

}  // namespace

bool InstallFile(const std::string& source, const std::string& target) {
    const int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return false;
    std::string name = target + ".new-XXXXXX";
    const int to = mkstemp(name.data());
    if (to < 0) {
        close(from);
        return false;
    }
    // An existing target keeps its mode; a new one is an ordinary file. Either
    // takes the source's execute bits (an archive's program entry made on
    // Unix), so a new or restored program can be started.
    struct stat existing {};
    struct stat given {};
    mode_t mode = stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    if (fstat(from, &given) == 0) mode |= given.st_mode & 0111;
    bool ok = CopyAll(from, to) && fchmod(to, mode) == 0 && fsync(to) == 0;
    close(from);
    ok = close(to) == 0 && ok;
    if (!ok) {
        std::remove(name.c_str());
        return false;
    }
    return ReplaceFile(name, target);
}
