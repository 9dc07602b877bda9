/*
 * Turns a stock's latest quote into one line of text with a colour, and steps a cycling display
 * through a list; a null quote is accepted.
 */
#include "quotes/ticker_lines.h"

#include "base/number_format.h"
#include "quotes/shown_names.h"

namespace {

std::string Signed(double value) {
    // "-0.00" and "+0.00" say nothing the plain zero does not.
    const std::string text = FormatFixed(value, 2);
    // The rounded text is compared, so -0.004 shows as 0.00.
    if (text == "0.00" || text == "-0.00") return "0.00";
    return value > 0 ? "+" + text : text;
}

}  // namespace

TickerLine TickerLineOf(const std::string& code, const StockQuote* quote) {
    const std::string name =
        quote != nullptr && !quote->name.empty() ? ShownName(code, quote->name) : code;
    if (quote == nullptr || !(quote->price > 0)) return {name + "  -", FigureColour::Black};
    const double change = quote->prevClose > 0 ? quote->ChangeRatio() * 100 : 0;
    return {
        name + "  " + FormatFixed(quote->price, 2) + "  " + Signed(change) + "%",
        quote->prevClose > 0 ? ColourAgainst(quote->price, quote->prevClose) : FigureColour::Black};
}

int NextTickerIndex(int index, int count) {
    if (count <= 0) return 0;
    // An index outside the list restarts at 0: with count 3, both 2 and 7 give 0.
    return index + 1 >= count || index < 0 ? 0 : index + 1;
}
