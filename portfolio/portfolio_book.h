#pragma once
// The user's trades by stock, kept in the trade store, with each position's
// figures at the last price and the totals over all of them. The book checks
// every change before it writes: a trade that would sell more than is held at
// its time, or one already recorded, is refused and nothing is written.
//
// GUI thread only. Codes are StockCodes in lower case.
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "portfolio/holding.h"
#include "portfolio/trade_csv.h"
#include "portfolio/trade_store.h"

struct Position {
    std::vector<Trade> trades;      // by date and time
    std::vector<std::int64_t> ids;  // ids[i]: the stored id of trades[i]
    double previousClose = 0;
    double price = 0;
    bool priced = false;  // a quote came: the figures that need a price hold
    HoldingFigures figures;
};

struct PortfolioTotals {
    double marketValue = 0;
    double todayProfit = 0;
    double totalProfit = 0;   // holding profits of every position, closed ones' realised
    double closedProfit = 0;  // the realised profits of the closed positions alone
    bool operator==(const PortfolioTotals&) const = default;
};

enum class TradeFault {
    None,
    Oversold,   // some sell would exceed the shares held before it
    Duplicate,  // the same trade is recorded already
    NotFound,   // no trade has the id
    NotSaved,   // the store could not write it
};

struct TradeChange {
    TradeFault fault = TradeFault::None;
    Oversell oversell;  // with Oversold: the first sell too many and what was held
};

struct TradeImport {
    int added = 0;
    std::vector<SkippedLine> skipped;  // unreadable, duplicate or oversold lines
    bool saved = true;                 // false: the store wrote none of them
};

class PortfolioBook {
public:
    // Opens the store at path and reads its trades; now dates a damaged file
    // moved aside and is the first today.
    StoreState Open(const std::string& path, std::time_t now);
    const TradeStore& Store() const { return store_; }

    const std::map<std::string, Position>& Positions() const { return positions_; }
    // The position of code, or none without trades.
    const Position* PositionOf(const std::string& code) const;
    std::int64_t SharesHeld(const std::string& code) const;
    // Every trade, by date and time.
    std::vector<Trade> AllTrades() const;
    // The trade of id, or none.
    const Trade* Find(std::int64_t id) const;

    TradeChange Add(const Trade& trade);
    TradeChange Replace(std::int64_t id, const Trade& trade);
    TradeChange Remove(std::int64_t id);
    // The readable new trades of a CSV text, in one transaction; those that
    // repeat a recorded trade or would oversell are skipped.
    TradeImport Import(const std::string& csv);

    // The day today's profit counts from ("YYYY-MM-DD"); a new day refigures
    // every position (true).
    bool SetToday(const std::string& today);
    // A quote of code: its figures at this price. False when code has no
    // position (nothing to refigure); the price is kept for its first trade.
    bool SetQuote(const std::string& code, double previousClose, double price);
    PortfolioTotals Totals() const;

private:
    void Refigure(Position& position) const;
    // The trades of code with change applied: replaced (id) or added.
    std::vector<Trade> TradesWith(const std::string& code, std::int64_t replacedId,
                                  const Trade* added) const;
    bool Recorded(const Trade& trade, std::int64_t exceptId) const;
    void Insert(std::int64_t id, const Trade& trade);
    void Erase(std::int64_t id);

    TradeStore store_;
    std::map<std::string, Position> positions_;
    struct LastQuote {
        double previousClose = 0;
        double price = 0;
    };
    std::map<std::string, LastQuote> lastQuotes_;
    std::string today_;
};
