/*
 * Derives a stock's position figures in one pass over its trades, then the percent gain from those
 * figures alone, without going back to the trades or the price.
 */
#include "portfolio/holding.h"

// Every figure is a sum over the trades, so their order does not matter and
// no sort is needed.
HoldingFigures ComputeHolding(const std::vector<Trade>& trades, const std::string& today,
                              double previousClose, double price) {
    HoldingFigures figures;
    double moneyIn = 0;
    std::int64_t sharesBeforeToday = 0;
    for (const Trade& trade : trades) {
        const double amount = trade.price * static_cast<double>(trade.quantity);
        const double quantity = static_cast<double>(trade.quantity);
        // Comparing the texts gives calendar order because both are "YYYY-MM-DD"; a trade dated
        // after today counts with today's.
        const bool earlier = trade.date < today;
        if (trade.side == TradeSide::Buy) {
            figures.shares += trade.quantity;
            moneyIn += amount + trade.fee;
            if (earlier)
                sharesBeforeToday += trade.quantity;
            else
                figures.todayProfit += quantity * (price - trade.price) - trade.fee;
        } else {
            figures.shares -= trade.quantity;
            moneyIn -= amount - trade.fee;
            if (earlier)
                sharesBeforeToday -= trade.quantity;
            else
                figures.todayProfit += quantity * (trade.price - previousClose) - trade.fee;
        }
    }
    figures.todayProfit += static_cast<double>(sharesBeforeToday) * (price - previousClose);
    figures.marketValue = static_cast<double>(figures.shares) * price;
    figures.holdingProfit = figures.marketValue - moneyIn;
    // Buying 100 at 10 with a fee of 5 puts in 1005; selling 50 at 12 with a fee of 5 takes off
    // 595, which leaves 410 for 50 shares, a cost of 8.2.
    if (figures.shares != 0) figures.cost = moneyIn / static_cast<double>(figures.shares);
    return figures;
}

std::optional<double> HoldingPercent(const HoldingFigures& figures) {
    const double moneyIn = figures.marketValue - figures.holdingProfit;
    // The negated comparison also turns a NaN into no percent.
    if (figures.shares <= 0 || !(moneyIn > 0)) return std::nullopt;
    return figures.holdingProfit / moneyIn * 100;
}
