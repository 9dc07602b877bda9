#pragma once
// The simulated market's price history as the public history services give
// it: days, weeks, months and 60-minute bars of a stock from its listing up
// to the moment (today's bar as the quotes stand), drawn from the same days
// and minutes as the quotes. Each stock pays a cash dividend about once a
// year; the prices traded are unadjusted, and the adjusted series move
// every price by the dividends paid after it (前复权, subtracted, so the
// early prices of a generous payer fall below zero) or before it (后复权, added).
#include <string>
#include <string_view>
#include <vector>

#include "tools/market/price_model.h"

enum class HistoryPeriod { kDay, kWeek, kMonth, kHour };
enum class HistoryAdjust { kNone, kForward, kBackward };

struct HistoryBar {
    std::string time;  // YYYY-MM-DD, or YYYY-MM-DD HH:MM for hours (the bar's end)
    double open = 0, high = 0, low = 0, close = 0;
    double volume = 0, amount = 0;  // shares, yuan
    double prevClose = 0;           // the close of the bar before
};

// The last count bars (at most) whose date is from on or later (from:
// YYYYMMDD; "" for no bound), oldest first. Weeks and months are stamped with
// their last trading day so far.
std::vector<HistoryBar> HistoryBars(const PriceModel& model, const StockInfo& stock,
                                    const MarketMoment& moment, HistoryPeriod period,
                                    HistoryAdjust adjust, int count, std::string_view from = {});

// The first trading day of a stock's history.
int ListingOrdinal(const StockInfo& stock);
// The share of its price a stock pays as dividend each year.
double DividendYield(const StockInfo& stock);
