/*
 * Splits the bars into closes and volumes and runs the indicator functions over them. Results are
 * pushed in the order of the period lists, because the titles match line and period by index. Kdj
 * takes whole bars, needing highs and lows too.
 */
#include "detail_window/kline_series.h"

KlineSeries ComputeSeries(const std::vector<KlineBar>& bars) {
    std::vector<double> closes, volumes;
    closes.reserve(bars.size());
    volumes.reserve(bars.size());
    for (const KlineBar& bar : bars) {
        closes.push_back(bar.close);
        volumes.push_back(bar.volume);
    }
    KlineSeries series;
    for (const int n : KlineSeries::kPriceAverages)
        series.priceAverages.push_back(MovingAverage(closes, n));
    for (const int n : KlineSeries::kVolumeAverages)
        series.volumeAverages.push_back(MovingAverage(volumes, n));
    series.macd = Macd(closes, 12, 26, 9);
    series.kdj = Kdj(bars, 9, 3, 3);
    for (const int n : KlineSeries::kRsiPeriods) series.rsi.push_back(Rsi(closes, n));
    series.boll = Bollinger(closes, 20, 2);
    return series;
}
