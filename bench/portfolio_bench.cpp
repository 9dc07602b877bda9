// The holdings' figures: one stock's position over 10,000 trades, the
// status totals of 200 positions refigured as one poll's prices arrive, and
// one trade added to the database on disk (one transaction, synced).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "portfolio/portfolio_book.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::time_t kNow = 1710469230;  // 2024-03-15 10:20:30 China time

std::string CodeAt(int i) {
    char code[16];
    std::snprintf(code, sizeof code, "sh%06d", 600000 + i);
    return code;
}

// Buys and smaller sells of one stock over many days, the last ones today.
std::vector<Trade> TradesOf(const std::string& code, int count) {
    std::vector<Trade> trades;
    for (int i = 0; i < count; ++i) {
        char date[16], time[16];
        std::snprintf(date, sizeof date, "20%02d-%02d-%02d", 10 + i / 4000, 1 + i / 300 % 12,
                      1 + i / 10 % 28);
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", 9 + i % 5, i % 60, i % 60);
        const bool sell = i % 3 == 2;
        trades.push_back({code, i >= count - 4 ? "2024-03-15" : date, time,
                          sell ? TradeSide::Sell : TradeSide::Buy, 10 + (i % 50) * 0.01,
                          sell ? 100 : 200, 5.1});
    }
    return trades;
}

void BM_ComputeHoldingOf10000Trades(benchmark::State& state) {
    const std::vector<Trade> trades = TradesOf("sh600000", 10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeHolding(trades, "2024-03-15", 10.2, 10.35));
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ComputeHoldingOf10000Trades)->Unit(benchmark::kMicrosecond);

// Each of 200 positions (20 trades each) gets its quote, then the totals.
void BM_PollOf200PositionsAndTotals(benchmark::State& state) {
    TempFolder folder;
    PortfolioBook book;
    book.Open(folder / "portfolio.db", kNow);
    std::string csv = "代码,日期,时间,买卖,价格,数量,费用\n";
    std::vector<Trade> all;
    for (int i = 0; i < 200; ++i) {
        const std::vector<Trade> trades = TradesOf(CodeAt(i), 20);
        all.insert(all.end(), trades.begin(), trades.end());
    }
    book.Import(ExportTradesCsv(all));
    double tick = 0;
    for (auto _ : state) {
        tick = tick > 0.5 ? 0 : tick + 0.01;
        for (int i = 0; i < 200; ++i) book.SetQuote(CodeAt(i), 10.2, 10.3 + tick);
        benchmark::DoNotOptimize(book.Totals());
    }
    state.counters["positions"] = static_cast<double>(book.Positions().size());
}
BENCHMARK(BM_PollOf200PositionsAndTotals)->Unit(benchmark::kMicrosecond);

// One trade recorded into a database of 10,000 on disk.
void BM_AddTradeOnDisk(benchmark::State& state) {
    TempFolder folder;
    TradeStore store;
    store.Open(folder / "portfolio.db", kNow);
    store.AddAll(TradesOf("sh600000", 10000));
    int n = 0;
    for (auto _ : state) {
        Trade trade{"sh600036", "2024-03-15", "10:00:00", TradeSide::Buy, 30, ++n, 5};
        benchmark::DoNotOptimize(store.Add(trade));
    }
}
BENCHMARK(BM_AddTradeOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace
