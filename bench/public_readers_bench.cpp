// Reading a whole day of each public minute service, as the simulator answers
// after the close, and one money-flow answer.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/simulated_day.h"
#include "detail_window/public_flow_reader.h"
#include "detail_window/public_minutes_reader.h"
#include "tools/market/public_minutes.h"

namespace {

void BM_ReadTencentDay(benchmark::State& state) {
    // Made once before the loop, so the simulator's own work stays out of the time.
    const std::string answer = TencentMinuteAnswer(SimulatedModel(), "sh600519", AfterTheClose());
    for (auto _ : state) {
        // A new series each pass, so no reading starts from the minutes of the one before; its
        // construction is timed too.
        MinuteSeries day;
        benchmark::DoNotOptimize(ReadTencentMinutes(answer, "sh600519", day));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_ReadTencentDay);

void BM_ReadEastMoneyTrendsDay(benchmark::State& state) {
    // The service's form of the code, 1.600519, names the same stock as the sh600519 given to the
    // reader below.
    const std::string answer = EastMoneyTrendsAnswer(SimulatedModel(), "1.600519", AfterTheClose());
    for (auto _ : state) {
        MinuteSeries day;
        benchmark::DoNotOptimize(ReadEastMoneyTrends(answer, "sh600519", day));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * answer.size()));
}
BENCHMARK(BM_ReadEastMoneyTrendsDay);

void BM_ReadEastMoneyFlow(benchmark::State& state) {
    // Adjacent literals join into one JSON text. The figures agree with each other: f135 - f136 =
    // 129358320 - 129068671 = 289649 = f137, and f138 + f141 = 38749279 + 90609041 = f135. Keep
    // that when changing one.
    const std::string answer =
        R"({"rc":0,"rt":4,"data":{"f57":"600000","f58":"x","f135":129358320.0,)"
        R"("f136":129068671.0,"f137":289649.0,"f138":38749279.0,"f139":51406071.0,)"
        R"("f140":-12656792.0,"f141":90609041.0,"f142":77662600.0,"f143":12946441.0,)"
        R"("f144":99927841.0,"f145":109458394.0,"f146":-9530553.0,"f147":88260797.0,)"
        R"("f148":79019893.0,"f149":9240904.0}})";
    for (auto _ : state) {
        // Starts zeroed in each pass, so nothing is carried over from the last one.
        MoneyFlow flow{};
        benchmark::DoNotOptimize(ReadEastMoneyFlow(answer, "sh600000", flow));
    }
}
BENCHMARK(BM_ReadEastMoneyFlow);

}  // namespace
