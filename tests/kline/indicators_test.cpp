// The indicators on short series worked out by hand, with the conventions
// the charts follow: exponential averages from the first value, MACD's bar
// twice DIF - DEA, KDJ from 50 with RSV 50 over a flat window, BOLL's
// deviation with divisor n, RSI as Wilder's averages.
#include "kline/indicators.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void ExpectSeries(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "at " << i << ": " << got[i];
        else
            EXPECT_NEAR(got[i], want[i], 1e-9) << "at " << i;
    }
}

KlineBar Bar(double high, double low, double close) {
    return {"2026-12-16", close, high, low, close, 0, 0};
}

}  // namespace

TEST(IndicatorsTest, MovingAveragesBeginAfterNValues) {
    ExpectSeries(MovingAverage({1, 2, 3, 4, 5}, 3), {kNaN, kNaN, 2, 3, 4});
    ExpectSeries(MovingAverage({1, 2}, 5), {kNaN, kNaN});
    ExpectSeries(MovingAverage({4, 6}, 1), {4, 6});
    // A gap leaves the averages that reach over it empty.
    ExpectSeries(MovingAverage({1, kNaN, 3, 5, 7}, 2), {kNaN, kNaN, kNaN, 4, 6});
    ExpectSeries(MovingAverage({}, 5), {});
    ExpectSeries(MovingAverage({1, 2}, 0), {kNaN, kNaN});
}

TEST(IndicatorsTest, MacdFromTheFirstClose) {
    const MacdLines macd = Macd({10, 11, 12}, 12, 26, 9);
    // EMA12: 10, 132/13, (24 + 11 x 132/13) / 13; EMA26: 10, 272/27, (24 + 25 x 272/27) / 27.
    const double fast1 = 132.0 / 13, slow1 = 272.0 / 27;
    const double fast2 = (24 + 11 * fast1) / 13, slow2 = (24 + 25 * slow1) / 27;
    const double dif1 = fast1 - slow1, dif2 = fast2 - slow2;
    const double dea1 = 2 * dif1 / 10, dea2 = (2 * dif2 + 8 * dea1) / 10;
    ExpectSeries(macd.dif, {0, dif1, dif2});
    ExpectSeries(macd.dea, {0, dea1, dea2});
    ExpectSeries(macd.bar, {0, 2 * (dif1 - dea1), 2 * (dif2 - dea2)});
    EXPECT_NEAR(macd.bar[1], 0.1276353276, 1e-9);
}

TEST(IndicatorsTest, KdjStartsAtFiftyOverTheLastNBars) {
    const std::vector<KlineBar> bars = {Bar(10, 8, 9), Bar(12, 9, 12), Bar(11, 10, 10),
                                        Bar(10, 10, 10)};
    const KdjLines kdj = Kdj(bars, 2, 3, 3);
    // RSV: 50 over 8..10; 100 over 8..12; 100/3 over 9..12 (n = 2); 0 over 10..11.
    const double k1 = 50, k2 = (2 * k1 + 100) / 3, k3 = (2 * k2 + 100.0 / 3) / 3,
                 k4 = (2 * k3 + 0) / 3;
    const double d1 = 50, d2 = (2 * d1 + k2) / 3, d3 = (2 * d2 + k3) / 3, d4 = (2 * d3 + k4) / 3;
    ExpectSeries(kdj.k, {k1, k2, k3, k4});
    ExpectSeries(kdj.d, {d1, d2, d3, d4});
    ExpectSeries(kdj.j, {3 * k1 - 2 * d1, 3 * k2 - 2 * d2, 3 * k3 - 2 * d3, 3 * k4 - 2 * d4});
    // A window whose high is its low gives RSV 50.
    const KdjLines flat = Kdj({Bar(10, 10, 10), Bar(10, 10, 10)}, 9, 3, 3);
    ExpectSeries(flat.k, {50, 50});
    ExpectSeries(flat.j, {50, 50});
}

TEST(IndicatorsTest, BollingerWithTheDeviationOverN) {
    const BollLines boll = Bollinger({1, 2, 3, 5}, 3, 2);
    const double first = std::sqrt(2.0 / 3);
    // Second window 2, 3, 5: mean 10/3, squares 16/9 + 1/9 + 25/9 = 42/9.
    const double deviation = std::sqrt(42.0 / 9 / 3);
    ExpectSeries(boll.mid, {kNaN, kNaN, 2, 10.0 / 3});
    ExpectSeries(boll.upper, {kNaN, kNaN, 2 + 2 * first, 10.0 / 3 + 2 * deviation});
    ExpectSeries(boll.lower, {kNaN, kNaN, 2 - 2 * first, 10.0 / 3 - 2 * deviation});
}

TEST(IndicatorsTest, RsiIsWildersAverageOfGainsOverMoves) {
    // Changes +1, -0.5, 0: gains 1, 5/6, 25/36; moves 1, 11/12, 55/72.
    ExpectSeries(Rsi({10, 11, 10.5, 10.5}, 6),
                 {kNaN, 100, (5.0 / 6) / (11.0 / 12) * 100, (25.0 / 36) / (55.0 / 72) * 100});
    // Nothing moved yet: the middle.
    ExpectSeries(Rsi({10, 10, 11}, 6), {kNaN, 50, 100 * (1.0 / 6) / (1.0 / 6)});
    ExpectSeries(Rsi({10}, 6), {kNaN});
}
