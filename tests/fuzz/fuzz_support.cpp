/*
 * Chooses one folder and keeps one scratch file per process in it, overwritten by each call. The
 * process id in the name keeps fuzzers running side by side out of each other's file.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The scratch file of this process, removed when the process ends.
struct ScratchFile {
    std::string path =
        (std::filesystem::path(ScratchFolder()) / ("qv-fuzz-" + std::to_string(getpid()))).string();
    ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

std::string ScratchFolder() {
    static const std::string folder = std::filesystem::is_directory("/dev/shm")
                                          ? "/dev/shm"
                                          : std::filesystem::temp_directory_path().string();
    return folder;
}

std::string WriteScratchFile(const std::string& content) {
    // Static, so its destructor removes the file at a normal exit; a trap skips that.
    static const ScratchFile scratch;
    std::ofstream file(scratch.path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    return scratch.path;
}
