#pragma once
// The market's calendar and clock. Times are local wall-clock seconds (no time
// zone): the exchange's day is what the user's clock says it is. Every weekday
// is a trading day; a weekend shows the close of the Friday before.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Seconds since 1970-01-01 00:00:00 of the local calendar.
using LocalSeconds = std::int64_t;

std::optional<LocalSeconds> ParseMarketTime(std::string_view text);   // "YYYY-MM-DD HH:MM:SS"
std::optional<LocalSeconds> ParseCompactDate(std::string_view text);  // "YYYYMMDD": its midnight
LocalSeconds LocalNow();
std::string FormatDate(LocalSeconds time);      // YYYY-MM-DD
std::string FormatDateTime(LocalSeconds time);  // YYYY-MM-DD HH:MM:SS

// Trading days are numbered consecutively, weekends skipped.
int TradingOrdinalOfDay(std::int64_t daysSinceEpoch);  // the weekday itself or the Friday before
std::int64_t DayOfTradingOrdinal(int ordinal);
inline int WeekOfTradingOrdinal(int ordinal) {
    return ordinal >= 0 ? ordinal / 5 : (ordinal - 4) / 5;
}
int MonthOfTradingOrdinal(int ordinal);  // year * 12 + month - 1

// The 242 minute labels of a day: 09:30 .. 11:30 and 13:00 .. 15:00.
inline constexpr int kMinuteCount = 242;
inline constexpr int kMorningMinutes = 121;
inline constexpr int kTradingMinutes = 240;  // minutes of trade; 09:30 and 13:00 add none
int LabelMinuteOfDay(int label);             // minutes since midnight
std::string LabelText(int label);            // HH:MM

// Where the market stands at a moment.
struct MarketMoment {
    static constexpr int kBeforeAuction = -2;  // before 09:25: no open yet
    static constexpr int kAfterAuction = -1;   // 09:25 .. 09:30: the open is known

    int ordinal = 0;                 // trading day
    std::string date;                // YYYY-MM-DD of that day
    int lastLabel = kBeforeAuction;  // last minute label reached, or one of the two marks
    std::string timeText;            // HH:MM:SS the quote carries
    LocalSeconds time = 0;           // the moment itself
};
MarketMoment MomentAt(LocalSeconds time);

// The market's clock: the machine's local time, a fixed time, or a time that
// starts somewhere and runs faster than real time.
class MarketClock {
public:
    MarketClock() = default;  // local time
    static MarketClock Fixed(LocalSeconds time);
    static MarketClock Running(LocalSeconds start, double speed);

    LocalSeconds Now() const;

private:
    enum class Mode { kLocal, kFixed, kRunning } mode_ = Mode::kLocal;
    LocalSeconds start_ = 0;
    double speed_ = 1;
    std::chrono::steady_clock::time_point origin_{};
};
