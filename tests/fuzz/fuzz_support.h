#pragma once
// Helpers shared by the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string>

inline std::string AsText(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The folder for scratch files: memory-backed where the machine has it, as a
// disk file per input is slow.
std::string ScratchFolder();

// A file of this process under the temporary folder, rewritten with content
// for every input; returns its path.
std::string WriteScratchFile(const std::string& content);
