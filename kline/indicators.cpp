/*
 * Computes the indicator series of a chart, each value at the index of the close or bar it belongs
 * to. Ema feeds the lines of Macd, MovingAverage gives Bollinger its middle line, and WilderStep
 * does the smoothing in Kdj and Rsi. A length of zero or less leaves the series computed with it
 * NaN. No state outlives a call.
 */
#include "kline/indicators.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each value builds on the one before, so a NaN in the input makes all later results NaN. With n =
// 3, the values 10 and 14 give 10 and (2 * 14 + 2 * 10) / 4 = 12.
std::vector<double> Ema(const std::vector<double>& values, int n) {
    std::vector<double> ema(values.size(), kNaN);
    if (values.empty() || n <= 0) return ema;
    ema[0] = values[0];
    for (std::size_t i = 1; i < values.size(); ++i)
        ema[i] = (2 * values[i] + (n - 1) * ema[i - 1]) / (n + 1);
    return ema;
}

// Wilder's step: (x + (n - 1) y) / n.
double WilderStep(double value, double previous, int n) {
    return (value + (n - 1) * previous) / n;
}

}  // namespace

std::vector<double> MovingAverage(const std::vector<double>& values, int n) {
    std::vector<double> averages(values.size(), kNaN);
    if (n <= 0) return averages;
    const auto window = static_cast<std::size_t>(n);
    // A running sum; a NaN in the window (a gap in the input) gives NaN.
    double sum = 0;
    // NaNs are counted, not summed: once added, a NaN would stay in sum even after its value had
    // left the window.
    std::size_t gaps = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isnan(values[i]))
            ++gaps;
        else
            sum += values[i];
        // Takes out the value that has just left the window: with n = 3, index 0 leaves at i = 3.
        if (i >= window) {
            if (std::isnan(values[i - window]))
                --gaps;
            else
                sum -= values[i - window];
        }
        if (i + 1 >= window && gaps == 0) averages[i] = sum / n;
    }
    return averages;
}

MacdLines Macd(const std::vector<double>& closes, int fast, int slow, int signal) {
    MacdLines lines;
    const std::vector<double> fastEma = Ema(closes, fast), slowEma = Ema(closes, slow);
    lines.dif.resize(closes.size());
    for (std::size_t i = 0; i < closes.size(); ++i) lines.dif[i] = fastEma[i] - slowEma[i];
    lines.dea = Ema(lines.dif, signal);
    lines.bar.resize(closes.size());
    for (std::size_t i = 0; i < closes.size(); ++i)
        lines.bar[i] = 2 * (lines.dif[i] - lines.dea[i]);
    return lines;
}

KdjLines Kdj(const std::vector<KlineBar>& bars, int n, int m1, int m2) {
    KdjLines lines;
    const std::size_t count = bars.size();
    lines.k.assign(count, kNaN);
    lines.d.assign(count, kNaN);
    lines.j.assign(count, kNaN);
    if (n <= 0 || m1 <= 0 || m2 <= 0) return lines;
    // Indexes of the window's highs and lows, kept in order of value, so each
    // bar costs a constant on average.
    std::deque<std::size_t> highs, lows;
    // The smoothing needs a previous value, so both start at 50. With m1 = m2 = 3, a first rsv of
    // 80 gives k = (80 + 2 * 50) / 3 = 60, d = (60 + 100) / 3 = 53.3 and j = 73.3.
    double k = 50, d = 50;
    // An earlier bar whose high is no greater than the new one's can never be the highest again,
    // as it also leaves the window sooner, so it is dropped. The front of highs is thus the
    // window's highest; lows works the same way for the lowest.
    for (std::size_t i = 0; i < count; ++i) {
        while (!highs.empty() && bars[highs.back()].high <= bars[i].high) highs.pop_back();
        while (!lows.empty() && bars[lows.back()].low >= bars[i].low) lows.pop_back();
        highs.push_back(i);
        lows.push_back(i);
        // With n = 9, bar 10 looks back to index 2, bars 0 to 8 to index 0. Bar i itself was just
        // added and is never before first, so neither deque runs empty below.
        const std::size_t first = i + 1 >= static_cast<std::size_t>(n) ? i + 1 - n : 0;
        while (highs.front() < first) highs.pop_front();
        while (lows.front() < first) lows.pop_front();
        const double high = bars[highs.front()].high, low = bars[lows.front()].low;
        const double rsv = high == low ? 50 : (bars[i].close - low) / (high - low) * 100;
        k = WilderStep(rsv, k, m1);
        d = WilderStep(k, d, m2);
        lines.k[i] = k;
        lines.d[i] = d;
        lines.j[i] = 3 * k - 2 * d;
    }
    return lines;
}

BollLines Bollinger(const std::vector<double>& closes, int n, double width) {
    BollLines lines;
    lines.mid = MovingAverage(closes, n);
    lines.upper.assign(closes.size(), kNaN);
    lines.lower.assign(closes.size(), kNaN);
    for (std::size_t i = 0; i < closes.size(); ++i) {
        // A middle value exists only from i = n - 1 on, so the start index j below cannot fall
        // under 0.
        if (std::isnan(lines.mid[i])) continue;
        // Around the window's own mean, so large prices lose no precision.
        double squares = 0;
        for (std::size_t j = i + 1 - static_cast<std::size_t>(n); j <= i; ++j)
            squares += (closes[j] - lines.mid[i]) * (closes[j] - lines.mid[i]);
        const double deviation = std::sqrt(squares / n);
        lines.upper[i] = lines.mid[i] + width * deviation;
        lines.lower[i] = lines.mid[i] - width * deviation;
    }
    return lines;
}

std::vector<double> Rsi(const std::vector<double>& closes, int n) {
    std::vector<double> rsi(closes.size(), kNaN);
    if (n <= 0) return rsi;
    double gains = 0, moves = 0;
    for (std::size_t i = 1; i < closes.size(); ++i) {
        const double change = closes[i] - closes[i - 1];
        const double gain = std::max(change, 0.0), move = std::fabs(change);
        // Both averages start at the first change.
        gains = i == 1 ? gain : WilderStep(gain, gains, n);
        moves = i == 1 ? move : WilderStep(move, moves, n);
        // A gain is at most its move, so the result lies within 0 to 100. Closes 10, 12, 11 with n
        // = 2 give gains (0 + 2) / 2 = 1, moves (1 + 2) / 2 = 1.5 and 66.7.
        rsi[i] = moves > 0 ? gains / moves * 100 : 50;
    }
    return rsi;
}
