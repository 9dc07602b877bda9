#pragma once
// The chart pictures of the chart service: the day's minute chart and the
// daily, weekly and monthly candlestick charts of the simulated history,
// 545 x 300 pixels as the pages that embed them expect.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/market/chart_canvas.h"
#include "tools/market/price_model.h"

enum class ChartKind { kMinute, kDaily, kWeekly, kMonthly };
inline constexpr int kChartWidth = 545;
inline constexpr int kChartHeight = 300;

// "min", "daily", "weekly" or "monthly", as in the picture's path.
std::optional<ChartKind> ChartKindNamed(std::string_view name);

struct ChartBar {
    double open = 0, high = 0, low = 0, close = 0, volume = 0;
};

// The last count bars of a kind up to the moment (today's bar as it stands).
std::vector<ChartBar> ChartBars(const PriceModel& model, const StockInfo& stock,
                                const MarketMoment& moment, ChartKind kind, int count);

ChartCanvas DrawChart(const PriceModel& model, const StockInfo& stock, const MarketMoment& moment,
                      ChartKind kind);
