#pragma once
// The lines of a K-line chart, worked out once for each new set of bars (the
// chart paints them many times): MA5/10/20/60 of the closes, MA5/10 of the
// volumes, MACD(12,26,9), KDJ(9,3,3), RSI(6,12,24) and BOLL(20,2).
#include <vector>

#include "kline/indicators.h"
#include "kline/kline_bar.h"

struct KlineSeries {
    static constexpr int kPriceAverages[] = {5, 10, 20, 60};
    static constexpr int kVolumeAverages[] = {5, 10};
    static constexpr int kRsiPeriods[] = {6, 12, 24};

    std::vector<std::vector<double>> priceAverages;   // one per kPriceAverages
    std::vector<std::vector<double>> volumeAverages;  // one per kVolumeAverages
    MacdLines macd;
    KdjLines kdj;
    std::vector<std::vector<double>> rsi;  // one per kRsiPeriods
    BollLines boll;
};

KlineSeries ComputeSeries(const std::vector<KlineBar>& bars);
