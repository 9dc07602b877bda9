#pragma once
// The update list of the settings page: entry lines of an expected digest, a
// path under the program folder and a download address, between
// "[FILE_LIST_BEGIN]" and "[FILE_LIST_END]".
#include <string>
#include <vector>

// Where the launcher keeps the settings page, below the program folder.
inline constexpr const char* kSettingsPagePath = "data/main.htm";
inline constexpr const char* kPageEndMarker = "[HTML_END]";
inline constexpr const char* kListBeginKey = "[FILE_LIST_BEGIN]";
inline constexpr const char* kListEndLine = "[FILE_LIST_END]";

struct UpdateEntry {
    std::string digest;   // 32 lowercase hex digits, compared exactly
    std::string path;     // GBK, relative to the program folder, "\" or "/"
    std::string address;  // where the new content is
};

// A page counts only with "[HTML_END]" somewhere after its first byte.
bool IsAcceptedPage(const std::string& page);

// Line begins with "[FILE_LIST_BEGIN]" in any letter case.
bool IsListBeginLine(const std::string& line);

// Splits an entry line into its three blank- or tab-separated fields. False
// for a line of fewer than three fields, longer than 255 bytes, or with a
// first field longer than 51 characters.
bool ParseUpdateEntry(const std::string& line, UpdateEntry& entry);

// The entries of the page's update list in order: the lines after the first
// one that begins with "[FILE_LIST_BEGIN]", up to a line that is exactly
// "[FILE_LIST_END]" or the end of the page. Comment lines ("//") and lines
// that are no entry are left out.
std::vector<UpdateEntry> ReadUpdateList(const std::string& page);

// The entry's path as a path of the file system below folder, or "" when the
// server's path could leave the folder (absolute, a drive, a ".." step).
std::string TargetPathOf(const std::string& folder, const std::string& path);

// An address containing ".zip" or "kz1" delivers a ZIP archive.
bool IsArchiveAddress(const std::string& address);
