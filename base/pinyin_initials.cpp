/*
 * Finds the pinyin initials of GBK text and matches typed letters against them. InitialsAt gives
 * the possible initials of one character as a set of bits, and MatchesInitials tests one letter's
 * bit against each set, so any reading will do. InitialsOf needs a single letter and takes the
 * usual reading from the high bits of the same table entry.
 */
#include "base/pinyin_initials.h"

#include "base/gbk_text.h"

namespace {

// The low 26 bits, one for each letter; as a mask it removes the usual reading's number.
constexpr std::uint32_t kEveryReading = (std::uint32_t{1} << 26) - 1;

std::uint32_t LetterBit(char letter) {
    // Setting 0x20 lowers a capital, so 'C' and 'c' both give bit 2. The letter must be an ASCII
    // letter, or the shift leaves its range.
    return std::uint32_t{1} << ((letter | 0x20) - 'a');
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::uint32_t InitialsAt(std::string_view text, std::size_t i) {
    if (i >= text.size()) return 0;
    if (GbkCharLength(text, i) == 1) return IsAsciiLetter(text[i]) ? LetterBit(text[i]) : 0;
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    // Row 3 of GB2312 holds the full-width forms of ASCII.
    if (lead == 0xA3 && trail >= 0x80 && IsAsciiLetter(static_cast<char>(trail - 0x80)))
        return LetterBit(static_cast<char>(trail - 0x80));
    // These bounds keep the table index below within its rows and cells.
    if (lead < 0xB0 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return 0;
    // A row has 94 cells, so 0xB0A1 is entry 0 and 0xB1A1 entry 94.
    return kGb2312Initials[(lead - 0xB0) * kGb2312Cells + (trail - 0xA1)] & kEveryReading;
}

bool IsInitialsQuery(std::string_view text) {
    // Without this an empty query would match any name that has a character.
    if (text.empty()) return false;
    for (const char c : text)
        if (!IsAsciiLetter(c)) return false;
    return true;
}

bool MatchesInitials(std::string_view text, std::string_view letters) {
    if (!IsInitialsQuery(letters)) return false;
    // Each character may begin the match, so the letters can also stand for the middle of a name.
    for (std::size_t start = 0; start < text.size(); start += GbkCharLength(text, start)) {
        std::size_t at = start, matched = 0;
        while (matched < letters.size() && at < text.size() &&
               (InitialsAt(text, at) & LetterBit(letters[matched])) != 0) {
            at += GbkCharLength(text, at);
            ++matched;
        }
        if (matched == letters.size()) return true;
    }
    return false;
}

std::string InitialsOf(std::string_view text) {
    std::string initials;
    for (std::size_t at = 0; at < text.size(); at += GbkCharLength(text, at)) {
        const char c = text[at];
        const auto lead = static_cast<unsigned char>(c);
        if (GbkCharLength(text, at) == 1) {
            if (IsAsciiLetter(c)) initials += static_cast<char>(c & ~0x20);
            if ((c >= '0' && c <= '9') || c == '*' || c == '-') initials += c;
        } else if (lead >= 0xB0 && lead <= 0xF7) {
            const auto trail = static_cast<unsigned char>(text[at + 1]);
            if (trail < 0xA1 || trail > 0xFE) continue;
            const std::uint32_t usual =
                kGb2312Initials[(lead - 0xB0) * kGb2312Cells + (trail - 0xA1)] >>
                kUsualInitialShift;
            // The number counts from 1, which leaves 0 for no usual reading: 1 gives 'A' and 25
            // gives 'Y'.
            if (usual != 0) initials += static_cast<char>('A' + usual - 1);
        } else if (const std::uint32_t bits = InitialsAt(text, at); bits != 0) {
            // A full-width letter: its one bit.
            int letter = 0;
            while ((bits >> letter) != 1) ++letter;
            initials += static_cast<char>('A' + letter);
        }
    }
    return initials;
}
