/*
 * Hands out a text held in memory from one position that all reading methods share, so each
 * continues where the last one stopped until Rewind, Load or SetText goes back to the start.
 * TakeLine cuts the raw line, NextLine trims it, and FindLine and NextValueLine build on NextLine.
 */
#include "base/line_reader.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

#include "base/gbk_text.h"

int LineReader::Load(const std::string& path) {
    text_.clear();
    position_ = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) return 1;
    text_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const std::size_t nul = text_.find('\0');
    if (nul != std::string::npos) text_.resize(nul);
    return 0;
}

void LineReader::SetText(const std::string& text) {
    text_ = text;
    position_ = 0;
}

bool LineReader::TakeLine(std::string& line) {
    // Line ends at the very start of the text are a break too, not an empty line.
    position_ = std::min(text_.find_first_not_of("\r\n", position_), text_.size());
    if (position_ >= text_.size()) return false;
    std::size_t end = text_.find_first_of("\r\n", position_);
    if (end == std::string::npos) end = text_.size();
    line.assign(text_, position_, end - position_);
    // The whole run of breaks is passed at once: in "a\r\n\r\nb" the line ends at 1 and the
    // position moves to 5, the "b".
    position_ = text_.find_first_not_of("\r\n", end);
    if (position_ == std::string::npos) position_ = text_.size();
    return true;
}

int LineReader::NextLine(std::string& line) {
    std::string raw;
    if (!TakeLine(raw)) return 1;
    line = TrimAscii(raw);
    return 0;
}

int LineReader::NextRawLine(std::string& line) {
    line.clear();
    return TakeLine(line) ? 0 : 1;
}

int LineReader::FindLine(const std::string& key) {
    std::string line;
    while (NextLine(line) == 0) {
        if (GbkCompareNoCase(line, key) == 0) return 0;
    }
    return 1;
}

int LineReader::NextValueLine(std::string& line) {
    std::string candidate;
    while (NextLine(candidate) == 0) {
        // With position 0, rfind tests only the start of the line, so a "//" inside an address
        // does no harm.
        if (candidate.rfind("//", 0) == 0) continue;
        line = candidate;
        return 0;
    }
    return 1;
}

int LineReader::LineCount() const {
    // The cap leaves room for the 1 added afterwards.
    const auto breaks = std::count(text_.begin(), text_.end(), '\n');
    return static_cast<int>(std::min<std::ptrdiff_t>(breaks, INT_MAX - 1)) + 1;
}
