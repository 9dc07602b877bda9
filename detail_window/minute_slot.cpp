/*
 * Builds the window's slots with the labels of a fresh MinuteSeries, so both use the same index
 * for a minute.
 */
#include "detail_window/minute_slot.h"

#include "quotes/minute_series.h"

MinuteSlots MakeMinuteSlots() {
    // The series labels its slots the same way.
    MinuteSeries labelled;
    labelled.EnsureSlots();
    MinuteSlots slots(kMinuteSlotCount);
    for (int i = 0; i < kMinuteSlotCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        slots[at].label = labelled.slots[at].code;
        slots[at].quote.code = slots[at].label;
    }
    return slots;
}
