/*
 * Splits a line into decimal numbers and the texts around them, and writes numbers, varints and
 * texts out again. A Number holds its digits as one integer without the point, plus the count of
 * fraction digits and of leading zeros, so that the original spelling can be restored. The texts
 * Cut gives are views into the line, which must outlive them.
 */
#include "common/packed_lines_format.h"

namespace packed_lines {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Two digits at a time, from the right.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        // The pair for 42 lies at 84 and 85.
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

}  // namespace

void Cut(std::string_view line, std::vector<std::string_view>& shape,
         std::vector<Number>& numbers) {
    shape.clear();
    numbers.clear();
    std::size_t textStart = 0, i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        if (!IsDigit(line[i])) {
            ++i;
            continue;
        }
        shape.push_back(line.substr(textStart, i - textStart));
        // A longer run of digits is split: the next number follows with an empty text between
        // them.
        std::size_t integerEnd = i;
        while (integerEnd < n && IsDigit(line[integerEnd]) &&
               integerEnd - i < static_cast<std::size_t>(kMaxDigits))
            ++integerEnd;
        std::size_t end = integerEnd;
        if (integerEnd + 1 < n && line[integerEnd] == '.' && IsDigit(line[integerEnd + 1])) {
            std::size_t fractionEnd = integerEnd + 1;
            while (fractionEnd < n && IsDigit(line[fractionEnd])) ++fractionEnd;
            // The fraction is taken whole or not at all. If both parts together exceed kMaxDigits,
            // the point opens the next text and the fraction's digits start a new number.
            if (fractionEnd - i - 1 <= static_cast<std::size_t>(kMaxDigits)) end = fractionEnd;
        }
        Number number;
        for (std::size_t k = i; k < end; ++k) {
            if (line[k] != '.')
                number.value = number.value * 10 + static_cast<unsigned>(line[k] - '0');
        }
        // "12.50" gives value 1250 and fraction 2.
        number.fraction = static_cast<std::uint8_t>(end == integerEnd ? 0 : end - integerEnd - 1);
        number.zeros = 0;
        number.zeros =
            static_cast<std::uint8_t>(static_cast<int>(integerEnd - i) - IntegerDigits(number));
        numbers.push_back(number);
        i = textStart = end;
    }
    // Added even when empty, so shape has one entry more than numbers: "a12b3" gives "a", "b", ""
    // around 12 and 3.
    shape.push_back(line.substr(textStart));
}

char* Render(char* out, const Number& number) {
    std::uint64_t value = number.value;
    // Digits come out from the right, so the end is fixed first; out needs room up to it. Value
    // 750 with 3 integer and 2 fraction digits fills 6 characters, "007.50".
    char* const end = out + number.integerDigits + number.fraction + (number.fraction > 0 ? 1 : 0);
    char* at = end;
    const auto put = [&at, &value](int count) {
        for (; count >= 2; count -= 2) {
            const std::size_t pair = static_cast<std::size_t>(value % 100) * 2;
            value /= 100;
            *--at = kDigitPairs[pair + 1];
            *--at = kDigitPairs[pair];
        }
        if (count == 1) {
            *--at = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    if (number.fraction > 0) {
        put(number.fraction);
        *--at = '.';
    }
    put(number.integerDigits);
    return end;
}

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02, and 0 still takes one byte.
void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void PutText(std::string& out, std::string_view text) {
    // The length goes first, so the text needs no terminator and may hold any byte.
    PutVarint(out, text.size());
    out.append(text);
}

}  // namespace packed_lines
