#pragma once
// Readers of the three public history services' answers (UTF-8 JSON), each
// into bars in shares and yuan, oldest first:
// - East Money's kline/get: data.klines, rows "date,open,CLOSE,high,low,
//   volume,amount,..." with the volume in lots of 100 shares;
// - Tencent's fqkline/get: data[code] with one array under "qfqday", "day",
//   "hfqweek", ... (adjustment and period), rows [date, open, CLOSE, high,
//   low, volume, ...] in lots, but in shares for STAR (688, 689) and indexes;
//   no amount;
// - Sina's getKLineData: an array of {"day","open","high","low","close",
//   "volume"} with the volume in shares (also wrapped as "var _x=(...);").
// A row's high and low are widened to its open and close. Times must rise
// from row to row. Any malformed answer (not the shape, a row that is no
// row, times out of order) reads as no bars.
#include <string>
#include <string_view>
#include <vector>

#include "common/service_gate.h"
#include "kline/kline_bar.h"

std::vector<KlineBar> ParseEastMoneyKlines(std::string_view body);
std::vector<KlineBar> ParseTencentKlines(std::string_view body);
std::vector<KlineBar> ParseSinaKlines(std::string_view body);

// The same, with what the answer says for the service's pace: Read with the
// bars, NoData for a well-formed answer without any (an unknown code, "rc"
// other than 0, "data":null, no rows), Unreadable otherwise. With a code
// ("sh600519"), an answer for another stock is Unreadable.
struct KlineAnswer {
    ServiceAnswer verdict = ServiceAnswer::Unreadable;
    std::vector<KlineBar> bars;
};
KlineAnswer ReadEastMoneyKlines(std::string_view body, const std::string& code = {});
KlineAnswer ReadTencentKlines(std::string_view body, const std::string& code = {});
KlineAnswer ReadSinaKlines(std::string_view body);
