/*
 * Sorts answer lines into minute slots by the time each line carries, so several lines of one
 * minute update the same slot in answer order.
 */
#include "detail_window/minute_history.h"

#include "base/line_reader.h"
#include "quotes/quote_service.h"

MinuteSeries ParseMinuteHistory(const std::string& answer) {
    MinuteSeries history;
    history.EnsureSlots();
    LineReader reader;
    reader.SetText(answer);
    std::string line;
    while (reader.NextRawLine(line) == 0) {
        if (line.find('=') == std::string::npos) continue;
        const std::string minute = QuoteLineMinute(line);
        const int slot = history.SlotOf(minute);
        if (slot < 0) continue;
        history.slots[static_cast<std::size_t>(slot)].ParseQuoteLineAt(line, minute, false);
        // The last dated line that reached a slot sets the series' date.
        if (const std::string_view date = QuoteLineDate(line); !date.empty()) history.date = date;
    }
    return history;
}
