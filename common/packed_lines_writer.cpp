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
constexpr std::size_t kChunkText = std::size_t{4} << 20;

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
                return At(l, p) - At(l, p - 2) - (l > 0 ? At(l - 1, p) - At(l - 1, p - 2) : 0);
        }
    }
    // The mode whose written values take the fewest bits, roughly.
    Mode CheapestMode(std::size_t p) const {
        std::array<long, kModeCount> cost{};
        for (std::size_t l = 0; l < lines; ++l) {
            cost[kFromLineBefore] += std::bit_width(ZigZag(Difference(kFromLineBefore, l, p)));
            if (p >= 2) {
                cost[kFromTwoBefore] += std::bit_width(ZigZag(Difference(kFromTwoBefore, l, p)));
                cost[kDistanceChange] += std::bit_width(ZigZag(Difference(kDistanceChange, l, p)));
            }
            int zeros = 0;
            cost[kAsItStands] +=
                std::bit_width(Significand(numbers[l * count + p].value, zeros)) + 1;
        }
        if (p < 2) cost[kFromTwoBefore] = cost[kDistanceChange] = cost[kAsItStands] + 1;
        return static_cast<Mode>(std::min_element(cost.begin(), cost.end()) - cost.begin());
    }
};

struct Place {
    std::string values, forms, zeros;
};

}  // namespace

PackedLinesWriter::PackedLinesWriter(std::function<bool(std::string_view)> out)
    : out_(std::move(out)) {
    failed_ = !out_(kMagic);
}

bool PackedLinesWriter::Add(std::string_view line) {
    if (failed_) return false;
    text_.append(line);
    lineEnd_.push_back(text_.size());
    if (lineEnd_.size() >= kChunkLines || text_.size() >= kChunkText) return Flush();
    return true;
}

bool PackedLinesWriter::Finish() {
    return !failed_ && Flush();
}

bool PackedLinesWriter::Flush() {
    if (lineEnd_.empty()) return true;
    // Every line cut, its shape and numbers laid out one line after another.
    std::vector<std::string_view> shapes, shape;
    std::vector<Number> numbers, lineNumbers;
    std::vector<std::size_t> shapeStart{0}, numberStart{0};
    std::size_t begin = 0;
    for (const std::size_t end : lineEnd_) {
        Cut(std::string_view(text_).substr(begin, end - begin), shape, lineNumbers);
        shapes.insert(shapes.end(), shape.begin(), shape.end());
        numbers.insert(numbers.end(), lineNumbers.begin(), lineNumbers.end());
        shapeStart.push_back(shapes.size());
        numberStart.push_back(numbers.size());
        begin = end;
    }
    const auto shapeOf = [&](std::size_t line) {
        return std::span<const std::string_view>(shapes).subspan(
            shapeStart[line], shapeStart[line + 1] - shapeStart[line]);
    };
    std::vector<std::size_t> groupStarts;
    for (std::size_t line = 0; line < lineEnd_.size(); ++line) {
        if (line == 0 || !std::ranges::equal(shapeOf(line), shapeOf(line - 1)))
            groupStarts.push_back(line);
    }
    groupStarts.push_back(lineEnd_.size());

    std::string body;
    std::vector<Place> places;
    PutVarint(body, groupStarts.size() - 1);
    for (std::size_t g = 0; g + 1 < groupStarts.size(); ++g) {
        const std::size_t first = groupStarts[g];
        const std::span<const std::string_view> groupShape = shapeOf(first);
        const GroupNumbers group{numbers.data() + numberStart[first], groupShape.size() - 1,
                                 groupStarts[g + 1] - first};
        PutVarint(body, group.lines);
        PutVarint(body, group.count);
        for (const std::string_view piece : groupShape) PutText(body, piece);
        if (places.size() < group.count) places.resize(group.count);
        for (std::size_t p = 0; p < group.count; ++p) {
            const Mode mode = group.CheapestMode(p);
            Place& place = places[p];
            const std::size_t values = place.values.size(), forms = place.forms.size(),
                              zeros = place.zeros.size();
            const unsigned form = group.numbers[p].Form();
            bool sameForm = true;
            for (std::size_t l = 0; l < group.lines; ++l) {
                const Number& number = group.numbers[l * group.count + p];
                if (mode == kAsItStands) {
                    int trailing = 0;
                    PutVarint(place.values, Significand(number.value, trailing));
                    place.zeros.push_back(static_cast<char>(trailing));
                } else {
                    PutVarint(place.values, ZigZag(group.Difference(mode, l, p)));
                }
                sameForm = sameForm && number.Form() == form;
            }
            if (!sameForm) {
                for (std::size_t l = 0; l < group.lines; ++l)
                    PutVarint(place.forms, group.numbers[l * group.count + p].Form());
            }
            body.push_back(static_cast<char>(mode));
            PutVarint(body, sameForm ? form + 1 : 0);
            PutVarint(body, place.values.size() - values);
            PutVarint(body, place.forms.size() - forms);
            PutVarint(body, place.zeros.size() - zeros);
        }
    }
    PutVarint(body, places.size());
    for (const Place& place : places) {
        PutText(body, place.values);
        PutText(body, place.forms);
        PutText(body, place.zeros);
    }
    text_.clear();
    lineEnd_.clear();

    std::string size;
    PutVarint(size, body.size());
    failed_ = !out_(size) || !out_(body);
    return !failed_;
}
