/*
 * Turns the two date texts into the list of days to load. Texts are parsed into calendar days, so
 * stepping by one day crosses months and leap years correctly, and each day is then written back
 * as text.
 */
#include "analysis/day_range.h"

#include <chrono>

#include "base/gbk_text.h"

namespace {

// The digit check comes first, so std::stoi cannot throw or accept a sign. ok() then refuses
// impossible dates such as 20240230.
std::optional<std::chrono::sys_days> DayOf(const std::string& text) {
    if (text.size() != 8) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    const std::chrono::year_month_day day{
        std::chrono::year(std::stoi(text.substr(0, 4))),
        std::chrono::month(static_cast<unsigned>(std::stoi(text.substr(4, 2)))),
        std::chrono::day(static_cast<unsigned>(std::stoi(text.substr(6, 2))))};
    if (!day.ok()) return std::nullopt;
    return std::chrono::sys_days(day);
}

std::string TextOf(std::chrono::sys_days day) {
    const std::chrono::year_month_day date(day);
    const auto two = [](unsigned value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    return std::to_string(static_cast<int>(date.year())) +
           two(static_cast<unsigned>(date.month())) + two(static_cast<unsigned>(date.day()));
}

}  // namespace

std::optional<std::vector<std::string>> DaysToLoad(const std::string& first,
                                                   const std::string& last) {
    const std::string end = TrimAscii(last);
    if (end.empty()) return std::vector<std::string>{first};
    const auto from = DayOf(TrimAscii(first)), to = DayOf(end);
    // The difference excludes the first day: 20240101 to 20240131 differs by 30 and passes as 31
    // days, while 20240201 as the end gives 31 and is refused.
    if (!from || !to || *to < *from || (*to - *from).count() >= kMaxRangeDays) return std::nullopt;
    std::vector<std::string> days;
    for (std::chrono::sys_days day = *from; day <= *to; day += std::chrono::days(1))
        days.push_back(TextOf(day));
    return days;
}
