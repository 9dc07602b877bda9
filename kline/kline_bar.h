#pragma once
// One bar of a K-line chart and the choices a chart is drawn for: the period
// each bar covers and how its prices are adjusted for dividends and splits.
#include <optional>
#include <string>
#include <string_view>

// time: "YYYY-MM-DD" for days, weeks and months (the last trading day the bar
// covers), "YYYY-MM-DD HH:MM" for intraday bars (the end of the bar). Prices
// in yuan (adjusted prices may be negative), volume in shares, amount in yuan
// (0 when the source gives none).
struct KlineBar {
    std::string time;
    double open, high, low, close;
    double volume;
    double amount;
};

enum class KlinePeriod { Day, Week, Month, Minutes60, Minutes120 };
inline constexpr KlinePeriod kKlinePeriods[] = {KlinePeriod::Day, KlinePeriod::Week,
                                                KlinePeriod::Month, KlinePeriod::Minutes60,
                                                KlinePeriod::Minutes120};

// 前复权 (the latest prices as traded, earlier ones moved), 不复权, 后复权.
enum class PriceAdjust { Forward, None, Backward };

bool IsIntraday(KlinePeriod period);
// "day", "week", "month", "60", "120": names of files and settings.
const char* PeriodName(KlinePeriod period);
std::optional<KlinePeriod> PeriodNamed(std::string_view name);
// "qfq", "bfq", "hfq".
const char* AdjustName(PriceAdjust adjust);
std::optional<PriceAdjust> AdjustNamed(std::string_view name);

// "YYYY-MM-DD" of a bar's time.
inline std::string_view BarDate(const KlineBar& bar) {
    return std::string_view(bar.time).substr(0, 10);
}
