#pragma once
// A stock's position from its trades, by the diluted-cost convention of the
// brokers: every buy adds its money to what is put in, every sell takes its
// proceeds off it, so the cost of the shares still held carries the profit or
// loss of the shares already sold.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "portfolio/trade.h"

struct HoldingFigures {
    std::int64_t shares = 0;
    double cost = 0;           // yuan a share: money put in / shares; 0 with no shares
    double marketValue = 0;    // shares x price
    double holdingProfit = 0;  // market value - money put in; realised once closed
    double todayProfit = 0;
    bool operator==(const HoldingFigures&) const = default;
};

// trades: one stock's, in any order; today "YYYY-MM-DD". A buy adds its
// quantity to the shares and price x quantity + fee to the money put in; a
// sell takes its quantity off and price x quantity - fee off the money. Today's
// profit: the shares held before today x (price - previousClose), plus for
// each of today's buys quantity x (price - buy price) - fee, plus for each of
// today's sells quantity x (sell price - previousClose) - fee.
HoldingFigures ComputeHolding(const std::vector<Trade>& trades, const std::string& today,
                              double previousClose, double price);

// The holding profit in percent of the money still put in; none when nothing
// is (a closed position, or one whose sales brought back more than it cost).
std::optional<double> HoldingPercent(const HoldingFigures& figures);
