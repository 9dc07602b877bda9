/*
 * Builds price bars by replaying the price model's days between two ordinals. HistoryBars chooses
 * the first day, fetches the closes since the listing in one walk and sums the dividends over
 * them, then has the model rebuild each day's minutes between its two closes. A day starts a bar,
 * joins the bar of its week or month, or is cut into hours by AddHours, and its prices are shifted
 * by the dividends. Listing and dividend days are hashed from the stock's key, so they stay the
 * same from call to call.
 */
#include "tools/market/price_history.h"

#include <algorithm>
#include <cmath>

#include "tools/market/market_random.h"

namespace {

const int kAnchorOrdinal = TradingOrdinalOfDay(20090);  // 2025-01-02
constexpr int kDaysPerYear = 250;
// One stock in nine pays a tenth of its price a year; the others a little.
constexpr double kGenerousYield = 0.10, kUsualYield = 0.012;
// The 60-minute bars end at these minute labels: 10:30, 11:30, 14:00, 15:00.
constexpr int kHourEnds[] = {60, 120, 181, 241};

// Trading days a bar of the period spans, at most.
int DaysPerBar(HistoryPeriod period) {
    switch (period) {
        case HistoryPeriod::kWeek:
            return 5;
        case HistoryPeriod::kMonth:
            return 23;
        case HistoryPeriod::kDay:
        case HistoryPeriod::kHour:
            break;
    }
    return 1;
}

int BlockOf(int ordinal) {
    // Rounds down for negative ordinals too, where plain division would round toward zero: -1 and
    // -250 give block -1, -251 gives -2.
    return ordinal >= 0 ? ordinal / kDaysPerYear : (ordinal - kDaysPerYear + 1) / kDaysPerYear;
}

// The ex-dividend day of each year-long block of trading days.
bool IsExDay(const StockInfo& stock, int ordinal) {
    const int block = BlockOf(ordinal);
    const auto h = Hash({stock.key, 21, static_cast<std::uint64_t>(block)});
    // One day is drawn per block, so two neighbouring ex-days can lie 1 to 499 trading days apart.
    return ordinal == block * kDaysPerYear + static_cast<int>(h % kDaysPerYear);
}

std::string DateOfOrdinal(int ordinal) {
    return FormatDate(DayOfTradingOrdinal(ordinal) * 86400);
}

int GroupOf(HistoryPeriod period, int ordinal) {
    switch (period) {
        case HistoryPeriod::kWeek:
            return WeekOfTradingOrdinal(ordinal);
        case HistoryPeriod::kMonth:
            return MonthOfTradingOrdinal(ordinal);
        case HistoryPeriod::kDay:
        case HistoryPeriod::kHour:
            break;
    }
    return ordinal;
}

// The four hours of a day up to the last label reached.
void AddHours(std::vector<HistoryBar>& bars, const PriceModel& model, const StockInfo& stock,
              const DayPath& day, const std::string& date, int lastLabel) {
    // Running figures from the opening auction on: its trades count in the first hour.
    const std::vector<MarketQuote> quotes = model.MinuteQuotes(stock, day, lastLabel);
    double volume = 0, amount = 0, price = day.open;
    int first = 0;
    for (const int end : kHourEnds) {
        if (first > lastLabel) break;
        // An hour still running is cut at the last label but keeps its full end as its time: at
        // label 90 the second bar covers labels 61 to 90 and is stamped 11:30.
        const int last = std::min(end, lastLabel);
        HistoryBar bar;
        bar.time = date + ' ' + LabelText(end);
        bar.open = price;
        bar.prevClose = price;
        bar.high = bar.low = price;
        for (int label = first; label <= last; ++label) {
            const double p = day.prices[static_cast<std::size_t>(label)];
            bar.high = std::max(bar.high, p);
            bar.low = std::min(bar.low, p);
        }
        const MarketQuote& at = quotes[static_cast<std::size_t>(last)];
        bar.close = at.price;
        // The quotes hold totals since the auction, so an hour gets the difference from the
        // previous hour's end: 5,000 and then 8,000 shares give 3,000 for the second hour.
        bar.volume = at.volume - volume;
        bar.amount = at.amount - amount;
        volume = at.volume;
        amount = at.amount;
        price = at.price;
        bars.push_back(std::move(bar));
        first = end + 1;
    }
}

}  // namespace

double DividendYield(const StockInfo& stock) {
    if (stock.index) return 0;
    return stock.key % 9 == 0 ? kGenerousYield : kUsualYield;
}

int ListingOrdinal(const StockInfo& stock) {
    if (stock.index) return kAnchorOrdinal - 6000;
    // The spread is 0 to 4,599 days. A generous payer lists 4,000 to 4,919 days before the anchor,
    // time for about 16 or more yearly dividends; other stocks list 400 to 4,999 days before it.
    const int spread = static_cast<int>(Hash({stock.key, 22}) % 4600);
    // A generous payer is an old company: its dividends add up to more than its price.
    if (DividendYield(stock) >= kGenerousYield) return kAnchorOrdinal - 4000 - spread / 5;
    return kAnchorOrdinal - 400 - spread;
}

std::vector<HistoryBar> HistoryBars(const PriceModel& model, const StockInfo& stock,
                                    const MarketMoment& moment, HistoryPeriod period,
                                    HistoryAdjust adjust, int count, std::string_view from) {
    const int today = moment.ordinal;
    const int listing = std::min(ListingOrdinal(stock), today);
    if (count <= 0) return {};
    // The days the bars need: enough for count bars, from the listing on, not before from.
    const int perBar = DaysPerBar(period);
    // Past days alone must yield enough bars, as today may have none yet. Seven hours need 7 / 4 +
    // 1 = 2 past days, which give 8 bars; two weeks take 15 past days, so a first week cut short
    // is surplus and gets erased at the end.
    int first =
        period == HistoryPeriod::kHour ? today - count / 4 - 1 : today - (count + 1) * perBar;
    // The closes and dividend sums below start at the listing, so an earlier first would index
    // before their beginning.
    first = std::max(first, listing);
    // If the ordinal found maps back to a day before from, the next trading day is the first one
    // allowed. A from after today leaves the loop nothing to do.
    if (const auto bound = ParseCompactDate(from))
        first = std::max(
            first,
            TradingOrdinalOfDay(*bound / 86400) +
                (DayOfTradingOrdinal(TradingOrdinalOfDay(*bound / 86400)) < *bound / 86400 ? 1
                                                                                           : 0));

    // The dividends of the whole history, so both adjustments can be summed.
    const std::vector<double> closes = model.Closes(stock, listing - 1, today);
    // closes starts one day before the listing so that the listing day has a previous close: index
    // 0 is that day, index 1 the listing day's own close.
    const auto closeBefore = [&](int ordinal) {
        return closes[static_cast<std::size_t>(ordinal - 1 - (listing - 1))];
    };
    const double yield = DividendYield(stock);
    std::vector<double> paidUpTo(
        static_cast<std::size_t>(today - listing + 1));  // paid on or before
    double paid = 0;
    for (int ordinal = listing; ordinal <= today; ++ordinal) {
        // The dividend is taken from the close before the ex-day and rounded to 0.01: 10 % of
        // 12.34 pays 1.23. The listing day itself pays none.
        if (yield > 0 && ordinal > listing && IsExDay(stock, ordinal))
            paid += std::round(yield * closeBefore(ordinal) * 100) / 100;
        paidUpTo[static_cast<std::size_t>(ordinal - listing)] = paid;
    }
    // By now paid is the total. With dividends of 1.00 and then 0.50, the forward shift is -1.50
    // before both, -0.50 between them and 0 after; the backward shift is 0, 1.00 and 1.50. An
    // ex-day already counts its own dividend.
    const auto shift = [&](int ordinal) {
        const double before = paidUpTo[static_cast<std::size_t>(ordinal - listing)];
        switch (adjust) {
            case HistoryAdjust::kForward:
                return before - paid;
            case HistoryAdjust::kBackward:
                return before;
            case HistoryAdjust::kNone:
                break;
        }
        return 0.0;
    };

    std::vector<HistoryBar> bars;
    int group = 0;
    for (int ordinal = first; ordinal <= today; ++ordinal) {
        int lastLabel = kMinuteCount - 1;
        if (ordinal == today) {
            if (moment.lastLabel == MarketMoment::kBeforeAuction) break;
            lastLabel = moment.lastLabel;
        }
        const DayPath day =
            model.DayBetween(stock, ordinal, closeBefore(ordinal),
                             closes[static_cast<std::size_t>(ordinal - listing + 1)]);
        const double offset = shift(ordinal);
        const std::string date = DateOfOrdinal(ordinal);
        const std::size_t before = bars.size();
        if (period == HistoryPeriod::kHour) {
            if (lastLabel >= 0) AddHours(bars, model, stock, day, date, lastLabel);
        } else {
            const MarketQuote quote = model.QuoteAtLabel(stock, day, lastLabel);
            HistoryBar bar{date,        quote.open,   quote.high,   quote.low,
                           quote.price, quote.volume, quote.amount, quote.prevClose};
            const int key = GroupOf(period, ordinal);
            // The empty check is needed because group starts at 0, which may be a real key.
            if (bars.empty() || key != group) {
                group = key;
                bars.push_back(std::move(bar));
            } else {
                // The merged day needs its own offset here, since an ex-day may fall inside the
                // week or month and the loop below shifts only bars added for this day. Open and
                // prevClose stay those of the first day.
                HistoryBar& into = bars.back();
                into.time = date;
                into.high = std::max(into.high, bar.high + offset);
                into.low = std::min(into.low, bar.low + offset);
                into.close = bar.close + offset;
                into.volume += bar.volume;
                into.amount += bar.amount;
                continue;
            }
        }
        for (std::size_t i = before; i < bars.size(); ++i) {
            for (double* price :
                 {&bars[i].open, &bars[i].high, &bars[i].low, &bars[i].close, &bars[i].prevClose})
                *price += offset;
        }
    }
    if (bars.size() > static_cast<std::size_t>(count)) bars.erase(bars.begin(), bars.end() - count);
    return bars;
}
