// The detail window reads whatever East Money's trends2 answers.
#include "detail_window/public_minutes_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MinuteSeries day;
    const ServiceAnswer answer = ReadEastMoneyTrends(AsText(data, size), "sh600000", day);
    if (answer != ServiceAnswer::Read) {
        if (!day.slots.empty()) __builtin_trap();
        return 0;
    }
    // Every filled minute has a price, a day's range around it and the
    // minutes' figures added up.
    for (const StockQuote& quote : day.slots) {
        if (quote.updateCount == 0) continue;
        if (!(quote.price > 0) || quote.volume < 0 || quote.amount < 0) __builtin_trap();
        if (quote.low > quote.price || quote.high < quote.price) __builtin_trap();
    }
    return 0;
}
