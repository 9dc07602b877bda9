// The recorder's own work, beyond the pass: a whole market's minute (the
// answers of 200-code batches, as the simulator gives them) into the day's
// journal; and the day's monitoring file written from a whole day's journal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recording/minute_journal.h"
#include "recording/recorded_day.h"
#include "tests/support/temp_folder.h"
#include "tools/market/quote_lines.h"

namespace {

constexpr std::size_t kBatchSize = 200;

// The answers of one pass over the market at a moment of 2026-12-16.
std::vector<JournalBatch> Pass(const PriceModel& model, const std::string& time) {
    const MarketMoment moment = MomentAt(ParseMarketTime("2026-12-16 " + time).value());
    std::vector<JournalBatch> batches;
    std::string codes;
    std::size_t inBatch = 0;
    const auto& stocks = model.Universe().Stocks();
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        codes += (inBatch == 0 ? "" : ",") + stocks[i].code;
        if (++inBatch < kBatchSize && i + 1 < stocks.size()) continue;
        batches.push_back(
            {static_cast<std::uint32_t>(batches.size()), QuoteListAnswer(model, moment, codes)});
        codes.clear();
        inBatch = 0;
    }
    return batches;
}

const PriceModel& Model() {
    static const StockUniverse universe(1);
    static const PriceModel model(universe);
    return model;
}

void BM_RecordAMinute(benchmark::State& state) {
    const std::vector<JournalBatch> minute = Pass(Model(), "10:30:00");
    std::size_t bytes = 0;
    for (const JournalBatch& batch : minute) bytes += batch.answer.size();
    TempFolder folder;
    MinuteJournal journal;
    journal.Open(folder / "20261216.journal");
    for (auto _ : state) {
        std::size_t digest = 0;
        for (const JournalBatch& batch : minute)
            digest = digest * 31 + std::hash<std::string>{}(batch.answer);
        benchmark::DoNotOptimize(digest);
        journal.Append(minute);
    }
    state.counters["answer_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["journal_MiB_per_minute"] = static_cast<double>(journal.Size()) /
                                               static_cast<double>(journal.Minutes()) /
                                               (1024.0 * 1024.0);
}
BENCHMARK(BM_RecordAMinute)->Unit(benchmark::kMillisecond)->Iterations(20);

// A whole day: 242 passes journaled, then the day's file written from them.
void BM_WriteRecordedDay(benchmark::State& state) {
    TempFolder folder;
    MinuteJournal journal;
    journal.Open(folder / "20261216.journal");
    for (int label = 0; label < kMinuteCount; ++label)
        journal.Append(Pass(Model(), LabelText(label) + ":30"));
    const std::string target = folder / "day.txt.zst";
    for (auto _ : state) WriteRecordedDay(journal.Path(), journal.Size(), target);
    state.counters["journal_MiB"] = static_cast<double>(journal.Size()) / (1024.0 * 1024.0);
    state.counters["day_MiB"] =
        static_cast<double>(std::filesystem::file_size(target)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WriteRecordedDay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
