#pragma once
// The simulator's market and the moment after its day's close that the
// benchmarks of the public services' answers read.
#include "tools/market/market_time.h"
#include "tools/market/price_model.h"
#include "tools/market/stock_universe.h"

inline const PriceModel& SimulatedModel() {
    static const StockUniverse universe(7);
    static const PriceModel model(universe);
    return model;
}

inline MarketMoment AfterTheClose() {
    return MomentAt(ParseMarketTime("2026-12-16 16:00:00").value());
}
