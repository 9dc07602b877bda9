#include "base/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "base/file_io.h"

bool ReplaceFile(const std::string& temporary, const std::string& target) {
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    // A target its owner made read-only is left as it is (a rename would
    // replace it all the same); an existing target keeps its mode.
    mode_t mode = 0644;
    struct stat existing {};
    if (stat(path.c_str(), &existing) == 0) {
        if ((existing.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0) return false;
        mode = existing.st_mode & 07777;
    }
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the NUL
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    const std::string temporary(name.data());
    // mkstemp makes the file 0600; settings and data files are ordinary files.
    bool ok = WriteAll(fd, content) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    return ReplaceFile(temporary, path);
}
