#pragma once
// The market the tests of this folder share: seed 7, and its moments by time.
#include "tools/market/price_model.h"

inline const PriceModel& TestModel() {
    static const StockUniverse universe(7);
    static const PriceModel model(universe);
    return model;
}

inline MarketMoment MomentOf(const char* time) {
    return MomentAt(ParseMarketTime(time).value());
}
