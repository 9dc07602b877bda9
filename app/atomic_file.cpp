/*
 * Puts new content in place in one step: the bytes go to a uniquely named file beside the target,
 * are flushed to disk, and only then renamed over it. A failure before the rename removes the
 * temporary and leaves the target as it was.
 */
#include "app/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

bool ReplaceFile(const std::string& temporary, const std::string& target) {
    if (std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    // mkstemp overwrites the six X in place, so it needs a writable buffer.
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the NUL
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    const std::string temporary(name.data());
    bool ok = true;
    const char* data = content.data();
    std::size_t left = content.size();
    while (ok && left > 0) {
        const ssize_t written = write(fd, data, left);
        // A signal arrived before any byte was written: the same piece is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0)
            ok = false;
        else {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    // mkstemp makes the file 0600; settings and data files are ordinary files.
    ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failure.
    ok = (close(fd) == 0) && ok;
    if (!ok) {
        std::remove(temporary.c_str());
        return false;
    }
    return ReplaceFile(temporary, path);
}
