#pragma once
// The days the analysis dialog loads: the day of its date field, or a range
// of days up to a last date, each day into a library of its own (twenty
// whole-market days take about a gigabyte).
#include <optional>
#include <string>
#include <vector>

inline constexpr int kMaxRangeDays = 31;

// first alone when last is empty (first is then taken as it is, as the file
// pattern always took the date field); otherwise every calendar day from
// first to last, both YYYYMMDD, last not before first and at most
// kMaxRangeDays days; nullopt for a range that is not that.
std::optional<std::vector<std::string>> DaysToLoad(const std::string& first,
                                                   const std::string& last);
