#pragma once
// Reads the delimited fields of one quote payload front to back, each number in
// the same pass that finds the field's end: a whole-market answer costs no
// allocation and no second look at a byte. A field past the last reads as the
// empty text and 0, as with FieldList. The readers call these thirty to fifty
// times a line, so they are inline.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/text_utils.h"

class QuoteFields {
public:
    // The byte after the payload (its closing double quote, or the delimiter
    // of an outer field) must be readable and no digit or ".": it ends
    // every number, so the loops over digits need no other bound.
    QuoteFields(std::string_view payload, char delimiter)
        : at_(payload.data()), end_(payload.data() + payload.size()), delimiter_(delimiter) {}

    // False once every field has been read ("a,b" has two fields, "" one).
    bool HasMore() const { return !done_; }

    // Eight bytes at a time: the texts read (a time stamp, a trade) are long.
    std::string_view Text() {
        const char* const start = at_;
        const char* p = at_;
        for (; end_ - p >= 8; p += 8) {
            const std::uint64_t marks = DelimiterBytes(p);
            if (marks != 0) {
                p += std::countr_zero(marks) / 8;
                Advance(p);
                return {start, static_cast<std::size_t>(p - start)};
            }
        }
        while (p < end_ && *p != delimiter_) ++p;
        Advance(p);
        return {start, static_cast<std::size_t>(p - start)};
    }
    // GBK text, cut at character boundaries: a delimiter that is the trail
    // byte of a double-byte character (as "~" can be) does not end it.
    std::string_view GbkText() {
        const char* const start = at_;
        const char* p = at_;
        while (p < end_ && *p != delimiter_) {
            const auto byte = static_cast<unsigned char>(*p);
            p += (byte >= 0x81 && byte <= 0xFE && p + 1 < end_) ? 2 : 1;
        }
        Advance(p);
        return {start, static_cast<std::size_t>(p - start)};
    }
    // Fields skipped are passed eight bytes at a time, their delimiters
    // counted, not found one after the other.
    void Skip(int count = 1) {
        const char* p = at_;
        for (; count > 0 && !done_ && end_ - p >= 8; p += 8) {
            std::uint64_t marks = DelimiterBytes(p);
            const int here = static_cast<int>(((marks >> 7) * kOnes) >> 56);
            if (here < count) {
                count -= here;
                continue;
            }
            for (int i = 1; i < count; ++i) marks &= marks - 1;
            Advance(p + std::countr_zero(marks) / 8);
            return;
        }
        at_ = p;
        for (; count > 0; --count) Text();
    }

    // ParseDouble's value of the field.
    double Number() {
        const Decimal number = ReadDecimal();
        if (!number.plain) return done_ ? 0 : ParseDouble(Text());
        Advance(number.stop);
        // At most fifteen digits: the signed conversion, one instruction.
        return static_cast<double>(static_cast<std::int64_t>(number.digits)) /
               kPowersOfTen[number.fraction];
    }
    // Integer, for a field whose length differs from line to line (a book's
    // volumes in shares): one to seven digits are read from the eight bytes
    // at the field, without a branch on their count that a processor would
    // guess wrong. A field of a digit or two reads faster with Integer.
    int WideInteger() {
        if (end_ - at_ >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, at_, 8);
            const int count = LeadingDigitCount(chunk);
            const char* const stop = at_ + count;
            if (count > 0 && count < 8 && *stop == delimiter_) {
                Advance(stop);
                return static_cast<int>(ValueOfLeadingDigits(chunk, count));
            }
        }
        return Integer();
    }

    // ParseInt's value of the field.
    int Integer() {
        const Decimal number = ReadDecimal();
        if (!number.plain || number.point || number.digits > INT32_MAX)
            return done_ ? 0 : ParseInt(Text());
        Advance(number.stop);
        return static_cast<int>(number.digits);
    }

private:
    static constexpr int kMaxPlainDigits = 15;  // exact in a double
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

    // A plain decimal, digits[.digits] with 1 to 15 digits, that fills its
    // field: the exact integer of its digits divided by an exact power of ten
    // is the correctly rounded value, the one ParseDouble gives. The fields
    // read are prices, volumes and amounts: a sign is rare enough for the
    // general parser to read.
    struct Decimal {
        bool plain = false;
        bool point = false;
        int fraction = 0;  // digits after the point
        std::uint64_t digits = 0;
        const char* stop = nullptr;  // the byte after the number
    };

    // How many of the eight bytes of chunk, first to last, are digits before
    // any other byte. Per byte: the high nibble of a digit is 3, and adding 6
    // keeps it 3. A carry out of a byte that is no digit spoils only the
    // bytes after it.
    static int LeadingDigitCount(std::uint64_t chunk) {
        constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0, kThrees = 0x3333333333333333;
        const std::uint64_t misses =
            ((chunk & kHigh) | (((chunk + 0x0606060606060606) & kHigh) >> 4)) ^ kThrees;
        return std::countr_zero(misses) / 8;
    }

    // The value of the first count (1 to 7) digits of chunk: moved to the top
    // bytes, zeros before them, and added in pairs, fours and eights.
    static std::uint64_t ValueOfLeadingDigits(std::uint64_t chunk, int count) {
        std::uint64_t digits = (chunk & 0x0F0F0F0F0F0F0F0F) << (8 * (8 - count));
        digits = digits * 10 + (digits >> 8);
        return (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
                (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
               32;
    }

    // 0-9 for a digit, 10 or more for any other byte.
    static unsigned DigitValue(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }

    Decimal ReadDecimal() const {
        Decimal number;
        const char* p = at_;
        const char* const whole = p;
        std::uint64_t digits = 0;
        for (unsigned d; (d = DigitValue(*p)) < 10; ++p) digits = digits * 10 + d;
        int count = static_cast<int>(p - whole);
        number.point = *p == '.';
        if (number.point) {
            const char* const first = ++p;
            for (unsigned d; (d = DigitValue(*p)) < 10; ++p) digits = digits * 10 + d;
            number.fraction = static_cast<int>(p - first);
            count += number.fraction;
        }
        number.digits = digits;
        number.stop = p;
        // Past the last field at_ is the end, whose byte is no digit: count is 0.
        number.plain = static_cast<unsigned>(count - 1) < unsigned{kMaxPlainDigits} &&
                       (*p == delimiter_ || p == end_);
        return number;
    }

    static constexpr std::uint64_t kOnes = 0x0101010101010101, kLow7 = 0x7F7F7F7F7F7F7F7F;

    // 0x80 in each of the eight bytes at p that is the delimiter, 0 elsewhere.
    std::uint64_t DelimiterBytes(const char* p) const {
        std::uint64_t chunk;
        std::memcpy(&chunk, p, 8);
        const std::uint64_t x = chunk ^ (kOnes * static_cast<unsigned char>(delimiter_));
        return ~(((x & kLow7) + kLow7) | x | kLow7);
    }

    // Moves past the delimiter at p, or past the end.
    void Advance(const char* p) {
        if (p >= end_) done_ = true;
        at_ = p >= end_ ? end_ : p + 1;
    }

    const char* at_;
    const char* end_;
    char delimiter_;
    bool done_ = false;
};
