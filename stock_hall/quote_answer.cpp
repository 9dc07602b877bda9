/*
 * Passes each line that parses to the callback through the caller's single quote, which the next
 * line overwrites.
 */
#include "stock_hall/quote_answer.h"

#include "base/text_lines.h"
#include "quotes/stock_quote.h"

void ForEachQuoteLine(std::string_view answer, StockQuote& quote,
                      const std::function<void(const StockQuote&)>& onQuote) {
    ForEachLine(answer, [&](std::string_view line) {
        if (quote.ParseQuoteLine(line)) onQuote(quote);
    });
}
