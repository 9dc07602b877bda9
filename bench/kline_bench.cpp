// The history of price bars: each reader over its service's largest answer
// (5,000 days of East Money, as the simulator answers them), the disk cache
// of 5,000 days, and every indicator of a chart over 5,000 bars.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/simulated_day.h"
#include "detail_window/kline_series.h"
#include "kline/kline_cache.h"
#include "kline/kline_readers.h"
#include "tools/market/public_klines.h"

namespace {

// The Shanghai index has the longest history of the market.
const std::string& EastMoney5000() {
    static const std::string answer = EastMoneyKlineAnswer(
        SimulatedModel(), {"1.000001", "101", "1", "0", 5000}, AfterTheClose());
    return answer;
}

void BM_ReadEastMoney5000Days(benchmark::State& state) {
    const std::string& answer = EastMoney5000();
    for (auto _ : state) benchmark::DoNotOptimize(ParseEastMoneyKlines(answer));
    state.counters["bars"] = static_cast<double>(ParseEastMoneyKlines(answer).size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_ReadEastMoney5000Days)->Unit(benchmark::kMillisecond);

void BM_ReadTencent640Days(benchmark::State& state) {
    const std::string answer = TencentKlineAnswer(
        SimulatedModel(), TencentQueryOf("sh600519,day,,,640,qfq"), AfterTheClose());
    for (auto _ : state) benchmark::DoNotOptimize(ParseTencentKlines(answer));
}
BENCHMARK(BM_ReadTencent640Days)->Unit(benchmark::kMicrosecond);

void BM_ReadSina1023Days(benchmark::State& state) {
    const std::string answer =
        SinaKlineAnswer(SimulatedModel(), {"sh600519", "240", "", "", 1023}, AfterTheClose());
    for (auto _ : state) benchmark::DoNotOptimize(ParseSinaKlines(answer));
}
BENCHMARK(BM_ReadSina1023Days)->Unit(benchmark::kMicrosecond);

void BM_ReadCache5000Days(benchmark::State& state) {
    const std::string text = CacheText({ParseEastMoneyKlines(EastMoney5000()), "2026-12-16 16:00"});
    for (auto _ : state) benchmark::DoNotOptimize(ParseCacheText(text));
}
BENCHMARK(BM_ReadCache5000Days)->Unit(benchmark::kMillisecond);

void BM_AllIndicators5000Bars(benchmark::State& state) {
    const std::vector<KlineBar> bars = ParseEastMoneyKlines(EastMoney5000());
    for (auto _ : state) benchmark::DoNotOptimize(ComputeSeries(bars));
}
BENCHMARK(BM_AllIndicators5000Bars)->Unit(benchmark::kMillisecond);

}  // namespace
