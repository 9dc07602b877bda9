#pragma once
// The screenings of the analysis dialog over a day's snapshot file
// (gpdata2/股票监测列表_<date>.txt: quote lines of every stock). r is the
// change (price - prevClose) / prevClose; a stock without previous close (or
// without volume, for the average) fails every test that divides by it.
#include <string>
#include <vector>

#include "analysis/screening.h"
#include "quotes/stock_quote.h"

enum class SnapshotRule {
    kChange,        // 按涨幅分析: r and the open's change within bounds, price < 22
    kAtHigh,        // 当前为最高价: at the day's high, 2% < r < 9%, 3 < price < 16
    kLowNearClose,  // 最低价-5%个点: low above -1%, r > 1%, 3 < price < 16
    kRising,        // 振幅大于15%: price above the previous close, 3 < price < 18
    kAboveAverage,  // 当前价大于均价: 1 < price <= 15 and above the average price
};

// Bounds of a change, as fractions.
struct ChangeBounds {
    double low = 0, high = 0;
};
// The change bounds of the price and of the open, for kChange.
struct ChangeFilter {
    ChangeBounds price, open;
};

// A field holding two percentages "a,b" (as "%f,%f" reads them) as fractions;
// false when the text does not begin with two numbers joined by ",".
bool ParseChangeBounds(const std::string& text, ChangeBounds& bounds);

// The quotes of a snapshot file in file order; lines that do not parse are
// skipped and a missing file gives none.
std::vector<StockQuote> ReadSnapshotQuotes(const std::string& path);

bool Keeps(SnapshotRule rule, const StockQuote& quote, const ChangeFilter& filter = {});

// The kept stocks in file order; kAtHigh, kLowNearClose and kRising stop
// after kScreeningLimit.
Screening ScreenSnapshot(SnapshotRule rule, const std::vector<StockQuote>& quotes,
                         const ChangeFilter& filter = {});
