/*
 * Decides from the clock and from whether successive answers differ if a worker asks; in a cycle
 * ShouldAsk comes first, then Answered.
 */
#include "quotes/trading_gate.h"

bool IsTradingTime(const std::tm& chinaTime) {
    if (chinaTime.tm_wday == 0 || chinaTime.tm_wday == 6) return false;
    const int minute = chinaTime.tm_hour * 60 + chinaTime.tm_min;
    return (minute >= 9 * 60 + 15 && minute <= 11 * 60 + 30) ||
           (minute >= 13 * 60 && minute <= 15 * 60);
}

bool TradingGate::ShouldAsk(const std::tm& now) {
    const bool trading = IsTradingTime(now);
    const bool ask = first_ || trading || wasTrading_ || moving_;
    first_ = false;
    wasTrading_ = trading;
    return ask;
}

void TradingGate::Answered(std::size_t digest) {
    // The first digest counts as a change.
    moving_ = !lastDigest_ || *lastDigest_ != digest;
    lastDigest_ = digest;
}
