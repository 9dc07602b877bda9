#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

std::string WriteScratchFile(const std::string& content) {
    // Memory-backed where the machine has it: a disk file per input is slow.
    static const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                                    ? "/dev/shm"
                                                    : std::filesystem::temp_directory_path();
    static const std::string path = (folder / ("qv-fuzz-" + std::to_string(getpid()))).string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
}
