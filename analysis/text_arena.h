#pragma once
// Keeps many short texts for the life of their owner in large blocks: a
// whole market's day of quote lines without a heap block per line.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class TextArena {
public:
    TextArena() = default;
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of text that stays where it is until the arena goes.
    std::string_view Keep(std::string_view text);
    // Bytes held in blocks.
    std::size_t Capacity() const { return capacity_; }

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockSize;  // in the last block; full before the first
    std::size_t capacity_ = 0;
};
