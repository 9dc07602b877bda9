/*
 * Tests a price against the limits of its watch entry and keeps the table of alerts on show.
 * PlacePending puts the pending entry into the table or finds it there, and PopupClosed frees its
 * slot for later alerts.
 */
#include "quotes/price_alert.h"

#include "quotes/watch_entry.h"

AlertReach PriceLimitRule::Reached(const AlertContext& at, AlertKind /*held*/) const {
    const StockQuote& quote = at.quote;
    const WatchLimits limits = LimitsOf(at.entry);
    // A limit of 0 is off. The lower one goes first: with lower 10 and upper 9, a price of 9.5
    // reports kLower.
    if (limits.lower > 0 && quote.price <= limits.lower) return {AlertKind::kLower, limits.lower};
    if (limits.upper > 0 && quote.price >= limits.upper) return {AlertKind::kUpper, limits.upper};
    return {};
}

PriceAlerts::Placement PriceAlerts::PlacePending(std::time_t now) {
    if (pending_.empty()) return {};
    // The whole table is searched before a free slot is taken, since a closed popup can leave a
    // gap in front of the entry, which would then be recorded twice.
    for (int i = 0; i < kTableSize; ++i) {
        if (table_[static_cast<std::size_t>(i)].entry == pending_)
            return {Placement::kRaise, i, pending_};
    }
    for (int i = 0; i < kTableSize; ++i) {
        Shown& slot = table_[static_cast<std::size_t>(i)];
        if (slot.entry.empty()) {
            slot = {now, pending_};
            return {Placement::kRecord, i, pending_};
        }
    }
    return {Placement::kUnrecorded, -1, pending_};
}

std::vector<int> PriceAlerts::PopupClosed(const std::string& entry) {
    std::vector<int> freed;
    // An empty entry marks a free slot, so it would match all of those and report them as freed.
    if (entry.empty()) return freed;
    for (int i = 0; i < kTableSize; ++i) {
        Shown& slot = table_[static_cast<std::size_t>(i)];
        if (slot.entry == entry) {
            slot = {};
            freed.push_back(i);
        }
    }
    return freed;
}
