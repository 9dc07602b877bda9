#pragma once
// MD5 digest (RFC 1321). The launcher identifies file contents by it: the
// update list names each file's digest as 32 lowercase hexadecimal digits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Md5 {
public:
    using Digest = std::array<std::uint8_t, 16>;

    Md5() { Init(); }
    void Init();
    void Update(const void* data, std::size_t length);
    // Pads, appends the bit count and gives the digest; Init before reuse.
    Digest Final();

    // The digest as 32 lowercase hexadecimal digits.
    static std::string ToHex(const Digest& digest);
    static std::string HexOf(std::string_view bytes);

private:
    void Transform(const std::uint8_t block[64]);

    std::array<std::uint32_t, 4> state_{};
    std::uint64_t bitCount_ = 0;
    std::array<std::uint8_t, 64> buffer_{};
};

// Appends the file's digest (32 lowercase hexadecimal digits) to digest and
// returns 0, or returns -1 when the file cannot be opened and leaves digest
// as it was, so a missing file has the empty digest.
int DigestFile(const std::string& path, std::string& digest);
