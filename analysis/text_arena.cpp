#include "analysis/text_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

TextArena::~TextArena() {
    for (const Block& block : blocks_) munmap(block.data, block.size);
}

TextArena::Block TextArena::MapBlock(std::size_t size) {
    size = (size + kBlockSize - 1) / kBlockSize * kBlockSize;
    // Map a huge page more than needed and give back what lies outside the
    // aligned part.
    void* mapped = mmap(nullptr, size + kBlockSize, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kBlockSize - 1) / kBlockSize * kBlockSize;
    if (aligned > start) munmap(mapped, aligned - start);
    const std::size_t tail = start + size + kBlockSize - (aligned + size);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    // Advice only: where huge pages are off, the block is made of small ones.
    madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return {reinterpret_cast<char*>(aligned), size};
}

std::string_view TextArena::Keep(std::string_view text) {
    if (text.size() > kBlockSize / 4) {
        // A long text gets a block of its own, ahead of the block being filled.
        blocks_.insert(blocks_.begin(), MapBlock(text.size()));
        capacity_ += blocks_.front().size;
        std::copy(text.begin(), text.end(), blocks_.front().data);
        return {blocks_.front().data, text.size()};
    }
    if (kBlockSize - used_ < text.size()) {
        blocks_.push_back(MapBlock(kBlockSize));
        capacity_ += kBlockSize;
        used_ = 0;
    }
    char* start = blocks_.back().data + used_;
    std::copy(text.begin(), text.end(), start);
    used_ += text.size();
    return {start, text.size()};
}
