#pragma once
// The public minute services in their own shapes (UTF-8 JSON), read from the
// same minute quotes as the minute history of the quote-line form, so every
// source draws the same chart. Only the minutes up to the moment are given.
// Each reads a view of the market; the model's overloads read it at a moment.
#include <string>
#include <string_view>

#include "tools/market/market_view.h"

// Tencent's minute query for a code such as "sh600519":
// {"code":0,"msg":"","data":{"sh600519":{"data":{"data":["0930 11.47 1715 1967105.00",...],
// "date":"20260522"},"qt":{"sh600519":[market, name, six digits, price, previous close,
// open, volume]}}}}, a row per minute label "HHMM price volume amount" with the day's
// volume and amount so far; volume in lots, STAR (688) in shares. An unknown code
// answers a "code" other than 0.
std::string TencentMinuteAnswer(const MarketView& view, std::string_view code);
std::string TencentMinuteAnswer(const PriceModel& model, std::string_view code,
                                const MarketMoment& moment);

// East Money's trends2 for a secid such as "1.600519":
// {"rc":0,...,"data":{"code":"600519","market":1,"name":...,"preClose":...,"trends":[...]}},
// rows "YYYY-MM-DD HH:MM,open,close,high,low,volume,amount,average" with the volume
// (lots) and amount (yuan) of that minute alone and the day's running average
// price. 241 rows in a day: no 13:00 row (its figures go to 13:01). An unknown
// secid answers "data":null.
std::string EastMoneyTrendsAnswer(const MarketView& view, std::string_view secid);
std::string EastMoneyTrendsAnswer(const PriceModel& model, std::string_view secid,
                                  const MarketMoment& moment);
