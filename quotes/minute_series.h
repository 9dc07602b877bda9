#pragma once
// The trading day of one followed code: one StockQuote per trading minute.
#include <string>
#include <vector>

#include "quotes/stock_quote.h"

class MinuteSeries {
public:
    static constexpr int kSlotCount = 250;
    // Slots 0-120 are 09:30 ... 11:30, slots 121-241 are 13:00 ... 15:00; the
    // last eight slots keep an empty label and are never filled.
    static constexpr int kLastLabelledSlot = 241;

    // Index of the slot stored last (0 before any store).
    int current = 0;
    int count = kSlotCount;
    // Empty until EnsureSlots; afterwards kSlotCount records whose code field
    // holds the slot's "HH:MM" label.
    std::vector<StockQuote> slots;
    // The date field of the newest line that had one: the trading day of the
    // prices, which after the close or on a holiday is not the machine's.
    std::string date;

    // Creates the slots and their labels once; does nothing afterwards.
    void EnsureSlots();
    // Parses line (clearing first) into the slot labelled minute and makes it
    // current. A minute that labels no slot stores nothing: false.
    bool Store(const std::string& minute, const std::string& line);
    // The slot labelled minute, or -1.
    int SlotOf(const std::string& minute) const;
};

// Quotes before the opening land at 09:30, in the midday break at 11:30 and
// after the close at 15:00; the minute is compared as "HH:MM" text.
std::string ClampToTradingMinute(const std::string& minute);
