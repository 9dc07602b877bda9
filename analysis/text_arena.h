#pragma once
// Keeps many short texts for the life of their owner in large blocks: a
// whole market's day of quote lines without a heap block per line. Blocks
// are mapped in huge pages where the system allows, so that filling one
// takes one page fault rather than 512 (the faults, not the copying, were
// most of the time of a day's load).
#include <cstddef>
#include <string_view>
#include <vector>

class TextArena {
public:
    TextArena() = default;
    ~TextArena();
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    // A copy of text that stays where it is until the arena goes.
    std::string_view Keep(std::string_view text);
    // Bytes held in blocks.
    std::size_t Capacity() const { return capacity_; }

private:
    static constexpr std::size_t kBlockSize = std::size_t{2} << 20;  // a huge page

    struct Block {
        char* data;
        std::size_t size;
    };
    // A block of at least size bytes, a whole number of huge pages, aligned to one.
    static Block MapBlock(std::size_t size);

    std::vector<Block> blocks_;
    std::size_t used_ = kBlockSize;  // in the last block; full before the first
    std::size_t capacity_ = 0;
};
