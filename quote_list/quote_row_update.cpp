#include "quote_list/quote_row_update.h"

#include <optional>
#include <string_view>

#include "base/gbk_text.h"
#include "base/number_format.h"
#include "base/text_utils.h"

namespace {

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

std::vector<int> UpdateQuoteRows(QuoteRowTable& rows, const std::string& code,
                                 const StockQuote& quote, AlertEngine* alerts) {
    std::vector<int> updated;
    if (!(quote.high > 0)) return updated;
    const std::optional<double> average =
        AveragePrice(quote.amount, quote.volume, IsIndexCode(code));
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (!SameTextNoCase(rows.Text(row, kColCode), code)) continue;
        rows.SetText(row, kColHigh, FormatFixed(quote.high, 2));
        rows.SetText(row, kColPrice, FormatFixed(quote.price, 2));
        if (alerts != nullptr) alerts->Apply(rows.Text(row, kColName), code, quote);
        rows.SetText(row, kColChange, FormatFixed(quote.ChangeRatio() * 100, 2));
        rows.SetText(row, kColPrevClose, FormatFixed(quote.prevClose, 2));
        rows.SetText(row, kColLow, FormatFixed(quote.low, 2));
        if (average) rows.SetText(row, kColAverage, FormatFixed(*average, 2));
        updated.push_back(row);
    }
    return updated;
}
