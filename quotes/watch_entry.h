#pragma once
// A watchlist entry is one text: code#name#lower#upper# (limits "%.2f", a
// limit of 0 or less is off). An entry whose alerts were dropped is code#name.
#include <string>

// The code of an entry or detail key: the text before the first "#", or
// the whole text when it has none or begins with "#".
std::string EntryCode(const std::string& entry);
// The name of an entry: field 1.
std::string EntryName(const std::string& entry);

struct WatchLimits {
    double lower = 0;  // field 2; 0 or less: off
    double upper = 0;  // field 3; 0 or less: off
};
WatchLimits LimitsOf(const std::string& entry);

// Fields 0 and 1 joined by "#": the entry without its limits.
std::string WithoutLimits(const std::string& entry);
