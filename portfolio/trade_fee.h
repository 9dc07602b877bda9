#pragma once
// What a trade costs by the user's fee settings: the commission (at least
// its minimum), the stamp duty on sells, and the transfer fee both ways, each
// a percentage of the amount. The broker's own figure may differ by rounding;
// the trade dialog lets the user overwrite it.
#include <cstdint>

#include "base/user_options.h"
#include "portfolio/trade.h"

double TradeFee(const TradeFeeOptions& options, TradeSide side, double price,
                std::int64_t quantity);
