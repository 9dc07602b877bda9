#pragma once
// A day's price limits by the board's rule, for a service that does not send
// them: the previous close times 1 plus or minus the board's limit, rounded to
// the cent, half up. Main boards 10 % (their ST stocks too, since 2026-07-06),
// ChiNext (300, 301) and STAR (688, 689) 20 %, Beijing (4..., 8..., 920...)
// 30 %; none for an index or in a new listing's first five days (named with a
// leading "N", then "C").
#include <string>

struct LimitPrices {
    double up = 0, down = 0;  // both 0: no limit
};

LimitPrices LimitPricesOf(const std::string& code, const std::string& nameUtf8,
                          double previousClose);
// The same by the quote's own GBK name, which marks a new listing with the
// same leading letter before a non-ASCII byte: no conversion on the workers
// that read whole answers.
LimitPrices LimitPricesOfGbkName(const std::string& code, const std::string& nameGbk,
                                 double previousClose);
