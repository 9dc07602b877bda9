#include "app/daily_volume_history.h"

#include <ctime>

#include "base/china_time.h"
#include "kline/kline_history.h"
#include "quotes/quote_manager.h"

namespace {

// Five days before the day of a quote, when today's bar is among them too.
constexpr int kDaysAsked = 6;

}  // namespace

DailyVolumeLoaderSettings DailyVolumeHistory(const QuoteManager& quotes) {
    DailyVolumeLoaderSettings settings;
    settings.history = [](const std::string& code, std::stop_token stop) {
        std::vector<DailyVolume> days;
        for (const KlineBar& bar : LastDailyBars(code, kDaysAsked, std::move(stop)))
            days.push_back({std::string(BarDate(bar)), bar.volume});
        return days;
    };
    settings.codes = [&quotes] { return quotes.PollList(); };
    settings.today = [] { return ChinaDayText(std::time(nullptr)); };
    return settings;
}
