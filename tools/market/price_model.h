#pragma once
// Prices of the synthetic market. Each stock's daily close follows a
// mean-reverting random walk from a fixed anchor day; each day's minutes are a
// random walk from the open that is bridged to that day's close, so the minute
// history, the quotes and the daily bars agree with each other and any minute
// can be computed on demand.
//
// A minute label stands for the market as it is at that minute: 09:30 holds
// the opening auction alone, 13:00 adds nothing to 11:30, 14:58 and 14:59 add
// nothing while the closing auction collects orders, and 15:00 is its match at
// the close. The other labels each add the trades of one minute.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tools/market/market_scene.h"
#include "tools/market/market_time.h"
#include "tools/market/stock_universe.h"

struct DayPath {
    double prevClose = 0, open = 0, close = 0, limitUp = 0, limitDown = 0;
    double auctionVolume = 0;
    std::array<double, kMinuteCount> prices{};
    std::array<double, kMinuteCount> volumes{};  // traded in the minute; 15:00: the closing auction
    std::array<int, kMinuteCount> seconds{};     // second of the minute each price was stamped
    // From this label on, the big orders lean this much to the buyers
    // whatever the price does (0: the way the price went).
    int flowFrom = kMinuteCount;
    double flowLean = 0;
};

struct BookLevel {
    double price = 0;
    long volume = 0;  // shares
};

// One stock's quote at a moment: the figures the quote service sends.
struct MarketQuote {
    const StockInfo* stock = nullptr;
    double open = 0, prevClose = 0, price = 0, high = 0, low = 0, volume = 0, amount = 0;
    std::array<BookLevel, 5> bids{}, asks{};
    double limitUp = 0, limitDown = 0;  // the day's, 0 for an index
    double flowLean = 0;                // DayPath's, once its label is reached
    std::string date, time;
};

class PriceModel {
public:
    // scenes: what is made to happen to some stocks each day.
    explicit PriceModel(const StockUniverse& universe, std::vector<MarketScene> scenes = {});

    const StockUniverse& Universe() const { return universe_; }
    // Closing prices of the trading days first .. last.
    std::vector<double> Closes(const StockInfo& stock, int first, int last) const;
    DayPath Day(const StockInfo& stock, int ordinal) const;
    DayPath DayBetween(const StockInfo& stock, int ordinal, double prevClose, double close) const;

    // The quote at a moment of the current day.
    MarketQuote Quote(const StockInfo& stock, const MarketMoment& moment) const;
    // 量比: the day's volume a minute traded so far against the last five
    // days' (their expected volumes); 0 before the first minute.
    double VolumeRatio(const StockInfo& stock, const MarketMoment& moment, double volume) const;
    // The quote as it stood at a minute label (or one of MarketMoment's marks).
    MarketQuote QuoteAtLabel(const StockInfo& stock, const DayPath& day, int label) const;
    // The quotes of the labels 0 .. lastLabel in one pass, each the same as
    // QuoteAtLabel's; date and time are left empty.
    std::vector<MarketQuote> MinuteQuotes(const StockInfo& stock, const DayPath& day,
                                          int lastLabel) const;

private:
    // The previous close and the limits alone: the quote before the auction.
    static MarketQuote LimitsOnly(const StockInfo& stock, const DayPath& day);
    // The quote after the opening auction, before any minute.
    static MarketQuote OpeningQuote(const StockInfo& stock, const DayPath& day);
    // Adds the trades of one minute label to a running quote.
    static void AddMinute(MarketQuote& quote, const StockInfo& stock, const DayPath& day,
                          int label);
    // The order book around the quote's price at a label, inside the day's limits.
    static void PlaceBook(MarketQuote& quote, const StockInfo& stock, const DayPath& day,
                          int label);

    double Step(const StockInfo& stock, double price, int ordinal) const;
    // How busy a day is: every minute's volume of the day scales with it.
    static double DayVolumeFactor(const StockInfo& stock, int ordinal);
    std::size_t SlotOf(const StockInfo& stock) const;

    // Per stock, the closes of the last day asked for and the quote of the last
    // minute asked for: a pass over the whole market within a minute computes
    // each stock once.
    struct StockCache {
        int ordinal = INT32_MIN;
        double prevClose = 0, close = 0;
        int quoteLabel = INT32_MIN;
        MarketQuote quote;
    };

    const StockUniverse& universe_;
    std::vector<MarketScene> scenes_;
    mutable std::mutex cacheLock_;
    mutable std::vector<StockCache> cache_;
};
