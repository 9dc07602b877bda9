/*
 * Adds up a trade's commission, sell-side stamp duty and transfer fee from the percentage
 * settings.
 */
#include "portfolio/trade_fee.h"

#include <algorithm>

double TradeFee(const TradeFeeOptions& options, TradeSide side, double price,
                std::int64_t quantity) {
    const double amount = price * static_cast<double>(quantity);
    // Written as a negation so that a NaN amount also costs 0 instead of the minimum.
    if (!(amount > 0)) return 0;
    const double commission =
        std::max(amount * options.commissionPercent / 100, options.commissionMinimum);
    const double stampDuty = side == TradeSide::Sell ? amount * options.stampDutyPercent / 100 : 0;
    return commission + stampDuty + amount * options.transferPercent / 100;
}
