/*
 * Matches a run of typed letters against the pinyin initials of a GBK text. Each character becomes
 * a bit mask of letters, so one that carries several initials matches any of them, and a mask of 0
 * matches nothing. MatchesInitials tries the query from each character on, comparing masks letter
 * by letter.
 */
#include "stock_hall/pinyin_initials.h"

#include "base/gbk_text.h"

namespace {

std::uint32_t LetterBit(char letter) {
    // Setting 0x20 folds upper case to lower: 'C' and 'c' both give bit 2. Only for ASCII letters;
    // others could shift out of range.
    return std::uint32_t{1} << ((letter | 0x20) - 'a');
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::uint32_t InitialsAt(std::string_view text, std::size_t i) {
    if (i >= text.size()) return 0;
    // Past this line a second byte is read, which relies on GbkCharLength giving 1 when there is
    // none.
    if (GbkCharLength(text, i) == 1) return IsAsciiLetter(text[i]) ? LetterBit(text[i]) : 0;
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    // Row 3 of GB2312 holds the full-width forms of ASCII.
    if (lead == 0xA3 && trail >= 0x80 && IsAsciiLetter(static_cast<char>(trail - 0x80)))
        return LetterBit(static_cast<char>(trail - 0x80));
    if (lead < 0xB0 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return 0;
    // One row of kGb2312Cells per lead byte: 0xB0 0xA1 is entry 0, 0xB1 0xA3 is entry kGb2312Cells
    // + 2.
    return kGb2312Initials[(lead - 0xB0) * kGb2312Cells + (trail - 0xA1)];
}

bool IsInitialsQuery(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!IsAsciiLetter(c)) return false;
    return true;
}

bool MatchesInitials(std::string_view text, std::string_view letters) {
    if (!IsInitialsQuery(letters)) return false;
    // Steps by whole characters, so a match never starts on a trail byte. For "*ST" and "st", the
    // star's mask is 0, then S and T match in turn.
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
