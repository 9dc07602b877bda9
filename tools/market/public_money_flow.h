#pragma once
// The public money-flow services in their own shapes (UTF-8 JSON), both read
// from the money flow of the stock's quote in a view of the market (the
// model's overloads: at a moment).
#include <array>
#include <string>
#include <string_view>

#include "tools/market/market_view.h"
#include "tools/market/money_flow.h"

// East Money's stock query for a secid such as "1.600000": "data" holds the
// fields asked for (a comma list; every field when empty) among f57 (six
// digits), f58 (name) and, in yuan, f135/f136/f137 main force in, out, net,
// then the same three for super-large (f138-f140), large (f141-f143), medium
// (f144-f146) and small (f147-f149) orders. An unknown secid answers "data":null.
std::string EastMoneyFlowAnswer(const MarketView& view, std::string_view secid,
                                std::string_view fields);
std::string EastMoneyFlowAnswer(const PriceModel& model, std::string_view secid,
                                std::string_view fields, const MarketMoment& moment);

// Money flow as Sina counts it, in whole yuan: its order-size limits are lower
// than East Money's, so part of each class counts one class larger; only trades
// with an active side count as in or out, while a class's turnover counts all.
struct SinaMoneyFlow {
    std::array<double, 4> turnover{}, inflow{}, outflow{};  // super-large, large, medium, small
    double NetAmount() const;                               // the sum of inflow - outflow
};
SinaMoneyFlow SinaFlowOf(const MarketQuote& quote, const MarketMoneyFlow& flow);

// Sina's money-flow query for daima such as "sh600036": r0_in, r0_out, r0 (turnover)
// ... r3_in, r3_out, r3 and netamount as quoted strings, with name, trade, changeratio,
// volume and turnover; an unknown code answers null.
std::string SinaFlowAnswer(const MarketView& view, std::string_view code);
std::string SinaFlowAnswer(const PriceModel& model, std::string_view code,
                           const MarketMoment& moment);
