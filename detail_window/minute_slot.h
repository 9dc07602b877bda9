#pragma once
// The 250 minute slots of a detail window: one quote per trading minute, its
// "HH:MM" label and its rectangle on the window.
#include <string>
#include <vector>

#include "detail_window/detail_drawing.h"
#include "quotes/stock_quote.h"

struct MinuteSlot {
    StockQuote quote;
    std::string label;  // "09:30" ... "11:30", "13:00" ... "15:00"; empty after "15:00"
    PixelRect rect;

    // A slot holds data once a quote with a name was stored in it.
    bool HoldsData() const { return !quote.name.empty(); }
};

inline constexpr int kMinuteSlotCount = 250;
// The slot of "15:00"; also the number of minute steps the chart spans.
inline constexpr int kLastSlot = 241;

using MinuteSlots = std::vector<MinuteSlot>;

// kMinuteSlotCount empty slots with their labels.
MinuteSlots MakeMinuteSlots();
