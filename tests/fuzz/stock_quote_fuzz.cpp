// StockQuote parses every answer line of the quote service and the minute history.
#include "quotes/stock_quote.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line = AsText(data, size);
    StockQuote quote;
    if (quote.ParseQuoteLine(line) && quote.code.size() > 8) __builtin_trap();
    StockQuote slot;
    slot.code = QuoteLineMinute(line);
    slot.ParseQuoteLineAt(line, slot.code, size % 2 == 0);
    StockQuote copy;
    copy.CopyFrom(slot);
    volatile double ratio = quote.ChangeRatio() + quote.OpenChangeRatio();
    (void)ratio;
    return 0;
}
