/*
 * Joins a value and its percentage change into one text.
 */
#include "detail_window/detail_figures.h"

#include "base/number_format.h"
#include "quotes/figure_colour.h"

std::string PriceWithChange(double value, double reference) {
    // The test keeps zero out of the division. For 10.5 against 10 the change is 0.5 * 100 / 10 =
    // 5, with two decimals.
    const std::string change = reference > 0
                                   ? RiseSign(value, reference) +
                                         FormatFixed((value - reference) * 100 / reference, 2) + "%"
                                   : "-";
    return FormatFixed(value, 2) + " (" + change + ")";
}
