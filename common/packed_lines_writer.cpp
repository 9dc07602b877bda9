/*
 * Collects lines and writes them as packed chunks through out_. Add only stores the text until a
 * chunk is full; Flush then cuts the lines, joins neighbours of equal shape into groups, picks a
 * mode for each number place and gathers the column bytes by place, behind the headers of all
 * groups. The magic goes out in the constructor, and Finish must be called at the end or the lines
 * still held are not written. After a refused output failed_ stays set and further calls return
 * false.
 */
#include "common/packed_lines_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

#include "common/packed_lines_format.h"

using namespace packed_lines;

namespace {

// Lines are held until one of these is reached, then written as a chunk.
constexpr std::size_t kChunkLines = 16384;
// The reader refuses chunks above its own limits on bytes and numbers, so raise these only with
// kMaxChunkBytes and kMaxChunkNumbers in mind.
constexpr std::size_t kChunkText = std::size_t{4} << 20;
// A group's numbers of one place keep their kind all day: a sample tells the
// mode that writes them smallest.
constexpr std::size_t kSampledLines = 64;

// 12500 gives 125 with 2 trailing zeros. Zero has to be kept out of the loop, as it divides by 10
// forever; it stays 0 with none.
std::uint64_t Significand(std::uint64_t value, int& trailingZeros) {
    trailingZeros = 0;
    while (value != 0 && value % 10 == 0) {
        value /= 10;
        ++trailingZeros;
    }
    return value;
}

// The numbers of one group, a line after another.
struct GroupNumbers {
    const Number* numbers;
    std::size_t count, lines;

    // Here a line's numbers lie together, while the reader stores a place's numbers together.
    // Signed, because differences can fall below zero; numbers below 10^18 leave room for the four
    // terms of kDistanceChange.
    std::int64_t At(std::size_t line, std::size_t place) const {
        return static_cast<std::int64_t>(numbers[line * count + place].value);
    }
    // The written value of a number in a mode other than kAsItStands.
    std::int64_t Difference(Mode mode, std::size_t l, std::size_t p) const {
        switch (mode) {
            case kFromLineBefore:
                return At(l, p) - (l > 0 ? At(l - 1, p) : 0);
            case kFromTwoBefore:
                return At(l, p) - At(l, p - 2);
            default:
                // If 200 and 210 are followed by 203 and 212, the distance goes from 10 to 9 and
                // -1 is written. Must remain the exact inverse of the bases in the reader's
                // DecodeColumn.
                return At(l, p) - At(l, p - 2) - (l > 0 ? At(l - 1, p) - At(l - 1, p - 2) : 0);
        }
    }
    // The mode whose written values take the fewest bits, roughly, judged
    // on up to kSampledLines lines spread over the group.
    Mode CheapestMode(std::size_t p) const {
        std::array<long, kModeCount> cost{};
        // Rounded down, so short groups are read whole and longer ones at even steps: 1000 lines
        // give step 15 and 67 sampled lines.
        const std::size_t step = std::max<std::size_t>(1, lines / kSampledLines);
        for (std::size_t l = 0; l < lines; l += step) {
            cost[kFromLineBefore] += std::bit_width(ZigZag(Difference(kFromLineBefore, l, p)));
            if (p >= 2) {
                cost[kFromTwoBefore] += std::bit_width(ZigZag(Difference(kFromTwoBefore, l, p)));
                cost[kDistanceChange] += std::bit_width(ZigZag(Difference(kDistanceChange, l, p)));
            }
            int zeros = 0;
            cost[kAsItStands] +=
                std::bit_width(Significand(numbers[l * count + p].value, zeros)) + 1;
        }
        // Places 0 and 1 have no place two before them, where p - 2 would wrap. A cost above
        // kAsItStands keeps both modes from being chosen.
        if (p < 2) cost[kFromTwoBefore] = cost[kDistanceChange] = cost[kAsItStands] + 1;
        return static_cast<Mode>(std::min_element(cost.begin(), cost.end()) - cost.begin());
    }
};

}  // namespace

PackedLinesWriter::PackedLinesWriter(std::function<bool(std::string_view)> out)
    : out_(std::move(out)) {
    failed_ = !out_(kMagic);
}

bool PackedLinesWriter::Add(std::string_view line) {
    if (failed_) return false;
    text_.append(line);
    // Lines are stored without a separator, so these ends are the only record of where one stops.
    lineEnd_.push_back(text_.size());
    if (lineEnd_.size() >= kChunkLines || text_.size() >= kChunkText) return Flush();
    return true;
}

bool PackedLinesWriter::Finish() {
    return !failed_ && Flush();
}

bool PackedLinesWriter::Flush() {
    // With nothing held no chunk is written, so Finish after a full chunk, or without any Add,
    // adds no bytes.
    if (lineEnd_.empty()) return true;
    shapes_.clear();
    numbers_.clear();
    shapeStart_.assign(1, 0);
    numberStart_.assign(1, 0);
    std::size_t begin = 0;
    for (const std::size_t end : lineEnd_) {
        // The shape pieces are views, so text_ must stay unchanged until the last of them is in
        // body_.
        Cut(std::string_view(text_).substr(begin, end - begin), shape_, lineNumbers_);
        shapes_.insert(shapes_.end(), shape_.begin(), shape_.end());
        numbers_.insert(numbers_.end(), lineNumbers_.begin(), lineNumbers_.end());
        // Both start lists hold one entry more than there are lines, so that line + 1 is valid for
        // the last line too.
        shapeStart_.push_back(shapes_.size());
        numberStart_.push_back(numbers_.size());
        begin = end;
    }
    const auto shapeOf = [this](std::size_t line) {
        return std::span<const std::string_view>(shapes_).subspan(
            shapeStart_[line], shapeStart_[line + 1] - shapeStart_[line]);
    };
    std::vector<std::size_t> groupStarts;
    for (std::size_t line = 0; line < lineEnd_.size(); ++line) {
        // Only neighbours are compared: shapes A A B A make three groups, starting at 0, 2 and 3,
        // and the end 4 is added after the loop.
        if (line == 0 || !std::ranges::equal(shapeOf(line), shapeOf(line - 1)))
            groupStarts.push_back(line);
    }
    groupStarts.push_back(lineEnd_.size());

    body_.clear();
    for (std::string& place : places_) place.clear();
    std::size_t places = 0;
    PutVarint(body_, groupStarts.size() - 1);
    for (std::size_t g = 0; g + 1 < groupStarts.size(); ++g) {
        const std::size_t first = groupStarts[g];
        const std::span<const std::string_view> groupShape = shapeOf(first);
        const GroupNumbers group{numbers_.data() + numberStart_[first], groupShape.size() - 1,
                                 groupStarts[g + 1] - first};
        PutVarint(body_, group.lines);
        PutVarint(body_, group.count);
        for (const std::string_view piece : groupShape) PutText(body_, piece);
        places = std::max(places, group.count);
        // Resized before the references below are taken, since growing would leave them dangling.
        if (places_.size() < 3 * places) places_.resize(3 * places);
        for (std::size_t p = 0; p < group.count; ++p) {
            const Mode mode = group.CheapestMode(p);
            std::string& values = places_[3 * p];
            std::string& forms = places_[3 * p + 1];
            std::string& zeros = places_[3 * p + 2];
            // Earlier groups' bytes are already in these streams; the column's own sizes are the
            // growth from here.
            const std::size_t valuesBefore = values.size(), formsBefore = forms.size(),
                              zerosBefore = zeros.size();
            const unsigned form = group.numbers[p].Form();
            bool sameForm = true;
            for (std::size_t l = 0; l < group.lines; ++l) {
                const Number& number = group.numbers[l * group.count + p];
                if (mode == kAsItStands) {
                    int trailing = 0;
                    PutVarint(values, Significand(number.value, trailing));
                    zeros.push_back(static_cast<char>(trailing));
                } else {
                    PutVarint(values, ZigZag(group.Difference(mode, l, p)));
                }
                sameForm = sameForm && number.Form() == form;
            }
            // Forms are written only when they differ within the group; otherwise the one form
            // goes into the header as form + 1, which keeps 0 free to mean that they vary.
            if (!sameForm) {
                for (std::size_t l = 0; l < group.lines; ++l)
                    PutVarint(forms, group.numbers[l * group.count + p].Form());
            }
            body_.push_back(static_cast<char>(mode));
            PutVarint(body_, sameForm ? form + 1 : 0);
            PutVarint(body_, values.size() - valuesBefore);
            PutVarint(body_, forms.size() - formsBefore);
            PutVarint(body_, zeros.size() - zerosBefore);
        }
    }
    PutVarint(body_, places);
    // places_ may be longer from an earlier chunk, so only this chunk's places are written.
    for (std::size_t k = 0; k < 3 * places; ++k) PutText(body_, places_[k]);
    text_.clear();
    lineEnd_.clear();

    std::string size;
    PutVarint(size, body_.size());
    // The size goes first, as the reader needs it to know how much to read; if it is refused, the
    // body is not offered.
    failed_ = !out_(size) || !out_(body_);
    return !failed_;
}
