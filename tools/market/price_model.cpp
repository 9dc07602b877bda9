/*
 * Computes prices on demand from hashes instead of a running generator, so days and minutes can be
 * asked for in any order and come out the same. Closes walks day by day from the anchor,
 * DayBetween fills the minutes between two closes, and the quote functions add those minutes up to
 * a label. Quote joins these steps and keeps its last result per stock in cache_, guarded by
 * cacheLock_. The second number in each Hash call keeps the draws apart, so a new kind of draw
 * needs a number of its own.
 */
#include "tools/market/price_model.h"

#include <algorithm>
#include <cmath>

#include "quotes/limit_prices.h"
#include "tools/market/market_random.h"

namespace {

// The walk of daily closes starts at every stock's base price on this day.
const int kAnchorOrdinal = TradingOrdinalOfDay(20090);  // 2025-01-02
// Each day pulls the price back by 2 % of its log distance from the base: standing 10 % above the
// base costs about 0.19 % a day.
constexpr double kReversion = 0.02;
// Average price of a share behind an index's volume, for its amount.
constexpr double kIndexSharePrice = 11.5;
// 13:00 repeats 11:30; from 14:58 the closing auction collects orders.
constexpr int kNoonLabel = kMorningMinutes;
constexpr int kClosingAuctionLabel = kMinuteCount - 3;

double OnGrid(double price, double tick) {
    return std::round(price / tick) * tick;
}

// A minute's share of the day's volume, before the day's and the minute's
// own randomness: busy after the open and before the close.
double MinuteProfile(int label) {
    return 1 + 1.6 * std::exp(-label / 12.0) + 0.9 * std::exp(-(kMinuteCount - 1 - label) / 15.0);
}

// The volume of a day whose factor is 1, in typical minutes: the minutes that
// trade (their randomness averages 1), the opening auction's 2.5 and the
// closing auction's 3 on average.
double ExpectedDayMinutes() {
    static const double minutes = [] {
        double sum = 2.5 + 3;
        // Skips the same labels that DayBetween empties. If the two fall out of step, VolumeRatio
        // measures against a wrong average day.
        for (int label = 1; label < kClosingAuctionLabel; ++label)
            if (label != kNoonLabel) sum += MinuteProfile(label);
        return sum;
    }();
    return minutes;
}

}  // namespace

// The cache has one slot per stock and universe_ is a reference, so the universe must outlive the
// model and its stock list must not change.
PriceModel::PriceModel(const StockUniverse& universe, std::vector<MarketScene> scenes)
    : universe_(universe), scenes_(std::move(scenes)), cache_(universe.Stocks().size()) {}

double PriceModel::Step(const StockInfo& stock, double price, int ordinal) const {
    // A day's move stays inside the limit (with room for the price grid).
    const double maxMove = stock.limit > 0 ? stock.limit * 0.85 : 0.08;
    const double move =
        -kReversion * std::log(price / stock.basePrice) +
        stock.sigma * Normal(Hash({stock.key, 10, static_cast<std::uint64_t>(ordinal)}));
    // The move is a logarithm: with a 10 % limit it is held to 0.085, and exp(0.085) is about
    // 1.089, which leaves room below 1.10.
    return OnGrid(price * std::exp(std::clamp(move, -maxMove, maxMove)), stock.tick);
}

// Walks from the anchor whatever the range and keeps what falls inside it, so a day's close is the
// same in overlapping ranges, but a distant range takes longer. An empty range gives an empty
// vector.
std::vector<double> PriceModel::Closes(const StockInfo& stock, int first, int last) const {
    std::vector<double> closes(static_cast<std::size_t>(std::max(0, last - first + 1)));
    auto keep = [&](int ordinal, double close) {
        if (ordinal >= first && ordinal <= last)
            closes[static_cast<std::size_t>(ordinal - first)] = close;
    };
    double price = stock.basePrice;
    keep(kAnchorOrdinal, price);
    // Days after the anchor walk forward from it, days before walk backward.
    for (int ordinal = kAnchorOrdinal + 1; ordinal <= last; ++ordinal) {
        price = Step(stock, price, ordinal);
        keep(ordinal, price);
    }
    price = stock.basePrice;
    for (int ordinal = kAnchorOrdinal; ordinal > first; --ordinal) {
        // A step back uses the later day's draw: the anchor's draw gives the close of the day
        // before it. Forward steps begin with the draw of the day after the anchor, so no draw
        // serves both directions.
        price = Step(stock, price, ordinal);
        keep(ordinal - 1, price);
    }
    return closes;
}

std::size_t PriceModel::SlotOf(const StockInfo& stock) const {
    // The index comes from the address, so stock must be the universe's own element and not a
    // copy.
    return static_cast<std::size_t>(&stock - universe_.Stocks().data());
}

DayPath PriceModel::Day(const StockInfo& stock, int ordinal) const {
    const std::size_t slot = SlotOf(stock);
    double prevClose = 0, close = 0;
    bool known = false;
    {
        std::lock_guard lock(cacheLock_);
        const StockCache& cached = cache_[slot];
        known = cached.ordinal == ordinal;
        prevClose = cached.prevClose;
        close = cached.close;
    }
    // The walk runs without the lock. Two threads may do it at once, but they get the same closes.
    if (!known) {
        const auto closes = Closes(stock, ordinal - 1, ordinal);
        prevClose = closes[0];
        close = closes[1];
        std::lock_guard lock(cacheLock_);
        StockCache& cached = cache_[slot];
        cached.ordinal = ordinal;
        cached.prevClose = prevClose;
        cached.close = close;
        // The stored quote belongs to the ordinal just replaced. Without this reset, the same
        // label on the new day would return it.
        cached.quoteLabel = INT32_MIN;
    }
    return DayBetween(stock, ordinal, prevClose, close);
}

DayPath PriceModel::DayBetween(const StockInfo& stock, int ordinal, double prevClose,
                               double close) const {
    DayPath day;
    const auto day64 = static_cast<std::uint64_t>(ordinal);
    day.prevClose = prevClose;
    day.close = close;
    // A stock's limits by the exchanges' rule; an index's moves are only kept
    // inside 20 %.
    const LimitPrices limits = LimitPricesOf(stock.code, "", prevClose);
    day.limitUp = stock.index ? OnGrid(prevClose * 1.2, stock.tick) : limits.up;
    day.limitDown = stock.index ? OnGrid(prevClose * 0.8, stock.tick) : limits.down;
    auto bounded = [&](double price) {
        return std::clamp(OnGrid(price, stock.tick), day.limitDown, day.limitUp);
    };
    day.open =
        bounded(prevClose * std::exp(0.35 * stock.sigma * Normal(Hash({stock.key, 11, day64}))));

    // A random walk from the open, bridged so that the last minute is the close.
    const double minuteSigma = stock.sigma * 1.3 / std::sqrt(static_cast<double>(kMinuteCount));
    std::array<double, kMinuteCount> walk{};
    double sum = 0;
    for (int k = 0; k < kMinuteCount; ++k) {
        sum += minuteSigma * Normal(Hash({stock.key, 12, day64, static_cast<std::uint64_t>(k)}));
        walk[static_cast<std::size_t>(k)] = sum;
    }
    const double from = std::log(day.open), to = std::log(close);
    const double dayFactor = DayVolumeFactor(stock, ordinal);
    for (int k = 0; k < kMinuteCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        const double t = (k + 1.0) / kMinuteCount;
        // t reaches 1 at the last minute, where walk[i] - t * sum is zero and the price is
        // exp(to), the close; halfway, half of the sum has been taken off. Working in logarithms
        // keeps the price positive before the limits apply.
        day.prices[i] = bounded(std::exp(from + (to - from) * t + walk[i] - t * sum));
        const std::uint64_t h = Hash({stock.key, 13, day64, static_cast<std::uint64_t>(k)});
        const double shares =
            stock.minuteVolume * dayFactor * MinuteProfile(k) * (0.35 + 1.3 * Unit(h));
        day.volumes[i] =
            stock.index ? std::round(shares) : std::max(100.0, std::round(shares / 100) * 100);
        day.seconds[i] = static_cast<int>(h % 60);
    }
    // Scenes must play before the auction labels are set: prices and volumes they write to those
    // labels are replaced, and the last price stays the close that the next day starts from.
    for (const MarketScene* scene : ScenesOf(scenes_, stock.code))
        PlayScene(*scene, stock.tick, day);
    // The auctions trade at one price each; the minutes around them add nothing.
    const auto hold = [&day](int label) {
        // Copies from the label before, so 14:58 has to be held before 14:59.
        const auto i = static_cast<std::size_t>(label);
        day.prices[i] = day.prices[i - 1];
        day.volumes[i] = 0;
    };
    day.prices[0] = day.open;
    // The opening trades are in auctionVolume, which OpeningQuote adds; a volume here would count
    // on top of it.
    day.volumes[0] = 0;
    hold(kNoonLabel);
    for (int label = kClosingAuctionLabel; label < kMinuteCount - 1; ++label) hold(label);
    day.prices[kMinuteCount - 1] = close;
    const auto auctionShares = [&stock](double shares) {
        return stock.index ? std::round(shares) : std::max(100.0, std::round(shares / 100) * 100);
    };
    // 2 + 2 * Unit averages 3, the closing figure in ExpectedDayMinutes, and the 2.5 below is its
    // opening figure; change them together.
    day.volumes[kMinuteCount - 1] = auctionShares(stock.minuteVolume * dayFactor *
                                                  (2 + 2 * Unit(Hash({stock.key, 16, day64}))));
    day.auctionVolume = auctionShares(stock.minuteVolume * 2.5 * dayFactor);
    return day;
}

double PriceModel::DayVolumeFactor(const StockInfo& stock, int ordinal) {
    // Needs no day path, so VolumeRatio can ask for past days cheaply. One standard deviation
    // makes a day about 1.35 or 0.74 times as busy.
    return std::exp(0.3 * Normal(Hash({stock.key, 14, static_cast<std::uint64_t>(ordinal)})));
}

MarketQuote PriceModel::OpeningQuote(const StockInfo& stock, const DayPath& day) {
    MarketQuote quote = LimitsOnly(stock, day);
    quote.open = quote.price = quote.high = quote.low = day.open;
    quote.volume = day.auctionVolume;
    quote.amount = day.auctionVolume * (stock.index ? kIndexSharePrice : day.open);
    return quote;
}

// Volume and amount accumulate, so labels must be added once each and in rising order from 0.
void PriceModel::AddMinute(MarketQuote& quote, const StockInfo& stock, const DayPath& day,
                           int label) {
    const auto i = static_cast<std::size_t>(label);
    quote.price = day.prices[i];
    quote.high = std::max(quote.high, quote.price);
    quote.low = std::min(quote.low, quote.price);
    quote.volume += day.volumes[i];
    quote.amount += day.volumes[i] * (stock.index ? kIndexSharePrice : quote.price);
    if (label >= day.flowFrom) quote.flowLean = day.flowLean;
}

void PriceModel::PlaceBook(MarketQuote& quote, const StockInfo& stock, const DayPath& day,
                           int label) {
    if (stock.index) return;
    // At limit-down the sellers queue at the limit and no one bids, as no
    // one asks at limit-up.
    const int down = quote.price <= day.limitDown ? 1 : 0;
    for (int level = 0; level < 5; ++level) {
        const auto l = static_cast<std::size_t>(level);
        const std::uint64_t h = Hash({stock.key, 15, static_cast<std::uint64_t>(label + 2), l});
        // At 10.00 with a tick of 0.01 the bids start at 10.00 and the asks at 10.01. At a
        // limit-down of 9.00 they start at 8.99 and 9.00, so the bids fail the check below and
        // stay empty. At limit-up the asks start one tick above the limit and stay empty likewise.
        const double bid = OnGrid(quote.price - stock.tick * (level + down), stock.tick);
        const double ask = OnGrid(quote.price + stock.tick * (level + 1 - down), stock.tick);
        const double lots = 1 + std::floor(Unit(h) * std::max(4.0, stock.minuteVolume / 300));
        if (bid >= day.limitDown) quote.bids[l] = {bid, static_cast<long>(lots * 100)};
        const double askLots =
            1 + std::floor(Unit(MixBits(h)) * std::max(4.0, stock.minuteVolume / 300));
        if (ask <= day.limitUp) quote.asks[l] = {ask, static_cast<long>(askLots * 100)};
    }
}

MarketQuote PriceModel::QuoteAtLabel(const StockInfo& stock, const DayPath& day, int label) const {
    if (label == MarketMoment::kBeforeAuction) return LimitsOnly(stock, day);
    MarketQuote quote = OpeningQuote(stock, day);
    for (int k = 0; k <= label; ++k) AddMinute(quote, stock, day, k);
    PlaceBook(quote, stock, day, label);
    return quote;
}

MarketQuote PriceModel::LimitsOnly(const StockInfo& stock, const DayPath& day) {
    MarketQuote quote;
    quote.stock = &stock;
    quote.prevClose = day.prevClose;
    if (!stock.index) {
        quote.limitUp = day.limitUp;
        quote.limitDown = day.limitDown;
    }
    return quote;
}

std::vector<MarketQuote> PriceModel::MinuteQuotes(const StockInfo& stock, const DayPath& day,
                                                  int lastLabel) const {
    std::vector<MarketQuote> quotes;
    quotes.reserve(static_cast<std::size_t>(std::max(0, lastLabel + 1)));
    MarketQuote running = OpeningQuote(stock, day);
    for (int label = 0; label <= lastLabel; ++label) {
        AddMinute(running, stock, day, label);
        quotes.push_back(running);
        // The book goes on the copy: PlaceBook leaves levels beyond a limit untouched, so on the
        // running quote they would still hold an earlier label's orders.
        PlaceBook(quotes.back(), stock, day, label);
    }
    return quotes;
}

MarketQuote PriceModel::Quote(const StockInfo& stock, const MarketMoment& moment) const {
    const std::size_t slot = SlotOf(stock);
    MarketQuote quote;
    bool known = false;
    {
        std::lock_guard lock(cacheLock_);
        const StockCache& cached = cache_[slot];
        known = cached.ordinal == moment.ordinal && cached.quoteLabel == moment.lastLabel;
        if (known) quote = cached.quote;
    }
    if (!known) {
        quote = QuoteAtLabel(stock, Day(stock, moment.ordinal), moment.lastLabel);
        std::lock_guard lock(cacheLock_);
        StockCache& cached = cache_[slot];
        // Another thread may have moved the slot to another day meanwhile; storing then would file
        // this quote under the wrong day.
        if (cached.ordinal == moment.ordinal) {
            cached.quoteLabel = moment.lastLabel;
            cached.quote = quote;
        }
    }
    // Set outside the cache, because moments with the same label share one stored quote but may
    // differ in timeText.
    quote.date = moment.date;
    quote.time = moment.timeText;
    return quote;
}

double PriceModel::VolumeRatio(const StockInfo& stock, const MarketMoment& moment,
                               double volume) const {
    if (moment.lastLabel < 0 || !(volume > 0)) return 0;
    double factors = 0;
    for (int back = 1; back <= 5; ++back) factors += DayVolumeFactor(stock, moment.ordinal - back);
    const double averageDay = stock.minuteVolume * factors / 5 * ExpectedDayMinutes();
    // 13:00 and the labels before 09:31 add no minute of trade.
    const int minutes =
        std::clamp(moment.lastLabel < kNoonLabel ? moment.lastLabel : moment.lastLabel - 1, 1,
                   kTradingMinutes);
    // Compares shares per minute: 180,000 shares by label 60 are 3,000 a minute, and against an
    // average of 2,000 the ratio is 1.5. At label 150 the divisor is 149, since 13:00 does not
    // count.
    return volume / minutes / (averageDay / kTradingMinutes);
}
