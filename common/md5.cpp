/*
 * Computes a digest over input that may come in pieces of any size. Update passes full 64-byte
 * blocks to Transform, which folds them into state_, and keeps the remainder in buffer_. bitCount_
 * serves twice: it gives the message length for the padding and tells how full buffer_ is. Final
 * pads through Update itself and so changes the state, which is why Init must come before another
 * message.
 */
#include "common/md5.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Per-round left rotations, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The sine table: floor(|sin(i + 1)| * 2^32).
constexpr std::array<std::uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr std::uint32_t RotateLeft(std::uint32_t x, int n) {
    // n must lie between 1 and 31, since a shift by 32 is undefined; kShift holds 4 to 23.
    return (x << n) | (x >> (32 - n));
}

}  // namespace

void Md5::Init() {
    state_ = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    bitCount_ = 0;
}

void Md5::Update(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Taken before the count grows, as it describes the bytes held from earlier calls. With 50
    // held and 100 arriving, 14 complete the buffer, 64 are hashed directly and 22 are kept.
    std::size_t used = (bitCount_ / 8) % 64;
    bitCount_ += static_cast<std::uint64_t>(length) * 8;
    if (used > 0) {
        const std::size_t take = std::min(length, 64 - used);
        std::memcpy(buffer_.data() + used, bytes, take);
        bytes += take;
        length -= take;
        used += take;
        // The block is still incomplete, so the input is used up.
        if (used < 64) return;
        Transform(buffer_.data());
    }
    for (; length >= 64; bytes += 64, length -= 64) Transform(bytes);
    if (length > 0) std::memcpy(buffer_.data(), bytes, length);
}

Md5::Digest Md5::Final() {
    // Saved first, because the padding passes through Update and is counted there too.
    const std::uint64_t bits = bitCount_;
    std::uint8_t padding[64] = {0x80};
    const std::size_t used = (bits / 8) % 64;
    // Fills up to 56 bytes modulo 64, leaving 8 for the length. At least one byte must be added: 3
    // used bytes take 53 more, but 56 take 64 and run into another block.
    Update(padding, used < 56 ? 56 - used : 120 - used);
    std::uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    // These 8 bytes complete the block, so Update runs the last Transform before state_ is read.
    Update(length, 8);
    Digest digest{};
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (8 * (i % 4)));
    return digest;
}

void Md5::Transform(const std::uint8_t block[64]) {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // Words are assembled low byte first by shifts, so the result does not depend on the
        // machine's byte order.
        x[i] = static_cast<std::uint32_t>(block[4 * i]) |
               static_cast<std::uint32_t>(block[4 * i + 1]) << 8 |
               static_cast<std::uint32_t>(block[4 * i + 2]) << 16 |
               static_cast<std::uint32_t>(block[4 * i + 3]) << 24;
    }
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        std::uint32_t f;
        int word;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d);
                word = i;
                break;
            case 1:
                f = (d & b) | (~d & c);
                // Each round visits all 16 words in its own order; here i = 16, 17, 18 take words
                // 1, 6, 11.
                word = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                word = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                word = (7 * i) % 16;
                break;
        }
        // The sums wrap at 32 bits, as the algorithm requires; unsigned arithmetic makes that well
        // defined.
        const std::uint32_t next = b + RotateLeft(a + f + kSine[i] + x[word], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the old state instead of replacing it chains this block to those before it.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

std::string Md5::ToHex(const Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (const std::uint8_t byte : digest) {
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 0x0F]);
    }
    return text;
}

std::string Md5::HexOf(std::string_view bytes) {
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    return ToHex(md5.Final());
}

int DigestFile(const std::string& path, std::string& digest) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) return -1;
    Md5 md5;
    std::uint8_t piece[1024];
    for (std::size_t got; (got = std::fread(piece, 1, sizeof piece, file.get())) > 0;)
        md5.Update(piece, got);
    if (std::ferror(file.get())) return -1;  // a folder opens but cannot be read
    // Appended only after the whole file was read, so a failed read leaves digest as it was.
    digest += Md5::ToHex(md5.Final());
    return 0;
}
