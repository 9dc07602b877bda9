/*
 * Turns the settings page into download entries and their paths into file system paths.
 * ReadUpdateList reads lines up to the begin marker, then hands the following ones to
 * ParseUpdateEntry, which cuts them with NextField.
 */
#include "common/update_list.h"

#include <cstddef>

#include "base/gbk_text.h"
#include "base/line_reader.h"
#include "common/relative_path.h"

namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxDigestLength = 51;

// The next run of characters other than blank and tab at or after start.
std::string NextField(const std::string& line, std::size_t& start) {
    // Moves start past the field, so repeated calls walk the line; once nothing is left they
    // return an empty string.
    const std::size_t begin = line.find_first_not_of(" \t", start);
    if (begin == std::string::npos) {
        start = line.size();
        return {};
    }
    std::size_t end = line.find_first_of(" \t", begin);
    if (end == std::string::npos) end = line.size();
    start = end;
    return line.substr(begin, end - begin);
}

}  // namespace

bool IsAcceptedPage(const std::string& page) {
    return page.size() > 1 && page.find(kPageEndMarker, 1) != std::string::npos;
}

bool IsListBeginLine(const std::string& line) {
    const std::string key = kListBeginKey;
    return line.size() >= key.size() && GbkCompareNoCase(line.substr(0, key.size()), key) == 0;
}

bool ParseUpdateEntry(const std::string& line, UpdateEntry& entry) {
    if (line.size() > kMaxLineLength) return false;
    std::size_t position = 0;
    UpdateEntry parsed;
    parsed.digest = NextField(line, position);
    parsed.path = NextField(line, position);
    parsed.address = NextField(line, position);
    // Fields fill from the left, so an empty address means fewer than three were found. A fourth
    // field is ignored, and entry stays untouched on failure.
    if (parsed.address.empty() || parsed.digest.size() > kMaxDigestLength) return false;
    entry = parsed;
    return true;
}

std::vector<UpdateEntry> ReadUpdateList(const std::string& page) {
    LineReader reader;
    reader.SetText(page);
    std::string line;
    while (reader.NextRawLine(line) == 0 && !IsListBeginLine(line)) {
    }
    std::vector<UpdateEntry> entries;
    while (reader.NextRawLine(line) == 0 && line != kListEndLine) {
        UpdateEntry entry;
        if (!line.starts_with("//") && ParseUpdateEntry(line, entry)) entries.push_back(entry);
    }
    return entries;
}

std::string TargetPathOf(const std::string& folder, const std::string& path) {
    // Converted before the check and the slash replacement, because the second byte of a GBK
    // character can equal a backslash. The result is appended to folder directly, so folder has to
    // end with a separator.
    std::string relative = GbkToUtf8(path);
    if (!IsSafeRelativePath(relative)) return {};
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    return folder + relative;
}

bool IsArchiveAddress(const std::string& address) {
    return address.find(".zip") != std::string::npos || address.find("kz1") != std::string::npos;
}
