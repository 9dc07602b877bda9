#pragma once
// The indicators of a K-line chart, each a series as long as its input with
// NaN where it has no value yet. Exponential averages start at the first
// value: EMA(x, n) = (2 x + (n - 1) EMA') / (n + 1); Wilder's average
// SMA(x, n, 1) = (x + (n - 1) SMA') / n.
#include <vector>

#include "kline/kline_bar.h"

// The mean of the last n values; NaN before n values.
std::vector<double> MovingAverage(const std::vector<double>& values, int n);

// MACD: DIF = EMA(close, fast) - EMA(close, slow), DEA = EMA(DIF, signal),
// the bar 2 x (DIF - DEA).
struct MacdLines {
    std::vector<double> dif, dea, bar;
};
MacdLines Macd(const std::vector<double>& closes, int fast, int slow, int signal);

// KDJ: RSV = (close - lowest low) / (highest high - lowest low) x 100 over the
// last n bars (fewer at the start), 50 when that high equals that low;
// K = SMA(RSV, m1, 1) and D = SMA(K, m2, 1), both from 50; J = 3K - 2D.
struct KdjLines {
    std::vector<double> k, d, j;
};
KdjLines Kdj(const std::vector<KlineBar>& bars, int n, int m1, int m2);

// BOLL: the middle line is the mean of the last n closes, the bands width
// standard deviations (divisor n) above and below it; NaN before n closes.
struct BollLines {
    std::vector<double> mid, upper, lower;
};
BollLines Bollinger(const std::vector<double>& closes, int n, double width);

// RSI: Wilder's average of the gains over that of the absolute changes, x 100,
// from the second close on (the first has no change); 50 while nothing has
// moved yet.
std::vector<double> Rsi(const std::vector<double>& closes, int n);

// The indicator of a chart's lowest pane.
enum class KlineIndicator { Macd, Kdj, Rsi };
