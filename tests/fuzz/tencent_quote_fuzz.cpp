// The second quote service's reader over a whole answer, and the writer that
// puts its quotes into the first service's form.
#include "quotes/quote_line_writer.h"
#include "quotes/tencent_quote.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string answer = AsText(data, size);
    ForEachTencentQuote(answer, [](const StockQuote& quote, const QuoteExtras& extras) {
        // A price only with a trade today, as the first service gives it.
        if (quote.code.size() != 8 || (!(quote.high > 0) && quote.price != 0)) __builtin_trap();
        // Written once, a quote reads back into the same line.
        const std::string line = QuoteLineOf(quote, extras.date);
        StockQuote again;
        if (!again.ParseQuoteLine(line) || again.code != quote.code ||
            QuoteLineOf(again, extras.date) != line)
            __builtin_trap();
    });
    const auto quote = ParseTencentQuoteLine(answer);
    if (quote && quote->updateCount != 1) __builtin_trap();
    return 0;
}
