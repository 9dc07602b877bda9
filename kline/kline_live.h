#pragma once
// Today's bar following the live quote while the market trades. The bars as
// loaded stay the base: a daily bar of today takes the quote's figures (they
// are the day's), a week's or month's bar that holds today takes its close,
// widens its range and adds what traded since the bars were loaded. A quote
// that continues the bars (its previous close is the last bar's close) on a
// later date starts today's bar. Intraday bars, and prices adjusted from the
// past (后复权, whose today differs from the quote), are left as loaded.
#include <ctime>
#include <string>
#include <vector>

#include "kline/kline_bar.h"

// The day's figures of a quote: volume in shares, amount in yuan.
struct TodayQuote {
    double open = 0, high = 0, low = 0, price = 0, prevClose = 0, volume = 0, amount = 0;
};

// The day the quotes of an instant are of: the China date of the latest
// weekday whose session has begun (09:15), "YYYY-MM-DD". Before the opening
// auction, and on a weekend, the quotes are still the last session's.
std::string QuoteDay(std::time_t instant);

class LiveBars {
public:
    // The bars as loaded; what earlier quotes changed is forgotten.
    void Reset(std::vector<KlineBar> bars, KlinePeriod period, PriceAdjust adjust);
    // today: the China date "YYYY-MM-DD" the quote is of. True when the bars changed.
    bool Follow(const TodayQuote& quote, const std::string& today);
    const std::vector<KlineBar>& Bars() const { return bars_; }

private:
    bool FollowDay(const TodayQuote& quote, const std::string& today);
    bool FollowLonger(const TodayQuote& quote, const std::string& today);

    std::vector<KlineBar> bars_;
    KlinePeriod period_ = KlinePeriod::Day;
    PriceAdjust adjust_ = PriceAdjust::Forward;
    // How many bars were loaded and the last of them as loaded; the quote's
    // volume and amount when first followed (what a loaded bar of today
    // already holds).
    std::size_t loadedCount_ = 0;
    KlineBar loadedLast_{};
    bool started_ = false;
    double firstVolume_ = 0, firstAmount_ = 0;
};
