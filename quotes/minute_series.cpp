/*
 * Files quote lines into a table with one slot for each trading minute. Store creates the slots
 * when needed, has SlotOf turn the minute into an index and parses the line over what the slot
 * held. It does not clamp: a minute outside the two sessions is refused unless the caller has
 * passed it through ClampToTradingMinute.
 */
#include "quotes/minute_series.h"

#include <cstdio>

#include "quotes/quote_service.h"

namespace {

constexpr int kMorningOpen = 9 * 60 + 30;
constexpr int kMorningSlots = 121;  // 09:30 ... 11:30
constexpr int kAfternoonOpen = 13 * 60;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void MinuteSeries::EnsureSlots() {
    if (!slots.empty()) return;
    slots.resize(kSlotCount);
    for (int i = 0; i <= kLastLabelledSlot; ++i) {
        // Slot 120 is 570 + 120 = 690 minutes, 11:30; slot 121 starts again at 780, 13:00; slot
        // 241 is 900, 15:00.
        const int minutes =
            i < kMorningSlots ? kMorningOpen + i : kAfternoonOpen + i - kMorningSlots;
        char label[16];
        std::snprintf(label, sizeof label, "%02d:%02d", minutes / 60, minutes % 60);
        slots[static_cast<std::size_t>(i)].code = label;
    }
}

// The labels are unique and in order, so the slot is computed from the digits
// and then checked against its label, instead of searching all 250.
int MinuteSeries::SlotOf(const std::string& minute) const {
    if (slots.empty() || minute.size() != 5 || minute[2] != ':' || !IsDigit(minute[0]) ||
        !IsDigit(minute[1]) || !IsDigit(minute[3]) || !IsDigit(minute[4]))
        return -1;
    const int minutes = ((minute[0] - '0') * 10 + (minute[1] - '0')) * 60 + (minute[3] - '0') * 10 +
                        (minute[4] - '0');
    int index = -1;
    if (minutes >= kMorningOpen && minutes < kMorningOpen + kMorningSlots)
        index = minutes - kMorningOpen;
    else if (minutes >= kAfternoonOpen &&
             minutes <= kAfternoonOpen + kLastLabelledSlot - kMorningSlots)
        index = kMorningSlots + minutes - kAfternoonOpen;
    // The label check catches digits that are no time: "09:75" counts as 615 minutes and leads to
    // slot 45, whose label is "10:15".
    if (index < 0 || slots[static_cast<std::size_t>(index)].code != minute) return -1;
    return index;
}

bool MinuteSeries::Store(const std::string& minute, const std::string& line) {
    EnsureSlots();
    const int index = SlotOf(minute);
    if (index < 0) return false;
    slots[static_cast<std::size_t>(index)].ParseQuoteLineAt(line, minute, true);
    // A line without a date leaves the earlier one in place.
    if (const std::string_view lineDate = QuoteLineDate(line); !lineDate.empty()) date = lineDate;
    current = index;
    return true;
}

std::string ClampToTradingMinute(const std::string& minute) {
    // Text order is time order only with the leading zero: "9:45" would sort behind "15:00" and
    // come back as "15:00".
    if (minute < "09:30") return "09:30";
    if (minute > "11:30" && minute < "13:00") return "11:30";
    if (minute > "15:00") return "15:00";
    return minute;
}
