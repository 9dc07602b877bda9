#pragma once
// Money flow by order size, the fund-flow record of a stock and its
// money-flow page.
#include <array>
#include <string>

#include "tools/market/price_model.h"

// Inflow and outflow per order size, in whole yuan, net = inflow - outflow;
// the main force (super-large + large) is balanced by medium + small orders.
struct MarketMoneyFlow {
    enum Size { kSuperLarge, kLarge, kMedium, kSmall };
    std::array<double, 4> inflow{}, outflow{};
    std::array<double, 4> net{};
    double MainNet() const { return net[kSuperLarge] + net[kLarge]; }
};

// The flow of a stock's trading so far; zero before the first trade or for an index.
MarketMoneyFlow FlowOf(const MarketQuote& quote, int ordinal);

// One stock's record: code, name, price, change %, then net (yuan) and its
// share of the amount (%) for main force, super-large, large, medium, small.
std::string FundFlowRecord(const MarketQuote& quote, const MarketMoneyFlow& flow);

// The money-flow page of a stock: an HTML page whose cells carry the figures
// in units of 10,000 yuan, each cell marked by its page word in an attribute.
// GBK, or UTF-8 with "utf-8" declared.
std::string MoneyFlowPage(const MarketQuote& quote, const MarketMoneyFlow& flow, bool utf8);
