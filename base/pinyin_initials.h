#pragma once
// The pinyin initials of names, so that a search for "pfyh" finds 浦发银行,
// as users know it from other market programs. A character read more than
// one way has each reading's initial (行: h and x), so "pfyh" finds the bank
// and "hy" still finds 行业.
#include <cstdint>
#include <string>
#include <string_view>

// The Chinese characters of GB2312: lead bytes 0xB0-0xF7, trail bytes
// 0xA1-0xFE. Bit n of an entry (n < 26): a reading begins with 'a' + n;
// bits kUsualInitialShift and up: n + 1 for the usual reading's 'a' + n.
inline constexpr int kGb2312Rows = 0xF7 - 0xB0 + 1;
inline constexpr int kGb2312Cells = 0xFE - 0xA1 + 1;
inline constexpr int kUsualInitialShift = 27;
extern const std::uint32_t kGb2312Initials[kGb2312Rows * kGb2312Cells];

// The initials of the GBK character that starts at text[i], as bits (bit 0:
// 'a'): an ASCII or full-width letter is itself in either case, a Chinese
// character of GB2312 has its readings' initials; anything else has none.
std::uint32_t InitialsAt(std::string_view text, std::size_t i);

// True for a text of ASCII letters alone: a search takes it as initials too.
bool IsInitialsQuery(std::string_view text);

// True when the letters (ASCII, either case) are the initials of consecutive
// characters of the GBK text.
bool MatchesInitials(std::string_view text, std::string_view letters);

// The initials of a name as one text: each Chinese character of GB2312 by the
// initial of its usual reading (as stock names read it: 银行 YH, 重庆 CQ), ASCII and full-width
// letters as capitals, ASCII digits and the marks "*" and "-" as themselves ("*ST康美" gives
// "*STKM"); other characters are left out.
std::string InitialsOf(std::string_view text);
