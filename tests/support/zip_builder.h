#pragma once
// One-entry ZIP archives written field by field, so tests can serve them or
// break any field of them.
#include <cstddef>
#include <cstdint>
#include <string>

void PutLe16(std::string& out, std::uint16_t value);
void PutLe32(std::string& out, std::uint32_t value);
void SetLe16(std::string& bytes, std::size_t at, std::uint16_t value);
void SetLe32(std::string& bytes, std::size_t at, std::uint32_t value);

struct EntryLayout {
    std::string name = "entry.dat";
    std::string content = "hello, archive";
    std::uint16_t method = 0;       // 0 stored, 8 deflated
    std::uint16_t madeBy = 0x0314;  // 2.0 on Unix
    std::uint32_t externalAttributes = 0100644u << 16;
    std::uint16_t dosDate = (40 << 9) | (3 << 5) | 14;   // 2020-03-14
    std::uint16_t dosTime = (9 << 11) | (26 << 5) | 26;  // 09:26:52
    std::string extra;
    std::string entryComment;
    std::string archiveComment;
};

// The archive and where its records lie within it.
struct Crafted {
    std::string bytes;
    std::size_t local = 0;
    std::size_t data = 0;
    std::size_t central = 0;
    std::size_t end = 0;
};

Crafted Craft(const EntryLayout& layout);
