/*
 * Builds and checks stock codes by their text alone, without asking whether a stock exists.
 */
#include "quotes/stock_code.h"

std::string ToStockCode(const std::string& sixDigits) {
    // Tests for empty first, because front() needs a character; empty input gives "sz".
    return (!sixDigits.empty() && sixDigits.front() == '6' ? "sh" : "sz") + sixDigits;
}

bool IsWellFormedStockCode(const std::string& code) {
    if (code.size() != 8) return false;
    if (code.compare(0, 2, "sh") != 0 && code.compare(0, 2, "sz") != 0) return false;
    for (std::size_t i = 2; i < 8; ++i) {
        if (code[i] < '0' || code[i] > '9') return false;
    }
    return true;
}

bool IsMarketIndexCode(std::string_view code) {
    return code.starts_with("sh000") || code.starts_with("sz399");
}
