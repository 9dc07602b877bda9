// The stock hall's pass over the whole market against qvmarket --latency 50
// (each answer 50 ms late, like a distant service): 200-code requests one
// after another on a new connection each, as first described, against the
// hall's pass of four requests in flight on kept-alive connections.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "common/http_downloader.h"
#include "quotes/quote_list_request.h"
#include "quotes/stock_directory.h"
#include "stock_hall/hall_pass.h"
#include "tests/support/market_process.h"
#include "tests/support/temp_folder.h"

namespace {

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
    static SlowMarket market;
    return market;
}

void BM_HallPassSequential(benchmark::State& state) {
    SlowMarket& market = Market();
    const auto batches = HallBatches(market.directory, 200);
    std::size_t records = 0;
    for (auto _ : state) {
        records = 0;
        HttpDownloader downloader;
        std::string answer;
        for (const auto& batch : batches) {
            downloader.FetchText(QuoteListRequest(market.process.Base(), batch), answer);
            records += HallRecordsOf(answer, market.directory).size();
        }
    }
    state.counters["requests"] = static_cast<double>(batches.size());
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_HallPassSequential)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
        changed_.wait(lock, [this] { return ended; });
        ended = false;
    }

    std::size_t records = 0;
    bool ended = false;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
};

void BM_HallPassFourInFlight(benchmark::State& state) {
    SlowMarket& market = Market();
    HallPassSettings settings;
    settings.serviceRoot = market.process.Base();
    CountingListener listener;
    HallPass pass(market.directory, listener);
    int number = 0;
    for (auto _ : state) {
        listener.records = 0;
        pass.Start(++number, settings);
        listener.WaitForEnd();
    }
    state.counters["requests"] = static_cast<double>(HallBatches(market.directory, 200).size());
    state.counters["records"] = static_cast<double>(listener.records);
}
BENCHMARK(BM_HallPassFourInFlight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
