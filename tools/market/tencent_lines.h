#pragma once
// Answers of the second quote service (Tencent's) from the same quotes as the
// first service's lines: a GBK line per code, fields joined by "~",
//   v_sh600000="1~name~600000~price~previous close~open~volume(lots)~...";
// volumes in lots (100 shares), the amount of field 37 in 10,000 yuan, the
// time YYYYMMDDhhmmss, prices to the cent, the day's limits and 量比.
#include <string>
#include <string_view>

#include "tools/market/market_view.h"

// The line of a quote of the view's market.
void AppendTencentLine(const MarketView& view, const MarketQuote& quote, std::string& text);

// The answer to "/q=" + codes: a line per known code, v_pv_none_match="1";
// for each code the service does not know. The model's overload: at a moment.
std::string TencentQuoteAnswer(const MarketView& view, std::string_view codeList);
std::string TencentQuoteAnswer(const PriceModel& model, const MarketMoment& moment,
                               std::string_view codeList);
