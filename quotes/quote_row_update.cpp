#include "quotes/quote_row_update.h"

#include <charconv>
#include <string_view>

#include "app/gbk_text.h"
#include "app/text_utils.h"

namespace {

// printf's "%.Nf" without the locale, which Qt takes from the environment.
std::string Fixed(double value, int decimals) {
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// GbkCompareNoCase(a, b) == 0 without lowering copies of both: the quote update
// compares every row with every stored code. Equal texts agree in every byte
// once ASCII is lowered, so a byte test from the end (where codes differ)
// rejects first; a double-byte character must then match exactly.
bool SameTextNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    for (std::size_t i = 0; i < a.size();) {
        const std::size_t length = GbkCharLength(a, i);
        if (length != GbkCharLength(b, i)) return false;
        if (length == 2 && a.compare(i, 2, b.substr(i, 2)) != 0) return false;
        i += length;
    }
    return true;
}

}  // namespace

int IndexTickerOf(const std::string& code) {
    if (code == "sh000001") return 0;
    if (code == "sz399001") return 1;
    if (code == "sz399006") return 2;
    return -1;
}

std::string IndexTickerText(int ticker, const StockQuote& quote) {
    static const std::string kTitles[] = {Gbk("沪指:"), Gbk("深指:"), Gbk("创指:")};
    if (ticker < 0 || ticker > 2) return {};
    std::string text = kTitles[ticker];
    for (const double value : {quote.price, quote.prevClose, quote.high, quote.low, quote.open,
                               quote.amount, quote.volume}) {
        text += '\t';
        text += Fixed(value, 5);
    }
    text += '\t';
    return text;
}

QuoteRowsUpdate UpdateQuoteRows(QuoteRowTable& rows, const std::string& code,
                                const StockQuote& quote, PriceAlerts& alerts) {
    QuoteRowsUpdate update;
    if (!(quote.high > 0)) return update;
    const bool index = IsIndexCode(code);
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (!SameTextNoCase(rows.Text(row, kColCode), code)) continue;
        rows.SetText(row, kColHigh, Fixed(quote.high, 2));
        rows.SetText(row, kColPrice, Fixed(quote.price, 2));
        if (alerts.Evaluate(rows.Text(row, kColName), quote)) update.alertRaised = true;
        rows.SetText(row, kColChange, Fixed(quote.ChangeRatio() * 100, 2));
        rows.SetText(row, kColPrevClose, Fixed(quote.prevClose, 2));
        rows.SetText(row, kColLow, Fixed(quote.low, 2));
        if (quote.volume > 0 && !index)
            rows.SetText(row, kColAverage, Fixed(quote.amount / quote.volume, 2));
        update.rows.push_back(row);
    }
    return update;
}
