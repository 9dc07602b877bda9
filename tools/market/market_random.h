#pragma once
// Stateless random numbers: every figure of the market is a pure function of
// the seed and the figure's coordinates (stock, day, minute), so any minute of
// any day can be computed on demand without keeping a generator's state.
#include <cstdint>
#include <initializer_list>

inline std::uint64_t MixBits(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

inline std::uint64_t Hash(std::initializer_list<std::uint64_t> parts) {
    std::uint64_t h = 0x51A7C0DEull;
    for (const std::uint64_t part : parts) h = MixBits(h ^ MixBits(part));
    return h;
}

// Uniform in [0, 1).
inline double Unit(std::uint64_t h) {
    return static_cast<double>(h >> 11) * 0x1.0p-53;
}

// Close to a standard normal (the sum of four uniforms, scaled to variance 1,
// bounded by +-3.46): cheap enough for every minute of every stock.
inline double Normal(std::uint64_t h) {
    double sum = 0;
    for (int i = 0; i < 4; ++i, h >>= 16) sum += static_cast<double>(h & 0xFFFF) * 0x1.0p-16;
    return (sum - 2.0) * 1.7320508075688772;
}
