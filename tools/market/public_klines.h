#pragma once
// The public history services in their own shapes (UTF-8 JSON), from the
// market's price history (HistoryBars), so the last bar is today's as the
// quotes stand.
#include <string>
#include <string_view>

#include "tools/market/price_model.h"

// The query of a request, as the server took it apart.
struct KlineQuery {
    std::string code;    // East Money's secid ("1.600519"), else the code ("sh600519")
    std::string period;  // East Money's klt, Tencent's day|week|month, Sina's scale
    std::string adjust;  // East Money's fqt; Tencent's qfq|hfq|""; unused for Sina
    std::string from;    // YYYYMMDD (East Money's beg) or YYYY-MM-DD (Tencent's start); "" for none
    int count = 0;       // lmt, the count or datalen
};

// East Money's kline/get: {"rc":0,...,"data":{"code","market","name","decimal","dktotal",
// "preKPrice","klines":["date,open,close,high,low,volume,amount,amplitude,change %,change,
// turnover",...]}} with the volume in lots; klt 101/102/103/60, fqt 0/1/2. An unknown
// secid or klt answers "data":null.
std::string EastMoneyKlineAnswer(const PriceModel& model, const KlineQuery& query,
                                 const MarketMoment& moment);

// Tencent's fqkline/get for param "code,period,start,end,count,fq": {"code":0,"msg":"",
// "data":{code:{"qfqday":[[date,open,close,high,low,volume],...],"qt":{...}}}}, at most
// 640 rows, the volume in lots (shares for STAR and indexes), the key "day"/"week"/
// "month" without adjustment and for indexes. An unknown code answers "code":-1.
std::string TencentKlineAnswer(const PriceModel& model, const KlineQuery& query,
                               const MarketMoment& moment);

// Sina's getKLineData: [{"day","open","high","low","close","volume"},...], unadjusted,
// the volume in shares, scale 240 (days), 1200 (weeks) or 60 (hours), at most 1023
// rows. An unknown code or scale answers "null".
std::string SinaKlineAnswer(const PriceModel& model, const KlineQuery& query,
                            const MarketMoment& moment);

// Tencent's "param": code, period, start date, end date, count, adjustment.
KlineQuery TencentQueryOf(std::string_view param);
