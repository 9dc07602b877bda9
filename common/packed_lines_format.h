#pragma once
// The packed form of lines (PackedLinesWriter, PackedLinesReader): what its
// writer and reader share.
//
// Each line is cut into its numbers (digits with at most one fraction, 18
// digits at most) and the text around them, its shape; lines of one shape
// that follow one another form a group. Within a group the numbers of one
// place are written in one of four modes, whichever is smallest for the
// group: the change from the line before, the distance from the number two
// places before (a price ladder), the change of that distance, or the number
// as it stands without its trailing zeros. The numbers of one place of every
// group of a chunk lie together, so that zstd over the whole packs them well;
// each group says how many bytes its column takes there, so that a reader can
// decode the few columns it needs.
//
//   stream = magic chunk*
//   chunk  = varint(size of body) body
//   body   = varint(groups) group* varint(places) place*
//   group  = varint(lines) varint(numbers) text(piece of shape){numbers + 1}
//            column{numbers}
//   column = byte(mode) varint(form + 1, or 0 when the forms vary)
//            varint(bytes of values) varint(bytes of forms) varint(bytes of zeros)
//   place  = text(values) text(forms) text(zeros): the group columns' bytes
//   text   = varint(size) bytes
//
// A number is its digits as one value, how many of them follow the point
// (the fraction) and how many zeros lead beyond the one a value below 1
// needs; its form is fraction + 19 * zeros.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace packed_lines {

inline constexpr std::string_view kMagic{"QVPLINE1", 8};

inline constexpr int kMaxDigits = 18;
inline constexpr unsigned kFormBase = kMaxDigits + 1;

inline constexpr std::array<std::uint64_t, kMaxDigits + 1> kPowers = [] {
    std::array<std::uint64_t, kMaxDigits + 1> powers{};
    std::uint64_t power = 1;
    for (auto& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();
// Numbers have 18 digits at most.
inline constexpr std::uint64_t kNumberLimit = kPowers[kMaxDigits];

enum Mode : std::uint8_t {
    kFromLineBefore = 0,  // change from the same place of the line before
    kFromTwoBefore = 1,   // distance from the number two places before
    kDistanceChange = 2,  // change of that distance from the line before
    kAsItStands = 3,      // the digits without trailing zeros, and their count
    kModeCount = 4,
};

struct Number {
    std::uint64_t value = 0;
    std::uint8_t fraction = 0;
    std::uint8_t zeros = 0;
    std::uint8_t integerDigits = 0;  // worked out by the reader
    unsigned Form() const { return fraction + kFormBase * zeros; }
};

inline int DigitCount(std::uint64_t value) {
    // log10 from log2, corrected by one comparison (values stay below 10^18).
    const int guess = (std::bit_width(value | 1) * 1233) >> 12;
    return guess + (value >= kPowers[static_cast<std::size_t>(guess)] ? 1 : 0);
}

inline int IntegerDigits(const Number& number) {
    return (DigitCount(number.value) > number.fraction ? DigitCount(number.value) - number.fraction
                                                       : 1) +
           number.zeros;
}

// The line cut into its shape (the text before, between and after the
// numbers) and its numbers.
void Cut(std::string_view line, std::vector<std::string_view>& shape, std::vector<Number>& numbers);
// Writes the number's text at out (integerDigits set); where it ends.
char* Render(char* out, const Number& number);

inline std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

inline std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

void PutVarint(std::string& out, std::uint64_t value);
void PutText(std::string& out, std::string_view text);

// Reads what PutVarint and PutText wrote, failing (for good) past the end.
class Cursor {
public:
    explicit Cursor(std::string_view data = {}) : data_(data) {}
    bool Failed() const { return failed_; }
    std::uint64_t Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64 && at_ < data_.size(); shift += 7) {
            const auto byte = static_cast<unsigned char>(data_[at_++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        failed_ = true;
        return 0;
    }
    std::string_view Bytes(std::uint64_t size) {
        if (size > data_.size() - at_) {
            failed_ = true;
            return {};
        }
        const std::string_view bytes = data_.substr(at_, size);
        at_ += size;
        return bytes;
    }
    std::string_view Text() { return Bytes(Varint()); }

private:
    std::string_view data_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace packed_lines
