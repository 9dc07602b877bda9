#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

std::string ScratchFolder() {
    static const std::string folder = std::filesystem::is_directory("/dev/shm")
                                          ? "/dev/shm"
                                          : std::filesystem::temp_directory_path().string();
    return folder;
}

std::string WriteScratchFile(const std::string& content) {
    static const std::string path =
        (std::filesystem::path(ScratchFolder()) / ("qv-fuzz-" + std::to_string(getpid()))).string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    return path;
}
