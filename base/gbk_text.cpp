/*
 * Searches, compares, trims and converts GBK text. Search and lower-casing step through the text
 * by GbkCharLength from its first byte, while the comparison lowers copies of both texts and then
 * goes byte by byte. Both conversions run through a Converter kept for each thread and direction,
 * which replaces what iconv refuses and carries on behind it.
 */
#include "base/gbk_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

std::size_t GbkFind(std::string_view text, std::string_view needle, std::size_t start) {
    // An empty needle is found at start itself, even at the very end of the text, but not beyond
    // it.
    if (needle.empty()) return start <= text.size() ? start : std::string_view::npos;
    // The walk begins at 0 because a byte alone does not tell whether it leads or trails. A start
    // inside a character moves on to the next one: with two-byte characters throughout, start 3
    // searches from 4.
    std::size_t i = 0;
    while (i < start && i < text.size()) i += GbkCharLength(text, i);
    for (; i + needle.size() <= text.size(); i += GbkCharLength(text, i)) {
        if (text.compare(i, needle.size(), needle) == 0) return i;
    }
    return std::string_view::npos;
}

bool GbkContains(std::string_view text, std::string_view needle) {
    return GbkFind(text, needle) != std::string_view::npos;
}

std::string GbkAsciiLower(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t length = GbkCharLength(out, i);
        // A trail byte can have the value of a capital, as in 0x81 0x41; lowering it would turn
        // the pair into another character.
        if (length == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
        i += length;
    }
    return out;
}

int GbkCompareNoCase(std::string_view a, std::string_view b) {
    const std::string lowA = GbkAsciiLower(a);
    const std::string lowB = GbkAsciiLower(b);
    const std::size_t n = std::min(lowA.size(), lowB.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and sort before ASCII.
        const auto x = static_cast<unsigned char>(lowA[i]);
        const auto y = static_cast<unsigned char>(lowB[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (lowA.size() == lowB.size()) return 0;
    return lowA.size() < lowB.size() ? -1 : 1;
}

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimAscii(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsAsciiSpace(text[begin])) ++begin;
    while (end > begin && IsAsciiSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

namespace {

// One iconv descriptor per conversion and thread: iconv_t is not thread-safe.
class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
    }
    ~Converter() { iconv_close(handle_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts input; on a sequence it cannot take, skips `skip(input, at)`
    // bytes and writes `replacement` instead.
    template <typename SkipFn>
    std::string Convert(std::string_view input, std::string_view replacement, SkipFn skip) {
        // A call without buffers returns the descriptor to its initial state, so nothing is
        // carried over from an earlier text.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(input.size() * 3 / 2 + 8);
        char buffer[4096];
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
            // iconv moves its pointers on even when it then stops at an error, so the output made
            // so far is kept first.
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (result != static_cast<std::size_t>(-1)) continue;
            // A full buffer is no fault of the input: the next turn continues at the advanced
            // position with the buffer empty again.
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (truncated sequence at the end): replace and go on.
            const std::size_t at = input.size() - inLeft;
            // At least one byte is skipped so that the loop advances, and at most inLeft so that
            // the unsigned count cannot wrap.
            const std::size_t n = std::min(inLeft, std::max<std::size_t>(1, skip(input, at)));
            out.append(replacement);
            in += n;
            inLeft -= n;
            iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t handle_;
};

// Length of the UTF-8 sequence starting at `at`, or 1 when it is not a valid one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF, so
    // neither counts as a lead.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 1;
    if (at + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    thread_local Converter converter("UTF-8", "GB18030");
    // Only the refused byte is dropped, so decoding resumes at the byte right after it.
    return converter.Convert(gbk, "\xEF\xBF\xBD",
                             [](std::string_view, std::size_t) { return std::size_t{1}; });
}

std::string Utf8ToGbk(std::string_view utf8) {
    thread_local Converter converter("GBK", "UTF-8");
    // Skipping by whole sequence gives one "?" for a valid character that GBK lacks, not one for
    // each of its bytes.
    return converter.Convert(utf8, "?", Utf8SequenceLength);
}

bool LooksLikeUtf8(const std::string& text) {
    bool wide = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 110 means 2, 1110 means 3 and 11110
        // means 4. A stray continuation byte gets 0 and ends the check.
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        wide = wide || length > 1;
        i += length;
    }
    return wide;
}
