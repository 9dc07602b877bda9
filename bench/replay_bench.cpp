// A whole market's recorded day (qvmarket's compressed monitoring file, about
// 1.3 million lines) read for replay, and what a whole-market pass asks of it:
// the quote lines of 200 codes at a moment of the day.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/temp_folder.h"
#include "tools/market/day_files.h"
#include "tools/market/quote_lines.h"
#include "tools/market/replay_day.h"

namespace {

// The order of the members matters: model is built from universe, so universe must come before it,
// and folder comes first so that the files are removed last.
struct RecordedDay {
    TempFolder folder;
    StockUniverse universe{1};
    PriceModel model{universe};
    std::string path;
};

// The day is written once, at the first call, and shared by both benchmarks. They call this before
// their timed loops, so the writing is not measured.
const RecordedDay& Day() {
    static const std::unique_ptr<RecordedDay> day = [] {
        auto made = std::make_unique<RecordedDay>();
        if (!WriteMonitoringDay(made->model, made->folder.Path(), "20261216", true).empty())
            std::abort();
        made->path = made->folder / (MonitoringFileName("20261216") + kCompressedSuffix);
        return made;
    }();
    return *day;
}

double HeapBytes() {
    // As a double, a difference of two readings may fall below zero; the unsigned counter would
    // wrap.
    return static_cast<double>(mallinfo2().uordblks);
}

void BM_ReplayReadDay(benchmark::State& state) {
    const RecordedDay& recorded = Day();
    double held = 0;
    for (auto _ : state) {
        const double before = HeapBytes();
        ReplayDay day;
        if (!day.Load(recorded.path, recorded.universe).empty()) std::abort();
        // Read while day is still alive, so it shows what the loaded day keeps, without what Load
        // has already freed. The last iteration's figure is the one reported.
        held = HeapBytes() - before;
        benchmark::DoNotOptimize(day.Stocks().data());
    }
    state.counters["held_MB"] = held / 1e6;
}
BENCHMARK(BM_ReplayReadDay)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReplayQuoteList200(benchmark::State& state) {
    const RecordedDay& recorded = Day();
    ReplayDay day;
    if (!day.Load(recorded.path, recorded.universe).empty()) std::abort();
    std::string codes;
    // Every 25th stock is taken, up to index 199 * 25 = 4975, so the day must hold at least 4976
    // stocks.
    for (std::size_t i = 0; i < 200; ++i) codes += day.Stocks()[i * 25].code + ",";
    const LocalSeconds moment = ParseMarketTime("2026-12-16 10:30:00").value();
    for (auto _ : state) {
        // The view is made inside the loop, so its cost counts as part of each answer.
        const ReplayView view(day, recorded.model, moment);
        benchmark::DoNotOptimize(QuoteListAnswer(view, codes));
    }
}
BENCHMARK(BM_ReplayQuoteList200)->Unit(benchmark::kMillisecond);

}  // namespace
