#include "detail_window/detail_figures.h"

#include "base/number_format.h"

std::optional<double> AveragePrice(const StockQuote& quote, bool index) {
    if (quote.volume <= 0 || index) return std::nullopt;
    return quote.amount / quote.volume;
}

std::string PriceWithChange(double value, double reference) {
    const std::string change =
        reference > 0 ? FormatFixed((value - reference) * 100 / reference, 2) + "%" : "-";
    return FormatFixed(value, 2) + " (" + change + ")";
}
