// The detail window reads whatever Tencent's minute query answers.
#include "detail_window/public_minutes_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MinuteSeries day;
    const ServiceAnswer answer = ReadTencentMinutes(AsText(data, size), "sh600519", day);
    // Only an answer with minutes changes the day, and then every filled
    // minute has a price and the day's figures so far.
    if (answer != ServiceAnswer::Read) {
        if (!day.slots.empty()) __builtin_trap();
        return 0;
    }
    if (day.slots.size() != MinuteSeries::kSlotCount) __builtin_trap();
    for (const StockQuote& quote : day.slots) {
        if (quote.updateCount == 0) continue;
        if (!(quote.price > 0) || quote.volume < 0 || quote.amount < 0) __builtin_trap();
        if (quote.low > quote.price || quote.high < quote.price) __builtin_trap();
    }
    return 0;
}
