#pragma once
// A recorded day replayed: a monitoring file (plain or compressed, as the
// recorder or --write-monitoring leaves it) read once, each stock's lines
// kept in the order of their times, and served as the market at a moment of
// that day (ReplayView): every stock's latest line recorded by then, as it
// was recorded, and the day so far in the minute services' shapes. A stock's
// lines are held as a zstd frame of their own: a whole market's day takes
// about a sixth of its text.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/market/market_view.h"

class ReplayDay {
public:
    // Reads the file; "" or what went wrong. The universe gives what lines do
    // not say (a stock's industry, its daily limit, the seed of its money
    // flow); the names are the recorded ones.
    std::string Load(const std::string& path, const StockUniverse& universe);

    // The day of the first line, YYYY-MM-DD, and its trading day number.
    const std::string& Date() const { return date_; }
    int Ordinal() const { return ordinal_; }
    // The day's first recorded moment: its date and the earliest line's time.
    LocalSeconds FirstMoment() const;
    // The recorded stocks, in the file's order (the directory's at recording).
    const std::vector<StockInfo>& Stocks() const { return stocks_; }
    const StockInfo* Find(std::string_view code) const;
    const StockInfo* FindBySecid(std::string_view secid) const;

    // A recorded line and its time, seconds since midnight.
    struct Line {
        int second = 0;
        std::string text;
    };
    // The stock's lines recorded up to a second of the day, oldest first; its
    // first line alone when none is due yet (prices as they opened).
    std::vector<Line> LinesUpTo(const StockInfo& stock, int second) const;

private:
    struct Recorded {
        std::vector<int> seconds;
        std::string frame;  // the lines, LF after each, zstd-compressed
    };
    std::vector<Line> LinesOf(std::size_t stock) const;
    void Keep(std::size_t stock, std::vector<Line> lines);

    std::string date_;
    int ordinal_ = 0;
    int firstSecond_ = 0;
    std::vector<StockInfo> stocks_;
    std::vector<Recorded> recorded_;
    std::unordered_map<std::string, std::size_t> byCode_;
};

// A replayed day at a moment: before the day, the first lines; after it, the
// last ones. The lines carry no limits and no 量比: the limits follow the
// board's rule, and the simulator's past days (history) give the volume ratio
// of the stocks it knows.
class ReplayView : public MarketView {
public:
    ReplayView(const ReplayDay& day, const PriceModel& history, LocalSeconds now);

    const StockInfo* Find(std::string_view code) const override { return day_.Find(code); }
    const StockInfo* FindBySecid(std::string_view secid) const override {
        return day_.FindBySecid(secid);
    }
    MarketQuote Quote(const StockInfo& stock) const override;
    void AppendQuoteLine(const StockInfo& stock, std::string& text) const override;
    std::vector<MarketQuote> Minutes(const StockInfo& stock) const override;
    std::string MinuteLines(const StockInfo& stock) const override;
    double VolumeRatio(const StockInfo& stock, double volume) const override;
    std::string Date() const override { return day_.Date(); }
    int Ordinal() const override { return day_.Ordinal(); }

private:
    const ReplayDay& day_;
    const PriceModel& history_;
    int second_;           // of the day; beyond it at either end
    MarketMoment moment_;  // the day's, at second_ within the day
};
