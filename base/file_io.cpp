/*
 * Repeats write until all the data is out, as one call may take only part of it.
 */
#include "base/file_io.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        // A result of 0 also ends the loop, which could otherwise spin without progress.
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
