// The stock hall's pass over the whole market against qvmarket --latency 50
// (each answer 50 ms late, like a distant service): 200-code requests one
// after another on a new connection each, the hall's first way, against the
// hall's pass of several requests in flight on kept-alive connections (its
// own setting, then four).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "common/http_downloader.h"
#include "quotes/market_pass.h"
#include "quotes/quote_list_request.h"
#include "quotes/stock_directory.h"
#include "stock_hall/hall_pass.h"
#include "tests/support/market_process.h"
#include "tests/support/temp_folder.h"

namespace {

// The members are ready before the constructor's body runs, which has the market program write its
// directory file and loads it only when the command exits with 0.
struct SlowMarket {
    MarketProcess process{{"--latency", "50"}};
    TempFolder folder;
    StockDirectory directory;
    SlowMarket() {
        const std::string path = folder / "gpid.dat";
        if (std::system((MarketProcess::Program() + " --write-directory " + path).c_str()) == 0)
            directory.Load(path);
    }
};

SlowMarket& Market() {
    // One market process serves all the benchmarks. It starts at the first call, which each
    // benchmark makes before its timed loop.
    static SlowMarket market;
    return market;
}

void BM_HallPassSequential(benchmark::State& state) {
    SlowMarket& market = Market();
    const auto content = market.directory.Content();
    const std::vector<std::string> codes = MarketCodes(*content);
    std::size_t records = 0, requests = 0;
    for (auto _ : state) {
        // Reset in each pass, so the counters show one pass and not the sum of all.
        records = requests = 0;
        HttpDownloader downloader;
        std::string answer;
        // The last request takes what is left: 450 codes make requests of 200, 200 and 50.
        for (std::size_t first = 0; first < codes.size(); first += 200, ++requests) {
            const auto begin = codes.begin() + static_cast<std::ptrdiff_t>(first);
            const auto end =
                codes.begin() + static_cast<std::ptrdiff_t>(std::min(codes.size(), first + 200));
            downloader.FetchText(QuoteListRequest(market.process.Base(), {begin, end}), answer);
            // Parsing belongs to the measured time, since the hall's pass also delivers finished
            // records.
            records += HallRecordsOf(answer, *content).size();
        }
    }
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_HallPassSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Lets the benchmark's thread sleep until a pass reports its end; the calls come from elsewhere
// meanwhile, hence the mutex.
class CountingListener : public HallPassListener {
public:
    void HallBatchArrived(int, std::vector<HallRecord> batch) override {
        std::lock_guard lock(mutex_);
        records += batch.size();
    }
    void HallPassEnded(int) override {
        std::lock_guard lock(mutex_);
        ended = true;
        changed_.notify_all();
    }
    void WaitForEnd() {
        std::unique_lock lock(mutex_);
        // The condition also covers a pass that ended before the wait began. Clearing the flag
        // afterwards readies the listener for the next pass; otherwise the next wait would return
        // at once.
        changed_.wait(lock, [this] { return ended; });
        ended = false;
    }

    std::size_t records = 0;
    bool ended = false;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

// The argument: requests in flight (the hall's setting is the first).
void BM_HallPassInFlight(benchmark::State& state) {
    SlowMarket& market = Market();
    HallPassSettings settings;
    settings.quotes.serviceRoot = market.process.Base();
    settings.quotes.inFlight = static_cast<int>(state.range(0));
    // Declared before the pass, so it is destroyed after it and outlives the reference the pass
    // was given.
    CountingListener listener;
    HallPass pass(market.directory, settings, listener);
    int number = 0;
    for (auto _ : state) {
        // Cleared before Start, so the final counter holds the last pass alone.
        listener.records = 0;
        pass.Start(++number);
        listener.WaitForEnd();
    }
    const std::size_t codes = MarketCodes(*market.directory.Content()).size();
    // Computed, not counted: rounding up gives 3 requests for 450 codes, as the sequential loop
    // would send.
    state.counters["requests"] = static_cast<double>((codes + 199) / 200);
    state.counters["records"] = static_cast<double>(listener.records);
}
// Real time, because this thread mostly waits and its processor time would say little about the
// length of a pass.
BENCHMARK(BM_HallPassInFlight)
    ->Arg(MarketPassSettings{}.inFlight)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
