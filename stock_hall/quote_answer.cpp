#include "stock_hall/quote_answer.h"

#include <cstring>
#include <string>

#include "quotes/stock_quote.h"

void ForEachQuoteLine(std::string_view answer, StockQuote& quote,
                      const std::function<void(const StockQuote&)>& onQuote) {
    std::string line;  // its capacity serves every line
    const char* at = answer.data();
    const char* const end = at + answer.size();
    while (at < end) {
        const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
        const char* lineEnd = lf != nullptr ? static_cast<const char*>(lf) : end;
        // A CR inside the span ends a line too.
        for (const char* piece = at; piece < lineEnd;) {
            const void* cr = std::memchr(piece, '\r', static_cast<std::size_t>(lineEnd - piece));
            const char* pieceEnd = cr != nullptr ? static_cast<const char*>(cr) : lineEnd;
            if (pieceEnd > piece) {
                line.assign(piece, static_cast<std::size_t>(pieceEnd - piece));
                if (quote.ParseQuoteLine(line)) onQuote(quote);
            }
            piece = pieceEnd + 1;
        }
        at = lineEnd + 1;
    }
}
