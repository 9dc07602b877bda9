#pragma once
// Readers of the public minute services' answers (UTF-8 JSON). Each fills a
// day of minute slots the way the quote service's lines would: the slot of a
// row's minute gets the name, the previous close, the open, the price, the
// day's high and low so far and the day's volume (shares) and amount (yuan) so
// far, so the chart, its average line and its readout need nothing else.
//
// Rows are placed by their time; rows outside trading time fill no slot but
// count in the day's volume. A 13:00 slot that no row fills (East Money
// has none) takes 11:30's figures once the afternoon has rows: nothing trades
// in the break. Filled slots have an updateCount above 0.
//
// Neither reader throws; on any answer but Read, day is left as it was.
#include <string>

#include "detail_window/public_services.h"
#include "quotes/minute_series.h"

// Tencent's minute query: "code" 0, then data[code].data.data, rows "HHMM price
// volume amount" with the day's volume and amount so far, and qt[code] with the
// name (1), the previous close (4) and the open (5). The volume is in lots of
// 100 shares, except where amount / volume matches the price (STAR counts
// shares); an index's volume is taken in lots.
ServiceAnswer ReadTencentMinutes(const std::string& answer, const std::string& code,
                                 MinuteSeries& day);

// East Money's trends2: data.trends, rows "YYYY-MM-DD HH:MM,open,close,high,low,
// volume,amount,average" with the volume (lots, by the same rule) and amount
// of that minute alone; data.name and data.preClose. "data":null or an "rc"
// other than 0 is NoData.
ServiceAnswer ReadEastMoneyTrends(const std::string& answer, const std::string& code,
                                  MinuteSeries& day);
