#include "quotes/limit_prices.h"

#include <cmath>
#include <string_view>

#include "quotes/stock_code.h"

namespace {

// The board's limit in percent of the previous close; 0 for none. The name
// may be UTF-8 or GBK: both put a byte of 0x80 or above after the letter.
int LimitPercent(std::string_view code, std::string_view name) {
    if (code.size() != 8) return 0;
    if (IsMarketIndexCode(code)) return 0;
    const std::string_view six = code.substr(2);
    // "N" or "C" before the first Chinese character marks a new listing;
    // names of Latin letters ("TCL科技") go on with a Latin letter.
    if (name.size() > 1 && (name[0] == 'N' || name[0] == 'C') &&
        static_cast<unsigned char>(name[1]) >= 0x80)
        return 0;
    if (six[0] == '4' || six[0] == '8' || six.starts_with("920")) return 30;
    if (six.starts_with("300") || six.starts_with("301") || six.starts_with("688") ||
        six.starts_with("689"))
        return 20;
    return 10;
}

LimitPrices LimitsByPercent(int percent, double previousClose) {
    if (percent == 0 || !(previousClose > 0) || previousClose > 1e9) return {};
    // In whole numbers, so no binary fraction rounds a half the wrong way: the
    // close in tenths of a cent (funds quote three decimals), the limit in
    // hundred-thousandths, rounded half up to cents.
    const auto mils = std::llround(previousClose * 1000);
    const auto toCents = [mils](int percentOfClose) {
        return static_cast<double>((mils * percentOfClose + 500) / 1000) / 100;
    };
    return {toCents(100 + percent), toCents(100 - percent)};
}

}  // namespace

LimitPrices LimitPricesOf(const std::string& code, const std::string& nameUtf8,
                          double previousClose) {
    return LimitsByPercent(LimitPercent(code, nameUtf8), previousClose);
}

LimitPrices LimitPricesOfGbkName(const std::string& code, const std::string& nameGbk,
                                 double previousClose) {
    return LimitsByPercent(LimitPercent(code, nameGbk), previousClose);
}
