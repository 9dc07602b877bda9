#pragma once
// The three public services of price history, asked in this order: East
// Money's kline/get, Tencent's fqkline/get, Sina's getKLineData. Each root is
// a service setting whose empty value turns the service off. Here are the
// roots, which bars each service gives and the address of a request.
#include <string>

#include "kline/kline_bar.h"

enum class KlineSource { EastMoney, Tencent, Sina };
inline constexpr KlineSource kKlineSources[] = {KlineSource::EastMoney, KlineSource::Tencent,
                                                KlineSource::Sina};

struct KlineRoots {
    std::string eastMoney, tencent, sina;

    const std::string& Of(KlineSource source) const;
};
// The roots from data/config.ini, else their defaults.
KlineRoots KlineRootsFromSettings();
// The settings key of a source's root; it also names the source at the gate.
const char* KlineSourceKey(KlineSource source);

// The period a service is asked for: 120-minute bars are made from 60-minute ones.
KlinePeriod FetchedPeriod(KlinePeriod period);

// Whether a source gives bars of a fetched period with an adjustment. Tencent
// has no intraday bars here; Sina's prices are never adjusted, which an index
// does not need.
bool SourceGives(KlineSource source, KlinePeriod period, PriceAdjust adjust, bool index);

// The request for the last count bars, from the date since ("YYYY-MM-DD", or
// "" for the last count bars of all): "" when the code cannot be asked for.
// Sina has no start date: count alone says how far back it goes, and it has
// no months, so its months are asked for as days (see MergeDailyBars).
std::string KlineAddress(KlineSource source, const std::string& root, const std::string& code,
                         KlinePeriod period, PriceAdjust adjust, int count,
                         const std::string& since);

// The most bars one request of a source brings.
int MostBarsPerRequest(KlineSource source);
