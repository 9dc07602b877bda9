/*
 * Turns local wall-clock seconds into calendar dates, trading day numbers and minute labels, and
 * reads such seconds from text. MomentAt splits a time into its day and the second of that day,
 * and from these takes the trading day, the last label reached and the time text. MarketClock
 * supplies the time to ask about. Days and weeks are split off with FloorDiv, so times before 1970
 * fall in the right day and week too.
 */
#include "tools/market/market_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr std::int64_t kDay = 86400;

// Rounds toward minus infinity where plain division rounds toward zero; b must be positive.
// FloorDiv(-1, 7) is -(7 / 7) = -1, so the Sunday before a week's Monday belongs to the week
// before.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Monday is 0; 1970-01-01 was a Thursday.
int WeekdayOf(std::int64_t day) {
    return static_cast<int>(day + 3 - FloorDiv(day + 3, 7) * 7);
}

std::chrono::year_month_day DateOf(LocalSeconds time) {
    return std::chrono::year_month_day{
        std::chrono::sys_days{std::chrono::days{FloorDiv(time, kDay)}}};
}

std::string TimeOfDayText(std::int64_t second) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(second / 3600),
                  static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
    return text;
}

constexpr int kOpenMinute = 9 * 60 + 30;
constexpr int kNoonMinute = 11 * 60 + 30;
constexpr int kAfternoonMinute = 13 * 60;
constexpr int kCloseMinute = 15 * 60;

}  // namespace

std::optional<LocalSeconds> ParseMarketTime(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Filled only when something follows the seconds, which makes the count 7 and refuses the
    // text; a text that stops early gives fewer than 6.
    char tail = 0;
    const std::string copy(text);
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                    &second, &tail) != 6)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // The field widths still admit month 13, 30 February or a minus sign, so the ranges are
    // checked here.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 ||
        second < 0)
        return std::nullopt;
    return std::chrono::sys_days{date}.time_since_epoch().count() * kDay + hour * 3600 +
           minute * 60 + second;
}

std::optional<LocalSeconds> ParseCompactDate(std::string_view text) {
    // Digits are checked first because sscanf skips blanks before a number and would take "2024 1
    // 5" for 5 January. A date such as 20240230 passes here and is refused by ParseMarketTime.
    if (text.size() != 8 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::string spaced = std::string(text.substr(0, 4)) + '-' +
                               std::string(text.substr(4, 2)) + '-' +
                               std::string(text.substr(6, 2)) + " 00:00:00";
    return ParseMarketTime(spaced);
}

LocalSeconds LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The zone's offset, daylight saving included, moves UTC seconds to the local calendar: 28800
    // more at UTC+8.
    return static_cast<LocalSeconds>(now) + local.tm_gmtoff;
}

std::string FormatDate(LocalSeconds time) {
    const auto date = DateOf(time);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string FormatDateTime(LocalSeconds time) {
    return FormatDate(time) + " " + TimeOfDayText(time - FloorDiv(time, kDay) * kDay);
}

int TradingOrdinalOfDay(std::int64_t day) {
    const int weekday = WeekdayOf(day);
    const std::int64_t week = FloorDiv(day + 3, 7);
    // Each week counts five, and Saturday and Sunday fold onto Friday's 4. Day 0, a Thursday,
    // gives 3; day 2, a Saturday, gives 4; day 4, the next Monday, gives 5.
    return static_cast<int>(week * 5 + (weekday > 4 ? 4 : weekday));
}

std::int64_t DayOfTradingOrdinal(int ordinal) {
    const std::int64_t week = FloorDiv(ordinal, 5);
    // Undoes the shift by 3 in TradingOrdinalOfDay: ordinal 5 is 7 + 0 - 3 = day 4, a Monday.
    return week * 7 + (ordinal - week * 5) - 3;
}

int MonthOfTradingOrdinal(int ordinal) {
    const auto date = DateOf(DayOfTradingOrdinal(ordinal) * kDay);
    return static_cast<int>(date.year()) * 12 +
           static_cast<int>(static_cast<unsigned>(date.month())) - 1;
}

int LabelMinuteOfDay(int label) {
    // Label 120 is 11:30 and label 121 is 13:00; lunch has no labels.
    return label < kMorningMinutes ? kOpenMinute + label
                                   : kAfternoonMinute + label - kMorningMinutes;
}

std::string LabelText(int label) {
    const int minute = LabelMinuteOfDay(label);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

MarketMoment MomentAt(LocalSeconds time) {
    MarketMoment moment;
    moment.time = time;
    const std::int64_t day = FloorDiv(time, kDay);
    const std::int64_t second = time - day * kDay;
    moment.ordinal = TradingOrdinalOfDay(day);
    // Taken from the ordinal, not from time, so that a weekend carries Friday's date.
    moment.date = FormatDate(DayOfTradingOrdinal(moment.ordinal) * kDay);
    moment.timeText = TimeOfDayText(second);
    const std::int64_t minute = second / 60;
    // The weekend is tested first, whatever its hour. Exactly 15:00:00 is not past the close and
    // goes to the last branch, which gives the same label: 121 + 900 - 780 = 241.
    if (WeekdayOf(day) > 4 || second > kCloseMinute * 60) {
        moment.lastLabel = kMinuteCount - 1;
        moment.timeText = TimeOfDayText(kCloseMinute * 60);
    } else if (second < (kOpenMinute - 5) * 60) {
        moment.lastLabel = MarketMoment::kBeforeAuction;
    } else if (second < kOpenMinute * 60) {
        moment.lastLabel = MarketMoment::kAfterAuction;
    } else if (second <= kNoonMinute * 60) {
        // 09:45:20 is minute 585, so label 15. 11:30:00 still counts here; from the next second
        // the lunch branch holds label 120 and the time text.
        moment.lastLabel = static_cast<int>(minute - kOpenMinute);
    } else if (second < kAfternoonMinute * 60) {
        moment.lastLabel = kMorningMinutes - 1;
        moment.timeText = TimeOfDayText(kNoonMinute * 60);
    } else {
        moment.lastLabel = static_cast<int>(kMorningMinutes + minute - kAfternoonMinute);
    }
    return moment;
}

MarketClock MarketClock::Fixed(LocalSeconds time) {
    MarketClock clock;
    clock.mode_ = Mode::kFixed;
    clock.start_ = time;
    return clock;
}

MarketClock MarketClock::Running(LocalSeconds start, double speed) {
    MarketClock clock;
    clock.mode_ = Mode::kRunning;
    clock.start_ = start;
    clock.speed_ = speed;
    clock.origin_ = std::chrono::steady_clock::now();
    return clock;
}

LocalSeconds MarketClock::Now() const {
    switch (mode_) {
        case Mode::kFixed:
            return start_;
        case Mode::kRunning: {
            const std::chrono::duration<double> elapsed =
                std::chrono::steady_clock::now() - origin_;
            // Measured from origin_ on each call, so dropped fractions don't add up: at speed 60,
            // 2.51 real seconds give 150.
            return start_ + static_cast<LocalSeconds>(elapsed.count() * speed_);
        }
        case Mode::kLocal:
            break;
    }
    return LocalNow();
}
