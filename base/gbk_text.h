#pragma once
// GBK text helpers. The core keeps every stored, sent or received text as GBK
// bytes; these helpers walk such text character by character (a byte of
// 0x81..0xFE starts a two-byte character), so an ASCII needle never matches a
// trail byte and lower-casing never touches a double-byte character.
#include <string>
#include <string_view>

// Length in bytes of the character that starts at text[i].
inline std::size_t GbkCharLength(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    return (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) ? 2 : 1;
}

// Position of needle in text at a character boundary at or after start, or npos.
std::size_t GbkFind(std::string_view text, std::string_view needle, std::size_t start = 0);
bool GbkContains(std::string_view text, std::string_view needle);

// ASCII letters lowered; double-byte characters unchanged.
std::string GbkAsciiLower(std::string_view text);

// Case-insensitive (ASCII only) comparison in GBK byte order: <0, 0 or >0.
int GbkCompareNoCase(std::string_view a, std::string_view b);

// Removes ASCII white space (space, TAB, CR, LF, VT, FF) from both ends.
std::string TrimAscii(std::string_view text);
bool IsAsciiSpace(char c);

// Conversions at the edges. Invalid or unmappable input is replaced ("?" in
// GBK, U+FFFD in UTF-8), never rejected. GbkToUtf8 decodes GB18030, the
// superset the quote service declares.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// A file's text that is valid UTF-8 with some non-ASCII text is UTF-8;
// anything else (pure ASCII included) may be taken as GBK.
bool LooksLikeUtf8(const std::string& text);

// A Chinese literal of the source (UTF-8) as GBK bytes, converted once per call.
inline std::string Gbk(std::string_view utf8) {
    return Utf8ToGbk(utf8);
}
