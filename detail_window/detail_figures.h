#pragma once
// Figures that the chart and the panels of a detail window both show.
#include <optional>
#include <string>

#include "quotes/stock_quote.h"

// amount / volume, when it means an average price: there is volume (none
// before the first trade) and the code is not an index (an index's amount
// over its volume is no price of the index). Elsewhere the average is shown
// as 0.00 and drawn nowhere.
std::optional<double> AveragePrice(const StockQuote& quote, bool index);

// "%.2f" of value, then " (%.2f%)" of its change against reference in
// percent, or " (-)" when the reference is not above 0.
std::string PriceWithChange(double value, double reference);
