/*
 * Keeps the last bar of a loaded series in step with a live quote. Reset stores the bars and a
 * copy of the last one, then Follow sends daily bars to FollowDay and weeks and months to
 * FollowLonger. Both either rewrite the last bar or append one for today, and a size above
 * loadedCount_ tells later quotes that the last bar is the appended one. QuoteDay gives the date
 * that callers can pass as today.
 */
#include "kline/kline_live.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/china_time.h"
#include "kline/kline_merge.h"

namespace {

// The margin is wider than a rounding error but narrower than a cent: at 10.00 it is about 0.0015,
// so 10.001 matches and 10.01 does not. The relative part lets it grow for large index values.
bool SamePrice(double a, double b) {
    return std::fabs(a - b) <= 0.0015 + 1e-6 * std::fabs(b);
}

KlineBar BarOf(const TodayQuote& quote, const std::string& time) {
    return {time, quote.open, quote.high, quote.low, quote.price, quote.volume, quote.amount};
}

bool Replace(KlineBar& bar, const KlineBar& next) {
    // Compared before the assignment, so a quote that repeats the same figures reports no change.
    const bool same = bar.time == next.time && bar.open == next.open && bar.high == next.high &&
                      bar.low == next.low && bar.close == next.close && bar.volume == next.volume &&
                      bar.amount == next.amount;
    bar = next;
    return !same;
}

constexpr int kSessionStartMinute = 9 * 60 + 15;

}  // namespace

std::string QuoteDay(std::time_t instant) {
    for (int back = 0; back < 8; ++back) {
        const std::tm china = ChinaTime(instant - back * 24 * 3600);
        if (china.tm_wday == 0 || china.tm_wday == 6) continue;
        // The opening time matters only for the instant's own day; an earlier weekday has had its
        // session. Monday 09:00 is minute 540, below 555, so the search passes Sunday and Saturday
        // and gives Friday.
        if (back == 0 && china.tm_hour * 60 + china.tm_min < kSessionStartMinute) continue;
        const std::string day = ChinaDateText(instant - back * 24 * 3600);
        return day.substr(0, 4) + "-" + day.substr(4, 2) + "-" + day.substr(6, 2);
    }
    return {};
}

void LiveBars::Reset(std::vector<KlineBar> bars, KlinePeriod period, PriceAdjust adjust) {
    bars_ = std::move(bars);
    period_ = period;
    adjust_ = adjust;
    loadedCount_ = bars_.size();
    loadedLast_ = bars_.empty() ? KlineBar{} : bars_.back();
    started_ = false;
}

bool LiveBars::Follow(const TodayQuote& quote, const std::string& today) {
    if (IsIntraday(period_) || adjust_ == PriceAdjust::Backward || bars_.empty()) return false;
    // Before the open there is no day to show.
    if (!(quote.price > 0) || !(quote.open > 0) || today.size() != 10) return false;
    return period_ == KlinePeriod::Day ? FollowDay(quote, today) : FollowLonger(quote, today);
}

bool LiveBars::FollowDay(const TodayQuote& quote, const std::string& today) {
    KlineBar& last = bars_.back();
    const bool appended = bars_.size() > loadedCount_;
    if (appended || BarDate(last) == today) return Replace(last, BarOf(quote, last.time));
    // A gap between the two closes means the bars are not adjacent to today or are on another
    // price basis, so no bar is appended. Zero volume, as for a suspended stock, appends none
    // either.
    const bool continues = SamePrice(last.close, quote.prevClose);
    if (BarDate(last) < today && continues && quote.volume > 0) {
        bars_.push_back(BarOf(quote, today));
        return true;
    }
    // A day the machine's calendar does not place (a market played on
    // another date): the last bar is today's when it opened at today's open
    // after the bar that closed at today's previous close.
    const std::size_t n = bars_.size();
    if (n >= 2 && SamePrice(last.open, quote.open) &&
        SamePrice(bars_[n - 2].close, quote.prevClose))
        return Replace(last, BarOf(quote, last.time));
    return false;
}

bool LiveBars::FollowLonger(const TodayQuote& quote, const std::string& today) {
    const bool appended = bars_.size() > loadedCount_;
    const std::string_view loadedDate = BarDate(loadedLast_);
    const bool holdsToday =
        loadedDate <= today && PeriodKey(loadedDate, period_) == PeriodKey(today, period_);
    if (!appended && !holdsToday) {
        if (loadedDate < today && SamePrice(loadedLast_.close, quote.prevClose) &&
            quote.volume > 0) {
            bars_.push_back(BarOf(quote, today));
            return true;
        }
        return false;
    }
    if (appended) return Replace(bars_.back(), BarOf(quote, today));
    // The starting figures are taken once per Reset. A bar stamped today with a first quote of
    // 30000 shares gains 15000 when the quote reaches 45000; one stamped yesterday gains all
    // 45000.
    if (!started_) {
        started_ = true;
        // A bar stamped today holds today's trades as they stood when it was loaded.
        const bool stampedToday = loadedDate == today;
        firstVolume_ = stampedToday ? quote.volume : 0;
        firstAmount_ = stampedToday ? quote.amount : 0;
    }
    // Built from the bar as loaded, not from the one shown, so repeated quotes do not add the same
    // volume again.
    KlineBar next = loadedLast_;
    next.time = today;
    next.close = quote.price;
    next.high = std::max(loadedLast_.high, quote.high);
    next.low = std::min(loadedLast_.low, quote.low);
    next.volume = loadedLast_.volume + std::max(0.0, quote.volume - firstVolume_);
    next.amount = loadedLast_.amount + std::max(0.0, quote.amount - firstAmount_);
    return Replace(bars_.back(), next);
}
