#include "analysis/text_arena.h"

#include <algorithm>

std::string_view TextArena::Keep(std::string_view text) {
    if (text.size() > kBlockSize / 4) {
        // A long text gets a block of its own, ahead of the block being filled.
        blocks_.insert(blocks_.begin(), std::make_unique_for_overwrite<char[]>(text.size()));
        capacity_ += text.size();
        std::copy(text.begin(), text.end(), blocks_.front().get());
        return {blocks_.front().get(), text.size()};
    }
    if (kBlockSize - used_ < text.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        capacity_ += kBlockSize;
        used_ = 0;
    }
    char* start = blocks_.back().get() + used_;
    std::copy(text.begin(), text.end(), start);
    used_ += text.size();
    return {start, text.size()};
}
