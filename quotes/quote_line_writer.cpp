#include "quotes/quote_line_writer.h"

#include <charconv>

#include "base/number_format.h"

namespace {

void AppendNumber(std::string& text, double value, int decimals) {
    AppendFixed(text, value, decimals);
    text += ',';
}

void AppendInteger(std::string& text, int value) {
    char digits[16];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    text += ',';
}

}  // namespace

void WriteQuoteLine(const StockQuote& quote, std::string_view date, std::string& text) {
    const bool shanghai = quote.code.starts_with("sh");
    // Shanghai's indexes (sh000...) carry four decimals, everything else three.
    const int priceDecimals = quote.code.starts_with("sh000") ? 4 : 3;
    text += "var hq_str_";
    text += quote.code;
    text += "=\"";
    // A comma or a double quote would cut the line elsewhere; neither is ever
    // a trail byte of GBK, so replacing bytes is safe.
    for (const char c : quote.name) text += c == ',' || c == '"' ? ' ' : c;
    text += ',';
    for (const double price : {quote.open, quote.prevClose, quote.price, quote.high, quote.low})
        AppendNumber(text, price, priceDecimals);
    AppendNumber(text, quote.levels[0].price, 3);
    AppendNumber(text, quote.levels[5].price, 3);
    AppendNumber(text, quote.volume, 0);
    AppendNumber(text, quote.amount, 3);
    for (const QuoteLevel& level : quote.levels) {
        AppendInteger(text, level.volume);
        AppendNumber(text, level.price, 3);
    }
    text += date;
    text += ',';
    text += quote.time;
    text += shanghai ? ",00,\";" : ",00\";";
}

std::string QuoteLineOf(const StockQuote& quote, std::string_view date) {
    std::string line;
    WriteQuoteLine(quote, date, line);
    return line;
}
