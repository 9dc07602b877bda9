#pragma once
// The three market indexes shown at the bottom of the main window, in one
// table: their codes, the ticker titles and the names of their watchlist rows.
// Also the ticker text the main window builds from a quote and what a ticker
// shows for that text.
#include <array>
#include <string>

#include "quotes/figure_colour.h"
#include "quotes/stock_quote.h"

struct IndexTickerInfo {
    const char* code;   // "sh000001"
    const char* title;  // "沪指:" (UTF-8)
    const char* name;   // "上证指数" (UTF-8)
};

inline constexpr std::array<IndexTickerInfo, 3> kIndexTickers = {{
    {"sh000001", "沪指:", "上证指数"},
    {"sz399001", "深指:", "深证成指"},
    {"sz399006", "创指:", "创业板指"},
}};

// The ticker of an index code: 0 for sh000001, 1 for sz399001, 2 for
// sz399006, -1 for any other code.
int IndexTickerOf(const std::string& code);

// The title ("沪指:", GBK) and, each after a TAB and with "%.5f", price,
// prevClose, high, low, open, amount and volume, then a TAB.
std::string IndexTickerText(int ticker, const StockQuote& quote);

struct IndexTickerLook {
    std::string text;
    FigureColour colour = FigureColour::Black;
};

// text: TAB-separated fields, field 0 the name with its colon, field 1 the
// current value, field 2 the previous close. Without a value above 0 only the
// name shows, in black.
IndexTickerLook LookOfIndexTicker(const std::string& text);
