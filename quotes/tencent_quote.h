#pragma once
// The second quote service (Tencent's): GET root + "/q=" + codes joined by ",",
// at most 60 codes a request; a GBK line a stock,
//   v_sh600000="1~name~600000~price~previous close~open~volume(lots)~...";
// read into the same record as the first service's lines, in shares and yuan.
// Its figures that the first service lacks come in a record of their own.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/stock_quote.h"

// What a line of the second service gives beside the quote. 0 where it gives
// nothing (an index, a fund's shorter line, a line that is not whole).
struct QuoteExtras {
    std::string date;  // YYYY-MM-DD, as the first service's field 30
    double limitUp = 0, limitDown = 0;
    double volumeRatio = 0;
    double turnover = 0;  // percent of the float traded today
};

inline constexpr std::size_t kTencentCodesPerRequest = 60;

// The URLs that ask for codes: one per 60 codes, in their order; none for none.
std::vector<std::string> TencentQuoteRequests(const std::string& serviceRoot,
                                              const std::vector<std::string>& codes);

// One answer line: nothing when it is no quote of a Shanghai or Shenzhen stock
// or index (v_pv_none_match="1"; a line of another market or form, no double
// quotes). A line that is not whole (fewer fields than the amount's, a six-digit
// code that is not the line's) gives its code and name with every number 0, the
// "no data" of the first service's empty payload: never a figure read from the
// wrong field.
std::optional<StockQuote> ParseTencentQuoteLine(std::string_view line);
// The same into a reused record (cleared first, updateCount counted up as the
// first service's reader does); false where the above gives nothing.
bool ParseTencentQuoteLine(std::string_view line, StockQuote& quote, QuoteExtras& extras);

// Every quote of a whole answer, lines cut at any run of CR and LF, parsed into
// one reused record: no allocation per line.
void ForEachTencentQuote(std::string_view answer,
                         const std::function<void(const StockQuote&, const QuoteExtras&)>& onQuote);
