#pragma once
// What the ticker window "小窗" shows of a stock: one line of its name, price
// and change, rises and falls told by their sign as well as by colour.
#include <string>

#include "quotes/figure_colour.h"
#include "quotes/stock_quote.h"

struct TickerLine {
    std::string text;  // GBK
    FigureColour colour = FigureColour::Black;
};

// "name  price  +change%" ("%.2f", the sign always written; the name as the
// look shows it), coloured against
// the previous close; the code stands for a name not known yet; without a
// price above 0 the price and change are "-".
TickerLine TickerLineOf(const std::string& code, const StockQuote* quote);

// The stock a cycling ticker shows after the one at index, of count.
int NextTickerIndex(int index, int count);
